// The adapter object as a host first meets it: the buses and parameters that initialize makes, a
// second initialize, initialize after terminate, the host's name, the interface query and the
// reference count, the class names, and the calls that the object answers itself.

#include "tests/framework/vst3/AdapterFixture.h"
#include "tests/support/InterfaceAnswers.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace adapter_test
{
namespace
{

using AdapterInitialize = AdapterTest;

// Marks a row whose precision is left out of the comparison; negative, so it cannot be mistaken
// for a number of decimals.
constexpr int32 kAnyPrecision = -1;

// One row of the parameter list in the order a host sees it. Precision is not part of
// ParameterInfo and is therefore read from the parameter object.
struct ExpectedParameter
{
    ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    double defaultNormalised;
    int32 flags;
    int32 precision;  // kAnyPrecision: not checked
};

// Everything a host learns of the buses and parameters, to compare two initialisations.
using Listing = std::vector<std::tuple<int, int32, std::string, int32, int32, uint32, double>>;

// Puts buses and parameters into one list of equal-shaped rows, so that two states of the plug-in
// compare with a single ==. Order counts: a bus or parameter that moved makes the lists differ
// just as a missing one does. After terminate the list is expected to be empty.
Listing ListBusesAndParameters(IComponent& component, IEditController& controller)
{
    Listing listing;
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection direction : {kInput, kOutput})
            for (int32 i = 0; i < component.getBusCount(type, direction); ++i)
            {
                BusInfo info{};
                EXPECT_EQ(component.getBusInfo(type, direction, i, info), kResultOk);
                // The first column is 0 to 3 for a bus, for example 1 * 2 + 0 = 2 for an event
                // input. Parameters use 4, so a parameter row can never equal a bus row. Fields
                // that a bus does not have are filled with 0.
                listing.emplace_back(type * 2 + direction, info.channelCount, Narrow(info.name), info.busType, 0,
                                     info.flags, 0.0);
            }
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        EXPECT_EQ(controller.getParameterInfo(i, info), kResultOk);
        listing.emplace_back(4, info.stepCount, Narrow(info.title), info.flags, info.unitId,
                             static_cast<uint32>(info.id), info.defaultNormalizedValue);
    }
    return listing;
}

TEST_F(AdapterInitialize, MakesTheMainBusesAndTheMidiInput)
{
    // Counting before initialize shows that the constructor makes nothing, so what is found later
    // comes from initialize.
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0) << "buses exist before initialize";
    EXPECT_EQ(controller->getParameterCount(), 0) << "parameters exist before initialize";
    Initialize();

    struct ExpectedBus
    {
        MediaType type;
        BusDirection direction;
        const char* name;
        int32 channels;
        SpeakerArrangement arrangement;
    };
    const ExpectedBus buses[] = {
        {kAudio, kInput, "Main Input", 2, SpeakerArr::kStereo},
        {kAudio, kOutput, "Output", 2, SpeakerArr::kStereo},
        {kEvent, kInput, "MIDI Input", 1, 0},
    };
    for (const ExpectedBus& bus : buses)
    {
        SCOPED_TRACE(bus.name);
        ASSERT_EQ(component->getBusCount(bus.type, bus.direction), 1);
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(bus.type, bus.direction, 0, info), kResultOk);
        EXPECT_EQ(Narrow(info.name), bus.name);
        EXPECT_EQ(info.channelCount, bus.channels);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
        // Only audio buses have a speaker arrangement; the 0 in the event row is a filler that is
        // not compared.
        if (bus.type == kAudio)
        {
            SpeakerArrangement arrangement = 0;
            EXPECT_EQ(processor->getBusArrangement(bus.direction, 0, arrangement), kResultOk);
            EXPECT_EQ(arrangement, bus.arrangement);
        }
    }
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);
}

