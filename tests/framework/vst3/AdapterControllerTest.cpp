// The controller face of the adapter: the state through the host's streams, normalised values,
// value texts in both directions, and the MIDI mapping of channel aftertouch.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tools/host/FailingStream.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TruncatedStream.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace adapter_test
{
namespace
{

// Drives the plug-in through its edit controller and compares what the controller answers with the
// values in the plug-in's records. A host speaks in normalised values from 0 to 1, the records and
// the stored state hold plain ones, and the range and shape of a record lead from one to the
// other. Tests initialise the plug-in before the first controller call, and those that need an
// untouched target call Make and initialise the new one again. The plug-in's logs keep growing
// between calls, so tests clear them where earlier entries would count.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Eight bytes for each plain value in record order, then four for the bypass word: 5 x 8 + 4 = 44.
constexpr int32 kStateBytes = TestPlugin::kPlainCount * 8 + 4;

using Stream = host::TruncatedStream;
using PastEnd = host::TruncatedStream::PastEnd;

class AdapterController : public AdapterTest
{
protected:
    // Plain values that differ from every default, in record order.
    static constexpr double kStored[TestPlugin::kPlainCount] = {500.0, 1.0, 2.0, 12.5, 40.0};

    // Sends each value as a host would, converted to its normalised form first. A failed assertion
    // leaves only this helper, not the test that called it.
    void SetStoredValues()
    {
        for (int i = 0; i < TestPlugin::kPlainCount; ++i)
            ASSERT_EQ(controller->setParamNormalized(i, controller->plainParamToNormalized(i, kStored[i])), kResultOk);
    }

    // The limit of 1 << 20 bytes is far above the state's size, so the stream takes the whole
    // state and its bytes show the true length.
    std::vector<uint8> SavedState()
    {
        Stream stream({}, 1 << 20, PastEnd::kFails);
        EXPECT_EQ(controller->getState(&stream), kResultOk);
        return stream.Bytes();
    }

    std::vector<double> Values()
    {
        std::vector<double> values;
        for (int i = 0; i < TestPlugin::kPlainCount; ++i) values.push_back(Value(i));
        return values;
    }

    std::vector<double> Defaults()
    {
        std::vector<double> values;
        for (int i = 0; i < TestPlugin::kPlainCount; ++i) values.push_back(plugin->ParamRecordAt(i)->defaultValue);
        return values;
    }

    std::string Text(ParamID id, double normalised, tresult expected = kResultOk)
    {
        String128 text{};
        // A marker that tells a refused call from one that wrote an empty text: if the buffer is
        // left alone, this returns Z.
        text[0] = 'Z';
        text[1] = 0;
        EXPECT_EQ(controller->getParamStringByValue(id, normalised, text), expected);
        return Narrow(text);
    }
};

// --- State ---

TEST_F(AdapterController, StateRoundTripsValuesAndBypass)
{
    Initialize();
    SetStoredValues();
    ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
    // The values are read back because the way through the normalised form may change the last
    // bits. Against kStored they are compared with a tolerance, against the saved bytes exactly.
    const std::vector<double> stored = Values();
    const std::vector<uint8> bytes = SavedState();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kStateBytes));
    for (int i = 0; i < TestPlugin::kPlainCount; ++i)
    {
        EXPECT_DOUBLE_EQ(stored[static_cast<size_t>(i)], kStored[i]) << "value " << i;
        EXPECT_EQ(DoubleAt(bytes, static_cast<size_t>(i) * 8), stored[static_cast<size_t>(i)]) << "value " << i;
    }
    EXPECT_EQ(std::vector<uint8>(bytes.end() - 4, bytes.end()), (std::vector<uint8>{1, 0, 0, 0}));

    // The target is a new plug-in at its defaults, which all differ from the stored values, so
    // what it shows afterwards came from the stream.
    Make(TestPlugin::Options());
    Initialize();
    // Only the entries that setState causes may count below: one ParamChanged and one push to the
    // canvas for each value.
    plugin->ClearLogs();
    Stream stream(bytes, PastEnd::kFails);
    EXPECT_EQ(controller->setState(&stream), kResultOk);
    EXPECT_EQ(Values(), stored);
    EXPECT_TRUE(plugin->Bypassed());
    EXPECT_EQ(Normalized(kBypassParamId), 1.0);
    EXPECT_EQ(plugin->paramChanges.Count(), TestPlugin::kPlainCount);
    EXPECT_EQ(plugin->Canvas()->pushes.Count(), TestPlugin::kPlainCount) << "the controls were not refreshed";
}

