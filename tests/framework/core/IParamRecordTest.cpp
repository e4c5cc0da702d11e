/*
 * Checks IParamRecord, which holds one parameter's range, value and captions, converts between
 * normalised and plain values and writes the value as text. Switch and list records round to
 * steps, while number records map through their shape and stay unrounded. Captions replace the
 * number in the text, and a marked value adds snapping to its caption. The last tests make the
 * heap fail to show that an entry is stored whole or not at all.
 */
#include "framework/core/IParamRecord.h"

#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// The buffer starts unset, so FormatValueText has to write the terminator itself. Returning a
// std::string copies the text before the buffer goes away.
std::string ValueText(const IParamRecord& record)
{
    char text[kValueTextSize];
    record.FormatValueText(text);
    return text;
}

// Writes the field directly, so no rounding or range check applies, and the record keeps this
// value afterwards.
std::string ValueTextAt(IParamRecord& record, double value)
{
    record.value = value;
    return ValueText(record);
}

TEST(IParamRecord, StartsEmpty)
{
    const IParamRecord record;
    EXPECT_EQ(record.type, kParamNone);
    EXPECT_EQ(record.value, 0.0);
    EXPECT_EQ(record.min, 0.0);
    EXPECT_EQ(record.max, 1.0);
    EXPECT_EQ(record.step, 1.0);
    EXPECT_EQ(record.shape, 1.0);
    EXPECT_EQ(record.defaultValue, 0.0);
    EXPECT_EQ(record.displayPrecision, 0);
    EXPECT_STREQ(record.name, "");
    EXPECT_STREQ(record.label, "");
    EXPECT_STREQ(record.group, "");
    EXPECT_FALSE(record.negateDisplay);
    EXPECT_TRUE(record.canAutomate);
    EXPECT_EQ(record.CaptionCount(), 0);
    EXPECT_STREQ(record.CaptionFor(0.0), "");
}

class SwitchRecord : public testing::Test
{
protected:
    void SetUp() override { record.InitAsSwitch("trigger"); }
    IParamRecord record;
};

TEST_F(SwitchRecord, IsARangeOfOneStepWithOffAndOn)
{
    EXPECT_EQ(record.type, kParamSwitch);
    EXPECT_STREQ(record.name, "trigger");
    EXPECT_EQ(record.max, 1.0);
    EXPECT_EQ(record.displayPrecision, 0);
    EXPECT_EQ(ValueTextAt(record, 0.0), "off");
    EXPECT_EQ(ValueTextAt(record, 1.0), "on");
}

TEST_F(SwitchRecord, RoundsNormalisedValuesToTheNearestStep)
{
    // A half rounds up: 0.5 gives 1, while 0.49 gives 0.
    const struct
    {
        double normalised;
        double expected;
    } cases[] = {{0.0, 0.0}, {0.49, 0.0}, {0.5, 1.0}, {1.0, 1.0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(record.SetFromNormalised(c.normalised), c.expected) << "normalised " << c.normalised;
        EXPECT_EQ(record.value, c.expected);
    }
}

TEST(IParamRecordList, KeepsItsKindAndShowsTheCaptionOfItsValue)
{
    IParamRecord record;
    // Set before InitAsNumber, which keeps a list a list; a record still at kParamNone becomes a
    // number there.
    record.type = kParamList;
    record.InitAsNumber("model", 0.0, 0.0, 2.0, 1.0, "", 1.0);
    for (int k = 0; k < 3; ++k) record.AddCaption(k, k == 0 ? "[analog 1]" : k == 1 ? "[analog 2]" : "[digital]", 0.0);

    EXPECT_EQ(record.type, kParamList);
    EXPECT_EQ(record.SetFromNormalised(1.0), 2.0);
    EXPECT_EQ(ValueText(record), "[digital]");
    EXPECT_EQ(record.SetFromNormalised(0.5), 1.0);
    EXPECT_EQ(ValueText(record), "[analog 2]");
    ASSERT_EQ(record.CaptionCount(), 3);
    EXPECT_STREQ(record.CaptionAt(0)->text, "[analog 1]");
    EXPECT_EQ(record.CaptionAt(-1), nullptr);
    EXPECT_EQ(record.CaptionAt(3), nullptr);
}

// Switch and list values are rounded to a multiple of the step counted from zero, then held to
// the maximum: a range that is not a whole number of steps rounds past its top at normalised 1.
TEST(IParamRecordStep, SwitchAndListValuesRoundFromZeroAndStopAtTheMaximum)
{
    const struct
    {
        ParamType type;
        double min;
        double max;
        double normalised;
        double expected;
    } cases[] = {
        {kParamList, 0.0, 2.5, 1.0, 2.5},    // 2.5 rounds to 3
        {kParamSwitch, 0.0, 2.5, 1.0, 2.5},  // 2.5 rounds to 3
        {kParamList, 0.0, 2.5, 0.5, 1.0},    // 1.25
        {kParamList, 0.0, 2.5, 0.79, 2.0},   // 1.975
        {kParamList, 0.3, 2.3, 1.0, 2.0},    // 2.3: the nearest step from zero lies below max
        {kParamList, 0.3, 2.3, 0.0, 0.0},    // 0.3: the nearest step from zero lies below min
        {kParamList, 0.3, 2.3, 0.5, 1.0},    // 1.3
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.type == kParamList ? "list " : "switch ") << c.min << ".." << c.max
                                        << " from " << c.normalised);
        IParamRecord record;
        record.type = c.type;
        record.InitAsNumber("steps", c.min, c.min, c.max, 1.0, "", 1.0);
        // InitAsNumber can raise the maximum. If it did so here, the cases would no longer test
        // the limit they name.
        ASSERT_EQ(record.max, c.max);
        EXPECT_EQ(record.SetFromNormalised(c.normalised), c.expected);
        EXPECT_EQ(record.value, c.expected);
    }
}

