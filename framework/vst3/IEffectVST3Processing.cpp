#include "framework/vst3/IEffectVST3.h"

#include "framework/editor/ICanvas.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "text/VstText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

    String128 name;
    if (!audioInputs.empty())
    {
        auto* bus = FCast<AudioBus>(audioInputs.at(0).get());
        if (bus != nullptr && SpeakerCount(bus->getArrangement()) != inputChannels)
        {
            WidenText("Input", name, kString128Units);
            audioInputs.erase(audioInputs.begin());
            audioInputs.insert(audioInputs.begin(), IPtr<Bus>(new AudioBus(name, kMain, BusInfo::kDefaultActive,
                                                                           ArrangementForChannels(inputChannels)),
                                                              false));
        }
    }
    if (!audioOutputs.empty())
    {
        auto* bus = FCast<AudioBus>(audioOutputs.at(0).get());
        if (bus != nullptr && SpeakerCount(bus->getArrangement()) != outputChannels)
        {
            WidenText("Output", name, kString128Units);
            audioOutputs.erase(audioOutputs.begin());
            audioOutputs.insert(audioOutputs.begin(), IPtr<Bus>(new AudioBus(name, kMain, BusInfo::kDefaultActive,
                                                                             ArrangementForChannels(outputChannels)),
                                                                false));
        }
    }

    if (sideChainChannels == 0) return numIns == 1 ? kResultOk : kResultFalse;
    if (numIns != 2) return kResultFalse;
    if (audioInputs.size() > 1)
    {
        auto* bus = FCast<AudioBus>(audioInputs.at(1).get());
        if (bus != nullptr && SpeakerCount(bus->getArrangement()) != SpeakerCount(inputs[1]))
        {
            WidenText("Sidechain Input", name, kString128Units);
            audioInputs.at(1) = IPtr<Bus>(new AudioBus(name, kAux, 0, inputs[1]), false);
        }
    }
    return kResultOk;
}

// --- Processing ---

tresult PLUGIN_API IEffectVST3::process(ProcessData& data)
{
    ILockGuard guard(&pluginLock);
    ++blocksBegun;

    if (data.processContext != nullptr) lastContext = *data.processContext;

    ApplyParameterChanges(data.inputParameterChanges);
    if (acceptsMidi) ApplyNoteEvents(data.inputEvents, data.numSamples);

    const int32 size = data.symbolicSampleSize;
    // Buffers of no known sample type are left alone.
    if (size != kSample32 && size != kSample64) return kResultOk;
    // Nothing can be rendered in the sample size that was not set up (the scratch buffers and the
    // rendering are the set-up one's), but what the output buffers held must not go out as audio.
    if (size != processSetup.symbolicSampleSize)
        SilenceOutputs(data, size == kSample64, std::max(0, static_cast<int>(data.numSamples)));
    else
        RenderAudio(data, size == kSample64);
    return kResultOk;
}

inline void IEffectVST3::RenderAudio(const ProcessData& data, bool doublePrecision)
{
    const int frames = std::max(0, static_cast<int>(data.numSamples));
    // Without scratch buffers nothing can be rendered, but the host's old samples must not stay.
    if (blockLength == 0 && frames > 0)
    {
        SilenceOutputs(data, doublePrecision, frames);
        return;
    }
    // A host may send a block longer than the maximum it set up: the slices render it whole, and
    // the queued notes and the envelope run on across them (also a block of 0 frames renders).
    int first = 0;
    do
    {
        const int count = std::min(frames - first, static_cast<int>(blockLength));
        RenderSlice(data, doublePrecision, first, count);
        first += count;
    } while (first < frames);
}

inline void IEffectVST3::RenderSlice(const ProcessData& data, bool doublePrecision, int firstFrame, int frames)
{
    WireInputs(data, doublePrecision, firstFrame, frames);
    WireOutputs(data, doublePrecision, firstFrame);
    if (doublePrecision)
    {
        if (bypassed)
            RenderBypassed(frames);
        else
            ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
        return;
    }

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

void IEffectVST3::SilenceOutputs(const ProcessData& data, bool doublePrecision, int frames)
{
    WireOutputs(data, doublePrecision, 0);
    for (int i = 0; i < OutputLineCount(); ++i)
    {
        IOutputLine* line = OutputLineAt(i);
        if (!line->connected) continue;
        if (doublePrecision)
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

inline void IEffectVST3::ApplyNoteEvents(IEventList* events, int32 frames)
{
    if (events == nullptr) return;
    const int32 count = events->getEventCount();
    if (count <= 0) return;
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
inline void IEffectVST3::WireInputs(const ProcessData& data, bool doublePrecision, int firstFrame, int frames)
{
    const AudioBusBuffers* bus = data.numInputs > 0 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
    void* const* channels = bus != nullptr ? reinterpret_cast<void* const*>(bus->channelBuffers32) : nullptr;
    const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus->numChannels)) : 0;

    void* const* lines = inputLines.All();
    const int count = InputLineCount();
    for (int i = 0; i < count; ++i)
    {
        IInputLine* line = static_cast<IInputLine*>(lines[i]);
        double* const scratch = line->Scratch();
        double** const slot = line->slot;
        void* const channel = i < busChannels ? channels[i] : nullptr;
        line->connected = i < busChannels;
        *slot = doublePrecision && channel != nullptr ? static_cast<double*>(channel) + firstFrame : scratch;
        // A line that no host channel feeds renders from silence.
        if (channel == nullptr && frames > 0) std::memset(scratch, 0, sizeof(double) * static_cast<size_t>(frames));
    }
}

namespace
{

// Points an output line at the host channel (null: none) from frame firstFrame on: in the 64-bit
// path its slot takes the channel itself, in the 32-bit path the channel becomes its host
// destination and the slot stays at its scratch buffer.
inline void WireOutputLine(IOutputLine* line, void* channel, bool doublePrecision, int firstFrame)
{
    double* const scratch = line->Scratch();
    double** const slot = line->slot;
    *slot = channel != nullptr && doublePrecision ? static_cast<double*>(channel) + firstFrame : scratch;
    line->hostDestination =
        channel != nullptr && !doublePrecision ? static_cast<float*>(channel) + firstFrame : nullptr;
    line->connected = channel != nullptr;
}

}  // namespace

// Each output bus feeds the lines from where the buses before it ended, one channel each; a line
// of an inactive bus, one whose channel is missing and one beyond every bus stay unconnected.
inline void IEffectVST3::WireOutputs(const ProcessData& data, bool doublePrecision, int firstFrame)
{
    void* const* lines = outputLines.All();
    const int count = OutputLineCount();
    const int32 buses = data.outputs != nullptr ? data.numOutputs : 0;
    int i = 0;
    for (int32 b = 0; b < buses && i < count; ++b)
    {
        const AudioBusBuffers& bus = data.outputs[b];
        void* const* channels = reinterpret_cast<void* const*>(bus.channelBuffers32);
        const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus.numChannels)) : 0;
        const bool active =
            b < static_cast<int32>(audioOutputs.size()) && audioOutputs[static_cast<size_t>(b)]->isActive();
        const int first = i;
        const int end = std::min(count, first + busChannels);
        for (; i < end; ++i)
            WireOutputLine(static_cast<IOutputLine*>(lines[i]), active ? channels[i - first] : nullptr, doublePrecision,
                           firstFrame);
    }
    for (; i < count; ++i) WireOutputLine(static_cast<IOutputLine*>(lines[i]), nullptr, doublePrecision, firstFrame);
}
