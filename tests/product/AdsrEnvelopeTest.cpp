// Unit tests of the envelope generator AdsrEnvelope.
//
// Anchored on what a listener hears: every sample of a segment lies on its curve (a straight
// line, or an exponential toward a point beyond the segment's end), a full-scale swing takes
// the segment's length, and the stage ends exactly on its level. Known values besides: segment
// lengths in samples, the curvature constants, the >= / <= transition tests, zero-length
// segments, the fast release, GateOn from a release level and Recalculate with a new sample
// rate.

#include "product/AdsrEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// The three segment models, applied to both the attack and the
// decay/release as the product's parameter changes do. The ratios are read when a test runs,
// never during static initialisation (they are dynamically initialised).
enum class Model
{
    Analog1,
    Analog2,
    Digital
};

std::string ModelName(const ::testing::TestParamInfo<Model>& info)
{
    switch (info.param)
    {
    case Model::Analog1: return "Analog1";
    case Model::Analog2: return "Analog2";
    case Model::Digital: return "Digital";
    }
    return "Unknown";
}

// As the "attack shape" and "release shape" parameters set it: an analogue model
// sets its ratios, recalculates and clears the linear flag; "[digital]" sets
// the linear flag and leaves the ratios and segments as they are.
void ApplyModel(AdsrEnvelope& env, Model model)
{
    switch (model)
    {
    case Model::Analog1:
        env.attackRatio = AnalogOneAttackRatio;
        env.decayRatio = env.releaseRatio = AnalogOneReleaseRatio;
        env.Recalculate();
        env.attackLinear = env.decayReleaseLinear = false;
        break;
    case Model::Analog2:
        env.attackRatio = AnalogTwoAttackRatio;
        env.decayRatio = env.releaseRatio = AnalogTwoReleaseRatio;
        env.Recalculate();
        env.attackLinear = env.decayReleaseLinear = false;
        break;
    case Model::Digital: env.attackLinear = env.decayReleaseLinear = true; break;
    }
}

bool IsLinear(Model model)
{
    return model == Model::Digital;
}

// The ratio of each model: how far beyond its end a curved segment aims, in full scale.
double AttackRatioOf(Model model)
{
    return model == Model::Analog1 ? AnalogOneAttackRatio : AnalogTwoAttackRatio;
}
double ReleaseRatioOf(Model model)
{
    return model == Model::Analog1 ? AnalogOneReleaseRatio : AnalogTwoReleaseRatio;
}

// What one segment should do.
struct Segment
{
    const char* name;
    EnvelopeStage stage;
    double end;  // the level on which it ends
    EnvelopeStage next;
    std::int32_t samples;  // the length of a full-scale swing
    double ratio;          // how far beyond `end` a curved segment aims
    bool linear;
};

// The level k samples after `start` on the segment's curve. A straight segment moves one full
// scale over its length. A curved one closes the same fraction of its distance to the point
// `ratio` beyond its end on every sample, the fraction that brings a full-scale swing to the
// end after its length.
double CurveLevel(const Segment& segment, double start, int k)
{
    const double direction = segment.stage == EnvelopeStage::Attack ? 1.0 : -1.0;
    if (segment.linear) return start + direction * k / segment.samples;
    const double aim = segment.end + direction * segment.ratio;
    const double remaining = std::pow(segment.ratio / (1.0 + segment.ratio), static_cast<double>(k) / segment.samples);
    return aim + (start - aim) * remaining;
}

bool Reached(const Segment& segment, double level)
{
    return segment.stage == EnvelopeStage::Attack ? level >= segment.end : level <= segment.end;
}

