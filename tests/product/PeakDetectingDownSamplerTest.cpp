/*
 * Checks a sampler that reduces a stream of values to one peak per block, the block length being
 * the input rate divided by the output rate. Configure sets that length; Push then takes values
 * and reports a peak when a block is full, while Count tells how many values wait in the
 * unfinished one. The tests cover rates that give no sensible length, ties between zeros of
 * different sign, and reconfiguring in mid-block. Runs of values are compared with the same values
 * pushed singly through a second sampler.
 */
#include "product/editor/PeakDetectingDownSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The history display's column rate: 256 pixels over 2 seconds.
constexpr double kColumnRate = 128.0;

// Pushes `values` and collects the peaks of the blocks they complete.
std::vector<double> PushAll(PeakDetectingDownSampler& sampler, const std::vector<double>& values)
{
    std::vector<double> peaks;
    for (double value : values)
    {
        double peak = 0.0;
        // The peak is meaningful only when Push returns true, so values left in an unfinished
        // block add nothing to the result.
        if (sampler.Push(value, peak)) peaks.push_back(peak);
    }
    return peaks;
}

struct RateCase
{
    double sampleRate;
    int32_t blockLength;
};

class DownSamplerRates : public testing::TestWithParam<RateCase>
{
};

// The block completes on exactly its blockLength-th value, and the next value
// opens a new block whose peak knows nothing of the previous one.
TEST_P(DownSamplerRates, CompleteABlockEveryBlockLengthValues)
{
    PeakDetectingDownSampler sampler;
    sampler.Configure(GetParam().sampleRate, kColumnRate);
    const int32_t length = GetParam().blockLength;
    ASSERT_EQ(sampler.BlockLength(), length);

    double peak = -1.0;
    // The tenth value is the largest, and every block length in the table is well above ten. The
    // starting peak of -1.0 is lower than any value pushed, so an early write to it would show.
    for (int32_t i = 1; i < length; ++i) ASSERT_FALSE(sampler.Push(i == 10 ? 0.9 : 0.1, peak)) << "value " << i;
    EXPECT_EQ(peak, -1.0) << "an incomplete block leaves the peak alone";
    ASSERT_TRUE(sampler.Push(0.1, peak));
    EXPECT_EQ(peak, 0.9);

    for (int32_t i = 1; i < length; ++i)
        ASSERT_FALSE(sampler.Push(0.2, peak)) << "value " << i << " of the second block";
    // The second block's largest value comes last, so the completing value must be counted too. It
    // is below 0.9, so a peak left over from the first block would win and be noticed.
    ASSERT_TRUE(sampler.Push(0.3, peak));
    EXPECT_EQ(peak, 0.3);
}

// 44100 / 128 is 344.53 and is cut to 344; the other rates divide evenly, for example 48000 / 128
// = 375.
INSTANTIATE_TEST_SUITE_P(HostRates, DownSamplerRates,
                         testing::Values(RateCase{44100.0, 344}, RateCase{48000.0, 375}, RateCase{96000.0, 750},
                                         RateCase{192000.0, 1500}),
                         [](const testing::TestParamInfo<RateCase>& info)
                         { return std::to_string(static_cast<int>(info.param.sampleRate)) + "Hz"; });

struct PeakCase
{
    const char* label;
    int32_t blockLength;
    std::vector<double> values;
    std::vector<double> peaks;
    int32_t pendingAfter;
};

class DownSamplerPeaks : public testing::TestWithParam<PeakCase>
{
};

TEST_P(DownSamplerPeaks, YieldTheLargestValueOfEachBlock)
{
    PeakDetectingDownSampler sampler;
    // Configure takes rates, so the wanted length is multiplied by the column rate. As 128 is a
    // power of two, product and quotient are exact and truncation cannot lose a value: 3 * 128 /
    // 128 is exactly 3.
    sampler.Configure(GetParam().blockLength * kColumnRate, kColumnRate);
    ASSERT_EQ(sampler.BlockLength(), GetParam().blockLength);

    const std::vector<double> peaks = PushAll(sampler, GetParam().values);
    // Stops the test on a wrong number of blocks, because the loop below indexes both vectors with
    // the same i.
    ASSERT_EQ(peaks.size(), GetParam().peaks.size());
    for (size_t i = 0; i < peaks.size(); ++i)
    {
        EXPECT_EQ(peaks[i], GetParam().peaks[i]) << "block " << i;
        // 0.0 == -0.0 holds, so the comparison above cannot tell which of two equal zeros was
        // kept; the sign bit can.
        EXPECT_EQ(std::signbit(peaks[i]), std::signbit(GetParam().peaks[i])) << "block " << i;
    }
    EXPECT_EQ(sampler.Count(), GetParam().pendingAfter);
}

