#include "framework/vst3/IEffectVST3.h"

#include "framework/core/IdentifyHost.h"
#include "framework/vst3/IEffectParameter.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "text/VstText.h"

#include <cstdio>
#include <cstring>
#include <new>

// The adapter object: construction, interfaces, initialisation and its small queries.

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr int kHostNameSize = 128;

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
    if (InputLineCount() == 2 && OutputLineCount() == 2)
    {
        for (int c = 0; c < 2; ++c)
        {
            stereoInputs[c] = InputLineAt(c);
            stereoOutputs[c] = OutputLineAt(c);
        }
    }

    if (InputLineCount() > 0) latencyDelay = new (std::nothrow) ILatencyDelay(InputLineCount(), OutputLineCount());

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
    const bool first = !initialised;
    const HostKind previousHostKind = hostKind;
    const int32_t previousHostVersion = hostVersion;
    // Preset 0 as it is before its first selection, which captures the current values into it.
    IPresetSlot* firstPreset = PresetAt(0);
    const bool captures = firstPreset != nullptr && !firstPreset->initialised;
    char firstPresetName[IPresetSlot::kNameSize] = {};
    if (captures) std::memcpy(firstPresetName, firstPreset->name, sizeof firstPresetName);

    bool complete = false;
    try
    {
        if (first)
        {
            EditController::initialize(context);
            initialised = true;
        }

        IdentifyHostApplication(context);

        if (first)
        {
            AddBuses();
            AddHostParameters();
        }

        HostConnected();
        // A first selection that cannot capture (the state cannot grow) would leave a preset that
        // restores nothing.
        complete = LoadPreset(0) || !captures;
    }
    catch (const std::bad_alloc&)
    {
        // The SDK's buses and parameters are made with plain new and standard containers.
    }
    if (complete) return first ? kResultOk : kResultFalse;

    // Without memory for all of it the host gets none of it, and the object is as it was before
    // the call.
    if (captures)
    {
        firstPreset->initialised = false;
        std::memcpy(firstPreset->name, firstPresetName, sizeof firstPresetName);
        firstPreset->chunk.Resize(0);
    }
    if (first)
    {
        parameters.removeAll();
        removeAllBusses();
        hostContext = nullptr;
        initialised = false;
    }
    hostKind = previousHostKind;
    hostVersion = previousHostVersion;
    return kOutOfMemory;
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
        IPtr<RangeParameter> aftertouch = owned(new RangeParameter(title, kAftertouchParamId, units, 0.0, 1.0, 0.0, 0,
                                                                   ParameterInfo::kIsReadOnly, kRootUnitId));
        aftertouch->setPrecision(1);
        AddHostParameter(aftertouch);
    }

    if (PresetCount() > 0)
    {
        WidenText("Preset", title, kString128Units);
        IPtr<Parameter> preset = owned(new Parameter(title, kPresetParamId, units, 0.0, PresetCount(),
                                                     ParameterInfo::kIsProgramChange, kRootUnitId));
        preset->setPrecision(4);
        AddHostParameter(preset);
    }

    if (!isInstrument)
    {
        WidenText("Bypass", title, kString128Units);
        IPtr<StringListParameter> bypass = owned(new StringListParameter(
            title, kBypassParamId, units,
            ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass, kRootUnitId));
        String128 entry;
        WidenText("off", entry, kString128Units);
        bypass->appendString(entry);
        WidenText("on", entry, kString128Units);
        bypass->appendString(entry);
        AddHostParameter(bypass);
    }

    for (int i = 0; i < ParamCount(); ++i)
    {
        IParamRecord* record = ParamRecordAt(i);
        AddHostParameter(owned(new IEffectParameter(record, static_cast<ParamID>(i), UnitIdForGroup(record))));
    }
}

void IEffectVST3::AddHostParameter(Parameter* parameter)
{
    // The container takes over a reference of its own. It may throw before it takes it (growing
    // its index) or after (growing its list, when it drops the reference again); the caller's
    // reference frees the parameter in both cases.
    parameter->addRef();
    try
    {
        parameters.addParameter(parameter);
    }
    catch (const std::bad_alloc&)
    {
        if (parameter->getRefCount() > 1) parameter->release();
        throw;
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
    initialised = false;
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

// Any thread; the set-up is read under the plug-in lock, under which setupProcessing writes it.
bool IEffectVST3::IsOfflineRender()
{
    ILockGuard guard(&pluginLock);
    return processingSetUp && processSetup.processMode == kOffline;
}

void IEffectVST3::ReservedHook3() {}

bool IEffectVST3::EmitMidiMessage(ITimedMidiMessage*)
{
    return false;
}