// Steps the envelope through the segment that it is in, from its present level: every sample
// lies on the curve, and the stage ends exactly on its level on the first sample whose curve
// reaches it (one sample either way for rounding). Answers the samples it took.
int ExpectSegment(AdsrEnvelope& env, const Segment& segment)
{
    SCOPED_TRACE(segment.name);
    EXPECT_EQ(env.stage, segment.stage);
    const double start = env.level;
    int crossing = 1;
    while (!Reached(segment, CurveLevel(segment, start, crossing)) && crossing <= 2 * segment.samples) ++crossing;
    int n = 0;
    while (env.stage == segment.stage && n <= crossing + 1)
    {
        const double out = env.NextLevel();
        ++n;
        EXPECT_EQ(out, env.gain * env.level) << "sample " << n;
        if (env.stage == segment.stage)
        {
            EXPECT_NEAR(env.level, CurveLevel(segment, start, n), 1e-9) << "sample " << n;
        }
    }
    EXPECT_EQ(env.stage, segment.next);
    EXPECT_EQ(env.level, segment.end) << "did not end exactly on its level";
    EXPECT_NEAR(n, crossing, 1) << "ended on the wrong sample";
    return n;
}

// Steps until the stage changes (or `limit` samples); the count includes the
// sample on which the stage ended.
struct StageRun
{
    int samples;        // calls of NextLevel made
    double lastOutput;  // what the last call returned
};

StageRun RunStage(AdsrEnvelope& env, int limit)
{
    const EnvelopeStage start = env.stage;
    StageRun run{0, 0.0};
    while (env.stage == start && run.samples < limit)
    {
        run.lastOutput = env.NextLevel();
        ++run.samples;
    }
    return run;
}

// ---------------------------------------------------------------------------
// Data model
// ---------------------------------------------------------------------------

static_assert(std::is_standard_layout<AdsrEnvelope>::value, "a plain value record");
static_assert(!std::is_polymorphic<AdsrEnvelope>::value, "no virtual operations");
static_assert(std::is_trivially_copyable<AdsrEnvelope>::value, "a plain value record");

// ---------------------------------------------------------------------------
// Curvature constants
// ---------------------------------------------------------------------------

TEST(AdsrEnvelopeConstants, CurvatureRatiosHaveTheirKnownValues)
{
    struct Case
    {
        const char* name;
        double actual;
        double known;
    };
    const Case cases[] = {
        {"AnalogOneAttackRatio", AnalogOneAttackRatio, 0.03829563159198335},
        {"AnalogTwoAttackRatio", AnalogTwoAttackRatio, 0.28721691678886824},
        {"AnalogOneReleaseRatio", AnalogOneReleaseRatio, 0.0070834089290521185},
        {"AnalogTwoReleaseRatio", AnalogTwoReleaseRatio, 0.10025884372280375},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.known, c.actual);
    }
}

// ---------------------------------------------------------------------------
// Setup and segment set-up
// ---------------------------------------------------------------------------

// Whatever the envelope held before, Setup leaves it closed with unity gain and both models
// curved: "[analog 2]" for the attack, "[analog 1]" for decay and release.
TEST(AdsrEnvelopeSetup, LeavesAClosedEnvelopeWithCurvedSegmentsOfTheGivenTimes)
{
    AdsrEnvelope env;
    env.stage = EnvelopeStage::Sustain;  // whatever was there before
    env.level = 0.4;
    env.gain = 0.3;
    env.attackLinear = env.decayReleaseLinear = true;

    env.Setup(44100.0, 10.0, 15.0, 0.95, 30.0);

    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
    EXPECT_EQ(0.0, env.NextLevel());
    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
    EXPECT_EQ(1.0, env.gain);

    // 44.1 x 10 = 441, 44.1 x 15 = 661.5 -> 661, 44.1 x 30 = 1323.
    env.GateOn();
    ExpectSegment(env, {"attack", EnvelopeStage::Attack, 1.0, EnvelopeStage::Decay, 441, AnalogTwoAttackRatio, false});
    ExpectSegment(env,
                  {"decay", EnvelopeStage::Decay, 0.95, EnvelopeStage::Sustain, 661, AnalogOneReleaseRatio, false});
    env.stage = EnvelopeStage::Release;
    ExpectSegment(env,
                  {"release", EnvelopeStage::Release, 0.0, EnvelopeStage::Idle, 1323, AnalogOneReleaseRatio, false});
}

