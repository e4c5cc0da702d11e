// Tests of what a freshly made Quorvitan holds before the host sends anything: its fifteen
// parameter records, the envelope and the members at their defaults, and the value texts.

#include "tests/product/QuorvitanFixture.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tests/support/NewFailureScope.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace quorvitan_test
{
namespace
{

struct Caption
{
    double value;
    double tolerance;
    std::string text;
};

struct ParamRow
{
    int index;
    std::string name;
    ParamType type;
    double min;
    double max;
    double defaultValue;
    double step;
    std::string label;
    double shape;
    int precision;
    std::vector<Caption> captions;
    std::vector<double> markedValues;
};

// A marked value's caption covers half the step of 0.1 on either side.
constexpr double kMarkTolerance = 0.05;

std::vector<ParamRow> ParameterTable()
{
    const std::vector<Caption> offOn = {{0.0, 0.0, "off"}, {1.0, 0.0, "on"}};
    const std::vector<Caption> models = {{0.0, 0.0, "[analog 1]"}, {1.0, 0.0, "[analog 2]"}, {2.0, 0.0, "[digital]"}};
    const std::vector<Caption> zeroTime = {{0.0, kMarkTolerance, "0.0"}};
    auto switchRow = [&](int index, const char* name)
    { return ParamRow{index, name, kParamSwitch, 0, 1, 0, 1, "", 1, 0, offOn, {}}; };
    return {
        {kAttackTime, "attack time", kParamNumber, 0, 1000, 20, 0.1, "ms", 2.5, 0, zeroTime, {0.0}},
        {kDecayTime, "decay time", kParamNumber, 0, 1000, 100, 0.1, "ms", 2.5, 0, zeroTime, {0.0}},
        {kSustainLevel,
         "sustain level",
         kParamNumber,
         0,
         100,
         90,
         0.1,
         "%",
         1,
         1,
         {{0.0, kMarkTolerance, "0"}, {100.0, kMarkTolerance, "100"}},
         {0.0, 100.0}},
        {kReleaseTime, "release time", kParamNumber, 0, 1000, 180, 0.1, "ms", 2.5, 0, zeroTime, {0.0}},
        switchRow(kVelocity, "velocity"),
        {kAttackShape, "attack shape", kParamList, 0, 2, 1, 1, "", 1, 0, models, {}},
        {kReleaseShape, "release shape", kParamList, 0, 2, 0, 1, "", 1, 0, models, {}},
        {kBottomLevel,
         "bottom level",
         kParamNumber,
         -60,
         -0.1,
         -60,
         0.1,
         "dB",
         1,
         1,
         {{-60.0, kMarkTolerance, "-Inf "}},
         {-60.0}},
        switchRow(kInverse, "inverse"),
        switchRow(kAftertouch, "aftertouch"),
        switchRow(kTrigger, "trigger"),
        switchRow(kReset, "reset"),
        switchRow(kAttackTimeX10, "attack time x 10"),
        switchRow(kDecayTimeX10, "decay time x 10"),
        switchRow(kReleaseTimeX10, "release time x 10"),
    };
}

std::vector<double> MarkedValuesOf(const IParamRecord& record)
{
    const double* values = static_cast<const double*>(record.markedValues.Data());
    const int count = record.markedValues.Used() / static_cast<int>(sizeof(double));
    return std::vector<double>(values, values + count);
}

using QuorvitanConstruction = QuorvitanTest;

TEST_F(QuorvitanConstruction, EveryRecordHasItsNameRangeDefaultAndCaptions)
{
    const std::vector<ParamRow> table = ParameterTable();
    ASSERT_EQ(plugin->ParamCount(), kParamCount);
    ASSERT_EQ(table.size(), static_cast<size_t>(kParamCount));
    for (const ParamRow& row : table)
    {
        SCOPED_TRACE(row.name);
        const IParamRecord& record = Record(row.index);
        EXPECT_EQ(record.name, row.name);
        EXPECT_EQ(record.type, row.type);
        EXPECT_DOUBLE_EQ(record.min, row.min);
        EXPECT_DOUBLE_EQ(record.max, row.max);
        EXPECT_DOUBLE_EQ(record.defaultValue, row.defaultValue);
        EXPECT_DOUBLE_EQ(record.value, row.defaultValue);
        EXPECT_DOUBLE_EQ(record.step, row.step);
        EXPECT_EQ(record.label, row.label);
        EXPECT_DOUBLE_EQ(record.shape, row.shape);
        EXPECT_EQ(record.displayPrecision, row.precision);
        EXPECT_STREQ(record.group, "");
        EXPECT_TRUE(record.canAutomate);
        EXPECT_FALSE(record.negateDisplay);

        ASSERT_EQ(record.CaptionCount(), static_cast<int>(row.captions.size()));
        for (size_t k = 0; k < row.captions.size(); ++k)
        {
            SCOPED_TRACE(row.captions[k].text);
            const IValueCaption* caption = record.CaptionAt(static_cast<int>(k));
            EXPECT_DOUBLE_EQ(caption->value, row.captions[k].value);
            EXPECT_DOUBLE_EQ(caption->tolerance, row.captions[k].tolerance);
            EXPECT_EQ(caption->text, row.captions[k].text);
        }
        EXPECT_EQ(MarkedValuesOf(record), row.markedValues);
    }
}

TEST_F(QuorvitanConstruction, EnvelopeEqualsOneSetUpWithTheDefaults)
{
    AdsrEnvelope expected;
    expected.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    ExpectSameEnvelope(plugin->envelope, expected);

    const AdsrEnvelope& envelope = plugin->envelope;
    EXPECT_EQ(envelope.stage, EnvelopeStage::Idle);
    EXPECT_EQ(envelope.level, 0.0);
    EXPECT_EQ(envelope.gain, 1.0);
    EXPECT_EQ(envelope.attackSamples, 882);
    EXPECT_EQ(envelope.decaySamples, 4410);
    EXPECT_EQ(envelope.releaseSamples, 7938);
    EXPECT_EQ(envelope.attackRatio, AnalogTwoAttackRatio);
    EXPECT_EQ(envelope.decayRatio, AnalogOneReleaseRatio);
    EXPECT_EQ(envelope.releaseRatio, AnalogOneReleaseRatio);
}

// No note is held, no pressure applies and nothing is queued; the history takes one column per
// 344 samples at the starting rate and has none begun.
TEST_F(QuorvitanConstruction, StartsWithNothingHeldPressedOrQueued)
{
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->channelPressure, 0);
    EXPECT_NE(plugin->midiQueue.buffer, nullptr);
    EXPECT_EQ(plugin->midiQueue.front, plugin->midiQueue.end);
    EXPECT_EQ(plugin->downSampler.BlockLength(), 344);
    EXPECT_EQ(plugin->downSampler.Count(), 0);
}

// The constructor sets the derived state itself; it must be what ParamChanged makes of the
// defaults. "trigger" is left out: turned off with no note held it enters Release.
TEST_F(QuorvitanConstruction, StateIsWhatParamChangedMakesOfTheDefaults)
{
    Quorvitan* announced = new Quorvitan;
    for (int index = 0; index < kParamCount; ++index)
        if (index != kTrigger) announced->ParamChanged(index);
    ExpectSameState(*announced, *plugin);
    announced->release();
}

// Without memory for the MIDI queue the instance is still made; the queue grows on its first
// message.
TEST_F(QuorvitanConstruction, QueueWithoutMemoryGrowsOnTheFirstMessage)
{
    plugin->release();
    {
        // Of everything the constructor allocates, only the queue's buffer is this large.
        auto failing = HeapFailureScope::RequestsAbove(4096);
        plugin = new Quorvitan;
        EXPECT_EQ(failing.Failures(), 1);
    }
    EXPECT_EQ(plugin->midiQueue.buffer, nullptr);
    EXPECT_EQ(plugin->midiQueue.capacity, 0);
    EXPECT_STREQ(Record(kReleaseTimeX10).name, "release time x 10");

    NoteOn(2);
    EXPECT_EQ(plugin->midiQueue.capacity, 1024);
    Render(4);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);
}

