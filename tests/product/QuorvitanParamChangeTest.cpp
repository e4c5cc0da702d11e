// Tests of Quorvitan::ParamChanged: how each parameter's value reaches the envelope and the
// product's members. Values are set the way the framework sets them (into the record, from a
// normalised value or as a plain value), and then announced.

#include "tests/product/QuorvitanFixture.h"

#include "framework/core/IStateChunk.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestParameterChanges.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace quorvitan_test
{
namespace
{

using QuorvitanParamChange = QuorvitanTest;

struct TimeParam
{
    int index;
    int multiplierSwitch;
    double AdsrEnvelope::*ms;
    int32_t AdsrEnvelope::*samples;
    int32_t Quorvitan::*multiplier;
};

const TimeParam kTimeParams[] = {
    {kAttackTime, kAttackTimeX10, &AdsrEnvelope::attackMs, &AdsrEnvelope::attackSamples,
     &Quorvitan::attackTimeMultiplier},
    {kDecayTime, kDecayTimeX10, &AdsrEnvelope::decayMs, &AdsrEnvelope::decaySamples, &Quorvitan::decayTimeMultiplier},
    {kReleaseTime, kReleaseTimeX10, &AdsrEnvelope::releaseMs, &AdsrEnvelope::releaseSamples,
     &Quorvitan::releaseTimeMultiplier},
};

TEST_F(QuorvitanParamChange, TimeIsSnappedAndSetsItsDisplayPrecision)
{
    struct Case
    {
        double plain;
        double expectedMs;
        int32_t expectedSamples;  // at 44100 Hz
        int precision;
        std::string text;
    };
    const Case cases[] = {
        {9.9, 9.9, 436, 1, "9.9"}, {10.0, 10.0, 441, 0, "10"}, {0.04, 0.0, 0, 1, "0.0"},  // snaps onto the marked 0
        {-0.05, 0.0, 0, 1, "0.0"}, {0.06, 0.06, 2, 1, "0.1"},  {500.0, 500.0, 22050, 0, "500"},
    };
    for (const TimeParam& param : kTimeParams)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(Record(param.index).name) + " " + c.text);
            SetPlain(param.index, c.plain);
            EXPECT_DOUBLE_EQ(plugin->envelope.*param.ms, c.expectedMs);
            EXPECT_EQ(plugin->envelope.*param.samples, c.expectedSamples);
            EXPECT_EQ(Record(param.index).displayPrecision, c.precision);
            char text[kValueTextSize];
            Record(param.index).FormatValueText(text);
            EXPECT_EQ(text, c.text);
        }
}

TEST_F(QuorvitanParamChange, TimeFromTheHostFollowsTheShapeExponent)
{
    SetNormalised(kAttackTime, 0.5);
    EXPECT_NEAR(plugin->envelope.attackMs, 176.7767, 1e-4);
    EXPECT_EQ(plugin->envelope.attackSamples, 7795);
    EXPECT_EQ(Record(kAttackTime).displayPrecision, 0);
}

// The multiplier reaches the envelope only: the record keeps the unmultiplied time, and the
// precision follows that time.
TEST_F(QuorvitanParamChange, TimesTenSwitchMultipliesTheEnvelopeTime)
{
    for (const TimeParam& param : kTimeParams)
    {
        SCOPED_TRACE(Record(param.index).name);
        SetPlain(param.index, 0.04);
        SetNormalised(param.multiplierSwitch, 1.0);
        EXPECT_EQ(plugin->*param.multiplier, 10);
        EXPECT_DOUBLE_EQ(plugin->envelope.*param.ms, 0.0);  // the snapped 0, not 0.4

        SetPlain(param.index, 20.0);
        EXPECT_DOUBLE_EQ(plugin->envelope.*param.ms, 200.0);
        EXPECT_DOUBLE_EQ(Record(param.index).value, 20.0);
        EXPECT_EQ(Record(param.index).displayPrecision, 0);

        SetPlain(param.index, 5.0);
        EXPECT_DOUBLE_EQ(plugin->envelope.*param.ms, 50.0);
        EXPECT_EQ(Record(param.index).displayPrecision, 1);

        SetPlain(param.index, 30.0);
        SetNormalised(param.multiplierSwitch, 0.0);
        EXPECT_EQ(plugin->*param.multiplier, 1);
        EXPECT_DOUBLE_EQ(plugin->envelope.*param.ms, 30.0);
    }
}

