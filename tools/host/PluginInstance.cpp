/*
 * Takes one plug-in instance through its life, from creation over state, buses and set-up to
 * processing and release. Open fills the interface pointers, and the later steps test those a
 * plug-in may lack. Prepare chains four private steps and stops at the first that refuses. The
 * flags initialised, active and processing record how far the instance got, so that Stop and Close
 * undo just the steps that were taken.
 */
#include "tools/host/PluginInstance.h"

#include "tools/host/TextFormat.h"

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// Sets the lowest bits, one for each speaker: 2 channels give (1 << 2) - 1 = 3, left and right.
// One channel is a case of its own because the formula would give the left speaker instead of
// mono.
SpeakerArrangement ArrangementFor(int32 channels)
{
    if (channels == 1) return SpeakerArr::kMono;
    // Shifting a 64-bit value by 64 or more is undefined, so all bits are set directly.
    if (channels >= 64) return ~SpeakerArrangement(0);
    return (SpeakerArrangement(1) << channels) - 1;
}

// A stream of its own over a copy of the saved bytes, read from the start.
class SavedStateStream
{
public:
    explicit SavedStateStream(const std::vector<uint8_t>& bytes)
        : copy(bytes), stream(copy.data(), static_cast<TSize>(copy.size()))
    {
    }
    IBStream* Stream() { return &stream; }

private:
    // Must stay declared before stream: members are initialised in this order, and the stream
    // works directly on the copy's memory.
    std::vector<uint8_t> copy;
    MemoryStream stream;
};

// Always answers false, so that a failing step can report and leave in one return statement.
bool Refused(std::string& error, const std::string& call, tresult result)
{
    error = call + " answered " + ResultName(result);
    return false;
}
}  // namespace

bool PluginInstance::Open(IPluginFactory& factory, const PClassInfo& info, std::string& error)
{
    return Open(factory, info.cid, FieldText(info.name), error);
}

bool PluginInstance::Open(IPluginFactory& factory, const TUID cid, const std::string& name, std::string& error)
{
    // An instance opened earlier is terminated and released first, so Open can be called again on
    // the same object.
    Close();
    className = Quoted(name);
    void* created = nullptr;
    const tresult made = factory.createInstance(cid, IComponent::iid, &created);
    if (made != kResultOk || created == nullptr)
    {
        error = "the factory refused to create class " + className + " (" + ResultName(made) + ")";
        return false;
    }
    // createInstance hands over a counted reference; owned takes it without adding one.
    component = owned(static_cast<IComponent*>(created));
    const tresult initialisedResult = component->initialize(&context);
    if (initialisedResult != kResultOk)
    {
        // Released without terminate, since initialize did not succeed; the flag initialised is
        // still false for the same reason.
        component = nullptr;
        return Refused(error, "initialize of class " + className, initialisedResult);
    }
    initialised = true;
    // Each of these asks the component for another interface and becomes null when it has none.
    // Prepare refuses a class without a processor, while a missing controller only skips the
    // controller's calls.
    processor = FUnknownPtr<IAudioProcessor>(component);
    controller = FUnknownPtr<IEditController>(component);
    midiMapping = FUnknownPtr<IMidiMapping>(component);
    // Hosts hand every controller its handler before anything else, and the plug-in may count on it.
    if (controller) controller->setComponentHandler(&handler);
    return true;
}

bool PluginInstance::Prepare(const Preparation& preparation, std::string& error)
{
    if (!processor)
    {
        error = "class " + className + " is no audio processor";
        return false;
    }
    // The order matters: state, buses, activation, set-up. The first step to answer false ends the
    // chain, and error holds its message. Without a state the restore counts as done.
    return (preparation.state == nullptr || RestoreState(*preparation.state, preparation.stateName, error)) &&
           NegotiateBuses(preparation.channels, error) && ActivateMainBuses(error) &&
           SetUpProcessing(preparation.setup, error);
}

