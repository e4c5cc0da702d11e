#include "framework/vst3/IEffectVST3.h"

#include "framework/editor/ICanvas.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "text/VstText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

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
    if (acceptsMidi) ApplyNoteEvents(data.inputEvents, data.numSamples);

    const int32 size = processSetup.symbolicSampleSize;
    // Buffers of another sample size than the one set up would be read as the wrong type.
    if ((size != kSample32 && size != kSample64) || data.symbolicSampleSize != size) return kResultOk;
    RenderAudio(data, size == kSample64);
    return kResultOk;
}

void IEffectVST3::RenderAudio(const ProcessData& data, bool doublePrecision)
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

void IEffectVST3::RenderSlice(const ProcessData& data, bool doublePrecision, int firstFrame, int frames)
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

void IEffectVST3::ApplyParameterChanges(IParameterChanges* changes)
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

void IEffectVST3::ApplyNoteEvents(IEventList* events, int32 frames)
{
    if (events == nullptr) return;
    // An event may fall due in the next block at the latest, whose length the set-up bounds: a
    // garbage offset must not keep a note waiting for hours, nor pile up messages in the queue.
    const int64 latest = std::max<int64>(0, std::max<int32>(0, frames) + static_cast<int64>(blockLength) - 1);
    const auto lastOffset = static_cast<int32>(std::min<int64>(latest, std::numeric_limits<int32>::max()));
    const int32 count = events->getEventCount();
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

void IEffectVST3::WireInputs(const ProcessData& data, bool doublePrecision, int firstFrame, int frames)
{
    const AudioBusBuffers* bus = data.numInputs > 0 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
    void** channels = bus != nullptr ? reinterpret_cast<void**>(bus->channelBuffers32) : nullptr;
    const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus->numChannels)) : 0;

    for (int i = 0; i < InputLineCount(); ++i)
    {
        IInputLine* line = InputLineAt(i);
        line->connected = i < busChannels;
        *line->slot = line->Scratch();
        // A line that no host channel feeds renders from silence.
        if ((!line->connected || channels[i] == nullptr) && frames > 0)
            std::memset(line->Scratch(), 0, sizeof(double) * static_cast<size_t>(frames));
        if (line->connected && doublePrecision && channels[i] != nullptr)
            *line->slot = static_cast<double*>(channels[i]) + firstFrame;
    }
}

void IEffectVST3::WireOutputs(const ProcessData& data, bool doublePrecision, int firstFrame)
{
    for (int i = 0; i < OutputLineCount(); ++i)
    {
        IOutputLine* line = OutputLineAt(i);
        line->connected = false;
        line->hostDestination = nullptr;
        *line->slot = line->Scratch();
    }
    if (data.outputs == nullptr) return;

    int first = 0;
    for (int32 b = 0; b < data.numOutputs && first < OutputLineCount(); ++b)
    {
        const AudioBusBuffers& bus = data.outputs[b];
        void** channels = reinterpret_cast<void**>(bus.channelBuffers32);
        const int busChannels = channels != nullptr ? std::max(0, static_cast<int>(bus.numChannels)) : 0;
        const bool active = b < static_cast<int32>(audioOutputs.size()) && audioOutputs.at(b)->isActive();
        const int end = std::min(first + busChannels, OutputLineCount());
        for (int i = first; i < end; ++i)
        {
            IOutputLine* line = OutputLineAt(i);
            void* channel = channels[i - first];
            line->connected = active && channel != nullptr;
            if (!line->connected) continue;
            if (doublePrecision)
                *line->slot = static_cast<double*>(channel) + firstFrame;
            else
                line->hostDestination = static_cast<float*>(channel) + firstFrame;
        }
        first += busChannels;
    }
}
