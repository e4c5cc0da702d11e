/*
 * Checks what IEffectBase builds from its configuration and how values then travel between host,
 * parameter records and editor. TestEffect and FourParamEffect stand in for a real plug-in and log
 * the calls they receive, so the tests can check the order of calls as well as their values. An
 * editor value goes to the host and into the record before the change is announced; an attached
 * editor gets the record values back in normalised form. Further tests cover legal channel pairs,
 * state comparison, editor ownership and construction while the heap fails.
 */
#include "framework/core/IEffectBase.h"

#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/ProbeCanvas.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <vector>

namespace
{
using Call = TestEffect::Call;

// Makes the heap requests n and n + 1 from now on fail, for as long as it lives.
class TwoRequestsFail
{
public:
    // Fails is static and has no object to read, so the position and the count are static and
    // reset here, before the predicate goes in. With n = 3, requests 3 and 4 fail. Two of these
    // must not live at once, as they would share the count.
    explicit TwoRequestsFail(int n)
    {
        first = n;
        seen = 0;
        SetHeapFailurePredicate(&Fails);
    }
    ~TwoRequestsFail() { SetHeapFailurePredicate(nullptr); }

    // A copy's destructor would remove the predicate while the first object still relies on it.
    TwoRequestsFail(const TwoRequestsFail&) = delete;
    TwoRequestsFail& operator=(const TwoRequestsFail&) = delete;

private:
    static bool Fails(size_t)
    {
        ++seen;
        return seen == first || seen == first + 1;
    }