TEST_F(QuorvitanParamChange, SustainLevelIsSnappedAndMovesTheDecayTarget)
{
    struct Case
    {
        double plain;
        double sustain;
    };
    for (const Case& c : {Case{50.0, 0.5}, Case{0.04, 0.0}, Case{99.96, 1.0}, Case{12.3, 0.123}})
    {
        SCOPED_TRACE(c.plain);
        SetPlain(kSustainLevel, c.plain);
        EXPECT_DOUBLE_EQ(plugin->envelope.sustain, c.sustain);
        // A decay from full level now ends on the new level, within the decay's length.
        AdsrEnvelope decay = plugin->envelope;
        decay.stage = EnvelopeStage::Decay;
        decay.level = 1.0;
        for (int i = 0; i <= decay.decaySamples && decay.stage == EnvelopeStage::Decay; ++i) decay.NextLevel();
        EXPECT_EQ(decay.stage, EnvelopeStage::Sustain) << "the decay does not reach the new level";
        EXPECT_EQ(decay.level, plugin->envelope.sustain);
    }
}

TEST_F(QuorvitanParamChange, SustainChangeReachesARunningSustainAtTheNextSample)
{
    HoldNoteInSustain(50.0);
    EXPECT_DOUBLE_EQ(Render(1)[0], 0.5);
    SetPlain(kSustainLevel, 25.0);
    EXPECT_DOUBLE_EQ(Render(1)[0], 0.25);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Sustain);
}

TEST_F(QuorvitanParamChange, ShapeModelsSetRatiosAndLinearFlags)
{
    struct Case
    {
        int index;
        double plain;
        double ratio;  // attack ratio for "attack shape", decay and release ratio otherwise
        bool linear;
    };
    // Each case follows the one before; "[digital]" keeps the ratio that was set last.
    const Case cases[] = {
        {kAttackShape, 0.0, AnalogOneAttackRatio, false},
        {kAttackShape, 2.0, AnalogOneAttackRatio, true},
        {kAttackShape, 0.0, AnalogOneAttackRatio, false},
        {kAttackShape, 1.7, AnalogTwoAttackRatio, false},  // truncated to [analog 2]
        {kAttackShape, 2.0, AnalogTwoAttackRatio, true},
        {kAttackShape, 1.0, AnalogTwoAttackRatio, false},
        {kReleaseShape, 1.0, AnalogTwoReleaseRatio, false},
        {kReleaseShape, 2.0, AnalogTwoReleaseRatio, true},
        {kReleaseShape, 0.0, AnalogOneReleaseRatio, false},
        {kReleaseShape, 2.0, AnalogOneReleaseRatio, true},
        {kReleaseShape, 1.0, AnalogTwoReleaseRatio, false},
        {kReleaseShape, 0.9, AnalogOneReleaseRatio, false},
    };
    // A running segment keeps its stage, level and gain through a model change.
    plugin->envelope.stage = EnvelopeStage::Decay;
    plugin->envelope.level = 0.7;
    plugin->envelope.gain = 0.5;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(Record(c.index).name) + " " + std::to_string(c.plain));
        SetPlain(c.index, c.plain);
        const AdsrEnvelope& envelope = plugin->envelope;
        if (c.index == kAttackShape)
        {
            EXPECT_EQ(envelope.attackRatio, c.ratio);
            EXPECT_EQ(envelope.attackLinear, c.linear);
        }
        else
        {
            EXPECT_EQ(envelope.decayRatio, c.ratio);
            EXPECT_EQ(envelope.releaseRatio, c.ratio);
            EXPECT_EQ(envelope.decayReleaseLinear, c.linear);
        }
        // The segments were derived again from the ratios now in force.
        AdsrEnvelope rederived = envelope;
        rederived.Recalculate();
        ExpectSameEnvelope(envelope, rederived);
        EXPECT_EQ(envelope.stage, EnvelopeStage::Decay);
        EXPECT_EQ(envelope.level, 0.7);
        EXPECT_EQ(envelope.gain, 0.5);
    }
}

