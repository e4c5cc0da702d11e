// The audio of the module's plug-in as a host hears it: a constant stereo input, notes and
// parameter changes in blocks of 512 frames at 44100 Hz, and the gain that each output frame
// shows. Every test runs in each way a host hands the audio over (32-bit and 64-bit samples,
// separate and in-place buffers).
//
// Numbers that the tests rely on, at 44100 Hz: the default attack of 20 ms is 882 frames, the
// sustain level 0.9, the release of 180 ms 7938 frames, one millisecond 44.1 frames.

#include "tests/module/ModuleFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

constexpr int kAttackFrames = 882;
// The release time spans the full way from 1 to 0. From the sustain level a straight line needs
// only 0.9 of it, about 7144 frames.
constexpr int kReleaseFrames = 7938;
constexpr double kSustain = 0.9;
// -6 dB as a linear factor: 10^(-6/20).
constexpr double kMinusSixDbGain = 0.5011872336;
// Blocks after a note-on by which the default envelope has settled in Sustain.
constexpr int kBlocksToSustain = 12;

// Hands the test parameter to the base fixture through LayoutUnderTest, so a test body runs once
// per entry of kLayouts without having to know the layout.
class ModuleProcessing : public PluginTest, public ::testing::WithParamInterface<BufferLayout>
{
protected:
    BufferLayout LayoutUnderTest() const override { return GetParam(); }

    // A note-on, and the blocks until the envelope holds the sustain level.
    void HoldNoteInSustain()
    {
        session.NoteOn(0);
        // Twelve blocks are 6144 frames. The attack (882) and a full decay of 100 ms (4410) end by
        // frame 5292, so the last gain lies in Sustain.
        const std::vector<double> gains = Render(kBlocksToSustain);
        // A failed ASSERT only leaves this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NEAR(gains.back(), kSustain, kGainTolerance);
    }
};

// The layout's name becomes part of the test's name, so it must be unique in kLayouts and hold
// only letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Layouts, ModuleProcessing, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<BufferLayout>& info)
                         { return std::string(info.param.name); });

// The first frame from `from` on whose gain meets the condition; -1 when none does.
int FirstFrame(const std::vector<double>& gains, int from, const std::function<bool(double)>& condition)
{
    // A negative start counts as frame 0, and a start past the end finds nothing.
    for (int i = std::max(from, 0); i < static_cast<int>(gains.size()); ++i)
        if (condition(gains[i])) return i;
    return -1;
}

// Full level is a band and not exactly 1.0, so that rounding in 32-bit samples does not hide the
// peak.
bool AtFullLevel(double gain)
{
    return gain >= 1.0 - kGainTolerance;
}
bool Closed(double gain)
{
    return gain <= kGainTolerance;
}

// The bottom level and the note go into the same block; the frames before the note must already
// show the new closed gain. Offsets 0 and 511 are the edges of the block: the first leaves no
// closed frames, the last no further attack frames to compare.
TEST_P(ModuleProcessing, NoteOnActsAtItsFrame)
{
    const struct
    {
        int32 offset;
        double bottomLevel;
        double closedGain;
    } cases[] = {
        {0, -60.0, 0.0},
        {10, -60.0, 0.0},
        {10, -6.0, kMinusSixDbGain},
        {511, -6.0, kMinusSixDbGain},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("note-on at " + std::to_string(c.offset) + ", bottom level " + std::to_string(c.bottomLevel));
        StartAfresh();
        session.ChangePlain(kBottomLevel, c.bottomLevel);
        session.NoteOn(c.offset);
        const std::vector<double> gains = Render();
        for (int i = 0; i < c.offset; ++i) ASSERT_NEAR(gains[i], c.closedGain, kGainTolerance) << "frame " << i;
        // The note's own frame is already the first step of the attack, not the last closed frame.
        EXPECT_GT(gains[c.offset], c.closedGain + 1e-4);
        // The gain can be required to rise at each step because a block of 512 frames ends before
        // the 882-frame attack reaches its peak.
        for (int i = c.offset + 1; i < PluginSession::kBlockFrames; ++i)
            ASSERT_GT(gains[i], gains[i - 1]) << "frame " << i << " of the attack";
    }
}

TEST_P(ModuleProcessing, NoteOffActsAtItsFrame)
{
    ASSERT_NO_FATAL_FAILURE(HoldNoteInSustain());
    session.NoteOff(100);
    const std::vector<double> gains = Render();
    for (int i = 0; i < 100; ++i) ASSERT_NEAR(gains[i], kSustain, kGainTolerance) << "frame " << i;
    // Frame 100 is measured against the sustain level itself, later frames against their
    // predecessor. The margin of 1e-7 demands a real fall, so a gain that merely stands still
    // fails.
    for (int i = 100; i < PluginSession::kBlockFrames; ++i)
        ASSERT_LT(gains[i], (i == 100 ? kSustain : gains[i - 1]) - 1e-7) << "frame " << i << " of the release";
}

