#include "framework/vst3/IEffectVST3.h"

#include "framework/core/SampleConversion.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "text/VstText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

// The adapter's audio-processor face: processing set-up, bus arrangements and `process`.

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

int SpeakerCount(SpeakerArrangement arrangement)
{
    int count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1) ++count;
    return count;
}

// A new audio bus for the place of bus `index` of the list when that one is an audio bus with
// another channel count than `channels`; null when the bus stays. Throws std::bad_alloc when the
// bus cannot be had.
IPtr<Bus> ReplacementBus(BusList& buses, size_t index, int channels, SpeakerArrangement arrangement, const char* name,
                         BusType type, int32 flags)
{
    if (buses.size() <= index) return nullptr;
    auto* bus = FCast<AudioBus>(buses.at(index).get());
    if (bus == nullptr || SpeakerCount(bus->getArrangement()) == channels) return nullptr;
    String128 text;
    WidenText(name, text, kString128Units);
    return owned(new AudioBus(text, type, flags, arrangement));
}

}  // namespace

// --- Host values ---

double IEffectVST3::HeldNormalised(double value)
{
    if (std::isnan(value)) return 0.0;
    return std::min(1.0, std::max(0.0, value));
}

// --- Processing set-up ---

tresult PLUGIN_API IEffectVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultOk : kResultFalse;
}

uint32 PLUGIN_API IEffectVST3::getLatencySamples()
{
    return static_cast<uint32>(latency);
}

// Hosts call it from their UI thread or from an engine thread of their own, while processing is
// off; the controller calls of the UI thread may run meanwhile and read what it writes (sample
// rate, block length, line slots, set-up) under the plug-in lock, so it writes under it too.
tresult PLUGIN_API IEffectVST3::setupProcessing(ProcessSetup& setup)
{
    ILockGuard guard(&pluginLock);
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultOk) return kResultFalse;
    // A rate that is no positive number, or a negative block size, cannot be rendered at.
    if (!(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate) || setup.maxSamplesPerBlock < 0)
        return kResultFalse;
    // Scratch buffers that cannot be had for blocks of that size: no block could be rendered. The
    // set-up is refused and the previous one stays (as far as its buffers can be had again).
    const int32 previousBlockLength = blockLength;
    IEffectBase::SetBlockLength(setup.maxSamplesPerBlock);
    if (blockLength != setup.maxSamplesPerBlock)
    {
        IEffectBase::SetBlockLength(previousBlockLength);
        return kResultFalse;
    }
    sampleRate = setup.sampleRate;
    // Bypass stays as it is: hosts restore the state first and set up afterwards (again at every
    // engine restart), so a bypass that the state brought must survive the set-up.
    ResetProcessing();
    processSetup = setup;
    processingSetUp = true;
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::setActive(TBool state)
{
    ActivationChanged(state != 0);
    return kResultOk;
}

void IEffectVST3::DisconnectLines()
{
    for (int i = 0; i < InputLineCount(); ++i)
    {
        IInputLine* line = InputLineAt(i);
        line->connected = false;
        *line->slot = line->Scratch();
    }
    for (int i = 0; i < OutputLineCount(); ++i)
    {
        IOutputLine* line = OutputLineAt(i);
        line->connected = false;
        *line->slot = line->Scratch();
        line->hostDestination = nullptr;
    }
}

// Host's UI thread, processing off. The line slots are written under the plug-in lock, as by
// setupProcessing.
tresult PLUGIN_API IEffectVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    ILockGuard guard(&pluginLock);
    DisconnectLines();
    if (inputs == nullptr || outputs == nullptr || numIns <= 0 || numOuts <= 0) return kResultFalse;

    const int inputChannels = SpeakerCount(inputs[0]);
    const int outputChannels = SpeakerCount(outputs[0]);
    if (!LegalChannels(inputChannels, outputChannels)) return kResultFalse;

    // Every bus that changes is made before one takes its place: without memory for them the host
    // learns kOutOfMemory and the buses stay as they are.
    const bool sideChainAsked = sideChainChannels != 0 && numIns == 2;
    IPtr<Bus> input;
    IPtr<Bus> output;
    IPtr<Bus> sideChain;
    try
    {
        input = ReplacementBus(audioInputs, 0, inputChannels, ArrangementForChannels(inputChannels), "Input", kMain,
                               BusInfo::kDefaultActive);
        output = ReplacementBus(audioOutputs, 0, outputChannels, ArrangementForChannels(outputChannels), "Output",
                                kMain, BusInfo::kDefaultActive);
        if (sideChainAsked)
            sideChain = ReplacementBus(audioInputs, 1, SpeakerCount(inputs[1]), inputs[1], "Sidechain Input", kAux, 0);
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    if (input) audioInputs.at(0) = input;
    if (output) audioOutputs.at(0) = output;

    if (sideChainChannels == 0) return numIns == 1 ? kResultOk : kResultFalse;
    if (!sideChainAsked) return kResultFalse;
    if (sideChain) audioInputs.at(1) = sideChain;
    return kResultOk;
}