TEST_F(QuorvitanParamChange, BottomLevelGivesTheFloorGain)
{
    struct Case
    {
        double plain;
        double gain;
        double tolerance;
    };
    const Case cases[] = {
        {-6.0, 0.501187, 1e-6},   {-60.0, 0.0, 0.0},      {-59.95, 0.0, 0.0},  // snaps onto the marked -60: silence
        {-59.9, 0.0010116, 1e-7}, {-0.1, 0.988553, 1e-6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plain);
        SetPlain(kBottomLevel, c.plain);
        EXPECT_NEAR(plugin->bottomGain, c.gain, c.tolerance);
    }
    SetNormalised(kBottomLevel, 0.0);
    EXPECT_EQ(plugin->bottomGain, 0.0);
}

TEST_F(QuorvitanParamChange, SwitchesCompareAtOneHalf)
{
    struct Switch
    {
        int index;
        bool Quorvitan::*member;
    };
    const Switch switches[] = {
        {kVelocity, &Quorvitan::velocityOn},
        {kInverse, &Quorvitan::inverseOn},
        {kAftertouch, &Quorvitan::aftertouchOn},
    };
    for (const Switch& s : switches)
        for (double plain : {1.0, 0.49, 0.5, 0.0})
        {
            SCOPED_TRACE(std::string(Record(s.index).name) + " " + std::to_string(plain));
            SetPlain(s.index, plain);
            EXPECT_EQ(plugin->*s.member, plain >= 0.5);
        }
}

TEST_F(QuorvitanParamChange, TriggerWithoutNotesOpensAndClosesTheEnvelope)
{
    plugin->envelope.gain = 0.25;  // as the last note left it
    SetNormalised(kTrigger, 1.0);
    EXPECT_TRUE(plugin->triggerOn);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);
    EXPECT_EQ(plugin->envelope.gain, 0.25);
    EXPECT_GT(Render(1)[0], 0.0);

    SetNormalised(kTrigger, 0.0);
    EXPECT_FALSE(plugin->triggerOn);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
}

// Hosts send an automated "on" again with every block; the envelope must run on, not restart.
TEST_F(QuorvitanParamChange, TriggerHeldOnDoesNotRestartTheAttack)
{
    SetNormalised(kTrigger, 1.0);
    Render(64);
    const AdsrEnvelope running = plugin->envelope;
    ASSERT_GT(running.level, 0.0);

    SetNormalised(kTrigger, 1.0);
    ExpectSameEnvelope(plugin->envelope, running);

    SetNormalised(kTrigger, 0.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
    SetNormalised(kTrigger, 1.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack) << "turning it on again starts a new attack";
}

TEST_F(QuorvitanParamChange, TriggerOffFromIdleEntersAReleaseThatEndsAtOnce)
{
    // "trigger" stays on while a reset cuts the envelope back to Idle.
    SetNormalised(kTrigger, 1.0);
    SetNormalised(kReset, 1.0);
    Render(64);
    ASSERT_EQ(plugin->envelope.stage, EnvelopeStage::Idle);

    SetNormalised(kTrigger, 0.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
    EXPECT_EQ(Render(1)[0], 0.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Idle);
}

TEST_F(QuorvitanParamChange, TriggerLeavesTheEnvelopeToHeldNotes)
{
    NoteOn(0);
    Render(8);
    const AdsrEnvelope before = plugin->envelope;

    SetNormalised(kTrigger, 1.0);
    EXPECT_TRUE(plugin->triggerOn);
    ExpectSameEnvelope(plugin->envelope, before);

    SetNormalised(kTrigger, 0.0);
    ExpectSameEnvelope(plugin->envelope, before);

    NoteOff(0);
    Render(1);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
}

// While "trigger" is on, notes are counted but move nothing; the count stays at 0 or above,
// so that turning "trigger" off afterwards releases.
TEST_F(QuorvitanParamChange, NotesWhileTriggerIsOnAreOnlyCounted)
{
    SetNormalised(kTrigger, 1.0);
    Render(4);
    ASSERT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);

    NoteOn(0);
    Render(1);
    EXPECT_EQ(plugin->heldNoteCount, 1);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);
    NoteOff(0);
    NoteOff(0);
    Render(1);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);

    SetNormalised(kTrigger, 0.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
}