TEST_F(AdapterController, TruncatedStateAppliesWhatArrivedAndReadsTheBypassWordAsTheStreamSays)
{
    Initialize();
    SetStoredValues();
    const std::vector<uint8> saved = SavedState();  // bypass off
    const std::vector<double> stored = Values();

    struct Case
    {
        const char* what;
        int32 limit;
        PastEnd pastEnd;
        tresult result;
        int storedValues;  // the first this many values come from the stream
        bool bypassed;     // the target starts bypassed
    };
    // The bypass switch depends on how the stream ends. A read that fails makes setState answer
    // kResultFalse and leaves the switch on; a read that succeeds with no bytes counts as a word
    // of 0 and turns it off. With a limit of 16 bytes, 16 / 8 = 2 values arrive and the others are
    // expected at their defaults.
    const Case cases[] = {
        {"whole state", kStateBytes, PastEnd::kFails, kResultOk, TestPlugin::kPlainCount, false},
        {"no bypass word, read fails", kStateBytes - 4, PastEnd::kFails, kResultFalse, TestPlugin::kPlainCount, true},
        {"no bypass word, nothing delivered", kStateBytes - 4, PastEnd::kDeliversNothing, kResultOk,
         TestPlugin::kPlainCount, false},
        {"two values, read fails", 16, PastEnd::kFails, kResultFalse, 2, true},
        {"two values, nothing delivered", 16, PastEnd::kDeliversNothing, kResultOk, 2, false},
        {"empty, read fails", 0, PastEnd::kFails, kResultFalse, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        Initialize();
        // Bypass is switched on first, since from off a switch that was kept and one that was
        // cleared would look the same.
        ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
        plugin->ClearLogs();
        Stream stream(saved, c.limit, c.pastEnd);
        EXPECT_EQ(controller->setState(&stream), c.result);

        std::vector<double> expected = Defaults();
        for (int i = 0; i < c.storedValues; ++i) expected[static_cast<size_t>(i)] = stored[static_cast<size_t>(i)];
        EXPECT_EQ(Values(), expected);
        EXPECT_EQ(plugin->Bypassed(), c.bypassed);
        EXPECT_EQ(plugin->paramChanges.Count(), TestPlugin::kPlainCount) << "every value is applied";
        EXPECT_EQ(plugin->Canvas()->pushes.Count(), TestPlugin::kPlainCount) << "the controls show other values";
    }
}

TEST_F(AdapterController, FailingStreamChangesNothingAndIsTriedOnce)
{
    Initialize();
    SetStoredValues();
    ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
    const std::vector<double> before = Values();

    host::FailingStream reading;
    EXPECT_EQ(controller->setState(&reading), kResultFalse);
    EXPECT_EQ(Values(), before);
    EXPECT_TRUE(plugin->Bypassed());
    // Two reads serve the whole state, so a failed read is neither repeated nor followed by one
    // read for each value.
    EXPECT_EQ(reading.Reads(), 2);

    host::FailingStream writing;
    EXPECT_EQ(controller->getState(&writing), kResultOk) << "the answers of the writes are not examined";
    EXPECT_EQ(writing.Writes(), 2);

    EXPECT_EQ(controller->setState(nullptr), kResultFalse);
    EXPECT_EQ(controller->getState(nullptr), kResultFalse);
}

// --- Normalised values ---

TEST_F(AdapterController, SetParamNormalizedStoresTheValueHeldToItsRange)
{
    Initialize();
    struct Case
    {
        const char* what;
        ParamID id;
        double normalised;
        tresult result;
        double plain;       // the record's value afterwards
        double normalized;  // getParamNormalized afterwards
    };
    const double level = std::pow(0.5, 2.5) * 1000.0;
    // Input outside 0 to 1 is held to that range, and getParamNormalized answers from the stored
    // result and not from the input. kModel runs from 0 to 2 in whole steps: 0.3 x 2 = 0.6 snaps
    // to 1, which reads back as 1 / 2 = 0.5.
    const Case cases[] = {
        {"maximum", TestPlugin::kLevel, 1.0, kResultOk, 1000.0, 1.0},
        {"shaped", TestPlugin::kLevel, 0.5, kResultOk, level, 0.5},
        {"above 1", TestPlugin::kLevel, 2.0, kResultOk, 1000.0, 1.0},
        {"below 0", TestPlugin::kLevel, -1.0, kResultOk, 0.0, 0.0},
        {"list snapped", TestPlugin::kModel, 0.3, kResultOk, 1.0, 0.5},
        {"switch below one half", TestPlugin::kHold, 0.49, kResultOk, 0.0, 0.0},
        {"switch at one half", TestPlugin::kHold, 0.5, kResultOk, 1.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(controller->setParamNormalized(c.id, c.normalised), c.result);
        EXPECT_DOUBLE_EQ(Value(static_cast<int>(c.id)), c.plain);
        EXPECT_DOUBLE_EQ(Normalized(c.id), c.normalized);
    }
    EXPECT_EQ(plugin->paramChanges.Count(), 0) << "setParamNormalized runs no ParamChanged";

    ASSERT_EQ(controller->setParamNormalized(TestPlugin::kLevel, 1.0), kResultOk);
    EXPECT_DOUBLE_EQ(DoubleAt(SavedState(), 0), 1000.0) << "the next state misses the value";
}

TEST_F(AdapterController, AdaptersOwnParametersAndUnknownIdsHoldNoValue)
{
    Initialize();
    for (ParamID id : {kAftertouchParamId, kPresetParamId, static_cast<ParamID>(TestPlugin::kPlainCount), 0x7FFFFFFFu})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(controller->setParamNormalized(id, 1.0), kResultFalse);
        EXPECT_EQ(Normalized(id), 0.0);
    }
}

TEST_F(AdapterController, BypassParameterIsTheBypassSwitch)
{
    Initialize();
    struct Step
    {
        double value;
        bool bypassed;
    };
    // The switch turns on only above one half: 0.5 is off and 0.51 is on, whereas the switch
    // record kHold is already on at 0.5. The steps alternate, so each one has to change the state.
    for (const Step& step : {Step{1.0, true}, Step{0.5, false}, Step{0.51, true}, Step{0.0, false}})
    {
        SCOPED_TRACE(step.value);
        EXPECT_EQ(controller->setParamNormalized(kBypassParamId, step.value), kResultOk);
        EXPECT_EQ(plugin->Bypassed(), step.bypassed);
        EXPECT_EQ(Normalized(kBypassParamId), step.bypassed ? 1.0 : 0.0);
    }
    ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
    ASSERT_EQ(SetUpProcessing(kSample32, 64), kResultOk);
    EXPECT_EQ(Normalized(kBypassParamId), 1.0) << "setupProcessing keeps bypass";
}

// Whatever a host passes as a normalised value (NaN, infinities, values outside 0..1), every entry
// of the controller and the processing call acts as for the value held to 0..1, NaN as 0.
TEST_F(AdapterController, BadNormalisedValuesActAsTheValueHeldToTheRange)
{
    const double kInfinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double bad;
        double held;
    } values[] = {{kNaN, 0.0}, {kInfinity, 1.0}, {-kInfinity, 0.0}, {-0.5, 0.0}, {1.5, 1.0}, {2.0, 1.0}};
    std::vector<ParamID> ids = {kAftertouchParamId, kPresetParamId, kBypassParamId};
    for (int i = 0; i < TestPlugin::kPlainCount; ++i) ids.push_back(static_cast<ParamID>(i));

    // What a host can see of the plug-in after a call: every value and the messages it got.
    auto seen = [this, &ids]
    {
        std::vector<double> state;
        for (ParamID id : ids) state.push_back(Normalized(id));
        for (const ITimedMidiMessage& message : plugin->midi.Entries())
            state.insert(state.end(), {double(message.offset), double(message.status), double(message.data1)});
        return state;
    };
    // The block is given nothing but the one change at offset 0, and the plug-in is neither set up
    // nor active, only initialised.
    auto processChange = [this](ParamID id, double normalised)
    {
        host::TestParameterChanges changes;
        changes.AddChange(id, 0, normalised);
        host::ProcessBlock flush;
        flush.SetParameterChanges(&changes);
        Process(flush);
    };

    for (ParamID id : ids)
        for (const auto& v : values)
        {
            SCOPED_TRACE("id " + std::to_string(id) + ", value " + std::to_string(v.bad));
            Make(TestPlugin::Options());
            Initialize();
            // NaN equals nothing, not even itself, so a NaN that came through would fail this
            // comparison and those of the value lists below.
            EXPECT_EQ(controller->normalizedParamToPlain(id, v.bad), controller->normalizedParamToPlain(id, v.held));

            String128 heldText{};
            String128 badText{};
            const tresult heldTextResult = controller->getParamStringByValue(id, v.held, heldText);
            EXPECT_EQ(controller->getParamStringByValue(id, v.bad, badText), heldTextResult);
            EXPECT_EQ(Narrow(badText), Narrow(heldText));

            const tresult heldResult = controller->setParamNormalized(id, v.held);
            const std::vector<double> afterHeld = seen();
            // A value in between moves the plug-in off the held result. Without it, a bad value
            // that was ignored would pass, because kLevel, for one, would still stand at 1.0 from
            // the call before.
            controller->setParamNormalized(id, 0.5);
            EXPECT_EQ(controller->setParamNormalized(id, v.bad), heldResult);
            EXPECT_EQ(seen(), afterHeld) << "setParamNormalized";

            processChange(id, v.held);
            const std::vector<double> processedHeld = seen();
            // The log is emptied here and again after the 0.5, so that the last comparison sees
            // the messages of the bad value alone. Otherwise those of the two earlier calls would
            // stand before them.
            plugin->ClearLogs();
            processChange(id, 0.5);
            plugin->ClearLogs();
            processChange(id, v.bad);
            EXPECT_EQ(seen(), processedHeld) << "a parameter change in process";
        }
}