// --- Processing ---

tresult PLUGIN_API IEffectVST3::process(ProcessData& data)
{
    ILockGuard guard(&pluginLock);
    ++blocksBegun;

    if (data.processContext != nullptr) lastContext = *data.processContext;

    ApplyParameterChanges(data.inputParameterChanges);
    // Most blocks bring no note.
    IEventList* const events = acceptsMidi ? data.inputEvents : nullptr;
    const int32 eventCount = events != nullptr ? events->getEventCount() : 0;
    if (eventCount > 0) ApplyNoteEvents(events, eventCount, data.numSamples);

    const int32 size = data.symbolicSampleSize;
    // Buffers of no known sample type are left alone.
    if (size != kSample32 && size != kSample64) return kResultOk;
    // Nothing can be rendered in the sample size that was not set up (the scratch buffers and the
    // rendering are the set-up one's), but what the output buffers held must not go out as audio.
    if (size != processSetup.symbolicSampleSize)
    {
        const int frames = std::max(0, static_cast<int>(data.numSamples));
        if (size == kSample64)
            SilenceOutputs<double>(data, frames);
        else
            SilenceOutputs<float>(data, frames);
    }
    else if (size == kSample64)
    {
        RenderAudio<double>(data);
    }
    else
    {
        RenderAudio<float>(data);
    }
    return kResultOk;
}

namespace
{

// The host's channels of a bus in the sample type of the block.
template <typename Sample>
Sample* const* Channels(const AudioBusBuffers& bus);
template <>
float* const* Channels<float>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}
template <>
double* const* Channels<double>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

}  // namespace

// The rendering of a block is one template for both sample sizes, so that neither path tests the
// sample size again at every line.
template <typename Sample>
inline void IEffectVST3::RenderAudio(const ProcessData& data)
{
    const int frames = std::max(0, static_cast<int>(data.numSamples));
    if (frames <= blockLength && RenderStereo<Sample>(data, frames)) return;
    RenderSlices<Sample>(data, frames);
}

template <typename Sample>
void IEffectVST3::RenderSlices(const ProcessData& data, int frames)
{
    // Without scratch buffers nothing can be rendered, but the host's old samples must not stay.
    if (blockLength == 0 && frames > 0)
    {
        SilenceOutputs<Sample>(data, frames);
        return;
    }
    // A host may send a block longer than the maximum it set up: the slices render it whole, and
    // the queued notes and the envelope run on across them (also a block of 0 frames renders).
    int first = 0;
    do
    {
        const int count = std::min(frames - first, static_cast<int>(blockLength));
        RenderSlice<Sample>(data, first, count);
        first += count;
    } while (first < frames);
}

template <typename Sample>
inline void IEffectVST3::RenderSlice(const ProcessData& data, int firstFrame, int frames)
{
    WireInputs<Sample>(data, firstFrame, frames);
    WireOutputs<Sample>(data, firstFrame);
    if constexpr (std::is_same_v<Sample, double>)
    {
        if (bypassed)
            RenderBypassed(frames);
        else
            ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
    }
    else
    {
        const AudioBusBuffers* bus = data.numInputs > 0 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
        float* const* hostInputs = bus != nullptr && bus->numChannels > 0 ? bus->channelBuffers32 : nullptr;
        if (bypassed && !BypassDelays())
        {
            PassThroughFloat(hostInputs, firstFrame, frames);
            return;
        }
        if (hostInputs != nullptr) ImportInputs(0, InputLineCount(), hostInputs, frames, firstFrame);
        if (bypassed)
            RenderFloatBypassed(frames);
        else
            RenderFloat(frames);
    }
}