TEST_F(AdapterInitialize, ListsTheAdaptersParametersThenOnePerRecord)
{
    Initialize();
    // The order is part of the check: the adapter's own three parameters come first, then the
    // plug-in's records. A step count of 2 means three positions, so the default 0.5 of "model" is
    // the middle one.
    const ExpectedParameter expected[] = {
        {kAftertouchParamId, "MIDI Aftertouch", "", 0, 0.0, ParameterInfo::kIsReadOnly, 1},
        {kPresetParamId, "Preset", "", 1, 0.0, ParameterInfo::kIsProgramChange, 4},
        {kBypassParamId, "Bypass", "", 1, 0.0, 0x10009, kAnyPrecision},
        {TestPlugin::kLevel, "level", "ms", 0, Normalised(20.0, 0.0, 1000.0, 2.5), ParameterInfo::kCanAutomate, 0},
        {TestPlugin::kHold, "hold", "", 1, 0.0, ParameterInfo::kCanAutomate, 0},
        {TestPlugin::kModel, "model", "", 2, 0.5, 0, 0},
        {TestPlugin::kDepth, "depth", "%", 0, 0.5, ParameterInfo::kCanAutomate, 1},
        {TestPlugin::kCut, "cut", "dB", 0, 0.0, ParameterInfo::kCanAutomate, 1},
    };
    // Stops on a wrong count, because the loop runs to the controller's count and would otherwise
    // read past the end of expected.
    ASSERT_EQ(controller->getParameterCount(), static_cast<int32>(std::size(expected)));
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        const ExpectedParameter& want = expected[i];
        SCOPED_TRACE(want.title);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, want.id);
        EXPECT_EQ(Narrow(info.title), want.title);
        EXPECT_EQ(Narrow(info.shortTitle), "");
        EXPECT_EQ(Narrow(info.units), want.units);
        EXPECT_EQ(info.stepCount, want.stepCount);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, want.defaultNormalised);
        EXPECT_EQ(info.flags, want.flags);
        EXPECT_EQ(info.unitId, kRootUnitId);
        Parameter* parameter = plugin->getParameterObject(want.id);
        ASSERT_NE(parameter, nullptr);
        if (want.precision != kAnyPrecision)
        {
            EXPECT_EQ(parameter->getPrecision(), want.precision);
        }
    }
    ParameterInfo info{};
    // The first index past the end and the one before the start are both refused.
    EXPECT_EQ(controller->getParameterInfo(controller->getParameterCount(), info), kResultFalse);
    EXPECT_EQ(controller->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(AdapterInitialize, BusArrangementFollowsTheChannelCount)
{
    struct Case
    {
        const char* channels;
        int32 inputBuses;
        SpeakerArrangement arrangement;
    };
    // Seven channels have no arrangement here: the input bus is left out, while the output bus is
    // still made with an empty arrangement. In the last row the first layout has no input, yet the
    // input bus exists and is stereo, so the layouts after the first count too.
    const Case cases[] = {
        {"1-1", 1, SpeakerArr::kMono},
        {"2-2", 1, SpeakerArr::kStereo},
        {"3-3", 1, 0x103},
        {"4-4", 1, 0xF00000},
        {"5-5", 1, 0x37},
        {"6-6", 1, 0x3F},
        {"7-7", 0, SpeakerArr::kEmpty},
        {"0-2 2-2", 1, SpeakerArr::kStereo},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channels);
        TestPlugin::Options options;
        options.channels = c.channels;
        Make(options);
        Initialize();
        ASSERT_EQ(component->getBusCount(kAudio, kInput), c.inputBuses);
        ASSERT_EQ(component->getBusCount(kAudio, kOutput), 1) << "the output bus is made for any count";
        // Starts at a value that no row expects. kEmpty is 0, so starting at 0 would hide a call
        // that wrote nothing in the seven-channel case.
        SpeakerArrangement arrangement = 1;
        EXPECT_EQ(processor->getBusArrangement(kOutput, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, c.arrangement);
        if (c.inputBuses == 0) continue;
        EXPECT_EQ(processor->getBusArrangement(kInput, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, c.arrangement);
    }
}

TEST_F(AdapterInitialize, WithoutMidiThereIsNoEventBusAndNoAftertouchParameter)
{
    TestPlugin::Options options;
    options.acceptsMidi = false;
    Make(options);
    Initialize();
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 0);
    // One fewer than the three adapter parameters made with MIDI, and the preset parameter moves
    // up to index 0. Hosts see this shift in the indices, but the ids stay the same.
    ASSERT_EQ(controller->getParameterCount(), 2 + TestPlugin::kPlainCount);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, kPresetParamId);
}