TEST(AdsrEnvelopeSegments, SampleCountsAreRateTimesMsTruncatedTowardZero)
{
    struct Case
    {
        double sampleRate;
        double ms;
        std::int32_t samples;
    };
    const Case cases[] = {
        {44100.0, 20.0, 882},                                              // an edge case
        {44100.0, 0.1, 4},                                                 // 4.41 -> 4
        {44100.0, 15.0, 661},                                              // 661.5 -> 661
        {44100.0, 1.5, 66},                                                // 66.15 -> 66
        {44100.0, 180.0, 7938}, {44100.0, 0.0, 0}, {44100.0, -5.0, -220},  // -220.5 -> -220: toward zero
        {48000.0, 145.0, 6960},  // (48000 x 0.001) x 145; 48000 x (0.001 x 145) gives 6959
        {96000.0, 20.0, 1920},  {1000.0, 0.1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.sampleRate << " Hz, " << c.ms << " ms");
        AdsrEnvelope env;
        env.Setup(c.sampleRate, c.ms, c.ms, 0.5, c.ms);
        EXPECT_EQ(c.samples, env.attackSamples);
        EXPECT_EQ(c.samples, env.decaySamples);
        EXPECT_EQ(c.samples, env.releaseSamples);
    }
}

class AdsrModelTest : public ::testing::TestWithParam<Model>
{
protected:
    // 44100 Hz, attack 20 ms, decay 100 ms, sustain 0.9, release 180 ms (the
    // product's defaults), in the model under test, with a velocity gain.
    void SetUp() override
    {
        env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
        ApplyModel(env, GetParam());
        env.gain = 0.75;
    }

    // The segments of the model under test, with these lengths.
    Segment Attack(std::int32_t samples) const
    {
        return {"attack",
                EnvelopeStage::Attack,
                1.0,
                EnvelopeStage::Decay,
                samples,
                AttackRatioOf(GetParam()),
                IsLinear(GetParam())};
    }
    Segment Decay(std::int32_t samples, double sustain) const
    {
        return {"decay",
                EnvelopeStage::Decay,
                sustain,
                EnvelopeStage::Sustain,
                samples,
                ReleaseRatioOf(GetParam()),
                IsLinear(GetParam())};
    }
    Segment Release(std::int32_t samples) const
    {
        return {
            "release",           EnvelopeStage::Release, 0.0, EnvelopeStage::Idle, samples, ReleaseRatioOf(GetParam()),
            IsLinear(GetParam())};
    }

    AdsrEnvelope env;
};

// Each segment with a length of its own, so that a segment using another one's values shows:
// full-scale swings take their length (or one more sample, by rounding), partial ones end
// where their curve reaches the end.
TEST_P(AdsrModelTest, SegmentsFollowTheirCurveAndEndExactlyOnTheirLevel)
{
    struct Case
    {
        double attackMs, decayMs, sustain, releaseMs;
        std::int32_t attackSamples, decaySamples, releaseSamples;  // at 44100 Hz
        double attackFrom;                                         // the level the attack starts from
    };
    const Case cases[] = {
        {20.0, 50.0, 0.0, 180.0, 882, 2205, 7938, 0.0},  // full-scale swings
        {0.1, 1.0, 0.3, 10.0, 4, 44, 441, 0.0},
        {1000.0, 0.1, 0.6, 0.1, 44100, 4, 4, 0.4},
        {5.0, 100.0, 0.9, 2.0, 220, 4410, 88, 0.95},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.attackMs << "/" << c.decayMs << "/" << c.sustain << "/" << c.releaseMs
                                          << " ms, attack from " << c.attackFrom);
        env.SetAttackMs(c.attackMs);
        env.SetDecayMs(c.decayMs);
        env.SetSustain(c.sustain);
        env.SetReleaseMs(c.releaseMs);
        env.stage = EnvelopeStage::Release;
        env.level = c.attackFrom;
        env.GateOn();
        const int attackTook = ExpectSegment(env, Attack(c.attackSamples));
        if (c.attackFrom == 0.0)
        {
            EXPECT_GE(attackTook, c.attackSamples);
            EXPECT_LE(attackTook, c.attackSamples + 1);
        }
        const int decayTook = ExpectSegment(env, Decay(c.decaySamples, c.sustain));
        if (c.sustain == 0.0)
        {
            EXPECT_GE(decayTook, c.decaySamples);
            EXPECT_LE(decayTook, c.decaySamples + 1);
        }
        EXPECT_EQ(env.gain * c.sustain, env.NextLevel());
        EXPECT_EQ(EnvelopeStage::Sustain, env.stage);

        env.stage = EnvelopeStage::Release;
        env.level = 1.0;
        const int releaseTook = ExpectSegment(env, Release(c.releaseSamples));
        EXPECT_GE(releaseTook, c.releaseSamples);
        EXPECT_LE(releaseTook, c.releaseSamples + 1);
    }
}