    static inline int first = 0;
    static inline int seen = 0;
};

TEST(IEffectBaseConstruction, DefaultConfigurationMakesTheEmptyPlugin)
{
    TestEffect effect;

    ASSERT_EQ(effect.ParamCount(), 15);
    for (int i = 0; i < effect.ParamCount(); ++i)
    {
        SCOPED_TRACE(i);
        const IParamRecord* record = effect.ParamRecordAt(i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, kParamNone);
        EXPECT_EQ(record->value, 0.0);
        EXPECT_EQ(record->min, 0.0);
        EXPECT_EQ(record->max, 1.0);
        EXPECT_EQ(record->step, 1.0);
        EXPECT_EQ(record->shape, 1.0);
        EXPECT_STREQ(record->name, "");
    }
    EXPECT_EQ(effect.ParamRecordAt(-1), nullptr);
    EXPECT_EQ(effect.ParamRecordAt(15), nullptr);

    ASSERT_EQ(effect.PresetCount(), 1);
    EXPECT_FALSE(effect.PresetAt(0)->initialised);
    EXPECT_STREQ(effect.PresetAt(0)->name, "empty");
    EXPECT_EQ(effect.PresetAt(0)->chunk.Size(), 0);

    ASSERT_EQ(effect.LegalPairCount(), 1);
    EXPECT_EQ(effect.LegalPairAt(0)->inputs, 2);
    EXPECT_EQ(effect.LegalPairAt(0)->outputs, 2);

    ASSERT_EQ(effect.InputLineCount(), 2);
    ASSERT_EQ(effect.OutputLineCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(effect.InputLineAt(i)->connected);
        // The slot is an address inside the array that Inputs() returns, so that array must not
        // move once the lines are set up.
        EXPECT_EQ(effect.InputLineAt(i)->slot, &effect.Inputs()[i]);
        EXPECT_EQ(effect.InputLineAt(i)->scratch.Used(), 0);
        EXPECT_FALSE(effect.OutputLineAt(i)->connected);
        EXPECT_EQ(effect.OutputLineAt(i)->slot, &effect.Outputs()[i]);
        EXPECT_EQ(effect.OutputLineAt(i)->hostDestination, nullptr);
        EXPECT_EQ(effect.OutputLineAt(i)->scratch.Used(), 0);
    }

    EXPECT_EQ(effect.CurrentHostKind(), kHostNotIdentified);
    EXPECT_EQ(effect.PluginApiKind(), 1);
    EXPECT_EQ(effect.CurrentPreset(), 0);
    EXPECT_EQ(effect.BlockLength(), 0);
    EXPECT_EQ(effect.Latency(), 0);
    EXPECT_FALSE(effect.Bypassed());
    EXPECT_EQ(effect.SampleRate(), 44100.0);
    EXPECT_EQ(effect.LatencyDelay(), nullptr);
    EXPECT_EQ(effect.Editor(), nullptr);
}

TEST(IEffectBaseConstruction, ChannelTextGivesPairsAndLines)
{
    struct Pair
    {
        int32_t inputs;
        int32_t outputs;
    };
    struct Case
    {
        const char* text;
        std::vector<Pair> pairs;
        int inputLines;
        int outputLines;
    };
    // Lines are counted by the largest number on each side over all pairs: "1-2 4-1" gives max(1,
    // 4) = 4 inputs and max(2, 1) = 2 outputs. Empty text still gives one pair, 0-0.
    const Case cases[] = {
        {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
        {"1-1 2-2 ", {{1, 1}, {2, 2}, {0, 0}}, 2, 2},  // a trailing blank adds a pair that does not read
        {"2-3", {{2, 3}}, 2, 3},
        {"1-2 4-1", {{1, 2}, {4, 1}}, 4, 2},  // the largest counts of different pairs
        {"0-2", {{0, 2}}, 0, 2},
        {"3", {{3, 0}}, 3, 0},  // what does not read stays 0
        {"", {{0, 0}}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        IEffectConfig config;
        config.channels = c.text;
        TestEffect effect(config);
        ASSERT_EQ(effect.LegalPairCount(), static_cast<int>(c.pairs.size()));
        for (int i = 0; i < effect.LegalPairCount(); ++i)
        {
            EXPECT_EQ(effect.LegalPairAt(i)->inputs, c.pairs[i].inputs) << "pair " << i;
            EXPECT_EQ(effect.LegalPairAt(i)->outputs, c.pairs[i].outputs) << "pair " << i;
        }
        EXPECT_EQ(effect.InputLineCount(), c.inputLines);
        EXPECT_EQ(effect.OutputLineCount(), c.outputLines);
    }
}

TEST(IEffectBaseConstruction, EveryLineOwnsTheSlotOfItsPositionWhateverGrowthFails)
{
    // Count the heap requests of one construction, then make each growth in turn fail (a failed
    // reallocation is retried as a fresh allocation, so two requests in a row): the plug-in may
    // come out with fewer lines, but every line it has reads and writes the pointer entry of
    // its own position, the one that ProcessAudioBlock hands on for that channel.
    int requests = 0;
    {
        auto counting = HeapFailureScope::CountOnly();
        TestEffect effect(FourParamEffect::Config());
        requests = counting.Requests();
    }
    // With a count of 0 the loop below would not run and the test would pass without checking
    // anything.
    ASSERT_GT(requests, 0);
    for (int n = 1; n <= requests; ++n)
    {
        SCOPED_TRACE(testing::Message() << "failing requests " << n << " and " << n + 1);
        // Declared before the effect, so the failures are in place for the whole construction. At
        // the last n, the second failure hits the retry, a request that the counted construction
        // did not make.
        TwoRequestsFail failing(n);
        TestEffect effect(FourParamEffect::Config());
        for (int i = 0; i < effect.InputLineCount(); ++i)
            EXPECT_EQ(effect.InputLineAt(i)->slot, &effect.Inputs()[i]) << "input line " << i;
        for (int i = 0; i < effect.OutputLineCount(); ++i)
            EXPECT_EQ(effect.OutputLineAt(i)->slot, &effect.Outputs()[i]) << "output line " << i;
    }
}

TEST(IEffectBaseLegalChannels, NegativeCountsMatchAnyCount)
{
    struct Case
    {
        const char* channels;
        int inputs;
        int outputs;
        bool legal;
    };
    // Only negative counts are wildcards: 0-0 does not match "2-2". A wildcard frees just its own
    // side, so -1 with 1 output fails on "2-2", where no pair has one output.
    const Case cases[] = {
        {"2-2", 2, 2, true},      {"2-2", -1, 2, true},     {"2-2", 2, -1, true},     {"2-2", -1, -1, true},
        {"2-2", 1, 2, false},     {"2-2", 2, 1, false},     {"2-2", 0, 0, false},     {"2-2", -1, 1, false},
        {"1-1 2-2", 1, 1, true},  {"1-1 2-2", 2, 2, true},  {"1-1 2-2", 1, 2, false},  // each count of its own pair, not of any pair
        {"1-1 2-2", 2, 1, false}, {"1-1 2-2", -1, 1, true}, {"1-1 2-2 ", 0, 0, true},  // the pair of the trailing blank
        {nullptr, -1, -1, false},                                                      // no pair at all
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.channels != nullptr ? c.channels : "(none)") << " asked " << c.inputs
                                        << "-" << c.outputs);
        IEffectConfig config;
        config.channels = c.channels;
        TestEffect effect(config);
        EXPECT_EQ(effect.LegalChannels(c.inputs, c.outputs), c.legal);
    }
}

TEST(IEffectBaseAcceptEditorValue, StoresThePlainValueReportsTheNormalisedOneAndNotifiesOnce)
{
    struct Case
    {
        int index;
        double normalised;
        double expected;
    };
    // Hold at 0.7 rounds to 1, and model at 0.5 of its range 0 to 2 gives 1. Level gives 0.5 to
    // the power 2.5 times 1000, about 176.78, and floor at 0 gives its minimum.
    const Case cases[] = {
        {FourParamEffect::kHold, 0.7, 1.0},  // rounded to the step
        {FourParamEffect::kHold, 0.49, 0.0},
        {FourParamEffect::kModel, 0.5, 1.0},
        {FourParamEffect::kLevel, 0.5, std::pow(0.5, 2.5) * 1000.0},  // shaped, not rounded
        {FourParamEffect::kFloor, 0.0, -60.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "param " << c.index << " from " << c.normalised);
        FourParamEffect effect;
        effect.AcceptEditorValue(c.index, c.normalised);

        EXPECT_DOUBLE_EQ(effect.ParamRecordAt(c.index)->value, c.expected);
        // The host is told first, then ParamChanged runs. Stopping here on a wrong count keeps the
        // lines below from indexing past the log.
        ASSERT_EQ(effect.calls.size(), 2u);
        EXPECT_EQ(effect.calls[0].call, Call::SendParamToHost);
        EXPECT_EQ(effect.calls[0].index, c.index);
        // The host gets the editor's number untouched: for hold it is 0.7, not the 1.0 that
        // rounding stores in the record.
        EXPECT_EQ(effect.calls[0].value, c.normalised);
        EXPECT_EQ(effect.calls[1].call, Call::ParamChanged);
        EXPECT_EQ(effect.calls[1].index, c.index);
        EXPECT_DOUBLE_EQ(effect.calls[1].value, c.expected) << "ParamChanged ran before the value was stored";
    }
}

TEST(IEffectBaseAcceptEditorValue, IndexOutsideTheParametersDoesNothing)
{
    // The nearest index outside on each side. The cast gives both list entries the type int, which
    // the braces need.
    for (int index : {-1, static_cast<int>(FourParamEffect::kCount)})
    {
        SCOPED_TRACE(index);
        FourParamEffect effect;
        effect.AcceptEditorValue(index, 0.7);
        EXPECT_TRUE(effect.calls.empty());
        EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kLevel)->value, 20.0);
        EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kHold)->value, 0.0);
        EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kModel)->value, 1.0);
        EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kFloor)->value, -60.0);
    }
}

