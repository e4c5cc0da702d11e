/*
 * Checks how an effect's parameter values are saved to a byte chunk, read back and kept in preset
 * slots. Writing appends each value as an 8-byte double in index order; reading starts at a given
 * position, clamps what it finds and reports every parameter through ParamChanged. A preset slot
 * stores the same bytes when it is first selected and restores from them on later selections. The
 * effect logs its notifications in `calls`, so tests that check the log after an earlier selection
 * clear it first.
 */
#include "framework/core/IEffectBase.h"

#include "framework/core/IStateChunk.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Call = TestEffect::Call;
using P = FourParamEffect;

std::vector<uint8_t> BytesOf(const IStateChunk& chunk)
{
    return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

// The chunk of four stored values, cut to `size` bytes when that is shorter; a longer size
// appends bytes that are no value.
void MakeChunk(IStateChunk& chunk, const double (&values)[4], int32_t size)
{
    // A failed ASSERT leaves only this helper, not the test that called it. With size 12 the 32
    // bytes are cut and the fill loop does not run; with size 45 bytes 32 to 44 become 0xFF.
    for (double v : values) ASSERT_TRUE(chunk.PutDouble(v));
    const int32_t full = chunk.Size();
    ASSERT_TRUE(chunk.Resize(size));
    for (int32_t i = full; i < size; ++i) chunk.Data()[i] = 0xFF;
}

std::vector<double> ValuesOf(const TestEffect& effect)
{
    std::vector<double> values;
    for (int i = 0; i < effect.ParamCount(); ++i) values.push_back(effect.ParamRecordAt(i)->value);
    return values;
}

// Every parameter got ParamChanged once, in index order, and nothing else was called.
void ExpectParamChangedForAll(const TestEffect& effect)
{
    // The count is asserted first because the loop indexes the log. It also means the log must
    // have been empty before the read; SetValues adds nothing to it, but LoadPreset does.
    ASSERT_EQ(static_cast<int>(effect.calls.size()), effect.ParamCount());
    for (int i = 0; i < effect.ParamCount(); ++i)
    {
        EXPECT_EQ(effect.calls[i].call, Call::ParamChanged) << i;
        EXPECT_EQ(effect.calls[i].index, i);
    }
}

TEST(IEffectBaseWriteParamValues, WritesLittleEndianDoublesInIndexOrder)
{
    FourParamEffect effect;
    effect.SetValues(20.0, 1.0, 2.0, -60.0);
    IStateChunk chunk;
    ASSERT_TRUE(effect.WriteParamValues(chunk));

    // The lowest byte comes first: 20.0 has the bit pattern 0x4034000000000000, so its 0x40 stands
    // last in its group of eight.
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40,  // 20.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  // 2.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4E, 0xC0,  // -60.0
    };
    EXPECT_EQ(BytesOf(chunk), expected);
}

TEST(IEffectBaseWriteParamValues, AppendsAfterWhatTheChunkHolds)
{
    FourParamEffect effect;
    effect.SetValues(176.7767, 0.0, 1.0, -0.1);
    IStateChunk chunk;
    ASSERT_TRUE(chunk.PutInt32(7));
    ASSERT_TRUE(effect.WriteState(chunk));
    ASSERT_EQ(chunk.Size(), 4 + 32);

    const double expected[] = {176.7767, 0.0, 1.0, -0.1};
    for (int i = 0; i < 4; ++i)
    {
        double v = 0.0;
        // GetDouble answers the position just after the value it read. The int32 takes bytes 0 to
        // 3, so the first double runs from 4 to 12 and the last ends at 36.
        EXPECT_EQ(chunk.GetDouble(4 + 8 * i, v), 12 + 8 * i);
        EXPECT_EQ(v, expected[i]) << i;
    }
}

TEST(IEffectBaseWriteParamValues, ChunkThatCannotGrowAnswersFalse)
{
    FourParamEffect effect;
    IStateChunk chunk;
    // An empty chunk needs memory for its very first double, so the write fails before anything is
    // stored.
    auto failing = HeapFailureScope::AllRequests();
    EXPECT_FALSE(effect.WriteParamValues(chunk));
    EXPECT_EQ(chunk.Size(), 0);
}