TEST_P(ModuleProcessing, VelocitySetsThePeakWhenSwitchedOn)
{
    // The note's velocity is cut down to a 7-bit MIDI value: 0.5 * 127 = 63.5 becomes 63, and 0.25
    // * 127 = 31.75 becomes 31. The peaks are thus 63/127 and 31/127. With the switch off the
    // velocity has no effect.
    const struct
    {
        bool velocityOn;
        float velocity;
        double peak;
    } cases[] = {
        {true, 1.0f, 1.0},
        {true, 0.5f, 63.0 / 127.0},
        {true, 0.25f, 31.0 / 127.0},
        {false, 0.25f, 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("velocity ") + (c.velocityOn ? "on" : "off") + ", note velocity " +
                     std::to_string(c.velocity));
        StartAfresh();
        session.Change(kVelocity, c.velocityOn ? 1.0 : 0.0);
        session.NoteOn(0, c.velocity);
        const std::vector<double> gains = Render(kBlocksToSustain);
        EXPECT_NEAR(*std::max_element(gains.begin(), gains.end()), c.peak, kGainTolerance);
        // Velocity scales the whole envelope, so the sustain shrinks with the peak: for 63/127 it
        // is 0.496 * 0.9 = 0.446.
        EXPECT_NEAR(gains.back(), c.peak * kSustain, kGainTolerance);
    }
}

TEST_P(ModuleProcessing, AftertouchLiftsDecayAndSustainButNotTheAttack)
{
    session.NoteOn(0);
    // The reference, rendered with aftertouch at its default of off.
    const std::vector<double> plain = Render(kBlocksToSustain);
    const int peak = FirstFrame(plain, 0, AtFullLevel);
    // Without a peak the index would be -1 and the loop over the attack frames below would compare
    // nothing.
    ASSERT_GT(peak, 0);

    // Pressure moves the sustain level towards 1 by its 7-bit fraction. At 0.5 that is 63/127, so
    // 0.9 + 0.496 * 0.1 = 0.9496. The last row sends full pressure with the switch off and expects
    // it to be ignored.
    const struct
    {
        bool aftertouchOn;
        double pressure;
        double sustainGain;
    } cases[] = {
        {true, 1.0, 1.0},
        {true, 0.5, kSustain + (63.0 / 127.0) * (1.0 - kSustain)},
        {false, 1.0, kSustain},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("aftertouch ") + (c.aftertouchOn ? "on" : "off") + ", pressure " +
                     std::to_string(c.pressure));
        StartAfresh();
        // Two ids are at work: kAftertouch is the switch, kAftertouchId the parameter that carries
        // the pressure.
        session.Change(kAftertouch, c.aftertouchOn ? 1.0 : 0.0);
        session.Change(kAftertouchId, c.pressure);
        session.NoteOn(0);
        const std::vector<double> gains = Render(kBlocksToSustain);
        for (int i = 0; i < peak; ++i) ASSERT_NEAR(gains[i], plain[i], kGainTolerance) << "attack frame " << i;
        EXPECT_NEAR(gains.back(), c.sustainGain, kGainTolerance);
        if (c.aftertouchOn && c.pressure == 1.0)
        {
            // At full pressure the sustain level equals the peak, so the decay has no way to go
            // and the gain stays at 1.
            for (size_t i = peak; i < gains.size(); ++i) ASSERT_NEAR(gains[i], 1.0, kGainTolerance) << "frame " << i;
        }
    }
}

TEST_P(ModuleProcessing, InverseGivesFullGainWhereTheEnvelopeIsClosed)
{
    // With inverse on, the gain is 1 + (floor - 1) * envelope. In Sustain a floor of 0 gives 1 -
    // 0.9 = 0.1, and the -6 dB floor gives 1 - 0.4988 * 0.9 = 0.551.
    const struct
    {
        double bottomLevel;
        double sustainGain;
    } cases[] = {
        {-60.0, 1.0 - kSustain},
        {-6.0, 1.0 + (kMinusSixDbGain - 1.0) * kSustain},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("bottom level " + std::to_string(c.bottomLevel));
        StartAfresh();
        session.Change(kInverse, 1.0);
        session.ChangePlain(kBottomLevel, c.bottomLevel);
        // Before any note the envelope is 0 and the floor drops out of the formula, so the gain
        // must be exactly 1 whatever the bottom level.
        for (double gain : Render()) ASSERT_EQ(gain, 1.0);
        session.NoteOn(0);
        const std::vector<double> gains = Render(kBlocksToSustain);
        EXPECT_NEAR(gains.back(), c.sustainGain, kGainTolerance);
    }
}