// Both values are rounded to single precision before they are compared, so a difference that
// single precision cannot hold matches although it is larger than the limit in double precision,
// and two close values on either side of a single-precision rounding step do not.
TEST(IEffectBaseStateMatches, ComparesInSinglePrecisionFromTheStartIndex)
{
    struct Case
    {
        int param;
        double mine;
        double theirs;
        bool matches;
    };
    // Near 1000 neighbouring floats lie about 6.1e-5 apart, so 1000.00003 rounds down to 1000
    // while 1000.000031 rounds up to the next float, and that gap is too large to match. Near -30
    // they lie about 1.9e-6 apart: -30.000001 does round to the neighbour, but this gap is within
    // the limit.
    const Case cases[] = {
        {FourParamEffect::kLevel, 1000.0, 1000.00003, true},        // 3e-5 apart, one float
        {FourParamEffect::kLevel, 1000.00003, 1000.0, true},        // either way round
        {FourParamEffect::kLevel, 1000.0, 1000.0001, false},        // a real difference
        {FourParamEffect::kLevel, 1000.00003, 1000.000031, false},  // 1e-6 apart, neighbouring floats
        {FourParamEffect::kLevel, 250.0, 250.000001, true},
        {FourParamEffect::kFloor, -30.0, -30.000001, true},
        {FourParamEffect::kHold, 1.0, 1.0001, false},
        {FourParamEffect::kModel, 2.0, 1.9999, false},
        {FourParamEffect::kFloor, -30.0, -30.0001, false},  // the last value is compared too
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::setprecision(12) << "param " << c.param << ": " << c.mine << " against "
                                        << c.theirs);
        FourParamEffect effect;
        effect.SetValues(250.0, 1.0, 2.0, -30.0);
        effect.ParamRecordAt(c.param)->value = c.mine;
        // Two leading values that match nothing: the comparison starts at index 2.
        double values[] = {-999.0, -999.0, 250.0, 1.0, 2.0, -30.0};
        // Parameter p is read at start index + p. The other three values equal those from
        // SetValues, so only this one can decide the result.
        values[2 + c.param] = c.theirs;
        EXPECT_EQ(effect.StateMatches(values, 2), c.matches);
    }
}

