#include "framework/vst3/IEffectVST3.h"

#include "framework/core/IdentifyHost.h"
#include "framework/core/TextField.h"
#include "framework/editor/ICanvas.h"
#include "framework/vst3/IEffectParameter.h"
#include "framework/vst3/IEffectVST3View.h"
#include "framework/vst3/VstText.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kString128Units = 128;
constexpr int kHostNameSize = 128;

// A normalised value from the host, made safe to store: NaN gives nothing, the rest is held to 0..1.
bool SanitiseNormalised(double& value)
{
    if (std::isnan(value)) return false;
    value = std::min(1.0, std::max(0.0, value));
    return true;
}

int SpeakerCount(SpeakerArrangement arrangement)
{
    int count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1) ++count;
    return count;
}

// The text of a bus name list entry, or the empty text.
const char* BusName(const PointerList& names, int index)
{
    const auto* name = static_cast<const GrowString*>(names.Get(index));
    return name != nullptr ? name->Text() : "";
}

// Replaces (or appends) the name at index of a list of owned strings.
void SetBusName(PointerList& names, int index, const char* text)
{
    GrowString* name = new (std::nothrow) GrowString(text);
    if (name == nullptr) return;
    if (index < names.Count())
    {
        names.DeleteAt(index);
        if (names.InsertAt(index, name) == nullptr) delete name;
    }
    else if (!names.Add(name))
    {
        delete name;
    }
}

}  // namespace

IEffectVST3::IEffectVST3(const IEffectConfig& config) : IEffectBase(config)
{
    for (int i = 0; i < InputLineCount(); ++i) InputLineAt(i)->connected = true;
    for (int i = 0; i < OutputLineCount(); ++i) OutputLineAt(i)->connected = true;

    if (InputLineCount() > 0)
        latencyDelay = new (std::nothrow) ILatencyDelay(InputLineCount(), OutputLineCount());

    SetBusName(inputBusNames, 0, "Main Input");
    if (sideChainChannels != 0) SetBusName(inputBusNames, 1, "Aux Input");
    if (isInstrument)
    {
        char name[32];
        for (int k = 0; 2 * k < OutputLineCount(); ++k)
        {
            std::snprintf(name, sizeof name, "Output %i", k + 1);
            SetBusName(outputBusNames, k, name);
        }
    }
    else
    {
        SetBusName(outputBusNames, 0, "Output");
    }
}

IEffectVST3::~IEffectVST3() = default;

SpeakerArrangement IEffectVST3::ArrangementForChannels(int channels)
{
    switch (channels)
    {
    case 1: return SpeakerArr::kMono;
    case 2: return SpeakerArr::kStereo;
    case 3: return SpeakerArr::k30Music;
    case 4: return 0xF00000;  // first-order ambisonics, speaker bits 20 to 23
    case 5: return SpeakerArr::k50;
    case 6: return SpeakerArr::k51;
    default: return SpeakerArr::kEmpty;
    }
}

// --- FUnknown ---

tresult PLUGIN_API IEffectVST3::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    if (FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid))
    {
        if (obj != nullptr) *obj = nullptr;
        return kNoInterface;
    }
    return SingleComponentEffect::queryInterface(iid, obj);
}

uint32 PLUGIN_API IEffectVST3::addRef()
{
    return FObject::addRef();
}

uint32 PLUGIN_API IEffectVST3::release()
{
    return FObject::release();
}

// --- Initialisation ---

tresult PLUGIN_API IEffectVST3::initialize(FUnknown* context)
{
    // A second initialize while the first one holds is refused, also when the first came without
    // a context: the buses and parameters exist once.
    const bool first = !connected;
    if (first)
    {
        EditController::initialize(context);
        connected = true;
    }

    IdentifyHostApplication(context);

    if (first)
    {
        AddBuses();
        AddHostParameters();
    }

    HostConnected();
    LoadPreset(0);
    return first ? kResultOk : kResultFalse;
}