TEST_F(QuorvitanParamChange, ResetCutsTheEnvelopeAndForgetsTheNotes)
{
    NoteOn(0);
    NoteOn(0);
    Render(100);
    SetNormalised(kReset, 1.0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::FastRelease);
    EXPECT_EQ(plugin->heldNoteCount, 0);

    // A held note's note-off later finds nothing to release.
    NoteOff(0);
    Render(1);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::FastRelease);

    // Back to 0 within one millisecond (44 samples and the one above).
    Render(44);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Idle);

    NoteOn(0);
    Render(1);
    const AdsrEnvelope before = plugin->envelope;
    SetNormalised(kReset, 0.0);
    ExpectSameEnvelope(plugin->envelope, before);
    EXPECT_EQ(plugin->heldNoteCount, 1);
}

// One host block after another, as hosts send them: first a block of 0 frames with the block's
// changes in the order given (T: "trigger" on, t: "trigger" off, R: "reset" on, r: "reset" off),
// then `frames` frames of audio.
struct HostBlock
{
    const char* changes;
    EnvelopeStage stage;  // right after the block's changes
};

void PlayBlocks(Quorvitan& plugin, Steinberg::FUnknown* context, const std::vector<HostBlock>& blocks,
                Steinberg::int32 frames)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    ASSERT_TRUE(SetUpAsAHost(plugin, context, kSample64, frames));
    host::ProcessBlock render(host::ProcessBlock::Stereo(kSample64, frames));
    render.FillInputs(kLeftInput);
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        SCOPED_TRACE("block " + std::to_string(b) + " \"" + blocks[b].changes + "\"");
        host::TestParameterChanges changes;
        for (const char* change = blocks[b].changes; *change != '\0'; ++change)
        {
            const bool trigger = *change == 'T' || *change == 't';
            const bool on = *change == 'T' || *change == 'R';
            changes.AddChange(trigger ? kTrigger : kReset, 0, on ? 1.0 : 0.0);
        }
        host::ProcessBlock flush;
        flush.Data().symbolicSampleSize = kSample64;
        flush.SetParameterChanges(&changes);
        ASSERT_EQ(plugin.process(flush.Data()), kResultOk);
        EXPECT_EQ(plugin.envelope.stage, blocks[b].stage);
        ASSERT_EQ(plugin.process(render.Data()), kResultOk);
    }
}