// At 44100 Hz the 20 ms attack from 0 reaches 1.0 on sample 882
// or 883, depending on rounding.
TEST_P(AdsrModelTest, TwentyMsAttackReachesOneOnSample882Or883)
{
    ASSERT_EQ(882, env.attackSamples);
    env.GateOn();
    const StageRun run = RunStage(env, 2000);
    EXPECT_GE(run.samples, 882);
    EXPECT_LE(run.samples, 883);
    EXPECT_EQ(1.0, env.level);
    EXPECT_EQ(env.gain * 1.0, run.lastOutput);
    EXPECT_EQ(EnvelopeStage::Decay, env.stage);
}

TEST_P(AdsrModelTest, ZeroLengthSegmentsEndOnTheirFirstSample)
{
    env.SetAttackMs(0.0);
    env.SetDecayMs(0.0);
    env.SetReleaseMs(0.0);
    EXPECT_EQ(0, env.attackSamples);
    EXPECT_EQ(0, env.decaySamples);
    EXPECT_EQ(0, env.releaseSamples);

    struct Case
    {
        const char* name;
        double attackMs, decayMs, releaseMs;
        EnvelopeStage startStage;  // Attack means "by GateOn"
        double startLevel;
        EnvelopeStage stageBeforeFirstSample;
        double levelBeforeFirstSample;
        double firstLevel;  // level after the first NextLevel
        EnvelopeStage stageAfterFirstSample;
    };
    const double s = env.sustain;
    const Case cases[] = {
        {"attack 0, decay 0: GateOn goes straight to Sustain", 0.0, 0.0, 180.0, EnvelopeStage::Attack, 0.3,
         EnvelopeStage::Sustain, 1.0, s, EnvelopeStage::Sustain},
        {"attack 0, decay > 0: first sample 1.0, then the decay", 0.0, 100.0, 180.0, EnvelopeStage::Attack, 0.3,
         EnvelopeStage::Attack, 1.0, 1.0, EnvelopeStage::Decay},
        {"decay 0 drops to the sustain level", 20.0, 0.0, 180.0, EnvelopeStage::Decay, 1.0, EnvelopeStage::Decay, 1.0,
         s, EnvelopeStage::Sustain},
        {"release 0 returns to 0", 20.0, 100.0, 0.0, EnvelopeStage::Release, s, EnvelopeStage::Release, s, 0.0,
         EnvelopeStage::Idle},
        {"release 0 from full level", 20.0, 100.0, 0.0, EnvelopeStage::Release, 1.0, EnvelopeStage::Release, 1.0, 0.0,
         EnvelopeStage::Idle},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        env.SetAttackMs(c.attackMs);
        env.SetDecayMs(c.decayMs);
        env.SetReleaseMs(c.releaseMs);
        env.level = c.startLevel;
        env.stage = EnvelopeStage::Release;
        if (c.startStage == EnvelopeStage::Attack)
            env.GateOn();
        else
            env.stage = c.startStage;
        EXPECT_EQ(c.stageBeforeFirstSample, env.stage);
        EXPECT_EQ(c.levelBeforeFirstSample, env.level);

        EXPECT_EQ(env.gain * c.firstLevel, env.NextLevel());
        EXPECT_EQ(c.firstLevel, env.level);
        EXPECT_EQ(c.stageAfterFirstSample, env.stage);

        if (c.stageAfterFirstSample == EnvelopeStage::Decay)
        {
            // The second sample starts the (non-zero) decay.
            const double second = env.NextLevel();
            EXPECT_LT(second, env.gain * 1.0);
            EXPECT_GT(second, env.gain * s);
            EXPECT_EQ(EnvelopeStage::Decay, env.stage);
        }
    }
}

