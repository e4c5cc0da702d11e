// The block processing renders in runs between MIDI messages and stage changes; its output must
// be bit for bit that of the plain algorithm that steps every sample on its own. Here that
// algorithm is written out once more, on a second instance whose ProcessAudioBlock is replaced by
// it and whose envelope it steps with its own copy of the stage rules, and both instances are
// driven through `process` with the same blocks, notes and parameter changes: the instance under
// test in every way a host hands the audio over, the reference in 64-bit samples, whose outputs
// are rounded to single precision where the host works in 32-bit samples.

#include "tests/product/QuorvitanFixture.h"

#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace quorvitan_test
{
namespace
{

// One sample of the envelope by the rules of its stages, kept apart from the envelope's own code.
double StepEnvelope(AdsrEnvelope& envelope)
{
    AdsrEnvelope& e = envelope;
    switch (e.stage)
    {
    case EnvelopeStage::Idle: e.level = 0.0; break;
    case EnvelopeStage::Attack:
        e.level = e.attackLinear ? e.level + e.attackStep : e.attackCoef * e.level + e.attackBase;
        if (e.level >= 1.0)
        {
            e.level = 1.0;
            e.stage = EnvelopeStage::Decay;
        }
        break;
    case EnvelopeStage::Decay:
        e.level = e.decayReleaseLinear ? e.level + e.decayStep : e.decayCoef * e.level + e.decayBase;
        if (e.level <= e.sustain)
        {
            e.level = e.sustain;
            e.stage = EnvelopeStage::Sustain;
        }
        break;
    case EnvelopeStage::Sustain: e.level = e.sustain; break;
    case EnvelopeStage::Release:
        e.level = e.decayReleaseLinear ? e.level + e.releaseStep : e.releaseCoef * e.level + e.releaseBase;
        if (e.level <= 0.0)
        {
            e.level = 0.0;
            e.stage = EnvelopeStage::Idle;
        }
        break;
    case EnvelopeStage::FastRelease:
        e.level -= e.fastReleaseStep;
        if (e.level <= 0.0)
        {
            e.level = 0.0;
            e.stage = EnvelopeStage::Idle;
        }
        break;
    }
    return e.gain * e.level;
}

// What the reference stepped, to show that the scenarios reach every case that matters.
struct Coverage
{
    // Bit s + 6 x linear: stage s stepped with its linear (1) or exponential (0) rule.
    uint32_t steps = 0;
    // Channel pressure lifted the sample that ended an attack (it is a decay sample).
    bool liftedAttackEnd = false;
    bool liftedSustain = false;
};

// The product with its block processing replaced by the plain per-sample loop.
class PerSampleQuorvitan : public Quorvitan
{
public:
    // 32-bit blocks go through the plain loop too: converted to doubles and back, as the plug-in
    // base does for a plug-in that renders doubles only.
    void ProcessStereoFloatBlock(float* const* inputs, float* const* outputs, int frames) override
    {
        IEffectBase::ProcessStereoFloatBlock(inputs, outputs, frames);
    }
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override
    {
        const double g = bottomGain;
        for (int i = 0; i < frames; ++i)
        {
            while (midiQueue.front != midiQueue.end && midiQueue.buffer[midiQueue.front].offset <= i)
                DispatchMidiMessage(midiQueue.buffer[midiQueue.front++]);

            const EnvelopeStage before = envelope.stage;
            Record(before);
            double e = StepEnvelope(envelope);
            const EnvelopeStage after = envelope.stage;
            if (aftertouchOn && (after == EnvelopeStage::Decay || after == EnvelopeStage::Sustain))
            {
                e += (channelPressure / 127.0) * (1.0 - e);
                coverage.liftedAttackEnd |= channelPressure > 0 && before == EnvelopeStage::Attack;
                coverage.liftedSustain |= channelPressure > 0 && after == EnvelopeStage::Sustain;
            }

            double peak = 0.0;
            downSampler.Push(e, peak);

            const double factor = inverseOn ? 1.0 + (g - 1.0) * e : 1.0 + (g - 1.0) * (1.0 - e);
            const double left = inputs[0][i];
            const double right = inputs[1][i];
            outputs[0][i] = factor * left;
            outputs[1][i] = factor * right;
        }
        midiQueue.Compact();
        for (int32_t k = midiQueue.front; k < midiQueue.end; ++k) midiQueue.buffer[k].offset -= frames;
    }

    Coverage coverage;

private:
    void Record(EnvelopeStage stage)
    {
        bool linear = false;
        switch (stage)
        {
        case EnvelopeStage::Attack: linear = envelope.attackLinear; break;
        case EnvelopeStage::Decay:
        case EnvelopeStage::Release: linear = envelope.decayReleaseLinear; break;
        case EnvelopeStage::Idle:
        case EnvelopeStage::Sustain:
        case EnvelopeStage::FastRelease: break;
        }
        coverage.steps |= 1u << (static_cast<int>(stage) + (linear ? 6 : 0));
    }
};

constexpr double kSampleRate = 48000.0;
constexpr int32 kMaximum = 512;

// A parameter change at the start of a block: a plain value of one of the product's parameters,
// or a normalised value of the adapter's ('aftt', 'bpas').
struct Change
{
    ParamID id;
    double value;
};

struct Note
{
    int32 offset;
    float velocity;  // 0: a note-off
    int16 pitch;
};

struct Block
{
    int32 frames;
    std::vector<Note> notes;
    std::vector<Change> changes;
};

struct Scenario
{
    std::string name;
    std::vector<Block> blocks;
};

// Short segments, so that every stage ends inside the scenarios' blocks: at 48 kHz attack 144,
// decay 192 and release 240 samples; a bottom level that leaves the closed envelope audible.
const std::vector<Change> kShortSegments = {
    {kAttackTime, 3.0}, {kDecayTime, 4.0}, {kSustainLevel, 60.0}, {kReleaseTime, 5.0}, {kBottomLevel, -24.0},
};

std::vector<Change> With(std::vector<Change> changes, const std::vector<Change>& more)
{
    changes.insert(changes.end(), more.begin(), more.end());
    return changes;
}

// A note held through every stage and released, with the blocks cut unevenly.
std::vector<Block> NoteThroughEveryStage(const std::vector<Change>& setup)
{
    return {
        {97, {{17, 0.8f, 60}}, setup}, {256, {}, {}}, {333, {}, {}},
        {512, {{100, 0.0f, 60}}, {}},  {512, {}, {}}, {64, {}, {}},
    };
}

std::vector<Scenario> Scenarios()
{
    std::vector<Scenario> scenarios;
    const char* const models[] = {"analog 1", "analog 2", "digital"};
    for (int attack = kAnalog1; attack <= kDigital; ++attack)
        for (int release = kAnalog1; release <= kDigital; ++release)
            scenarios.push_back(
                {std::string("attack ") + models[attack] + ", release " + models[release],
                 NoteThroughEveryStage(With(kShortSegments, {{kAttackShape, static_cast<double>(attack)},
                                                             {kReleaseShape, static_cast<double>(release)}}))});

    scenarios.push_back({"several notes in one block",
                         {{512,
                           {{10, 0.5f, 60},
                            {50, 0.0f, 60},
                            {51, 1.0f, 62},  // a new attack from the release
                            {200, 0.7f, 64},
                            {200, 0.0f, 62},
                            {300, 0.0f, 64},
                            {301, 0.9f, 60},
                            {301, 0.9f, 61},
                            {511, 0.0f, 60}},
                           With(kShortSegments, {{kVelocity, 1.0}})},
                          {1, {{0, 0.0f, 61}}, {}},
                          {300, {{299, 0.6f, 60}}, {}},
                          {400, {}, {}}}});

    scenarios.push_back({"notes due beyond their block, a long block",
                         {{100, {{150, 1.0f, 60}, {700, 0.0f, 60}}, kShortSegments},
                          {100, {}, {}},
                          {1000, {{900, 1.0f, 60}}, {}},
                          {200, {}, {}}}});

    scenarios.push_back({"automation between blocks",
                         {{100, {{5, 1.0f, 60}}, With(kShortSegments, {{kAttackTime, 20.0}})},
                          {100, {}, {{kAttackTime, 1.0}, {kAttackTimeX10, 1.0}}},  // a running attack
                          {200, {}, {{kAttackTimeX10, 0.0}, {kSustainLevel, 30.0}, {kDecayTime, 10.0}}},
                          {300, {}, {{kSustainLevel, 80.0}, {kBottomLevel, -3.0}}},  // held at sustain
                          {200, {{0, 0.0f, 60}}, {{kReleaseTime, 50.0}, {kReleaseTimeX10, 1.0}}},
                          {200, {}, {{kReleaseShape, 1.0}}},  // a running release
                          {200, {}, {{kReleaseShape, 2.0}, {kDecayTimeX10, 1.0}}},
                          {512, {}, {{kReleaseTime, 0.5}, {kReleaseTimeX10, 0.0}}}}});

    scenarios.push_back({"aftertouch",
                         {{64, {{0, 1.0f, 60}}, With(kShortSegments, {{kAftertouch, 1.0}})},
                          {64, {}, {{kAftertouchParamId, 0.5}}},    // in the attack: no lift
                          {128, {}, {{kAftertouchParamId, 0.25}}},  // the attack ends, the decay runs
                          {512, {}, {{kAftertouchParamId, 1.0}}},   // decay into sustain
                          {256, {{128, 0.0f, 60}}, {{kAftertouchParamId, 0.75}}},
                          {256, {}, {{kAftertouch, 0.0}}},
                          {256, {{10, 1.0f, 60}}, {{kAftertouch, 1.0}, {kAftertouchParamId, 0.0}}}}});

    scenarios.push_back(
        {"inverse", NoteThroughEveryStage(With(kShortSegments, {{kInverse, 1.0}, {kReleaseShape, 1.0}}))});
    scenarios.push_back(
        {"silence at the lowest bottom level", NoteThroughEveryStage(With(kShortSegments, {{kBottomLevel, -60.0}}))});
    scenarios.push_back({"inverse at the lowest bottom level",
                         NoteThroughEveryStage(With(kShortSegments, {{kBottomLevel, -60.0}, {kInverse, 1.0}}))});
    scenarios.push_back({"velocity", NoteThroughEveryStage(With(kShortSegments, {{kVelocity, 1.0}}))});
    scenarios.push_back(
        {"zero-length segments",
         NoteThroughEveryStage(
             With(kShortSegments, {{kAttackTime, 0.0}, {kDecayTime, 0.0}, {kReleaseTime, 0.0}, {kAttackShape, 2.0}}))});

    scenarios.push_back({"trigger and reset",
                         {{128, {}, With(kShortSegments, {{kTrigger, 1.0}})},
                          {512, {{20, 1.0f, 60}, {40, 0.0f, 60}}, {}},  // notes while triggered
                          {200, {}, {{kTrigger, 0.0}}},                 // release
                          {100, {{10, 1.0f, 60}}, {}},
                          {300, {}, {{kReset, 1.0}}},  // fast release, the note forgotten
                          {100, {}, {{kReset, 0.0}}},
                          {100, {{3, 1.0f, 60}}, {{kSustainLevel, 100.0}}},
                          {400, {}, {{kReset, 1.0}}},
                          {200, {}, {{kReset, 0.0}, {kTrigger, 1.0}}}}});

    scenarios.push_back({"bypass on and off",
                         {{200, {{50, 1.0f, 60}}, kShortSegments},
                          {200, {{10, 0.0f, 60}}, {{kBypassParamId, 1.0}}},  // notes act at once
                          {200, {{30, 1.0f, 60}}, {}},
                          {300, {}, {{kBypassParamId, 0.0}}},
                          {200, {}, {{kBypassParamId, 1.0}}},
                          {200, {{0, 0.0f, 60}}, {{kBypassParamId, 0.0}}}}});

    scenarios.push_back({"odd block sizes",
                         {{1, {{0, 1.0f, 60}}, kShortSegments},
                          {3, {}, {}},
                          {7, {{5, 0.0f, 60}}, {}},
                          {0, {{0, 1.0f, 60}}, {}},
                          {511, {}, {}},
                          {2, {{1, 0.0f, 60}}, {}},
                          {509, {}, {}},
                          {13, {}, {}}}});
    return scenarios;
}

// How the instance under test gets its audio.
struct Layout
{
    int32 sampleSize;
    bool inPlace;
    const char* name;
};

const Layout kLayouts[] = {
    {kSample32, false, "32-bit"},
    {kSample32, true, "32-bit in place"},
    {kSample64, false, "64-bit"},
    {kSample64, true, "64-bit in place"},
};

// The instance under test and the reference, set up alike.
class Pair
{
public:
    explicit Pair(const Layout& under) : layout(under)
    {
        Start(*fast, layout.sampleSize);
        Start(*reference, kSample64);
    }
    ~Pair()
    {
        for (Quorvitan* q : {static_cast<Quorvitan*>(fast), static_cast<Quorvitan*>(reference)})
        {
            q->setActive(false);
            q->terminate();
            q->release();
        }
    }

    // Renders the block through both and compares everything the block shows.
    void Render(const Block& planned, int32 startFrame)
    {
        host::TestEventList events;
        host::TestParameterChanges changes;
        for (const Note& note : planned.notes)
            if (note.velocity > 0.0f)
                events.AddNoteOn(note.offset, 0, note.pitch, note.velocity);
            else
                events.AddNoteOff(note.offset, 0, note.pitch);
        for (const Change& change : planned.changes)
        {
            const bool adapters = change.id == kAftertouchParamId || change.id == kBypassParamId;
            changes.AddChange(change.id, 0,
                              adapters ? change.value : fast->plainParamToNormalized(change.id, change.value));
        }

        host::ProcessBlock block(host::ProcessBlock::Stereo(layout.sampleSize, planned.frames, layout.inPlace));
        host::ProcessBlock expected(host::ProcessBlock::Stereo(kSample64, planned.frames));
        for (host::ProcessBlock* b : {&block, &expected})
        {
            b->SetEvents(&events);
            b->SetParameterChanges(&changes);
        }
        for (int32 channel : {0, 1})
            for (int32 i = 0; i < planned.frames; ++i)
            {
                const float x = Input(channel, startFrame + i);
                expected.Input64(0, channel)[i] = x;
                if (Sample64* samples = block.Input64(0, channel)) samples[i] = x;
                if (Sample32* samples = block.Input32(0, channel)) samples[i] = x;
            }
        ASSERT_EQ(reference->process(expected.Data()), kResultOk);
        ASSERT_EQ(fast->process(block.Data()), kResultOk);
        ASSERT_TRUE(block.GuardsIntact());

        for (int32 channel : {0, 1})
            for (int32 i = 0; i < planned.frames; ++i)
            {
                const double want = expected.Output64(0, channel)[i];
                if (const Sample64* samples = block.Output64(0, channel))
                    ASSERT_EQ(samples[i], want) << "channel " << channel << ", frame " << i;
                else
                    ASSERT_EQ(block.Output32(0, channel)[i], static_cast<float>(want))
                        << "channel " << channel << ", frame " << i;
            }
        EXPECT_EQ(fast->envelope.stage, reference->envelope.stage);
        EXPECT_EQ(fast->envelope.level, reference->envelope.level);
        EXPECT_EQ(fast->heldNoteCount, reference->heldNoteCount);
        EXPECT_EQ(fast->downSampler.Count(), reference->downSampler.Count());
    }

    const Coverage& ReferenceCoverage() const { return reference->coverage; }

private:
    static void Start(Quorvitan& q, int32 sampleSize)
    {
        ASSERT_EQ(q.initialize(nullptr), kResultOk);
        ASSERT_EQ(q.activateBus(kAudio, kInput, 0, true), kResultOk);
        ASSERT_EQ(q.activateBus(kAudio, kOutput, 0, true), kResultOk);
        ASSERT_EQ(q.activateBus(kEvent, kInput, 0, true), kResultOk);
        ProcessSetup setup{kRealtime, sampleSize, kMaximum, kSampleRate};
        ASSERT_EQ(q.setupProcessing(setup), kResultOk);
        ASSERT_EQ(q.setActive(true), kResultOk);
    }

    // A different value in every frame and on each channel, exact in single precision.
    static float Input(int32 channel, int32 frame)
    {
        const uint32_t x = (static_cast<uint32_t>(frame) * 2654435761u + static_cast<uint32_t>(channel) * 40503u);
        return static_cast<float>(static_cast<int32_t>(x % 20001u) - 10000) / 8192.0f;
    }

    Layout layout;
    Quorvitan* fast = new Quorvitan;
    PerSampleQuorvitan* reference = new PerSampleQuorvitan;
};

TEST(QuorvitanRendering, RunsGiveTheSamplesOfThePerSampleLoop)
{
    Coverage coverage;
    for (const Layout& layout : kLayouts)
        for (const Scenario& scenario : Scenarios())
        {
            SCOPED_TRACE(std::string(layout.name) + ": " + scenario.name);
            Pair pair(layout);
            int32 start = 0;
            for (size_t b = 0; b < scenario.blocks.size(); ++b)
            {
                SCOPED_TRACE("block " + std::to_string(b));
                pair.Render(scenario.blocks[b], start);
                if (HasFatalFailure()) return;
                start += scenario.blocks[b].frames;
            }
            coverage.steps |= pair.ReferenceCoverage().steps;
            coverage.liftedAttackEnd |= pair.ReferenceCoverage().liftedAttackEnd;
            coverage.liftedSustain |= pair.ReferenceCoverage().liftedSustain;
        }

    // Every stage, and attack, decay and release in both of their rules, was stepped.
    const auto bit = [](EnvelopeStage stage, bool linear)
    { return 1u << (static_cast<int>(stage) + (linear ? 6 : 0)); };
    for (EnvelopeStage stage : {EnvelopeStage::Idle, EnvelopeStage::Sustain, EnvelopeStage::FastRelease})
        EXPECT_NE(coverage.steps & bit(stage, false), 0u) << ::testing::PrintToString(stage);
    for (EnvelopeStage stage : {EnvelopeStage::Attack, EnvelopeStage::Decay, EnvelopeStage::Release})
        for (bool linear : {false, true})
            EXPECT_NE(coverage.steps & bit(stage, linear), 0u)
                << ::testing::PrintToString(stage) << " linear " << linear;
    EXPECT_TRUE(coverage.liftedAttackEnd);
    EXPECT_TRUE(coverage.liftedSustain);
}

}  // namespace
}  // namespace quorvitan_test