TEST_F(AdapterController, PlainToNormalisedUsesTheRecordAndItsWrapperAgrees)
{
    Initialize();
    struct Case
    {
        ParamID id;
        double plain;
        double normalised;
    };
    // Ids with a record are converted through its range and shape and clamped, as 2000 to 1.0 and
    // 25 / 100 to 0.25. Other ids get their value back unchanged, even one above 1 such as 3.0.
    const Case cases[] = {
        {TestPlugin::kLevel, std::pow(0.5, 2.5) * 1000.0, 0.5},
        {TestPlugin::kLevel, 2000.0, 1.0},
        {TestPlugin::kLevel, -5.0, 0.0},
        {TestPlugin::kDepth, 25.0, 0.25},
        {TestPlugin::kModel, 1.0, 0.5},
        {kAftertouchParamId, 0.7, 0.7},
        {kBypassParamId, 1.0, 1.0},
        {kPresetParamId, 3.0, 3.0},
        {99, 42.0, 42.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.plain);
        EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(c.id, c.plain), c.normalised);
    }
    // 25 lies within the ranges of kLevel, kDepth and kCut and above those of kHold and kModel, so
    // the wrapper has to agree on clamping too.
    for (int i = 0; i < TestPlugin::kPlainCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(plugin->getParameterObject(i)->toNormalized(25.0),
                         controller->plainParamToNormalized(i, 25.0));
    }
}