TEST(IParamRecordNumber, MapsThroughTheShapeWithoutRounding)
{
    IParamRecord linear;
    // The step of 0.1 does not round a number's value, so a third stays a third. It only sets the
    // one decimal shown, hence "0.3".
    linear.InitAsNumber("level", 0.0, 0.0, 1.0, 0.1, "", 1.0);
    EXPECT_EQ(linear.type, kParamNumber);
    EXPECT_DOUBLE_EQ(linear.SetFromNormalised(1.0 / 3.0), 1.0 / 3.0);
    EXPECT_EQ(linear.displayPrecision, 1);
    EXPECT_EQ(ValueText(linear), "0.3");

    IParamRecord shaped;
    shaped.InitAsNumber("attack", 10.0, 0.0, 1000.0, 1.0, "ms", 2.5);
    // 0.5 to the power 2.5 is about 0.17678, times 1000. The way back takes the inverse power: 20
    // / 1000 = 0.02, and 0.02 to the power 0.4 is about 0.20913.
    EXPECT_NEAR(shaped.SetFromNormalised(0.5), 176.7767, 1e-4);
    EXPECT_NEAR(shaped.NormalisedOf(20.0), 0.20913, 1e-5);
    EXPECT_DOUBLE_EQ(shaped.NormalisedOf(shaped.SetFromNormalised(0.37)), 0.37);
}