TEST_P(AdsrModelTest, SustainOneEndsTheDecayOnItsFirstSample)
{
    env.SetSustain(1.0);
    env.GateOn();
    RunStage(env, 2000);
    ASSERT_EQ(EnvelopeStage::Decay, env.stage);
    ASSERT_EQ(1.0, env.level);
    EXPECT_EQ(env.gain * 1.0, env.NextLevel());
    EXPECT_EQ(EnvelopeStage::Sustain, env.stage);
    EXPECT_EQ(1.0, env.level);
    EXPECT_EQ(env.gain * 1.0, env.NextLevel());
}

TEST_P(AdsrModelTest, ReleaseFromASustainOfZeroEndsOnItsFirstSample)
{
    env.SetSustain(0.0);
    env.GateOn();
    RunStage(env, 2000);   // attack
    RunStage(env, 10000);  // decay
    ASSERT_EQ(EnvelopeStage::Sustain, env.stage);
    EXPECT_EQ(0.0, env.NextLevel());
    env.stage = EnvelopeStage::Release;
    EXPECT_EQ(0.0, env.NextLevel());
    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
    EXPECT_EQ(0.0, env.level);
}

TEST_P(AdsrModelTest, GateOnDuringAReleaseRisesFromTheReleaseLevel)
{
    env.GateOn();
    RunStage(env, 2000);   // attack
    RunStage(env, 10000);  // decay
    ASSERT_EQ(EnvelopeStage::Sustain, env.stage);
    env.stage = EnvelopeStage::Release;  // note-off: keeps the level
    for (int i = 0; i < 1000; ++i) env.NextLevel();
    ASSERT_EQ(EnvelopeStage::Release, env.stage);
    const double releaseLevel = env.level;
    ASSERT_GT(releaseLevel, 0.0);
    ASSERT_LT(releaseLevel, env.sustain);
    const double gain = env.gain;

    env.GateOn();
    EXPECT_EQ(EnvelopeStage::Attack, env.stage);
    EXPECT_EQ(releaseLevel, env.level);
    EXPECT_EQ(gain, env.gain);

    // It rises along the attack's curve from there, so it ends sooner than a full swing.
    EXPECT_LT(ExpectSegment(env, Attack(882)), 882);

    // With a zero-length attack, GateOn during a release jumps to 1.0.
    env.stage = EnvelopeStage::Release;
    env.level = releaseLevel;
    env.SetAttackMs(0.0);
    env.GateOn();
    EXPECT_EQ(EnvelopeStage::Attack, env.stage);
    EXPECT_EQ(1.0, env.level);
}

// After Recalculate with a new sample rate a running attack
// continues from its current level with the new coefficient.
TEST_P(AdsrModelTest, RecalculateWithANewSampleRateMidAttack)
{
    env.GateOn();
    for (int i = 0; i < 300; ++i) env.NextLevel();
    ASSERT_EQ(EnvelopeStage::Attack, env.stage);
    const double levelBefore = env.level;
    const double gain = env.gain;

    env.sampleRate = 96000.0;
    env.Recalculate();

    EXPECT_EQ(EnvelopeStage::Attack, env.stage);
    EXPECT_EQ(levelBefore, env.level);
    EXPECT_EQ(gain, env.gain);
    EXPECT_EQ(1920, env.attackSamples);    // 96 x 20
    EXPECT_EQ(9600, env.decaySamples);     // 96 x 100
    EXPECT_EQ(17280, env.releaseSamples);  // 96 x 180

    // The rest of the attack follows the curve of a 1920-sample attack from where it was.
    ExpectSegment(env, Attack(1920));

    // The fast release still covers the full scale in a millisecond: 96 samples, or one more
    // by rounding.
    env.stage = EnvelopeStage::FastRelease;
    env.level = 1.0;
    const StageRun cut = RunStage(env, 1000);
    EXPECT_GE(cut.samples, 96);
    EXPECT_LE(cut.samples, 97);
    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
}