TEST_F(AdapterInitialize, SecondInitializeAddsNothingButPutsBackTheFirstValues)
{
    Initialize();
    const Listing first = ListBusesAndParameters(*component, *controller);
    // Moves the level far from its default of 20, so that a restored value can be told from an
    // untouched one.
    ASSERT_EQ(controller->setParamNormalized(TestPlugin::kLevel, 1.0), kResultOk);
    ASSERT_DOUBLE_EQ(Value(TestPlugin::kLevel), 1000.0);
    // The count checked below must hold only the changes that the second initialize reports.
    plugin->ClearLogs();

    auto second = owned(new host::HostContext(u"REAPER64"));
    // Refused does not mean without effect: the call still restores the values, reports each plain
    // parameter, counts as a host connection and reads the new host's name. Only the buses, the
    // parameters and the held context stay as they were.
    EXPECT_EQ(component->initialize(second), kResultFalse);
    EXPECT_EQ(ListBusesAndParameters(*component, *controller), first);
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kLevel), 20.0) << "preset 0 was not restored";
    EXPECT_EQ(plugin->paramChanges.Count(), TestPlugin::kPlainCount);
    EXPECT_EQ(plugin->hostConnections, 2);
    EXPECT_EQ(plugin->CurrentHostKind(), 1) << "the new context's name was not read";
    EXPECT_EQ(second->RefCount(), 1) << "the refused context is held";
    // One reference is the fixture's and one is the plug-in's.
    EXPECT_EQ(context->RefCount(), 2) << "the first context is no longer held";
}

TEST_F(AdapterInitialize, SecondInitializeIsRefusedAlsoAfterAFirstWithoutContext)
{
    // With a null context the plug-in has no host pointer to remember, so the refusal that follows
    // cannot depend on a stored context. The later context is not adopted either, which is why its
    // count stays at 1.
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(context), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(controller->getParameterCount(), 3 + TestPlugin::kPlainCount);
    EXPECT_EQ(context->RefCount(), 1);
}

TEST_F(AdapterInitialize, AfterTerminateInitializeRebuildsTheSameBusesAndParameters)
{
    Initialize();
    const Listing first = ListBusesAndParameters(*component, *controller);
    EXPECT_EQ(context->RefCount(), 2);

    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(context->RefCount(), 1) << "terminate keeps the context";
    // The list is checked empty in between, so that the equality below proves a rebuild and not
    // leftovers.
    EXPECT_TRUE(ListBusesAndParameters(*component, *controller).empty());

    EXPECT_EQ(component->initialize(context), kResultOk);
    EXPECT_EQ(ListBusesAndParameters(*component, *controller), first);
    // One connection for each initialize; terminate does not reset the count.
    EXPECT_EQ(plugin->hostConnections, 2);
}

TEST_F(AdapterInitialize, IdentifiesTheHostFromTheLowBytesOfItsFirst127Units)
{
    // 121 filler units plus the six letters of "reaper" make exactly 127, so the word is just
    // found. One more filler pushes the last letter to unit 128, where it is no longer read, and
    // the host counts as other.
    const std::u16string x121(121, u'x');
    struct Case
    {
        const char* what;
        std::u16string name;
        bool answersHostApplication;
        HostKind kind;
    };
    // U+0172 has the low byte 0x72, which is the letter r, so cutting each unit to 8 bits turns
    // that name into "reaper". The last row separates a host that cannot be asked for its name
    // from one whose name is unknown.
    const Case cases[] = {
        {"plain name", u"REAPER64", true, 1},
        {"word ends at unit 127", x121 + u"reaper", true, 1},
        {"word crosses unit 127", x121 + u"xreaper", true, kHostOther},
        {"units beyond 8 bits", u"\u0172eaper", true, 1},
        {"no known word", u"Some Host", true, kHostOther},
        {"no IHostApplication", u"REAPER64", false, kHostNotIdentified},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        auto host = owned(new host::HostContext(c.name));
        // Must come before initialize, which is when the name is asked for.
        host->SetAnswersHostApplication(c.answersHostApplication);
        EXPECT_EQ(component->initialize(host), kResultOk);
        EXPECT_EQ(plugin->CurrentHostKind(), c.kind);
        // The test and the plug-in hold one reference each; an interface obtained for the name and
        // not given back would make it 3.
        EXPECT_EQ(host->RefCount(), 2) << "the context is not held, or IHostApplication was not released";
    }
}