// --- Value texts ---

TEST_F(AdapterController, ValueTextsFollowTheRecordsRule)
{
    Initialize();
    struct Case
    {
        ParamID id;
        double normalised;
        const char* text;
    };
    const Case cases[] = {
        {TestPlugin::kLevel, 0.5, "177"},  // 0.5 ^ 2.5 x 1000 = 176.78
        {TestPlugin::kLevel, 0.0, "0"},      {TestPlugin::kHold, 1.0, "on"},       {TestPlugin::kHold, 0.0, "off"},
        {TestPlugin::kModel, 0.5, "[two]"},  {TestPlugin::kModel, 1.0, "[three]"}, {TestPlugin::kDepth, 0.5, "50.0"},
        {TestPlugin::kDepth, 0.123, "12.3"}, {TestPlugin::kCut, 0.5, "-30.0"},  // shown negated
        {TestPlugin::kCut, 1.0, "max"},                                         // the caption of the unnegated 60
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.normalised);
        EXPECT_EQ(Text(c.id, c.normalised), c.text);
        String128 text{};
        plugin->getParameterObject(c.id)->toString(c.normalised, text);
        EXPECT_EQ(Narrow(text), c.text) << "the parameter object's text differs";
    }

    // The text is formatted at call time: a new display precision shows at once, while the
    // precision that the parameter object copied stays.
    plugin->ParamRecordAt(TestPlugin::kDepth)->displayPrecision = 0;
    EXPECT_EQ(Text(TestPlugin::kDepth, 0.5), "50");
    EXPECT_EQ(plugin->getParameterObject(TestPlugin::kDepth)->getPrecision(), 1);
}

TEST_F(AdapterController, ValueTextsOfOtherIdsAreRefusedAndLeaveTheText)
{
    Initialize();
    const ParamID noRecord = TestPlugin::kPlainCount;
    // Bypass is refused as well, although it holds a value, because texts are made only for ids
    // that have a record.
    for (ParamID id : {kBypassParamId, kAftertouchParamId, kPresetParamId, noRecord})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(Text(id, 1.0, kResultFalse), "Z");
    }
}