TEST_P(AdsrModelTest, SettersAndRecalculateNeverChangeStageLevelOrGain)
{
    const EnvelopeStage stages[] = {EnvelopeStage::Idle,    EnvelopeStage::Attack,  EnvelopeStage::Decay,
                                    EnvelopeStage::Sustain, EnvelopeStage::Release, EnvelopeStage::FastRelease};
    for (const EnvelopeStage stage : stages)
    {
        SCOPED_TRACE(static_cast<int>(stage));
        env.stage = stage;
        env.level = 0.625;
        env.gain = 0.5;
        env.SetAttackMs(0.0);
        env.SetDecayMs(3.0);
        env.SetSustain(0.25);
        env.SetReleaseMs(0.0);
        env.sampleRate = 48000.0;
        env.Recalculate();
        EXPECT_EQ(stage, env.stage);
        EXPECT_EQ(0.625, env.level);
        EXPECT_EQ(0.5, env.gain);
    }
}

TEST_P(AdsrModelTest, SustainChangeTakesEffectOnTheNextSample)
{
    env.GateOn();
    RunStage(env, 2000);
    RunStage(env, 10000);
    ASSERT_EQ(EnvelopeStage::Sustain, env.stage);
    EXPECT_EQ(env.gain * 0.9, env.NextLevel());
    env.SetSustain(0.4);
    EXPECT_EQ(0.9, env.level);  // unchanged until the next sample
    EXPECT_EQ(env.gain * 0.4, env.NextLevel());
    EXPECT_EQ(EnvelopeStage::Sustain, env.stage);

    // A decay from here on aims at the new level.
    env.stage = EnvelopeStage::Decay;
    env.level = 1.0;
    ExpectSegment(env, Decay(4410, 0.4));
}

// A run of samples gives the samples of single steps, never crosses the end of its stage (the
// sample that ends it is the run's last), and takes all of a holding stage's samples at once.
TEST_P(AdsrModelTest, RunsGiveSingleStepsAndStopWhereTheirStageEnds)
{
    struct Case
    {
        const char* what;
        EnvelopeStage stage;
        double level;
    };
    const Case cases[] = {
        {"attack from 0", EnvelopeStage::Attack, 0.0},
        {"attack from 0.95", EnvelopeStage::Attack, 0.95},
        {"decay", EnvelopeStage::Decay, 1.0},
        {"release", EnvelopeStage::Release, 0.9},
        {"fast release", EnvelopeStage::FastRelease, 0.9},
        {"sustain", EnvelopeStage::Sustain, 0.3},
        {"idle", EnvelopeStage::Idle, 0.4},
    };
    // Runs shorter than the stages, and one longer than any.
    for (int runLength : {1, 7, 128, 20000})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.what << ", runs of " << runLength);
            env.stage = c.stage;
            env.level = c.level;
            AdsrEnvelope single = env;
            const bool holds = c.stage == EnvelopeStage::Idle || c.stage == EnvelopeStage::Sustain;
            EXPECT_EQ(env.Holds(), holds);

            std::vector<double> run(static_cast<size_t>(runLength));
            int stepped = 0;
            while (env.stage == c.stage && stepped < 20000)
            {
                const int count = env.Advance(run.data(), runLength);
                ASSERT_GE(count, 1);
                ASSERT_LE(count, runLength);
                if (env.stage == c.stage)
                {
                    ASSERT_EQ(count, runLength) << "a run stopped inside its stage";
                }
                for (int i = 0; i < count; ++i)
                {
                    ASSERT_EQ(single.stage, c.stage) << "the run went on past the end of its stage";
                    ASSERT_EQ(run[static_cast<size_t>(i)], single.NextLevel()) << "sample " << stepped + i;
                }
                stepped += count;
                if (holds) break;
            }
            EXPECT_EQ(env.stage, single.stage);
            EXPECT_EQ(env.level, single.level);
            if (holds)
            {
                EXPECT_EQ(stepped, runLength);
            }
        }
}