TEST(IParamRecordNumber, NormalisedOfClampsToTheRange)
{
    IParamRecord record;
    record.InitAsNumber("gain", 0.0, -60.0, 0.0, 0.1, "dB", 1.0);
    // Values outside the range stop at its ends, and -15 gives (-15 + 60) / 60 = 0.75. NaN
    // compares false with everything, so clamping by comparison must still lead it to 0.
    EXPECT_EQ(record.NormalisedOf(-100.0), 0.0);
    EXPECT_EQ(record.NormalisedOf(5.0), 1.0);
    EXPECT_DOUBLE_EQ(record.NormalisedOf(-15.0), 0.75);
    EXPECT_EQ(record.NormalisedOf(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(IParamRecordInitAsNumber, WidensTheRangeAndDerivesThePrecision)
{
    // The range must hold at least one step: with minimum 5, maximum 4 and step 1 the maximum
    // becomes 5 + 1 = 6. Precision is the number of decimals the step needs, so 0.25 gives 2 and
    // 2.5 gives 1; very small steps stop at 6.
    const struct
    {
        double min;
        double max;
        double step;
        double expectedMax;
        int32_t expectedPrecision;
    } cases[] = {
        {5.0, 4.0, 1.0, 6.0, 0},     {0.0, 0.1, 0.25, 0.25, 2}, {0.0, 10.0, 0.1, 10.0, 1},
        {0.0, 10.0, 0.05, 10.0, 2},  {0.0, 10.0, 2.5, 10.0, 1}, {0.0, 1.0, 0.0000001, 1.0, 6},
        {0.0, 1.0, 0.3e-10, 1.0, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "range " << c.min << ".." << c.max << ", step " << c.step);
        IParamRecord record;
        record.InitAsNumber("n", c.min, c.min, c.max, c.step, "", 1.0);
        EXPECT_EQ(record.min, c.min);
        EXPECT_DOUBLE_EQ(record.max, c.expectedMax);
        EXPECT_EQ(record.displayPrecision, c.expectedPrecision);
    }
}

TEST(IParamRecordInitAsNumber, ShapeZeroKeepsTheShapeAndFieldsAreReset)
{
    IParamRecord record;
    record.InitAsNumber("first", 1.0, 0.0, 10.0, 1.0, "ms", 0.0);
    EXPECT_EQ(record.shape, 1.0);

    record.InitAsNumber("first", 1.0, 0.0, 10.0, 1.0, "ms", 2.0);
    // InitAsNumber takes no group, so it is written by hand to show that the next call clears it.
    // The shape is the one setting that survives, because 0 is passed for it.
    std::strcpy(record.group, "group");
    record.InitAsNumber("second", 3.0, 0.0, 10.0, 1.0, "s", 0.0);
    EXPECT_EQ(record.shape, 2.0);
    EXPECT_EQ(record.value, 3.0);
    EXPECT_EQ(record.defaultValue, 3.0);
    EXPECT_STREQ(record.name, "second");
    EXPECT_STREQ(record.label, "s");
    EXPECT_STREQ(record.group, "");
}

TEST(IParamRecordInitAsNumber, CutsTextsLongerThanTheirFields)
{
    const std::string longText(40, 'n');
    IParamRecord record;
    record.InitAsNumber(longText.c_str(), 0.0, 0.0, 1.0, 1.0, longText.c_str(), 1.0);
    EXPECT_EQ(std::string(record.name), longText.substr(0, 31));
    EXPECT_EQ(std::string(record.label), longText.substr(0, 31));

    record.AddCaption(0.0, longText.c_str(), 0.0);
    EXPECT_EQ(std::string(record.CaptionFor(0.0)), longText.substr(0, 31));
    EXPECT_EQ(ValueTextAt(record, 0.0), longText.substr(0, 31));
}

class MarkedZero : public testing::Test
{
protected:
    void SetUp() override
    {
        // Step 0.1 gives the marked value a reach of 0.05 to either side, limit included, as -0.05
        // below shows.
        record.InitAsNumber("bottom", 0.5, -1.0, 1.0, 0.1, "", 1.0);
        record.AddMarkedValue(0.0, "zero");
    }
    IParamRecord record;
};

TEST_F(MarkedZero, CaptionCoversHalfAStep)
{
    EXPECT_STREQ(record.CaptionFor(0.04), "zero");
    EXPECT_STREQ(record.CaptionFor(-0.05), "zero");
    EXPECT_STREQ(record.CaptionFor(0.06), "");
    ASSERT_EQ(record.CaptionCount(), 1);
    EXPECT_DOUBLE_EQ(record.CaptionAt(0)->tolerance, 0.05);
}

TEST_F(MarkedZero, SnapsValuesWithinHalfAStep)
{
    record.value = 0.04;
    // Snapping only returns the result: 0.04 gives 0, or (0 + 1) / 2 = 0.5 normalised, and the
    // stored value stays 0.04.
    EXPECT_EQ(record.SnapToMarkedValue(), 0.0);
    EXPECT_DOUBLE_EQ(record.SnappedNormalised(), 0.5);
    EXPECT_EQ(record.value, 0.04);

    record.value = 0.06;
    EXPECT_EQ(record.SnapToMarkedValue(), 0.06);
    EXPECT_DOUBLE_EQ(record.SnappedNormalised(), record.NormalisedOf(0.06));
}

TEST_F(MarkedZero, FirstNearMarkedValueAndCaptionWin)
{
    // The order of adding decides, not the distance: 0.03 is nearer to 0.05 than to 0, yet zero
    // was added first and reaches it. 0.07 lies beyond zero's reach of 0.05, so the second entry
    // takes it.
    record.AddMarkedValue(0.05, "near zero");
    record.value = 0.03;
    EXPECT_EQ(record.SnapToMarkedValue(), 0.0);
    EXPECT_STREQ(record.CaptionFor(0.03), "zero");
    record.value = 0.07;
    EXPECT_EQ(record.SnapToMarkedValue(), 0.05);
    EXPECT_STREQ(record.CaptionFor(0.07), "near zero");
}

TEST(IParamRecordFormatValueText, WritesTheNumber)
{
    // With no decimals 2.5 shows as 3 and 2.4 as 2, and a precision of -1 acts like 0. The value
    // 5e9 does not fit 32 bits, so the whole part needs a wider type. Negation changes only the
    // text.
    const struct
    {
        double value;
        int32_t precision;
        bool negate;
        const char* expected;
    } cases[] = {
        {999.6, 0, false, "1000"},       {2.5, 0, false, "3"},  {2.4, 0, false, "2"},
        {-2.7, 0, false, "-2"},          {-0.3, 0, false, "0"}, {3.5, 1, true, "-3.5"},
        {0.125, 3, false, "0.125"},      {2.6, -1, false, "3"}, {5e9, 0, false, "5000000000"},
        {-5e9, 0, false, "-4999999999"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " at precision " << c.precision);
        IParamRecord record;
        record.displayPrecision = c.precision;
        record.negateDisplay = c.negate;
        EXPECT_EQ(ValueTextAt(record, c.value), c.expected);
    }
}

TEST(IParamRecordFormatValueText, FormatsAnyPlainValueOfTheRecord)
{
    IParamRecord record;
    record.InitAsNumber("floor", 0.0, 0.0, 10.0, 1.0, "dB", 1.0);
    record.AddCaption(2.0, "two", 0.0);
    record.negateDisplay = true;
    record.displayPrecision = 1;
    char text[kValueTextSize];
    record.FormatValueTextOf(2.0, text);
    EXPECT_STREQ(text, "two");  // matched against the unnegated value
    record.FormatValueTextOf(3.0, text);
    EXPECT_STREQ(text, "-3.0");
}

TEST(IParamRecordNumber, PlainOfNeitherRoundsNorCaps)
{
    IParamRecord record;
    record.InitAsSwitch("switch");
    // SetFromNormalised would make 1 of 0.7 on a switch. PlainOf only maps, even beyond normalised
    // 1, and leaves the stored value alone.
    EXPECT_DOUBLE_EQ(record.PlainOf(0.7), 0.7);
    EXPECT_DOUBLE_EQ(record.PlainOf(1.5), 1.5);
    EXPECT_EQ(record.value, 0.0);
}

TEST(IParamRecordFormatValueText, NeverWritesPastTheBuffer)
{
    // Both members are char arrays, so the guard follows the text directly and a write past its
    // end would change the '#' marks.
    struct
    {
        char text[kValueTextSize];
        char guard[16];
    } out;
    std::memset(&out, '#', sizeof out);

    IParamRecord record;
    // Written out, 1e300 has 301 digits before the point, far more than the buffer holds, so the
    // text is cut to 31 characters and a terminator.
    record.value = 1e300;
    record.displayPrecision = 2;
    record.FormatValueText(out.text);
    EXPECT_EQ(std::strlen(out.text), 31u);
    EXPECT_EQ(std::string(out.text, 5), "10000");
    EXPECT_EQ(std::string(out.guard, sizeof out.guard), std::string(sizeof out.guard, '#'));
}

TEST(IParamRecordFailure, CaptionThatCannotBeStoredIsDropped)
{
    IParamRecord record;
    record.InitAsSwitch("velocity");
    // Fill the caption block (83 captions of 48 bytes in 4000 bytes) so that
    // the next caption needs a new block.
    for (int k = 2; record.CaptionCount() * sizeof(IValueCaption) + sizeof(IValueCaption) <= 4000; ++k)
        record.AddCaption(k, "more", 0.0);
    // The loop starts at 2 because the switch already has captions for 0 and 1. It ends at 83
    // captions, 83 * 48 = 3984 bytes; one more would need 4032.
    const int32_t count = record.CaptionCount();

    auto heap = HeapFailureScope::AllRequests();
    record.AddCaption(1000.0, "dropped", 0.0);
    EXPECT_GT(heap.Failures(), 0);
    EXPECT_EQ(record.CaptionCount(), count);
    EXPECT_STREQ(record.CaptionFor(1000.0), "");
    EXPECT_EQ(ValueTextAt(record, 1.0), "on");
}

TEST(IParamRecordFailure, MarkedValueStaysOnlyWithItsCaption)
{
    // Request 1 grows the marked values; with the caption block the first or
    // every request fails.
    for (const int firstFailure : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "failing from request " << firstFailure);
        IParamRecord record;
        record.InitAsNumber("release", 0.5, 0.0, 1.0, 0.1, "", 1.0);
        {
            // Failing from request 2 lets the marked value in and then refuses its caption, so the
            // value has to be taken out again.
            auto heap = HeapFailureScope::FromRequest(firstFailure);
            record.AddMarkedValue(0.0, "zero");
            EXPECT_GT(heap.Failures(), 0);
        }
        EXPECT_EQ(record.CaptionCount(), 0);
        // 0.04 lies within 0.05 of zero, so it would snap if the marked value had stayed behind
        // without its caption.
        record.value = 0.04;
        EXPECT_EQ(record.SnapToMarkedValue(), 0.04);

        // The heap works again here, and the record must still take entries: 0.97 is within 0.05
        // of 1.
        record.AddMarkedValue(1.0, "one");
        record.value = 0.97;
        EXPECT_EQ(record.SnapToMarkedValue(), 1.0);
        EXPECT_STREQ(record.CaptionFor(0.97), "one");
        EXPECT_EQ(record.CaptionCount(), 1);
    }
}

}  // namespace