TEST_F(AdapterController, TextsReadBackAsTheirLeadingNumberClampedIntoTheRange)
{
    Initialize();
    struct Case
    {
        ParamID id;
        const char* text;
        double normalised;
    };
    // Reading is not the exact inverse of formatting: 177 on kLevel gives (177 / 1000) ^ (1 /
    // 2.5), about 0.50025, although 0.5 is shown as 177. A text without a number counts as 0 and
    // is still answered with kResultOk.
    const Case cases[] = {
        {TestPlugin::kDepth, "50", 0.5},   {TestPlugin::kDepth, "25.5 %", 0.255},
        {TestPlugin::kDepth, "150", 1.0},  {TestPlugin::kDepth, "-20", 0.0},
        {TestPlugin::kDepth, "", 0.0},     {TestPlugin::kDepth, "abc", 0.0},
        {TestPlugin::kLevel, "1000", 1.0}, {TestPlugin::kLevel, "177", Normalised(177.0, 0.0, 1000.0, 2.5)},
        {TestPlugin::kCut, "30", 0.5},   // the negation is not undone
        {TestPlugin::kHold, "on", 0.0},  // captions are not recognised
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<TChar> text = Wide(c.text);
        ParamValue normalised = -1.0;
        EXPECT_EQ(controller->getParamValueByString(c.id, text.data(), normalised), kResultOk);
        EXPECT_NEAR(normalised, c.normalised, 1e-12);
    }
    // Skipping the first character would leave 5, which is 5 / 100 = 0.05 and not 0.
    std::vector<TChar> wide = {0x0141, '5', 0};
    ParamValue normalised = -1.0;
    EXPECT_EQ(controller->getParamValueByString(TestPlugin::kDepth, wide.data(), normalised), kResultOk);
    EXPECT_EQ(normalised, 0.0) << "a character outside the code page ends the number";

    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(TestPlugin::kLevel, 0.5), std::pow(0.5, 2.5) * 1000.0);
    // 0.3 x 2 = 0.6 stays as it is, while setParamNormalized with the same 0.3 stores 1.
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(TestPlugin::kModel, 0.3), 0.6) << "toPlain snaps nothing";
}

// --- MIDI mapping and the wrapper's class ---

TEST_F(AdapterController, ChannelAftertouchOnBusZeroMapsToTheAftertouchParameter)
{
    Initialize();
    auto mapping = Query<IMidiMapping>();
    // A value that no case expects from a mapping, so an id that was not written can be told from
    // one set to 0.
    constexpr ParamID kUntouched = 0xABCD;
    struct Case
    {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
        tresult result;
        ParamID id;
    };
    // The channel makes no difference. On bus 0 another controller is refused and the id set to 0;
    // on another bus the call is refused and the id left alone.
    const Case cases[] = {
        {0, 5, kAfterTouch, kResultOk, kAftertouchParamId},
        {0, 0, kAfterTouch, kResultOk, kAftertouchParamId},
        {0, 15, kAfterTouch, kResultOk, kAftertouchParamId},
        {0, 0, kCtrlModWheel, kResultFalse, 0},
        {0, 0, kPitchBend, kResultFalse, 0},
        {1, 0, kAfterTouch, kResultFalse, kUntouched},
        {-1, 0, kAfterTouch, kResultFalse, kUntouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bus);
        SCOPED_TRACE(c.controller);
        ParamID id = kUntouched;
        EXPECT_EQ(mapping->getMidiControllerAssignment(c.bus, c.channel, c.controller, id), c.result);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(AdapterController, ParameterWrapperAnswersItsClassName)
{
    Initialize();
    Parameter* parameter = plugin->getParameterObject(TestPlugin::kLevel);
    EXPECT_STREQ(parameter->isA(), "IEffectParameter");
    EXPECT_TRUE(parameter->isTypeOf("IEffectParameter", false));
    // With false only the class's own name matches, with true the names of its base classes match
    // too. RangeParameter is not among them, although the records have ranges.
    EXPECT_FALSE(parameter->isTypeOf("Parameter", false));
    EXPECT_TRUE(parameter->isTypeOf("Parameter", true));
    EXPECT_TRUE(parameter->isTypeOf("FObject", true));
    EXPECT_FALSE(parameter->isTypeOf("RangeParameter", true));
}

}  // namespace
}  // namespace adapter_test