TEST_P(AdsrModelTest, AnEmptyRunChangesNothing)
{
    for (EnvelopeStage stage : {EnvelopeStage::Attack, EnvelopeStage::Sustain})
    {
        env.stage = stage;
        env.level = 0.5;
        double value = -1.0;
        EXPECT_EQ(env.Advance(&value, 0), 0);
        EXPECT_EQ(env.Advance(&value, -3), 0);
        EXPECT_EQ(value, -1.0);
        EXPECT_EQ(env.stage, stage);
        EXPECT_EQ(env.level, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModels, AdsrModelTest, ::testing::Values(Model::Analog1, Model::Analog2, Model::Digital),
                         ModelName);

// ---------------------------------------------------------------------------
// Transitions: >= and <=, not strict comparisons
// ---------------------------------------------------------------------------

// Each case lands exactly on the threshold; a strict comparison would keep the
// stage for one more sample.
TEST(AdsrEnvelopeTransitions, ThresholdReachedExactlyEndsTheStage)
{
    struct Case
    {
        const char* name;
        void (*prepare)(AdsrEnvelope&);
        int samples;  // the sample on which the stage ends
        double endLevel;
        EnvelopeStage next;
    };
    const Case cases[] = {
        {"linear attack 0.25 per sample reaches 1.0",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 0.1, 100.0, 0.5, 100.0);  // 4 samples, step 1/4
             e.attackLinear = true;
             e.GateOn();
         },
         4, 1.0, EnvelopeStage::Decay},
        {"exponential attack lands on 1.0",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 20.0, 100.0, 0.5, 100.0);
             e.GateOn();
             e.level = 0.25;
             e.attackCoef = 0.5;  // 0.25 -> 0.75 -> 1.0, all exact
             e.attackBase = 0.625;
         },
         2, 1.0, EnvelopeStage::Decay},
        {"linear decay 0.25 per sample reaches the sustain level",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 20.0, 0.1, 0.5, 100.0);
             e.decayReleaseLinear = true;
             e.stage = EnvelopeStage::Decay;
             e.level = 1.0;  // 0.75, 0.5
         },
         2, 0.5, EnvelopeStage::Sustain},
        {"exponential decay lands on the sustain level",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 20.0, 100.0, 0.5, 100.0);
             e.stage = EnvelopeStage::Decay;
             e.level = 1.0;
             e.decayCoef = 0.5;  // 1.0 -> 0.5
             e.decayBase = 0.0;
         },
         1, 0.5, EnvelopeStage::Sustain},
        {"linear release 0.25 per sample reaches 0",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 20.0, 100.0, 0.5, 0.1);
             e.decayReleaseLinear = true;
             e.stage = EnvelopeStage::Release;
             e.level = 0.5;  // 0.25, 0
         },
         2, 0.0, EnvelopeStage::Idle},
        {"exponential release lands on 0",
         [](AdsrEnvelope& e)
         {
             e.Setup(44100.0, 20.0, 100.0, 0.5, 100.0);
             e.stage = EnvelopeStage::Release;
             e.level = 0.5;
             e.releaseCoef = 0.5;  // 0.5 -> 0.0
             e.releaseBase = -0.25;
         },
         1, 0.0, EnvelopeStage::Idle},
        {"fast release of 0.25 per sample (4000 Hz) reaches 0",
         [](AdsrEnvelope& e)
         {
             e.Setup(4000.0, 20.0, 100.0, 0.5, 100.0);
             e.stage = EnvelopeStage::FastRelease;
             e.level = 0.5;  // 0.25, 0
         },
         2, 0.0, EnvelopeStage::Idle},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdsrEnvelope env;
        c.prepare(env);
        env.gain = 0.5;
        const EnvelopeStage stage = env.stage;
        for (int i = 1; i < c.samples; ++i)
        {
            env.NextLevel();
            ASSERT_EQ(stage, env.stage) << "ended early, on sample " << i;
        }
        EXPECT_EQ(0.5 * c.endLevel, env.NextLevel());
        EXPECT_EQ(c.endLevel, env.level);
        EXPECT_EQ(c.next, env.stage);
    }
}