TEST_P(ModuleProcessing, BottomLevelIsTheGainWhileTheEnvelopeIsClosed)
{
    // The lowest setting, -60 dB, means silence and not 10^(-60/20) = 0.001. Just above it the
    // decibel formula holds: -59.9 dB gives 0.00101.
    const struct
    {
        double decibels;
        double gain;
    } cases[] = {
        {-60.0, 0.0},
        {-59.9, 0.0010115795},
        {-6.0, kMinusSixDbGain},
        {-0.1, 0.9885530947},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("bottom level " + std::to_string(c.decibels));
        StartAfresh();
        session.ChangePlain(kBottomLevel, c.decibels);
        for (double gain : Render()) ASSERT_NEAR(gain, c.gain, kGainTolerance);
        // Open, the gain runs between the floor and unity.
        session.NoteOn(0);
        const std::vector<double> gains = Render(kBlocksToSustain);
        // The envelope moves the gain from the floor to 1. For -6 dB in Sustain that is 1 - 0.4988
        // * 0.1 = 0.950.
        EXPECT_NEAR(gains.back(), 1.0 + (c.gain - 1.0) * (1.0 - kSustain), kGainTolerance);
    }
}

TEST_P(ModuleProcessing, FlushBlockCarriesChangesAndNotesIntoTheNextBlock)
{
    session.NoteOn(0);
    // At the default bottom level the floor is 0, so these gains are the bare envelope and can be
    // rescaled to another floor below.
    const std::vector<double> reference = Render();

    StartAfresh();
    session.ChangePlain(kBottomLevel, -6.0);
    session.NoteOn(0);
    // Change and note are handed over by the flush alone; the block rendered next brings no events
    // of its own. Its frame 0 must be the first frame of the attack.
    ASSERT_EQ(session.Flush(), kResultOk);
    const std::vector<double> gains = Render();
    for (int i = 0; i < PluginSession::kBlockFrames; ++i)
        ASSERT_NEAR(gains[i], 1.0 + (kMinusSixDbGain - 1.0) * (1.0 - reference[i]), kGainTolerance) << "frame " << i;
}

TEST_P(ModuleProcessing, ModelsShapeTheAttack)
{
    const double models[] = {0.0, 0.5, 1.0};  // "[analog 1]", "[analog 2]", "[digital]"
    std::vector<std::vector<double>> attacks;
    for (double model : models)
    {
        SCOPED_TRACE("attack shape " + std::to_string(model));
        StartAfresh();
        session.Change(kAttackShape, model);
        session.NoteOn(0);
        // Two blocks are 1024 frames, enough to hold the whole attack of 882.
        attacks.push_back(Render(2));
        const int peak = FirstFrame(attacks.back(), 0, AtFullLevel);
        EXPECT_GE(peak, kAttackFrames - 2);
        EXPECT_LE(peak, kAttackFrames + 2);
    }
    // The digital attack is a straight line; the analogue ones rise faster at first, the first
    // model the most.
    for (int i : {0, 100, 441, 700, 880})
        EXPECT_NEAR(attacks[2][i], (i + 1.0) / kAttackFrames, kGainTolerance) << "digital frame " << i;
    // Frame 880 is left out here: the straight line is at 881/882 by then, which leaves no room
    // for a margin of 0.01 below full level.
    for (int i : {100, 441, 700})
    {
        EXPECT_GT(attacks[0][i], attacks[1][i] + 0.01) << "frame " << i;
        EXPECT_GT(attacks[1][i], attacks[2][i] + 0.01) << "frame " << i;
    }
}

TEST_P(ModuleProcessing, ModelsShapeTheRelease)
{
    const double models[] = {0.0, 0.5, 1.0};
    std::vector<std::vector<double>> releases;
    for (double model : models)
    {
        SCOPED_TRACE("release shape " + std::to_string(model));
        StartAfresh();
        session.Change(kReleaseShape, model);
        // The release needs a settled start: the straight-line check below counts down from
        // exactly this level.
        ASSERT_NO_FATAL_FAILURE(HoldNoteInSustain());
        session.NoteOff(0);
        releases.push_back(Render(2));
    }
    // The slope is that of a full release from 1 to 0, although this one starts at 0.9. Frame 1000
    // is therefore at 0.9 - 1001/7938 = 0.774.
    for (int i : {0, 500, 1000})
        EXPECT_NEAR(releases[2][i], kSustain - (i + 1.0) / kReleaseFrames, kGainTolerance) << "digital frame " << i;
    // The order is the reverse of the attack's: the first model falls fastest, so it has the
    // lowest gain.
    for (int i : {500, 1000})
    {
        EXPECT_LT(releases[0][i], releases[1][i] - 0.01) << "frame " << i;
        EXPECT_LT(releases[1][i], releases[2][i] - 0.01) << "frame " << i;
    }
}