bool PluginInstance::RestoreState(const std::vector<uint8_t>& state, const std::string& stateName, std::string& error)
{
    // A single-component effect's controller state is its component state, so the one saved state
    // serves all three calls, as a host's two saved chunks would.
    SavedStateStream componentState(state);
    const tresult restored = component->setState(componentState.Stream());
    if (restored != kResultOk) return Refused(error, "setState with " + stateName, restored);
    // Without a controller the component's state is all there is to restore.
    if (!controller) return true;
    // The controller may keep no copy of the component's state, nor a state of its own.
    SavedStateStream mirroredState(state);
    const tresult mirrored = controller->setComponentState(mirroredState.Stream());
    if (mirrored != kResultOk && mirrored != kNotImplemented)
        return Refused(error, "setComponentState with " + stateName, mirrored);
    SavedStateStream controllerState(state);
    const tresult controllerRestored = controller->setState(controllerState.Stream());
    if (controllerRestored != kResultOk && controllerRestored != kNotImplemented)
        return Refused(error, "the controller's setState with " + stateName, controllerRestored);
    return true;
}

bool PluginInstance::NegotiateBuses(int32 channels, std::string& error)
{
    const std::vector<BusInfo> inputs = Buses(kAudio, kInput);
    const std::vector<BusInfo> outputs = Buses(kAudio, kOutput);
    // Both sides are needed, because element 0 of each arrangement list is overwritten below.
    if (inputs.empty() || outputs.empty())
    {
        error = "class " + className + " has no audio input or no audio output bus";
        return false;
    }
    // The other buses keep the arrangements they have.
    auto arrangementsOf = [this](const std::vector<BusInfo>& buses, BusDirection direction)
    {
        std::vector<SpeakerArrangement> arrangements;
        for (size_t i = 0; i < buses.size(); ++i)
        {
            // This guess from the channel count stands when getBusArrangement leaves the value
            // alone; otherwise the plug-in's own answer replaces it.
            SpeakerArrangement arrangement = ArrangementFor(buses[i].channelCount);
            processor->getBusArrangement(direction, static_cast<int32>(i), arrangement);
            arrangements.push_back(arrangement);
        }
        return arrangements;
    };
    std::vector<SpeakerArrangement> inputArrangements = arrangementsOf(inputs, kInput);
    std::vector<SpeakerArrangement> outputArrangements = arrangementsOf(outputs, kOutput);
    inputArrangements[0] = ArrangementFor(channels);
    outputArrangements[0] = ArrangementFor(channels);
    // The answer is not judged here and only serves the message. What decides is the main input's
    // channel count, read again after the call: if 1 was asked and the bus still has 2, the step
    // fails, even when the plug-in answered kResultOk.
    const tresult result =
        processor->setBusArrangements(inputArrangements.data(), static_cast<int32>(inputArrangements.size()),
                                      outputArrangements.data(), static_cast<int32>(outputArrangements.size()));
    // A plug-in that refuses may still have main buses of that count; hosts go on with them.
    const std::vector<BusInfo> arranged = Buses(kAudio, kInput);
    const int32 have = arranged.empty() ? 0 : arranged[0].channelCount;
    if (have != channels)
    {
        error = "the main input of class " + className + " has " + ChannelsText(have) + ", not " +
                ChannelsText(channels) + ": setBusArrangements for " + ChannelsText(channels) + " answered " +
                ResultName(result);
        return false;
    }
    return true;
}

bool PluginInstance::ActivateMainBuses(std::string& error)
{
    const struct
    {
        MediaType type;
        BusDirection direction;
        const char* name;
    } mainBuses[] = {
        {kAudio, kInput, "audio input"},
        {kAudio, kOutput, "audio output"},
        {kEvent, kInput, "event input"},
    };
    for (const auto& bus : mainBuses)
    {
        // A kind of bus that the plug-in lacks is no failure, so an effect without an event input
        // passes. Where there are several, only the one with index 0 is activated.
        if (component->getBusCount(bus.type, bus.direction) == 0) continue;
        const tresult result = component->activateBus(bus.type, bus.direction, 0, true);
        if (result != kResultOk) return Refused(error, std::string("activateBus of the first ") + bus.name, result);
    }
    return true;
}