TEST_F(AdapterInitialize, QueryHandsOutEveryPartButTheConnectionPoint)
{
    Initialize();
    // IPlugView is refused because the view is an object of its own that createView returns, not a
    // side of the plug-in object.
    ExpectInterfaceAnswers(*plugin, {
                                        {"FUnknown", FUnknown::iid, kResultOk},
                                        {"IPluginBase", IPluginBase::iid, kResultOk},
                                        {"IComponent", IComponent::iid, kResultOk},
                                        {"IAudioProcessor", IAudioProcessor::iid, kResultOk},
                                        {"IEditController", IEditController::iid, kResultOk},
                                        {"IEditController2", IEditController2::iid, kResultOk},
                                        {"IUnitInfo", IUnitInfo::iid, kResultOk},
                                        {"IMidiMapping", IMidiMapping::iid, kResultOk},
                                        {"IConnectionPoint", IConnectionPoint::iid, kNoInterface},
                                        {"IPlugView", IPlugView::iid, kNoInterface},
                                    });
}

TEST_F(AdapterInitialize, AnswersItsClassNameAndThoseOfItsSdkBases)
{
    EXPECT_STREQ(plugin->isA(), "IEffectVST3");
    struct Case
    {
        const char* name;
        bool askBases;
        bool answer;
    };
    // Without askBases only the object's own class name matches, so the same base name appears
    // with both answers. "Parameter" is an SDK class that is not a base of this one, and a null
    // name must be answered with false.
    const Case cases[] = {
        {"IEffectVST3", false, true},
        {"IEffectVST3", true, true},
        {"EditController", false, false},
        {"EditController", true, true},
        {"SingleComponentEffect", true, true},
        {"SingleComponentEffect", false, false},
        {"ComponentBase", true, true},
        {"FObject", true, true},
        {"Parameter", true, false},
        {nullptr, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        SCOPED_TRACE(c.askBases);
        EXPECT_EQ(plugin->isTypeOf(c.name, c.askBases), c.answer);
    }
}

// Pins the exact result codes, since a host can tell "not implemented" from "false" and from
// success. A change from one to the other is a change in behaviour even if the call still does
// nothing.
TEST_F(AdapterInitialize, AnswersTheCallsItDoesNotImplement)
{
    Initialize();
    TUID classId{};
    RoutingInfo in{};
    RoutingInfo out{};
    EXPECT_EQ(component->getControllerClassId(classId), kNotImplemented);
    EXPECT_EQ(component->setIoMode(kSimple), kNotImplemented);
    EXPECT_EQ(component->getRoutingInfo(in, out), kNotImplemented);
    EXPECT_EQ(processor->setProcessing(true), kNotImplemented);
    EXPECT_EQ(controller->setComponentState(nullptr), kNotImplemented);
    EXPECT_EQ(processor->getTailSamples(), 0u);
    // Zero is the value until the plug-in sets a latency of its own.
    EXPECT_EQ(processor->getLatencySamples(), 0u);

    auto controller2 = Query<IEditController2>();
    // The knob mode is accepted, whereas help and the about box are declined. The argument false
    // asks to really open them, not just whether they exist.
    EXPECT_EQ(controller2->setKnobMode(kLinearMode), kResultOk);
    EXPECT_EQ(controller2->openHelp(false), kResultFalse);
    EXPECT_EQ(controller2->openAboutBox(false), kResultFalse);
}

}  // namespace
}  // namespace adapter_test