TEST(IEffectBaseReadParamValues, ShortChunkSetsWhatItHoldsAndZeroClampedWhereItEnds)
{
    // Values before the read, and the values stored in the chunk; the 0.0 of a short read,
    // clamped, differs from both for every parameter.
    const double before[] = {700.0, 1.0, 2.0, -20.0};
    const double stored[] = {250.0, 1.0, 1.0, -30.0};
    struct Case
    {
        int32_t size;
        int32_t answer;
        std::vector<double> after;
    };
    // The answer is the position after the last value, or -1 when the chunk ends too soon. With 12
    // bytes the first value is read as 250.0, the second finds only 4 of its 8 bytes and becomes
    // 0.0, and the remaining two keep what they had before. All four are notified in every case.
    const Case cases[] = {
        {0, -1, {0.0, 1.0, 2.0, -20.0}},    {7, -1, {0.0, 1.0, 2.0, -20.0}},
        {8, -1, {250.0, 0.0, 2.0, -20.0}},  {12, -1, {250.0, 0.0, 2.0, -20.0}},
        {16, -1, {250.0, 1.0, 0.0, -20.0}}, {31, -1, {250.0, 1.0, 1.0, -0.1}},   // 0.0 clamped into -60 .. -0.1
        {32, 32, {250.0, 1.0, 1.0, -30.0}}, {45, 32, {250.0, 1.0, 1.0, -30.0}},  // reads only what it needs
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes");
        FourParamEffect effect;
        effect.SetValues(before[0], before[1], before[2], before[3]);
        IStateChunk chunk;
        MakeChunk(chunk, stored, c.size);

        EXPECT_EQ(effect.ReadParamValues(chunk, 0), c.answer);
        EXPECT_EQ(ValuesOf(effect), c.after);
        ExpectParamChangedForAll(effect);
        EXPECT_EQ(chunk.Size(), c.size) << "reading changed the chunk";
    }
}

TEST(IEffectBaseReadParamValues, StartPositionSkipsALeadingBlock)
{
    FourParamEffect effect;
    IStateChunk chunk;
    ASSERT_TRUE(chunk.PutInt32(1));
    ASSERT_TRUE(chunk.PutDouble(500.0));
    ASSERT_TRUE(chunk.PutDouble(1.0));
    ASSERT_TRUE(chunk.PutDouble(2.0));
    ASSERT_TRUE(chunk.PutDouble(-1.5));
    ASSERT_TRUE(chunk.PutInt32(0));

    // The doubles start at 4, 12, 20 and 28, so the read ends at 36 and leaves the closing int32
    // alone.
    EXPECT_EQ(effect.ReadState(chunk, 4), 36);
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{500.0, 1.0, 2.0, -1.5}));
    ExpectParamChangedForAll(effect);
}

// Unlike a chunk that ends too soon, a negative start does not even put 0.0 into the first
// parameter: all values stay, yet each parameter is still notified.
TEST(IEffectBaseReadParamValues, NegativeStartReadsNothingButNotifiesAll)
{
    FourParamEffect effect;
    effect.SetValues(700.0, 1.0, 2.0, -20.0);
    IStateChunk chunk;
    MakeChunk(chunk, {250.0, 0.0, 1.0, -30.0}, 32);

    EXPECT_EQ(effect.ReadParamValues(chunk, -1), -1);
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{700.0, 1.0, 2.0, -20.0}));
    ExpectParamChangedForAll(effect);
}

TEST(IEffectBaseReadParamValues, StoredValuesAreClampedNotRounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int param;
        double stored;
        double read;
    };
    // The NaN rows for kLevel and kModel expect 20.0 and 1.0, which are not limits of their
    // ranges, so they show that the default is used and not a clamped value. For kFloor the
    // default is also the lower limit.
    const Case cases[] = {
        {P::kLevel, 2000.0, 1000.0},   {P::kLevel, -5.0, 0.0},
        {P::kLevel, 123.456, 123.456},                        // a number inside its range as it stands
        {P::kHold, -1.0, 0.0},         {P::kHold, 0.7, 0.7},  // no rounding to the step
        {P::kModel, 5.0, 2.0},         {P::kFloor, 0.0, -0.1},
        {P::kFloor, -100.0, -60.0},    {P::kLevel, inf, 1000.0},
        {P::kLevel, -inf, 0.0},        {P::kFloor, inf, -0.1},
        {P::kFloor, -inf, -60.0},      {P::kLevel, nan, 20.0},  // not a number: the default
        {P::kModel, nan, 1.0},         {P::kFloor, -nan, -60.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "param " << c.param << " stored " << c.stored);
        FourParamEffect effect;
        effect.SetValues(700.0, 1.0, 2.0, -20.0);
        // The other three values lie inside their ranges and differ from those set above, so they
        // must come back exactly as stored.
        double stored[] = {250.0, 0.0, 0.0, -30.0};
        stored[c.param] = c.stored;
        IStateChunk chunk;
        MakeChunk(chunk, stored, 32);

        EXPECT_EQ(effect.ReadParamValues(chunk, 0), 32);
        std::vector<double> expected(std::begin(stored), std::end(stored));
        // Replacing the tested entry is needed for the NaN rows too, since a NaN left in the
        // vector would never compare equal.
        expected[c.param] = c.read;
        EXPECT_EQ(ValuesOf(effect), expected);
    }
}