// The lines are wired as WireInputs and WireOutputs wire them for this arrangement, straight,
// without walking the buses and lines; then the block renders as RenderSlice renders it, the
// 32-bit conversions taking both channels in one pass. Line c's slot is entry c of the pointer
// arrays.
template <typename Sample>
inline bool IEffectVST3::RenderStereo(const ProcessData& data, int frames)
{
    if (data.numInputs < 1 || data.inputs == nullptr || data.numOutputs < 1 || data.outputs == nullptr) return false;
    const AudioBusBuffers& inputBus = data.inputs[0];
    const AudioBusBuffers& outputBus = data.outputs[0];
    Sample* const* inputChannels = Channels<Sample>(inputBus);
    Sample* const* outputChannels = Channels<Sample>(outputBus);
    if (inputBus.numChannels != 2 || outputBus.numChannels != 2 || inputChannels == nullptr ||
        outputChannels == nullptr)
        return false;
    Sample* const input[2] = {inputChannels[0], inputChannels[1]};
    Sample* const output[2] = {outputChannels[0], outputChannels[1]};
    if (input[0] == nullptr || input[1] == nullptr || output[0] == nullptr || output[1] == nullptr) return false;
    if (stereoInputs[0] == nullptr || audioOutputs.empty() || !audioOutputs[0]->isActive()) return false;

    // The pointer arrays, which begin at line 0's slot.
    double** const inputSlots = stereoInputs[0]->slot;
    double** const outputSlots = stereoOutputs[0]->slot;
    stereoInputs[0]->connected = true;
    stereoInputs[1]->connected = true;
    stereoOutputs[0]->connected = true;
    stereoOutputs[1]->connected = true;
    if constexpr (std::is_same_v<Sample, double>)
    {
        stereoOutputs[0]->hostDestination = nullptr;
        stereoOutputs[1]->hostDestination = nullptr;
        inputSlots[0] = input[0];
        inputSlots[1] = input[1];
        outputSlots[0] = output[0];
        outputSlots[1] = output[1];
        if (bypassed)
            RenderBypassed(frames);
        else
            ProcessAudioBlock(inputSlots, outputSlots, frames);
    }
    else
    {
        if (!bypassed)
        {
            // The plug-in takes the host's samples itself (or converts them into the lines' scratch
            // buffers): nothing else of this block reads the slots.
            ProcessStereoFloatBlock(input, output, frames);
            return true;
        }
        double* const inputScratch[2] = {stereoInputs[0]->Scratch(), stereoInputs[1]->Scratch()};
        double* const outputScratch[2] = {stereoOutputs[0]->Scratch(), stereoOutputs[1]->Scratch()};
        stereoOutputs[0]->hostDestination = output[0];
        stereoOutputs[1]->hostDestination = output[1];
        inputSlots[0] = inputScratch[0];
        inputSlots[1] = inputScratch[1];
        outputSlots[0] = outputScratch[0];
        outputSlots[1] = outputScratch[1];
        if (!BypassDelays())
        {
            for (int c = 0; c < 2; ++c) CopyOrSilence<float>(input[c], output[c], frames);
            return true;
        }
        ConvertChannels<2>(input, inputScratch, frames);
        RenderBypassed(frames);
        ConvertChannels<2>(outputScratch, output, frames);
    }
    return true;
}

template <typename Sample>
void IEffectVST3::SilenceOutputs(const ProcessData& data, int frames)
{
    WireOutputs<Sample>(data, 0);
    for (int i = 0; i < OutputLineCount(); ++i)
    {
        IOutputLine* line = OutputLineAt(i);
        if (!line->connected) continue;
        if constexpr (std::is_same_v<Sample, double>)
            std::memset(*line->slot, 0, sizeof(double) * static_cast<size_t>(frames));
        else
            std::memset(line->hostDestination, 0, sizeof(float) * static_cast<size_t>(frames));
    }
}

inline void IEffectVST3::ApplyParameterChanges(IParameterChanges* changes)
{
    if (changes == nullptr) return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr) continue;
        const int32 points = queue->getPointCount();
        if (points <= 0) continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(points - 1, offset, value) != kResultOk) continue;
        ApplyParameterChange(queue->getParameterId(), value);
    }
}

void IEffectVST3::ApplyParameterChange(ParamID id, double value)
{
    const double normalised = HeldNormalised(value);
    switch (id)
    {
    case kAftertouchParamId:
    {
        ITimedMidiMessage pressure{0, 0xD0, static_cast<uint8_t>(static_cast<int>(normalised * 127.0)), 0};
        HandleMidiMessage(&pressure);
        return;
    }
    case kBypassParamId: bypassed = normalised > 0.5; return;
    case kPresetParamId: LoadPreset(static_cast<int>(normalised * PresetCount())); return;
    default: break;
    }
    if (id >= static_cast<ParamID>(ParamCount())) return;
    const int index = static_cast<int>(id);
    ParamRecordAt(index)->SetFromNormalised(normalised);
    if (editor != nullptr) editor->PushParamToControls(index, normalised, true);
    ParamChanged(index);
}