// LaterLargerValueWins splits into 0.1, 0.3 and 0.7, 0.2, giving the peaks 0.3 and 0.7.
// AllNegative would yield 0 instead of -0.2 if a block's peak started from zero rather than from
// its first value.
INSTANTIATE_TEST_SUITE_P(Blocks, DownSamplerPeaks,
                         testing::Values(PeakCase{"FourValuesOneBlock", 4, {0.2, 0.5, 0.5, 0.1}, {0.5}, 0},
                                         PeakCase{"FourthValueStaysPending", 3, {0.2, 0.5, 0.5, 0.1}, {0.5}, 1},
                                         PeakCase{"LaterLargerValueWins", 2, {0.1, 0.3, 0.7, 0.2}, {0.3, 0.7}, 0},
                                         PeakCase{"AllNegative", 3, {-0.5, -0.2, -0.9}, {-0.2}, 0},
                                         // 0.0 and -0.0 compare equal: the earlier of them is the peak.
                                         PeakCase{"EqualPeakKeepsEarliestNegativeZero", 2, {-0.0, 0.0}, {-0.0}, 0},
                                         PeakCase{"EqualPeakKeepsEarliestPositiveZero", 2, {0.0, -0.0}, {0.0}, 0},
                                         PeakCase{"BlockOfOne", 1, {0.4, -0.3}, {0.4, -0.3}, 0}),
                         [](const testing::TestParamInfo<PeakCase>& info) { return info.param.label; });

struct ConfigureCase
{
    const char* label;
    double rateIn;
    double rateOut;
    int32_t blockLength;
};

class DownSamplerConfigure : public testing::TestWithParam<ConfigureCase>
{
};