TEST_P(ModuleProcessing, TriggerOpensWithoutANoteAndReleasesWhenSwitchedOff)
{
    session.Change(kTrigger, 1.0);
    std::vector<double> gains = Render(kBlocksToSustain);
    EXPECT_GT(gains[0], 0.0);
    EXPECT_NEAR(*std::max_element(gains.begin(), gains.end()), 1.0, kGainTolerance);
    EXPECT_NEAR(gains.back(), kSustain, kGainTolerance);

    session.Change(kTrigger, 0.0);
    // 7938 / 512 is 15 in whole blocks; the one added makes 8192 frames, enough for the complete
    // release.
    gains = Render(kReleaseFrames / PluginSession::kBlockFrames + 1);
    EXPECT_LT(gains[0], kSustain);
    const int closed = FirstFrame(gains, 0, Closed);
    // The lower limit also catches a release that never closes, as FirstFrame then returns -1.
    EXPECT_GT(closed, kReleaseFrames * 9 / 10);
    EXPECT_LE(closed, kReleaseFrames);
}

TEST_P(ModuleProcessing, ResetCutsTheEnvelopeWithinAMillisecond)
{
    ASSERT_NO_FATAL_FAILURE(HoldNoteInSustain());
    session.Change(kReset, 1.0);
    std::vector<double> gains = Render();
    EXPECT_LT(gains[0], kSustain);
    // The fall is checked only until the gain reaches 0, since it cannot drop below that.
    for (int i = 1; i < 44 && gains[i - 1] > 0.0; ++i) ASSERT_LT(gains[i], gains[i - 1]) << "frame " << i;
    // 1 ms is 44.1 frames.
    for (int i = 44; i < PluginSession::kBlockFrames; ++i) ASSERT_EQ(gains[i], 0.0) << "frame " << i;
    // The note still held does not open it again.
    for (double gain : Render()) ASSERT_EQ(gain, 0.0);
}

// The note-off arrives after the reset has already dropped its note. It must neither open the
// envelope nor disturb the count of held notes, or the next note would not be taken as a first
// one.
TEST_P(ModuleProcessing, ResetForgetsHeldNotesSoTheNextNoteOpens)
{
    // With "trigger" on, the note is counted but does not start the envelope.
    session.Change(kTrigger, 1.0);
    session.NoteOn(0);
    Render();
    session.Change(kReset, 1.0);
    Render();
    session.Change(kReset, 0.0);
    session.NoteOff(0);
    Render();
    session.Change(kTrigger, 0.0);
    // With the trigger off and no note counted, nothing may hold the envelope open.
    for (double gain : Render()) ASSERT_EQ(gain, 0.0);

    session.NoteOn(0);
    const std::vector<double> gains = Render(2);
    EXPECT_GT(gains[0], 0.0);
    EXPECT_NEAR(*std::max_element(gains.begin(), gains.end()), 1.0, kGainTolerance);
}