void IEffectVST3::IdentifyHostApplication(FUnknown* context)
{
    if (context == nullptr) return;
    IHostApplication* application = nullptr;
    if (context->queryInterface(IHostApplication::iid, reinterpret_cast<void**>(&application)) != kResultOk ||
        application == nullptr)
        return;
    String128 wide{};
    application->getName(wide);
    wide[kString128Units - 1] = 0;
    char name[kHostNameSize];
    NarrowText(wide, name, sizeof name);
    hostKind = IdentifyHost(name);
    hostVersion = 0;
    application->release();
}

void IEffectVST3::AddBuses()
{
    String128 name;
    const int mainInputs = InputLineCount() - sideChainChannels;
    if (mainInputs >= 1 && mainInputs <= 6)
    {
        WidenText(BusName(inputBusNames, 0), name, kString128Units);
        addAudioInput(name, ArrangementForChannels(mainInputs), kMain, BusInfo::kDefaultActive);
    }

    if (!isInstrument)
    {
        WidenText(BusName(outputBusNames, 0), name, kString128Units);
        addAudioOutput(name, ArrangementForChannels(OutputLineCount()), kMain, BusInfo::kDefaultActive);
    }
    else
    {
        for (int k = 0; 2 * k < OutputLineCount(); ++k)
        {
            WidenText(BusName(outputBusNames, k), name, kString128Units);
            addAudioOutput(name, SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
        }
    }

    if (sideChainChannels != 0)
    {
        if (sideChainChannels > 2) sideChainChannels = 2;
        WidenText(BusName(inputBusNames, 1), name, kString128Units);
        addAudioInput(name, sideChainChannels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo, kAux, 0);
    }

    if (acceptsMidi)
    {
        WidenText("MIDI Input", name, kString128Units);
        addEventInput(name, 1, kMain, BusInfo::kDefaultActive);
    }
}

void IEffectVST3::AddHostParameters()
{
    String128 title;
    String128 units;
    WidenText("", units, kString128Units);

    if (acceptsMidi)
    {
        WidenText("MIDI Aftertouch", title, kString128Units);
        auto* aftertouch = new RangeParameter(title, kAftertouchParamId, units, 0.0, 1.0, 0.0, 0,
                                              ParameterInfo::kIsReadOnly, kRootUnitId);
        aftertouch->setPrecision(1);
        parameters.addParameter(aftertouch);
    }

    if (PresetCount() > 0)
    {
        WidenText("Preset", title, kString128Units);
        auto* preset = new Parameter(title, kPresetParamId, units, 0.0, PresetCount(),
                                     ParameterInfo::kIsProgramChange, kRootUnitId);
        preset->setPrecision(4);
        parameters.addParameter(preset);
    }

    if (!isInstrument)
    {
        WidenText("Bypass", title, kString128Units);
        auto* bypass = new StringListParameter(
            title, kBypassParamId, units,
            ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass, kRootUnitId);
        String128 entry;
        WidenText("off", entry, kString128Units);
        bypass->appendString(entry);
        WidenText("on", entry, kString128Units);
        bypass->appendString(entry);
        parameters.addParameter(bypass);
    }

    for (int i = 0; i < ParamCount(); ++i)
    {
        IParamRecord* record = ParamRecordAt(i);
        parameters.addParameter(new IEffectParameter(record, static_cast<ParamID>(i), UnitIdForGroup(record)));
    }
}

UnitID IEffectVST3::UnitIdForGroup(IParamRecord* record)
{
    if (record->group[0] == '\0') return kRootUnitId;
    for (int i = 0; i < groupNames.Count(); ++i)
        if (std::strcmp(static_cast<const char*>(groupNames.Get(i)), record->group) == 0) return i + 1;
    if (!groupNames.Add(record->group)) return kRootUnitId;
    return groupNames.Count();
}

tresult PLUGIN_API IEffectVST3::terminate()
{
    openViews.clear();
    parameters.removeAll();
    removeAllBusses();
    connected = false;
    return EditController::terminate();
}

// --- Small queries ---

tresult PLUGIN_API IEffectVST3::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

uint32 PLUGIN_API IEffectVST3::getTailSamples()
{
    return static_cast<uint32>(tailLength);
}

tresult PLUGIN_API IEffectVST3::setComponentState(IBStream*)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::setKnobMode(KnobMode)
{
    return kResultOk;
}

bool IEffectVST3::IsOfflineRender()
{
    return processingSetUp && processSetup.processMode == kOffline;
}

void IEffectVST3::ReservedHook3() {}

bool IEffectVST3::EmitMidiMessage(ITimedMidiMessage*)
{
    return false;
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

tresult PLUGIN_API IEffectVST3::setupProcessing(ProcessSetup& setup)
{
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
    bypassed = false;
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

tresult PLUGIN_API IEffectVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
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
            audioInputs.insert(audioInputs.begin(),
                               IPtr<Bus>(new AudioBus(name, kMain, BusInfo::kDefaultActive,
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
            audioOutputs.insert(audioOutputs.begin(),
                                IPtr<Bus>(new AudioBus(name, kMain, BusInfo::kDefaultActive,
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

    if (data.processContext != nullptr) lastContext = *data.processContext;

    ApplyParameterChanges(data.inputParameterChanges);
    if (acceptsMidi) ApplyNoteEvents(data.inputEvents);

    const int32 size = processSetup.symbolicSampleSize;
    // Buffers of another sample size than the one set up would be read as the wrong type.
    if ((size != kSample32 && size != kSample64) || data.symbolicSampleSize != size) return kResultOk;
    const bool doublePrecision = size == kSample64;

    // Never more frames than the scratch buffers hold.
    int frames = std::max(0, std::min(data.numSamples, static_cast<int32>(blockLength)));

    WireInputs(data, doublePrecision, frames);
    WireOutputs(data, doublePrecision);

    if (!doublePrecision)
    {
        if (bypassed)
            RenderFloatBypassed(frames);
        else
            RenderFloat(frames);
    }
    else if (bypassed)
    {
        RenderBypassed(frames);
    }
    else
    {
        ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
    }
    return kResultOk;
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

void IEffectVST3::ApplyParameterChange(ParamID id, double normalised)
{
    if (!SanitiseNormalised(normalised)) return;
    switch (id)
    {
    case kAftertouchParamId:
    {
        ITimedMidiMessage pressure{0, 0xD0, static_cast<uint8_t>(static_cast<int>(normalised * 127.0)), 0};
        HandleMidiMessage(&pressure);
        return;
    }
    case kBypassParamId:
        bypassed = normalised > 0.5;
        return;
    case kPresetParamId:
        LoadPreset(static_cast<int>(normalised * PresetCount()));
        return;
    default:
        break;
    }
    if (id >= static_cast<ParamID>(ParamCount())) return;
    const int index = static_cast<int>(id);
    ParamRecordAt(index)->SetFromNormalised(normalised);
    if (editor != nullptr) editor->PushParamToControls(index, normalised, true);
    ParamChanged(index);
}

void IEffectVST3::ApplyNoteEvents(IEventList* events)
{
    if (events == nullptr) return;
    const int32 count = events->getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (events->getEvent(i, event) != kResultOk) continue;
        ITimedMidiMessage message{event.sampleOffset, 0, 0, 0};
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

void IEffectVST3::WireInputs(const ProcessData& data, bool doublePrecision, int frames)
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
            *line->slot = static_cast<double*>(channels[i]);
    }
    if (!doublePrecision && busChannels > 0)
        ImportInputs(0, InputLineCount(), bus->channelBuffers32, frames);
}

void IEffectVST3::WireOutputs(const ProcessData& data, bool doublePrecision)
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
                *line->slot = static_cast<double*>(channel);
            else
                line->hostDestination = static_cast<float*>(channel);
        }
        first += busChannels;
    }
}

// --- Controller ---

tresult PLUGIN_API IEffectVST3::setState(IBStream* stream)
{
    ILockGuard guard(&pluginLock);
    if (stream == nullptr) return kResultFalse;

    IStateChunk scratch;
    WriteState(scratch);
    const int32 bytes = scratch.Size();
    if (bytes <= 0) return kResultFalse;

    stream->read(scratch.Data(), bytes, nullptr);
    ReadState(scratch, 0);

    uint8_t word[4] = {0, 0, 0, 0};
    if (stream->read(word, 4, nullptr) != kResultOk) return kResultFalse;
    const uint32_t flag = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                          static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    bypassed = flag != 0;
    RefreshParamControls();
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getState(IBStream* stream)
{
    ILockGuard guard(&pluginLock);
    if (stream == nullptr) return kResultFalse;

    IStateChunk chunk;
    if (!WriteState(chunk)) return kResultFalse;
    if (chunk.Size() > 0) stream->write(chunk.Data(), chunk.Size(), nullptr);
    const uint32_t flag = bypassed ? 1 : 0;
    uint8_t word[4] = {static_cast<uint8_t>(flag), 0, 0, 0};
    stream->write(word, 4, nullptr);
    return kResultOk;
}

ParamValue PLUGIN_API IEffectVST3::plainParamToNormalized(ParamID id, ParamValue plain)
{
    if (id >= static_cast<ParamID>(ParamCount())) return plain;
    ILockGuard guard(&pluginLock);
    return ParamRecordAt(static_cast<int>(id))->NormalisedOf(plain);
}

ParamValue PLUGIN_API IEffectVST3::getParamNormalized(ParamID id)
{
    ILockGuard guard(&pluginLock);
    if (id == kBypassParamId) return bypassed ? 1.0 : 0.0;
    if (id >= static_cast<ParamID>(ParamCount())) return 0.0;
    const IParamRecord* record = ParamRecordAt(static_cast<int>(id));
    return record->NormalisedOf(record->value);
}

tresult PLUGIN_API IEffectVST3::setParamNormalized(ParamID id, ParamValue normalised)
{
    if (!SanitiseNormalised(normalised)) return kResultFalse;
    ILockGuard guard(&pluginLock);
    if (id == kBypassParamId)
    {
        bypassed = normalised > 0.5;
        return kResultOk;
    }
    if (id >= static_cast<ParamID>(ParamCount())) return kResultFalse;
    ParamRecordAt(static_cast<int>(id))->SetFromNormalised(normalised);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getParamStringByValue(ParamID id, ParamValue normalised, String128 text)
{
    if (id >= static_cast<ParamID>(ParamCount()) || text == nullptr) return kResultFalse;
    ILockGuard guard(&pluginLock);
    IEffectParameter::ValueText(*ParamRecordAt(static_cast<int>(id)), normalised, text);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber midiControllerNumber,
                                                            ParamID& id)
{
    if (busIndex != 0) return kResultFalse;
    if (midiControllerNumber == kAfterTouch)
    {
        id = kAftertouchParamId;
        return kResultOk;
    }
    id = 0;
    return kResultFalse;
}

// --- Views ---

IPlugView* PLUGIN_API IEffectVST3::createView(FIDString name)
{
    if (name == nullptr || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
    auto* view = new (std::nothrow) IEffectVST3View(this);
    if (view == nullptr) return nullptr;
    openViews.push_back(view);
    return view;
}

void IEffectVST3::ViewClosing(IEffectVST3View* view)
{
    auto found = std::find(openViews.begin(), openViews.end(), view);
    if (found != openViews.end()) openViews.erase(found);
}

// --- Units and program list ---

int32 PLUGIN_API IEffectVST3::getUnitCount()
{
    return groupNames.Count() + 1;
}

tresult PLUGIN_API IEffectVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex == 0)
    {
        info.id = kRootUnitId;
        info.parentUnitId = kNoParentUnitId;
        WidenText("Root Unit", info.name, kString128Units);
        info.programListId = kNoProgramListId;
        return kResultOk;
    }
    if (unitIndex < 0 || unitIndex > groupNames.Count()) return kResultFalse;
    info.id = unitIndex;
    info.parentUnitId = kRootUnitId;
    WidenText(static_cast<const char*>(groupNames.Get(unitIndex - 1)), info.name, kString128Units);
    info.programListId = kNoProgramListId;
    return kResultOk;
}

int32 PLUGIN_API IEffectVST3::getProgramListCount()
{
    return 0;
}

tresult PLUGIN_API IEffectVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex != 0) return kResultFalse;
    info.id = kPresetParamId;
    WidenText("Factory Presets", info.name, kString128Units);
    info.programCount = PresetCount();
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    if (listId != static_cast<ProgramListID>(kPresetParamId) || name == nullptr) return kResultFalse;
    const IPresetSlot* slot = PresetAt(programIndex);
    WidenText(slot != nullptr ? slot->name : "", name, kString128Units);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getProgramInfo(ProgramListID, int32, Vst::CString, String128)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::hasProgramPitchNames(ProgramListID, int32)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kNotImplemented;
}

UnitID PLUGIN_API IEffectVST3::getSelectedUnit()
{
    return kRootUnitId;
}

tresult PLUGIN_API IEffectVST3::selectUnit(UnitID)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::setUnitProgramData(int32, int32, IBStream*)
{
    return kNotImplemented;
}

// --- Calls to the host ---

void IEffectVST3::BeginParamGesture(int index)
{
    beginEdit(static_cast<ParamID>(index));
}

void IEffectVST3::SendParamToHost(int index, double normalised)
{
    performEdit(static_cast<ParamID>(index), normalised);
}

void IEffectVST3::EndParamGesture(int index)
{
    endEdit(static_cast<ParamID>(index));
}

ProcessContext IEffectVST3::ContextCopy()
{
    ILockGuard guard(&pluginLock);
    return lastContext;
}

int IEffectVST3::HostSamplePosition()
{
    return static_cast<int>(static_cast<uint32_t>(ContextCopy().projectTimeSamples & 0xFFFFFFFF));
}

double IEffectVST3::HostTempo()
{
    return ContextCopy().tempo;
}

void IEffectVST3::HostTimeSignature(int& numerator, int& denominator)
{
    const ProcessContext context = ContextCopy();
    numerator = context.timeSigNumerator;
    denominator = context.timeSigDenominator;
}

void IEffectVST3::HostTransport(ITransportInfo* info)
{
    if (info == nullptr) return;
    const ProcessContext context = ContextCopy();
    info->tempo = context.tempo;
    info->samplePosition = static_cast<double>(context.projectTimeSamples);
    info->quarterNotePosition = context.projectTimeMusic;
    info->barPosition = context.barPositionMusic;
    info->cycleStart = context.cycleStartMusic;
    info->cycleEnd = context.cycleEndMusic;
    info->numerator = context.timeSigNumerator;
    info->denominator = context.timeSigDenominator;
    info->playing = (context.state & ProcessContext::kPlaying) != 0;
    info->cycleActive = (context.state & ProcessContext::kCycleActive) != 0;
}

void IEffectVST3::RequestViewResize(int width, int height)
{
    if (editor == nullptr || openViews.empty()) return;
    IEffectVST3View* view = openViews.front();
    IPlugFrame* frame = view->Frame();
    if (frame == nullptr) return;
    view->SetResizeRequested();
    ViewRect size(0, 0, width, height);
    frame->resizeView(view, &size);
}

void IEffectVST3::SetLatencySamples(int samples)
{
    IEffectBase::SetLatencySamples(samples);
    if (componentHandler == nullptr) return;
    IComponentHandler* handler = nullptr;
    if (componentHandler->queryInterface(IComponentHandler::iid, reinterpret_cast<void**>(&handler)) == kResultOk &&
        handler != nullptr)
    {
        handler->restartComponent(kLatencyChanged);
        handler->release();
    }
}

void IEffectVST3::ShowHostParamMenu(int index, int x, int y)
{
    if (componentHandler == nullptr || openViews.empty()) return;
    IComponentHandler3* handler3 = nullptr;
    if (componentHandler->queryInterface(IComponentHandler3::iid, reinterpret_cast<void**>(&handler3)) != kResultOk ||
        handler3 == nullptr)
        return;
    const ParamID id = static_cast<ParamID>(index);
    if (IContextMenu* menu = handler3->createContextMenu(openViews.front(), &id))
    {
        menu->popup(static_cast<UCoord>(x), static_cast<UCoord>(y));
        menu->release();
    }
    handler3->release();
}