// From whichever of the constructor's requests for memory is refused (the heap seam's, and where
// it can be made to fail, operator new's), the instance is either complete and works, or marked
// incomplete; it can be destroyed either way.
TEST_F(QuorvitanConstruction, RefusedMemoryLeavesACompleteOrAnIncompleteInstance)
{
    int newCallsOfConstruction = 0;
    {
        const int before = NewCalls();
        StartAfresh();
        newCallsOfConstruction = NewCalls() - before;
    }
    enum class Refusal
    {
        kHeapFromRequest,
        kNewCall,
    };
    // Refusing every request from some point on reaches the editor, which comes last and needs
    // its memory; a single refused call may hit something the instance does without.
    const struct
    {
        const char* what;
        Refusal refusal;
        bool someComplete;
    } modes[] = {
        {"heap requests from n on", Refusal::kHeapFromRequest, false},
        {"operator new call n", Refusal::kNewCall, true},
    };
    for (const auto& mode : modes)
    {
        if (mode.refusal == Refusal::kNewCall && !kNewIsReplaced) continue;
        int incomplete = 0;
        int complete = 0;
        for (int n = 1;; ++n)
        {
            SCOPED_TRACE(std::string(mode.what) + ", n = " + std::to_string(n));
            Quorvitan* made = nullptr;
            bool refused = false;
            switch (mode.refusal)
            {
            case Refusal::kHeapFromRequest:
            {
                auto failing = HeapFailureScope::FromRequest(n);
                made = new Quorvitan;
                refused = failing.Failures() > 0;
                break;
            }
            case Refusal::kNewCall:
                try
                {
                    auto failing = NewFailureScope::NthCall(n);
                    made = new (std::nothrow) Quorvitan;
                }
                catch (const std::bad_alloc&)
                {
                    // A standard container of the SDK's classes threw: nothing was made.
                }
                refused = n <= newCallsOfConstruction;
                break;
            }
            if (!refused)
            {
                if (made != nullptr) made->release();
                break;
            }
            if (made == nullptr) continue;
            if (made->ConstructionComplete())
            {
                ++complete;
                ExpectItRendersANote(*made, &hostContext);
            }
            else
            {
                ++incomplete;
            }
            made->release();
        }
        EXPECT_GT(incomplete, 0) << mode.what << ": no refusal reached what the instance needs";
        if (mode.someComplete)
        {
            EXPECT_GT(complete, 0) << mode.what << ": no refusal left a working instance";
        }
    }
}