// ---------------------------------------------------------------------------
// Single-stage behaviour
// ---------------------------------------------------------------------------

TEST(AdsrEnvelopeStages, IdleAndSustainHoldTheirLevel)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    env.gain = 0.5;
    env.level = 0.7;  // a level left over while Idle is dropped to 0
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0, env.NextLevel());
        EXPECT_EQ(EnvelopeStage::Idle, env.stage);
    }
    env.stage = EnvelopeStage::Sustain;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.5 * 0.9, env.NextLevel());
        EXPECT_EQ(EnvelopeStage::Sustain, env.stage);
    }
}

TEST(AdsrEnvelopeStages, FastReleaseFromOneTakes45SamplesAt44100)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    env.level = 1.0;
    env.stage = EnvelopeStage::FastRelease;
    for (int i = 1; i <= 44; ++i)
    {
        EXPECT_GT(env.NextLevel(), 0.0) << "sample " << i;
        ASSERT_EQ(EnvelopeStage::FastRelease, env.stage);
        EXPECT_NEAR(1.0 - i / 44.1, env.level, 1e-12);
    }
    EXPECT_EQ(0.0, env.NextLevel());  // sample 45
    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
    EXPECT_EQ(0.0, env.level);
}

TEST(AdsrEnvelopeStages, FastReleaseKeepsTheLevelItStartsFrom)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    env.GateOn();
    for (int i = 0; i < 100; ++i) env.NextLevel();
    const double level = env.level;
    env.stage = EnvelopeStage::FastRelease;  // the "reset" switch
    EXPECT_EQ(level, env.level);
    EXPECT_DOUBLE_EQ(level - 1.0 / 44.1, env.NextLevel());
}

TEST(AdsrEnvelopeStages, LinearReleaseFromHalfWithHundredSamplesTakes50)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 2.27);  // 44.1 x 2.27 = 100.107 -> 100
    ASSERT_EQ(100, env.releaseSamples);
    env.decayReleaseLinear = true;
    env.level = 0.5;
    env.stage = EnvelopeStage::Release;
    const StageRun run = RunStage(env, 1000);
    EXPECT_EQ(50, run.samples);
    EXPECT_EQ(0.0, run.lastOutput);
    EXPECT_EQ(EnvelopeStage::Idle, env.stage);
}

TEST(AdsrEnvelopeStages, LinearFlagAppliesFromTheNextSampleWithoutRecalculate)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    env.GateOn();
    for (int i = 0; i < 100; ++i) env.NextLevel();
    const double level = env.level;
    env.attackLinear = true;  // "[digital]": no Recalculate
    EXPECT_DOUBLE_EQ(level + 1.0 / 882.0, env.NextLevel());
    env.attackLinear = false;
    const Segment curved{"attack", EnvelopeStage::Attack, 1.0, EnvelopeStage::Decay, 882, AnalogTwoAttackRatio, false};
    const double level2 = env.level;
    EXPECT_NEAR(CurveLevel(curved, level2, 1), env.NextLevel(), 1e-12);
}

TEST(AdsrEnvelopeStages, OutputIsGainTimesLevelAndGateOnKeepsTheGain)
{
    AdsrEnvelope env;
    env.Setup(44100.0, 20.0, 100.0, 0.9, 180.0);
    env.gain = 0.25;
    env.GateOn();
    EXPECT_EQ(0.25, env.gain);
    for (int i = 0; i < 2000; ++i)
    {
        const double out = env.NextLevel();
        ASSERT_EQ(0.25 * env.level, out);
    }
    EXPECT_EQ(EnvelopeStage::Decay, env.stage);
}

}  // namespace