TEST(IEffectBaseReadParamValues, ReadsWhatWriteParamValuesWrote)
{
    FourParamEffect writer;
    writer.SetValues(176.7767, 1.0, 0.0, -0.1);
    IStateChunk chunk;
    ASSERT_TRUE(writer.WriteParamValues(chunk));

    // A new effect holds 20.0, 0.0, 1.0 and -60.0, each different from what was written, so a
    // value that is not read shows up.
    FourParamEffect reader;
    EXPECT_EQ(reader.ReadParamValues(chunk, 0), 32);
    EXPECT_EQ(ValuesOf(reader), ValuesOf(writer));
}

// GoogleTest builds the fixture anew for each test, so slot 0 has not been captured when a test
// begins.
class IEffectBaseLoadPreset : public testing::Test
{
protected:
    FourParamEffect effect;
};

TEST_F(IEffectBaseLoadPreset, FirstSelectionCapturesUnderANewName)
{
    effect.SetValues(500.0, 1.0, 2.0, -10.0);
    ASSERT_TRUE(effect.LoadPreset(0));

    const IPresetSlot* slot = effect.PresetAt(0);
    EXPECT_TRUE(slot->initialised);
    EXPECT_STREQ(slot->name, "user preset 1");
    IStateChunk written;
    ASSERT_TRUE(effect.WriteParamValues(written));
    EXPECT_EQ(BytesOf(slot->chunk), BytesOf(written));
    EXPECT_EQ(effect.CurrentPreset(), 0);

    // A capture leaves the parameters as they are, so no ParamChanged is logged, only the two
    // calls about presets and controls.
    ASSERT_EQ(effect.calls.size(), 2u);
    EXPECT_EQ(effect.calls[0].call, Call::PresetsChanged);
    EXPECT_EQ(effect.calls[1].call, Call::RefreshParamControls);
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{500.0, 1.0, 2.0, -10.0})) << "capturing changed a value";
}

TEST_F(IEffectBaseLoadPreset, LaterSelectionsRestoreTheCapturedValues)
{
    // This first selection captures the defaults; the restore below must bring them back over the
    // edited values.
    ASSERT_TRUE(effect.LoadPreset(0));
    effect.SetValues(900.0, 1.0, 0.0, -3.0);
    // Drops the two calls logged by the capture, so that the six counted below belong to the
    // restore alone: four ParamChanged, then the same two.
    effect.calls.clear();

    ASSERT_TRUE(effect.LoadPreset(0));
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{20.0, 0.0, 1.0, -60.0}));
    EXPECT_STREQ(effect.PresetAt(0)->name, "user preset 1");
    ASSERT_EQ(effect.calls.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(effect.calls[i].call, Call::ParamChanged) << i;
    EXPECT_EQ(effect.calls[4].call, Call::PresetsChanged);
    EXPECT_EQ(effect.calls[5].call, Call::RefreshParamControls);

    // The captured values never change again.
    effect.SetValues(1.0, 1.0, 1.0, -1.0);
    ASSERT_TRUE(effect.LoadPreset(0));
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{20.0, 0.0, 1.0, -60.0}));
}