struct ValueText
{
    int index;
    double plain;
    std::string text;
};

TEST_F(QuorvitanConstruction, ValueTextsOfTheDefaultsAndTheCaptions)
{
    const ValueText cases[] = {
        {kAttackTime, 0.0, "0.0"},  // the caption, although the precision is 0
        {kAttackTime, 20.0, "20"},          {kDecayTime, 100.0, "100"},        {kReleaseTime, 180.0, "180"},
        {kSustainLevel, 0.0, "0"},          {kSustainLevel, 90.0, "90.0"},     {kSustainLevel, 100.0, "100"},
        {kBottomLevel, -60.0, "-Inf "},     {kBottomLevel, -6.0, "-6.0"},      {kAttackShape, 0.0, "[analog 1]"},
        {kAttackShape, 1.0, "[analog 2]"},  {kAttackShape, 2.0, "[digital]"},  {kReleaseShape, 0.0, "[analog 1]"},
        {kReleaseShape, 1.0, "[analog 2]"}, {kReleaseShape, 2.0, "[digital]"}, {kVelocity, 0.0, "off"},
        {kReleaseTimeX10, 1.0, "on"},
    };
    for (const ValueText& c : cases)
    {
        SCOPED_TRACE(std::string(Record(c.index).name) + " at " + std::to_string(c.plain));
        char text[kValueTextSize];
        Record(c.index).FormatValueTextOf(c.plain, text);
        EXPECT_EQ(text, c.text);
    }
}

// The host reads the same captions for the shape parameters as the selectors show.
TEST_F(QuorvitanConstruction, HostReadsTheModelCaptions)
{
    const char* const captions[] = {"[analog 1]", "[analog 2]", "[digital]"};
    for (int index : {kAttackShape, kReleaseShape})
        for (int model = kAnalog1; model <= kDigital; ++model)
        {
            SCOPED_TRACE(std::string(Record(index).name) + " " + captions[model]);
            Steinberg::Vst::String128 text{};
            ASSERT_EQ(plugin->getParamStringByValue(index, Record(index).NormalisedOf(model), text),
                      Steinberg::kResultOk);
            std::string narrowed;
            for (int k = 0; text[k] != 0; ++k) narrowed += static_cast<char>(text[k]);
            EXPECT_EQ(narrowed, captions[model]);
        }
}

}  // namespace
}  // namespace quorvitan_test