bool PluginInstance::SetUpProcessing(const ProcessSetup& asked, std::string& error)
{
    const char* sizeName = asked.symbolicSampleSize == kSample64 ? "64-bit" : "32-bit";
    if (processor->canProcessSampleSize(asked.symbolicSampleSize) != kResultOk)
    {
        error = "class " + className + " cannot process " + sizeName + " samples";
        return false;
    }
    // setupProcessing takes a reference it may write to, so it gets a copy and asked stays as the
    // caller gave it.
    ProcessSetup given = asked;
    const tresult result = processor->setupProcessing(given);
    if (result != kResultOk)
        return Refused(error,
                       "setupProcessing (" + Fixed(asked.sampleRate, 0) + " Hz, " + sizeName + " samples, blocks of " +
                           std::to_string(asked.maxSamplesPerBlock) + ")",
                       result);
    // Stored only after the plug-in has accepted it; Setup and BlockLayout read it from here.
    setup = asked;
    return true;
}

bool PluginInstance::Start(std::string& error)
{
    const tresult activated = component->setActive(true);
    if (activated != kResultOk) return Refused(error, "setActive(true)", activated);
    // Set at once, so that Stop still deactivates the component when setProcessing is refused
    // below.
    active = true;
    // The plug-in need not implement it.
    const tresult started = processor->setProcessing(true);
    if (started != kResultOk && started != kNotImplemented) return Refused(error, "setProcessing(true)", started);
    processing = true;
    return true;
}

// Undoes Start in reverse order. The flags make a second call, or one without Start, do nothing.
void PluginInstance::Stop()
{
    if (processing) processor->setProcessing(false);
    processing = false;
    if (active) component->setActive(false);
    active = false;
}

// Stops first, then drops the other interfaces, so that component is the last one held here when
// terminate runs. terminate is paired with a successful initialize only. The destructor calls this
// as well, and on a closed instance it changes nothing.
void PluginInstance::Close()
{
    Stop();
    midiMapping = nullptr;
    controller = nullptr;
    processor = nullptr;
    if (component && initialised) component->terminate();
    initialised = false;
    component = nullptr;
}

// Needs an open component, as Buses asks it directly. Call it after Prepare: the channel counts
// come from the buses as negotiated, and frames from the stored set-up, which is zero until then.
ProcessBlock::Layout PluginInstance::BlockLayout() const
{
    ProcessBlock::Layout layout;
    layout.sampleSize = setup.symbolicSampleSize;
    layout.processMode = setup.processMode;
    layout.frames = setup.maxSamplesPerBlock;
    for (const BusInfo& bus : Buses(kAudio, kInput)) layout.inputs.push_back(bus.channelCount);
    for (const BusInfo& bus : Buses(kAudio, kOutput)) layout.outputs.push_back(bus.channelCount);
    return layout;
}

std::vector<ParameterInfo> PluginInstance::Parameters() const
{
    std::vector<ParameterInfo> parameters;
    // No controller counts as no parameters.
    const int32 count = controller ? controller->getParameterCount() : 0;
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        // A parameter whose info is refused is left out, so the list can be shorter than the
        // count.
        if (controller->getParameterInfo(i, info) == kResultOk) parameters.push_back(info);
    }
    return parameters;
}

// Asks the plug-in anew on each call, which is how NegotiateBuses sees the effect of
// setBusArrangements. The component must be open.
std::vector<BusInfo> PluginInstance::Buses(MediaType type, BusDirection direction) const
{
    std::vector<BusInfo> buses;
    const int32 count = component->getBusCount(type, direction);
    for (int32 i = 0; i < count; ++i)
    {
        BusInfo info{};
        if (component->getBusInfo(type, direction, i, info) == kResultOk) buses.push_back(info);
    }
    return buses;
}

}  // namespace host