void IEffectVST3::ApplyNoteEvents(IEventList* events, int32 count, int32 frames)
{
    // An event may fall due in the next block at the latest, whose length the set-up bounds: a
    // garbage offset must not keep a note waiting for hours, nor pile up messages in the queue.
    const int64 latest = std::max<int64>(0, std::max<int32>(0, frames) + static_cast<int64>(blockLength) - 1);
    const auto lastOffset = static_cast<int32>(std::min<int64>(latest, std::numeric_limits<int32>::max()));
    for (int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (events->getEvent(i, event) != kResultOk) continue;
        ITimedMidiMessage message{std::min(std::max<int32>(event.sampleOffset, 0), lastOffset), 0, 0, 0};
        if (event.type == Event::kNoteOnEvent)
        {
            // A velocity outside 0..1 (or NaN) from the host is held to the MIDI range.
            float velocity = event.noteOn.velocity;
            velocity = velocity >= 0.0f ? std::min(velocity, 1.0f) : 0.0f;
            message.status = static_cast<uint8_t>(0x90 | (event.noteOn.channel & 0x0F));
            message.data1 = static_cast<uint8_t>(event.noteOn.pitch & 0x7F);
            message.data2 = static_cast<uint8_t>(static_cast<int>(velocity * 127.0f));
        }
        else if (event.type == Event::kNoteOffEvent)
        {
            message.status = static_cast<uint8_t>(0x80 | (event.noteOff.channel & 0x0F));
            message.data1 = static_cast<uint8_t>(event.noteOff.pitch & 0x7F);
        }
        else
        {
            continue;
        }
        HandleMidiMessage(&message);
    }
}

// The wiring loops read each line's fields before they write any: the writes (a flag among them)
// could otherwise alias the lists and scratch buffers, and the compiler would fetch those again.
template <typename Sample>
inline void IEffectVST3::WireInputs(const ProcessData& data, int firstFrame, int frames)
{
    const AudioBusBuffers* bus = data.numInputs > 0 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
    Sample* const* channels = bus != nullptr ? Channels<Sample>(*bus) : nullptr;
    const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus->numChannels)) : 0;

    void* const* lines = inputLines.All();
    const int count = InputLineCount();
    for (int i = 0; i < count; ++i)
    {
        IInputLine* line = static_cast<IInputLine*>(lines[i]);
        double* const scratch = line->Scratch();
        double** const slot = line->slot;
        Sample* const channel = i < busChannels ? channels[i] : nullptr;
        line->connected = i < busChannels;
        if constexpr (std::is_same_v<Sample, double>)
            *slot = channel != nullptr ? channel + firstFrame : scratch;
        else
            *slot = scratch;
        // A line that no host channel feeds renders from silence.
        if (channel == nullptr && frames > 0) std::memset(scratch, 0, sizeof(double) * static_cast<size_t>(frames));
    }
}

namespace
{

// Points an output line at the host channel (null: none) from frame firstFrame on: in the 64-bit
// path its slot takes the channel itself, in the 32-bit path the channel becomes its host
// destination and the slot stays at its scratch buffer.
inline void WireOutputLine(IOutputLine* line, double* channel, int firstFrame)
{
    double** const slot = line->slot;
    *slot = channel != nullptr ? channel + firstFrame : line->Scratch();
    line->hostDestination = nullptr;
    line->connected = channel != nullptr;
}

inline void WireOutputLine(IOutputLine* line, float* channel, int firstFrame)
{
    double* const scratch = line->Scratch();
    double** const slot = line->slot;
    *slot = scratch;
    line->hostDestination = channel != nullptr ? channel + firstFrame : nullptr;
    line->connected = channel != nullptr;
}

}  // namespace

// Each output bus feeds the lines from where the buses before it ended, one channel each; a line
// of an inactive bus, one whose channel is missing and one beyond every bus stay unconnected.
template <typename Sample>
inline void IEffectVST3::WireOutputs(const ProcessData& data, int firstFrame)
{
    void* const* lines = outputLines.All();
    const int count = OutputLineCount();
    const int32 buses = data.outputs != nullptr ? data.numOutputs : 0;
    int i = 0;
    for (int32 b = 0; b < buses && i < count; ++b)
    {
        const AudioBusBuffers& bus = data.outputs[b];
        Sample* const* channels = Channels<Sample>(bus);
        const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus.numChannels)) : 0;
        const bool active =
            b < static_cast<int32>(audioOutputs.size()) && audioOutputs[static_cast<size_t>(b)]->isActive();
        const int first = i;
        const int end = std::min(count, first + busChannels);
        for (; i < end; ++i)
            WireOutputLine(static_cast<IOutputLine*>(lines[i]), active ? channels[i - first] : nullptr, firstFrame);
    }
    for (; i < count; ++i)
        WireOutputLine(static_cast<IOutputLine*>(lines[i]), static_cast<Sample*>(nullptr), firstFrame);
}