TEST(IEffectBaseEditor, AttachEditorHandsOverNormalisedValuesAndTheBaseOwnsIt)
{
    // The canvas reports its deletion through this flag's address, so the flag has to outlive the
    // effect, which ends with the inner block.
    bool deleted = false;
    {
        FourParamEffect effect;
        effect.ParamRecordAt(FourParamEffect::kFloor)->value = -30.0;
        auto* canvas = new ProbeCanvas(&effect, &deleted);
        effect.AttachEditor(canvas);
        EXPECT_EQ(effect.Editor(), canvas);
        ASSERT_NE(canvas->BackBuffer(), nullptr) << "the editor got no back buffer";

        // Each control has its parameter's value when AttachEditor returns, as its default.
        const double expected[] = {std::pow(0.02, 0.4), 0.0, 0.5, 30.0 / 59.9};
        // Level 20 of 1000 is 0.02, and its shape 2.5 is undone by the power 1 / 2.5 = 0.4. Model
        // 1 of 2 is 0.5. Floor is -30 - (-60) = 30 over a range of 59.9, taken from the value set
        // before attaching, not from the default.
        ASSERT_EQ(canvas->pushes.Count(), 4);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(canvas->pushes[i].index, i);
            EXPECT_NEAR(canvas->pushes[i].value, expected[i], 1e-12);
            EXPECT_NEAR(canvas->GetControl(i)->Value(), expected[i], 1e-12);
            EXPECT_NEAR(canvas->GetControl(i)->DefaultValue(), expected[i], 1e-12);
        }

        // A refresh hands over the plain values, normalised, in index order.
        canvas->pushes.Clear();
        effect.ParamRecordAt(FourParamEffect::kLevel)->value = 500.0;
        // Writing to a record does not reach the editor by itself; the refresh does, and it pushes
        // all four values although only level changed.
        effect.RefreshParamControls();
        const double refreshed[] = {std::pow(0.5, 0.4), 0.0, 0.5, 30.0 / 59.9};
        ASSERT_EQ(canvas->pushes.Count(), 4);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(canvas->pushes[i].index, i);
            EXPECT_NEAR(canvas->pushes[i].value, refreshed[i], 1e-12);
        }
        EXPECT_NEAR(canvas->GetControl(0)->Value(), std::pow(0.5, 0.4), 1e-12) << "not applied before returning";
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted) << "the base deletes its editor";
}

TEST(IEffectBaseEditor, ASecondAttachOfTheSameEditorKeepsItsBackBuffer)
{
    FourParamEffect effect;
    auto* canvas = new ProbeCanvas(&effect);
    effect.AttachEditor(canvas);
    const RasterSysBitmap* first = canvas->BackBuffer();
    ASSERT_NE(first, nullptr);
    // The effect already owns this canvas. Deleting the old editor before taking the new one would
    // destroy the very object being attached, so the same pointer needs its own handling.
    effect.AttachEditor(canvas);
    EXPECT_EQ(canvas->BackBuffer(), first) << "the back buffer was made anew";
    EXPECT_EQ(effect.Editor(), canvas);
}

TEST(IEffectBaseEditor, WithoutAnEditorRefreshingIsHarmless)
{
    FourParamEffect effect;
    effect.AttachEditor(nullptr);
    EXPECT_EQ(effect.Editor(), nullptr);
    // There is no canvas to push to, so the call has to return without touching one and leave the
    // values alone.
    effect.RefreshParamControls();
    EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kLevel)->value, 20.0);
    // A preset load refreshes the controls too.
    EXPECT_TRUE(effect.LoadPreset(0));
}

TEST(IEffectBaseMidi, DefaultHandlerHandsTheMessageOnAndAnswersWhatThatAnswers)
{
    TestEffect effect;
    ITimedMidiMessage message{};
    message.status = 0x90;
    // The false is the answer of TestEffect's own emit function, passed back unchanged; the
    // counter shows that the message was handed on exactly once.
    EXPECT_FALSE(effect.HandleMidiMessage(&message));
    EXPECT_EQ(effect.emittedMidi, 1);
}

}  // namespace