// The number is one more than the count of slots whose name already holds "user preset", whatever
// their index: slot 1, selected first, gets 1 and slot 0 gets 2.
TEST(IEffectBaseLoadPresetSlots, NumbersCountTheSlotsAlreadyNamed)
{
    FourParamEffect effect("2-2", 3);
    ASSERT_EQ(effect.PresetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(effect.PresetAt(i)->name, "empty");

    effect.SetValues(100.0, 0.0, 0.0, -60.0);
    ASSERT_TRUE(effect.LoadPreset(1));
    EXPECT_EQ(effect.CurrentPreset(), 1);
    effect.SetValues(200.0, 0.0, 0.0, -60.0);
    ASSERT_TRUE(effect.LoadPreset(0));
    EXPECT_EQ(effect.CurrentPreset(), 0);
    EXPECT_STREQ(effect.PresetAt(1)->name, "user preset 1");
    EXPECT_STREQ(effect.PresetAt(0)->name, "user preset 2");
    EXPECT_STREQ(effect.PresetAt(2)->name, "empty");

    // Each slot restores its own values.
    ASSERT_TRUE(effect.LoadPreset(1));
    EXPECT_EQ(effect.ParamRecordAt(P::kLevel)->value, 100.0);
    ASSERT_TRUE(effect.LoadPreset(0));
    EXPECT_EQ(effect.ParamRecordAt(P::kLevel)->value, 200.0);
}

TEST(IEffectBaseLoadPresetSlots, ASlotsOwnNameCountsBeforeItIsRenamed)
{
    FourParamEffect effect("2-2", 2);
    // The text counts anywhere in a name, not just at its start. Slot 1 finds itself and becomes
    // number 2; slot 0 then finds only slot 1 and becomes number 2 as well, so numbers are not
    // unique.
    std::strcpy(effect.PresetAt(1)->name, "my user preset");
    ASSERT_TRUE(effect.LoadPreset(1));
    EXPECT_STREQ(effect.PresetAt(1)->name, "user preset 2");
    ASSERT_TRUE(effect.LoadPreset(0));
    EXPECT_STREQ(effect.PresetAt(0)->name, "user preset 2");
}

TEST(IEffectBaseLoadPresetSlots, IndexOutsideTheSlotsChangesNothing)
{
    FourParamEffect effect("2-2", 2);
    ASSERT_TRUE(effect.LoadPreset(1));
    effect.calls.clear();
    // With two slots, -1 and 2 are the nearest indices on either side of the valid 0 and 1.
    for (int index : {-1, 2})
    {
        SCOPED_TRACE(index);
        EXPECT_FALSE(effect.LoadPreset(index));
        EXPECT_EQ(effect.CurrentPreset(), 1);
        EXPECT_TRUE(effect.calls.empty());
        EXPECT_FALSE(effect.PresetAt(0)->initialised);
        EXPECT_STREQ(effect.PresetAt(0)->name, "empty");
    }
}

TEST_F(IEffectBaseLoadPreset, CaptureIntoAChunkThatCannotGrowAnswersFalse)
{
    // 5 serves as a marker: a successful selection would replace it with 0.
    effect.SetCurrentPreset(5);
    {
        auto failing = HeapFailureScope::AllRequests();
        EXPECT_FALSE(effect.LoadPreset(0));
    }
    EXPECT_EQ(effect.CurrentPreset(), 5);
    EXPECT_TRUE(effect.calls.empty()) << "no PresetsChanged or refresh after a failed capture";
    EXPECT_TRUE(effect.PresetAt(0)->initialised);
    EXPECT_STREQ(effect.PresetAt(0)->name, "user preset 1");
    EXPECT_EQ(effect.PresetAt(0)->chunk.Size(), 0);
}

TEST_F(IEffectBaseLoadPreset, ShortRestoreAnswersFalseAfterNotifyingEveryParameter)
{
    ASSERT_TRUE(effect.LoadPreset(0));
    // 12 bytes hold the first captured value and half of the second. The first is restored to
    // 20.0, the second becomes 0.0, and the last two keep the 2.0 and -3.0 set below.
    ASSERT_TRUE(effect.PresetAt(0)->chunk.Resize(12));
    effect.SetCurrentPreset(3);
    effect.SetValues(900.0, 1.0, 2.0, -3.0);
    effect.calls.clear();

    EXPECT_FALSE(effect.LoadPreset(0));
    EXPECT_EQ(ValuesOf(effect), (std::vector<double>{20.0, 0.0, 2.0, -3.0}));
    // The log must hold the four ParamChanged calls and nothing more, which also rules out
    // PresetsChanged and RefreshParamControls after a failed restore.
    ExpectParamChangedForAll(effect);
    EXPECT_EQ(effect.CurrentPreset(), 3);
}

}  // namespace