TEST_P(DownSamplerConfigure, GivesAUsableBlockLength)
{
    PeakDetectingDownSampler sampler;
    sampler.Configure(GetParam().rateIn, GetParam().rateOut);
    EXPECT_EQ(sampler.BlockLength(), GetParam().blockLength);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The length is held between 1 and the int32_t maximum: 100 / 128 truncates to 0 and becomes 1,
// while 1e300 is capped, since converting such a double to int32_t is undefined. NegativeOutput
// has the ordinary quotient 344.53 and still gives 1, so looking at the quotient alone is not
// enough.
INSTANTIATE_TEST_SUITE_P(
    Rates, DownSamplerConfigure,
    testing::Values(ConfigureCase{"TruncatesTowardZero", 44100.0, 128.0, 344},
                    ConfigureCase{"EqualRates", 128.0, 128.0, 1}, ConfigureCase{"InputBelowOutput", 100.0, 128.0, 1},
                    ConfigureCase{"ZeroInput", 0.0, 128.0, 1}, ConfigureCase{"ZeroOutput", 44100.0, 0.0, 1},
                    ConfigureCase{"NegativeOutput", -44100.0, -128.0, 1}, ConfigureCase{"NaNOutput", 44100.0, kNaN, 1},
                    ConfigureCase{"NaNInput", kNaN, 128.0, 1},
                    ConfigureCase{"QuotientBeyondTheCount", 1e300, 1.0, std::numeric_limits<int32_t>::max()},
                    ConfigureCase{"InfiniteInput", kInfinity, 128.0, std::numeric_limits<int32_t>::max()}),
    [](const testing::TestParamInfo<ConfigureCase>& info) { return info.param.label; });

// A completed block's peak, with the sign of a zero, which tells equal peaks apart.
struct Peak
{
    double value;
    bool negative;
    // Comparing the values alone would accept 0.0 for -0.0, and a run that kept the wrong one of
    // two tied zeros would pass.
    bool operator==(const Peak& other) const { return value == other.value && negative == other.negative; }
};

// Values handed over in runs (an array, or one value repeated) complete the blocks that the same
// values pushed one at a time complete, with the same peaks, and leave the same count pending.
TEST(PeakDetectingDownSampler, RunsCompleteTheBlocksOfSingleValues)
{
    struct Run
    {
        std::vector<double> values;  // pushed as an array
        double repeated;             // or, when values is empty, this value
        int32_t count;               // that many times
    };
    struct Case
    {
        const char* what;
        int32_t blockLength;
        std::vector<Run> runs;
        size_t completed;  // blocks
    };
    const std::vector<double> rising = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    const std::vector<double> falling = {0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    // The completed count is the total of values divided by the block length, rounded down. The 48
    // kHz case pushes 7 + 1000 + 7 + 375 = 1389 values, so 3 blocks of 375 are complete and 264
    // values stay pending. In the case of the zeros the blocks start with -0.0, 0.0 and -0.0, and
    // these signs must come out as the peaks.
    const Case cases[] = {
        {"an array within a block", 10, {{rising, 0, 0}}, 0},
        {"arrays across blocks", 3, {{rising, 0, 0}, {falling, 0, 0}, {{0.9}, 0, 0}}, 5},
        {"blocks of one", 1, {{falling, 0, 0}, {{}, 0.25, 3}}, 10},
        {"a repeated value over many blocks", 4, {{{}, 0.5, 4 * 1000 + 3}}, 1000},
        {"a repeated value after a larger one", 5, {{{0.9, 0.1}, 0, 0}, {{}, 0.5, 9}}, 2},
        {"a repeated value before a larger one", 5, {{{}, 0.5, 3}, {{0.1, 0.9}, 0, 0}, {{}, 0.2, 5}}, 2},
        {"zeros of both signs tie", 3, {{{-0.0, 0.0}, 0, 0}, {{}, 0.0, 4}, {{}, -0.0, 3}, {{0.0, -0.0}, 0, 0}}, 3},
        {"the 48 kHz history", 375, {{falling, 0, 0}, {{}, 0.6, 1000}, {rising, 0, 0}, {{}, 0.0, 375}}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PeakDetectingDownSampler runs;
        PeakDetectingDownSampler singles;
        runs.Configure(c.blockLength * kColumnRate, kColumnRate);
        singles.Configure(c.blockLength * kColumnRate, kColumnRate);
        ASSERT_EQ(runs.BlockLength(), c.blockLength);

        std::vector<Peak> fromRuns;
        std::vector<Peak> fromSingles;
        // Called once for each completed block, so a single run may append no peak or many; 4003
        // repeated values in blocks of 4 append 1000.
        const auto collect = [&fromRuns](double peak) { fromRuns.push_back({peak, std::signbit(peak)}); };
        for (const Run& run : c.runs)
        {
            std::vector<double> values = run.values;
            if (values.empty())
            {
                // Writes the repetition out in the local copy, so that the loop below pushes the
                // same sequence singly.
                values.assign(static_cast<size_t>(run.count), run.repeated);
                runs.PushRepeated(run.repeated, run.count, collect);
            }
            else
            {
                runs.Push(values.data(), static_cast<int32_t>(values.size()), collect);
            }
            for (double value : values)
            {
                double peak = 0.0;
                if (singles.Push(value, peak)) fromSingles.push_back({peak, std::signbit(peak)});
            }
            // Compared after each run, not just at the end, so a difference shows at the run that
            // caused it. Both vectors keep growing through the case and the samplers are not
            // reset, which lets a block span several runs.
            EXPECT_EQ(fromRuns, fromSingles);
            EXPECT_EQ(runs.Count(), singles.Count());
        }
        // Agreement alone would also hold if both samplers lost the same blocks, so the number is
        // checked against the table as well.
        EXPECT_EQ(fromRuns.size(), c.completed);
    }
}

// A run of no values changes nothing.
TEST(PeakDetectingDownSampler, EmptyRunsCompleteNothing)
{
    PeakDetectingDownSampler sampler;
    sampler.Configure(2 * kColumnRate, kColumnRate);
    double peak = 0.0;
    ASSERT_FALSE(sampler.Push(0.3, peak));
    int completed = 0;
    const auto count = [&completed](double) { ++completed; };
    // 0.9 is larger than the pending 0.3, so if the value were looked at despite the count of 0,
    // it would turn up as the peak at the end.
    sampler.PushRepeated(0.9, 0, count);
    // The pointer refers to a real double, so the length of 0 is what keeps it from being taken as
    // a value.
    sampler.Push(&peak, 0, count);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(sampler.Count(), 1);
    ASSERT_TRUE(sampler.Push(0.1, peak));
    EXPECT_EQ(peak, 0.3);
}

TEST(PeakDetectingDownSampler, UnconfiguredPassesEveryValueThrough)
{
    PeakDetectingDownSampler sampler;
    // Without Configure a sampler acts as if its block length were 1, so each value is its own
    // peak.
    EXPECT_EQ(PushAll(sampler, {0.25, 0.75}), (std::vector<double>{0.25, 0.75}));
}

// Reconfiguring drops the values of the unfinished block, also their peak.
TEST(PeakDetectingDownSampler, ReconfiguringStartsANewBlock)
{
    PeakDetectingDownSampler sampler;
    sampler.Configure(4 * kColumnRate, kColumnRate);
    ASSERT_TRUE(PushAll(sampler, {0.9, 0.8}).empty());

    sampler.Configure(3 * kColumnRate, kColumnRate);
    EXPECT_EQ(sampler.Count(), 0);
    // Had the two old values stayed pending, 0.1 would have completed a block of three with the
    // peak 0.9. Instead 0.1, 0.3, 0.2 form the first block and 0.4 is left waiting.
    EXPECT_EQ(PushAll(sampler, {0.1, 0.3, 0.2, 0.4}), (std::vector<double>{0.3}));
    EXPECT_EQ(sampler.Count(), 1);
}
}  // namespace