// "reset" while "trigger" stays on: after a reset has acted, the first "on" of "trigger" starts
// the attack once; a reset sent with the same block wins.
TEST_F(QuorvitanParamChange, ResetRearmsTheTriggerUnlessItIsSentAgainWithTheBlock)
{
    using Stage = EnvelopeStage;
    const struct
    {
        const char* what;
        std::vector<HostBlock> blocks;
    } cases[] = {
        {"one reset while trigger is resent",
         {{"T", Stage::Attack},
          {"T", Stage::Decay},
          {"TR", Stage::FastRelease},
          {"T", Stage::Attack},
          {"T", Stage::Decay}}},
        {"reset held and resent, in either order",
         {{"T", Stage::Attack},
          {"RT", Stage::FastRelease},
          {"TR", Stage::FastRelease},
          {"RT", Stage::FastRelease},
          {"T", Stage::Attack}}},
        {"reset released", {{"T", Stage::Attack}, {"TR", Stage::FastRelease}, {"rT", Stage::Attack}}},
        {"trigger not resent",
         {{"T", Stage::Attack}, {"R", Stage::FastRelease}, {"", Stage::Idle}, {"T", Stage::Attack}}},
        {"reset while trigger is off", {{"R", Stage::FastRelease}, {"T", Stage::Attack}, {"T", Stage::Decay}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartAfresh();
        // An attack that ends within a block, a decay that outlasts the case; the audio after
        // each block's changes lets an attack end and a cut close.
        SetPlain(kAttackTime, 1.0);
        SetPlain(kDecayTime, 1000.0);
        PlayBlocks(*plugin, &hostContext, c.blocks, 128);
    }
}

// A host that automates "trigger" sends its "off" again with every block: only turning it off
// releases, so that a reset's cut runs fast to its end instead of going on as a slow release.
TEST_F(QuorvitanParamChange, TriggerOffSentAgainLeavesTheEnvelopeAlone)
{
    using Stage = EnvelopeStage;
    const struct
    {
        const char* what;
        std::vector<HostBlock> blocks;
    } cases[] = {
        {"a reset during the release",
         {{"T", Stage::Attack},
          {"t", Stage::Release},
          {"tR", Stage::FastRelease},
          {"t", Stage::FastRelease},
          {"t", Stage::FastRelease},
          {"t", Stage::Idle}}},
        {"a reset before the resent off", {{"T", Stage::Attack}, {"t", Stage::Release}, {"Rt", Stage::FastRelease}}},
        {"off from the start", {{"t", Stage::Idle}, {"t", Stage::Idle}, {"T", Stage::Attack}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartAfresh();
        // An envelope fully open after the first block, a release that outlasts the case, and
        // blocks shorter than a cut from full level, which takes 45 samples.
        SetPlain(kAttackTime, 0.0);
        SetPlain(kDecayTime, 1000.0);
        SetPlain(kReleaseTime, 1000.0);
        PlayBlocks(*plugin, &hostContext, c.blocks, 16);
    }
}

TEST_F(QuorvitanParamChange, IndexOutsideTheTableChangesNothing)
{
    // Every record holds a value that ParamChanged would act on.
    const double values[kParamCount] = {5, 7, 50, 9, 1, 2, 2, -6, 1, 1, 1, 1, 1, 1, 1};
    for (int index = 0; index < kParamCount; ++index) Record(index).value = values[index];
    NoteOn(0);
    Render(1);

    Quorvitan* untouched = new Quorvitan;
    untouched->envelope = plugin->envelope;
    untouched->heldNoteCount = plugin->heldNoteCount;
    for (int index : {int{kParamCount}, -1, INT_MAX, INT_MIN}) plugin->ParamChanged(index);
    ExpectSameState(*plugin, *untouched);
    untouched->release();
}

// A state load announces every parameter in index order: a time set with the old multiplier is
// set again when its "x 10" switch follows, so the end state is that of the loaded values.
TEST_F(QuorvitanParamChange, LoadedStateEndsAsTheLoadedValues)
{
    Quorvitan* source = new Quorvitan;
    const double values[kParamCount] = {5, 7, 50, 9, 1, 2, 1, -6, 1, 1, 0, 0, 1, 1, 0};
    for (int index = 0; index < kParamCount; ++index) source->ParamRecordAt(index)->value = values[index];
    IStateChunk chunk;
    ASSERT_TRUE(source->WriteState(chunk));
    source->release();

    ASSERT_EQ(plugin->ReadState(chunk, 0), chunk.Size());
    const AdsrEnvelope& envelope = plugin->envelope;
    EXPECT_DOUBLE_EQ(envelope.attackMs, 50.0);
    EXPECT_DOUBLE_EQ(envelope.decayMs, 70.0);
    EXPECT_DOUBLE_EQ(envelope.releaseMs, 9.0);
    EXPECT_DOUBLE_EQ(envelope.sustain, 0.5);
    EXPECT_TRUE(envelope.attackLinear);
    EXPECT_EQ(envelope.releaseRatio, AnalogTwoReleaseRatio);
    EXPECT_FALSE(envelope.decayReleaseLinear);
    EXPECT_NEAR(plugin->bottomGain, 0.501187, 1e-6);
    EXPECT_EQ(Record(kAttackTime).displayPrecision, 1);
    EXPECT_EQ(Record(kDecayTime).displayPrecision, 1);
    EXPECT_EQ(Record(kReleaseTime).displayPrecision, 1);
    EXPECT_TRUE(plugin->velocityOn && plugin->inverseOn && plugin->aftertouchOn);
    EXPECT_FALSE(plugin->triggerOn);
    // The stored "trigger" of 0 finds the switch off already and leaves the envelope alone.
    EXPECT_EQ(envelope.stage, EnvelopeStage::Idle);
    EXPECT_EQ(envelope.level, 0.0);
}

}  // namespace
}  // namespace quorvitan_test