TEST_P(ModuleProcessing, TimeSwitchesMakeTheirSegmentTenTimesAsLong)
{
    // A note-on comes with block 0; for the release, the note-off with block kHeldBlocks.
    constexpr int kHeldBlocks = 60;
    // Index of the first release frame, 60 * 512 = 30720, in the joined gains: the release blocks
    // are appended to the held ones.
    constexpr int kReleaseStart = kHeldBlocks * PluginSession::kBlockFrames;
    // Frames that a segment takes: from its start to the first frame at its end level.
    const struct
    {
        const char* name;
        ParamID timesTen;
        bool released;
        std::function<int(const std::vector<double>&)> length;
    } cases[] = {
        {"attack", kAttackTimeX10, false,
         [](const std::vector<double>& gains) { return FirstFrame(gains, 0, AtFullLevel) + 1; }},
        {"decay", kDecayTimeX10, false,
         [](const std::vector<double>& gains)
         {
             const int peak = FirstFrame(gains, 0, AtFullLevel);
             return FirstFrame(gains, peak + 1, [](double g) { return g <= kSustain + kGainTolerance; }) - peak;
         }},
        {"release", kReleaseTimeX10, true,
         [](const std::vector<double>& gains) { return FirstFrame(gains, kReleaseStart, Closed) + 1 - kReleaseStart; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int lengths[2] = {};
        // The number is both the value of the switch and the slot in lengths: 0 for the normal
        // time, 1 for the tenfold one.
        for (int timesTen : {0, 1})
        {
            StartAfresh();
            session.Change(c.timesTen, timesTen);
            session.NoteOn(0);
            std::vector<double> gains = Render(kHeldBlocks);
            if (c.released)
            {
                session.NoteOff(0);
                // 11 * 7938 / 512 is 170 blocks or 87040 frames, more than the 79380 of a tenfold
                // release.
                const std::vector<double> release = Render(11 * kReleaseFrames / PluginSession::kBlockFrames);
                gains.insert(gains.end(), release.begin(), release.end());
            }
            lengths[timesTen] = c.length(gains);
            // An attack or release that never reaches its end level gives 0 or less, as FirstFrame
            // returns -1, and stops here.
            ASSERT_GT(lengths[timesTen], 0) << "x 10 " << timesTen;
        }
        // Ten frames of tolerance, because one frame of rounding in the short length counts
        // tenfold.
        EXPECT_NEAR(lengths[1], 10.0 * lengths[0], 10.0);
        if (c.timesTen == kAttackTimeX10)
        {
            EXPECT_NEAR(lengths[0], kAttackFrames, 2);
            EXPECT_NEAR(lengths[1], 10 * kAttackFrames, 2);
        }
    }
}

// The note falls on frame 100 of a bypassed block. The next block must still match an attack begun
// at frame 0: neither the offset nor the 412 bypassed frames after the note shift or advance it.
TEST_P(ModuleProcessing, BypassPassesTheInputAndNotesMeanwhileActAtOnce)
{
    session.NoteOn(0);
    const std::vector<double> attack = Render();

    StartAfresh();
    session.Change(kBypassId, 1.0);
    session.NoteOn(100);
    // Bypass must copy the input, so the comparison is exact.
    for (double gain : Render()) ASSERT_EQ(gain, 1.0);
    EXPECT_EQ(session.Controller()->getParamNormalized(kBypassId), 1.0);

    // The note started the envelope when it came; the attack runs from the first frame after.
    session.Change(kBypassId, 0.0);
    const std::vector<double> gains = Render();
    for (int i = 0; i < PluginSession::kBlockFrames; ++i)
        ASSERT_NEAR(gains[i], attack[i], kGainTolerance) << "frame " << i;
}

// One sequence of notes and changes, rendered in every layout: 32-bit and 64-bit samples agree
// within single precision, and in-place buffers give the very samples of separate ones.
using ModuleLayouts = ModuleTest;

// The comparisons go by position in kLayouts: entries 0 and 1 must share a sample size, and so
// must 2 and 3. Reordering that list would break the exact comparisons at the end.
TEST_F(ModuleLayouts, EveryLayoutRendersTheSameAudio)
{
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory) << loader->Error();

    std::vector<std::vector<double>> outputs;
    for (const BufferLayout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.name);
        PluginSession session;
        ASSERT_TRUE(session.Start(factory, layout)) << session.Error();
        std::vector<double> samples;
        for (int block = 0; block < 8; ++block)
        {
            if (block == 0)
            {
                session.ChangePlain(kBottomLevel, -6.0);
                session.Change(kVelocity, 1.0);
                session.NoteOn(10, 0.8f);
            }
            if (block == 2) session.Change(kReleaseShape, 0.5);
            if (block == 3) session.NoteOff(300);
            if (block == 5) session.Change(kInverse, 1.0);
            ASSERT_EQ(session.Process(), kResultOk);
            ASSERT_TRUE(session.Block().GuardsIntact());
            // Samples are stored frame by frame with the two channels in turn, so a failure at
            // sample 1001 means frame 500, right channel.
            for (int32 i = 0; i < PluginSession::kBlockFrames; ++i)
                for (int32 channel : {0, 1}) samples.push_back(session.Output(channel, i));
        }
        outputs.push_back(samples);
    }
    for (size_t l = 0; l < outputs.size(); ++l)
    {
        SCOPED_TRACE(kLayouts[l].name);
        for (size_t i = 0; i < outputs[l].size(); ++i)
            ASSERT_NEAR(outputs[l][i], outputs[2][i], kGainTolerance) << "sample " << i;
    }
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[3], outputs[2]);
}

}  // namespace
}  // namespace module_test
