// Tests of Quorvitan's audio path: MIDI messages queued by HandleMidiMessage and applied at
// their sample by ProcessAudioBlock, the gain that follows the envelope, and ResetProcessing.
//
// Where a test needs the envelope's own values it steps a copy of the product's envelope
// beside the block, so that what is checked is when and how the product drives the envelope.

#include "tests/product/QuorvitanFixture.h"

#include "tests/support/HeapFailureScope.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvitan_test
{
namespace
{

using QuorvitanProcessing = QuorvitanTest;

// "bottom level" -6 dB: the gain where the envelope is closed, visible unlike the default 0.
constexpr double kMinusSixDb = -6.0;

// The levels that the envelope yields from its present state, n samples long.
std::vector<double> LevelsOf(AdsrEnvelope envelope, int n)
{
    std::vector<double> levels;
    for (int i = 0; i < n; ++i) levels.push_back(envelope.NextLevel());
    return levels;
}

// The first level of an attack started now.
double FirstAttackLevel(AdsrEnvelope envelope)
{
    envelope.GateOn();
    return envelope.NextLevel();
}

// The gain factor without "inverse", for the envelope value e over the floor gain g.
double Factor(double g, double e)
{
    return 1.0 + (g - 1.0) * (1.0 - e);
}

// At the default floor gain 0 the factor is the envelope value, but for the rounding of
// 1 - (1 - e): compared to well below any level step.
constexpr double kRounding = 1e-12;

void ExpectLevels(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kRounding) << "sample " << i;
}

// A note-on handed over before the first block starts the attack at its sample, counted over
// all blocks: blocks of 0 frames move nothing, later blocks take what lies beyond a block.
TEST_F(QuorvitanProcessing, NoteOnStartsTheAttackAtItsSample)
{
    struct Case
    {
        int32_t offset;
        std::vector<int> blocks;
        int firstAttackSample;
    };
    const Case cases[] = {
        {10, {64}, 10},
        {0, {64}, 0},
        {-3, {64}, 0},
        {63, {64}, 63},
        {64, {64, 64}, 64},
        {70, {64, 64}, 70},
        {200, {64, 64, 64, 64}, 200},
        {5, {0, 64}, 5},
        {70, {64, 0, 64}, 70},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " over " + std::to_string(c.blocks.size()) + " blocks");
        StartAfresh();
        SetPlain(kBottomLevel, kMinusSixDb);
        const double g = plugin->bottomGain;
        const double attack = Factor(g, FirstAttackLevel(plugin->envelope));

        NoteOn(c.offset);
        std::vector<double> factors;
        for (int frames : c.blocks)
        {
            const std::vector<double> block = Render(frames);
            factors.insert(factors.end(), block.begin(), block.end());
        }
        ASSERT_GT(factors.size(), static_cast<size_t>(c.firstAttackSample));
        for (int i = 0; i < c.firstAttackSample; ++i) ASSERT_DOUBLE_EQ(factors[i], g) << "sample " << i;
        EXPECT_DOUBLE_EQ(factors[c.firstAttackSample], attack);
        EXPECT_EQ(plugin->midiQueue.front, plugin->midiQueue.end);
    }
}

// Handed over at 5, 3, 5, 0: applied at 0, 3 and 5, the two at 5 in the order they came.
TEST_F(QuorvitanProcessing, MessagesApplyInOffsetOrderAndInArrivalOrderAtOneOffset)
{
    SetPlain(kVelocity, 1.0);
    AdsrEnvelope expected = plugin->envelope;
    Send(5, kNoteOn, 60, 64);
    Send(3, kNoteOff, 60, 0);
    Send(5, kNoteOn, 62, 127);
    Send(0, kNoteOn, 60, 127);

    const std::vector<double> levels = Render(16);
    for (int i = 0; i < 16; ++i)
    {
        if (i == 0)
        {
            expected.gain = 1.0;
            expected.GateOn();
        }
        if (i == 3) expected.stage = EnvelopeStage::Release;
        if (i == 5)
        {
            expected.gain = 64.0 / 127.0;
            expected.GateOn();
        }
        // At the default floor gain 0 the factor is the envelope value.
        EXPECT_NEAR(levels[i], expected.NextLevel(), kRounding) << "sample " << i;
    }
    EXPECT_EQ(plugin->heldNoteCount, 2);
    EXPECT_EQ(plugin->envelope.gain, 64.0 / 127.0);
}

// Every message kind from one held note in its attack; the channel never matters.
TEST_F(QuorvitanProcessing, MessageKindsActOnTheirOwnState)
{
    struct Case
    {
        const char* what;
        uint8_t status;
        uint8_t data1;
        uint8_t data2;
        int heldNotes;
        int pressure;
        EnvelopeStage stage;
    };
    const Case cases[] = {
        {"note-on of another channel", 0x93, 64, 1, 2, 0, EnvelopeStage::Attack},
        {"note-off", 0x80, 60, 64, 0, 0, EnvelopeStage::Release},
        {"note-off of another channel", 0x8F, 61, 0, 0, 0, EnvelopeStage::Release},
        {"note-on with velocity 0", 0x90, 60, 0, 0, 0, EnvelopeStage::Release},
        {"note-on with velocity 0, another channel", 0x9A, 60, 0, 0, 0, EnvelopeStage::Release},
        {"channel pressure", 0xD5, 77, 0, 1, 77, EnvelopeStage::Attack},
        {"polyphonic pressure", 0xA0, 60, 77, 1, 0, EnvelopeStage::Attack},
        {"controller", 0xB0, 1, 127, 1, 0, EnvelopeStage::Attack},
        {"pitch bend", 0xE0, 0, 64, 1, 0, EnvelopeStage::Attack},
        {"system", 0xF0, 0x7E, 0, 1, 0, EnvelopeStage::Attack},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartAfresh();
        NoteOn(0);
        Render(4);
        Send(0, c.status, c.data1, c.data2);
        Render(1);
        EXPECT_EQ(plugin->heldNoteCount, c.heldNotes);
        EXPECT_EQ(plugin->channelPressure, c.pressure);
        EXPECT_EQ(plugin->envelope.stage, c.stage);
    }
}

TEST_F(QuorvitanProcessing, EnvelopeClosesOnlyWithTheLastNote)
{
    NoteOn(0);
    NoteOn(2);
    NoteOff(4);
    Render(8);
    EXPECT_EQ(plugin->heldNoteCount, 1);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);

    NoteOff(3);
    Render(8);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
}

// A note-off with no note held is looked at the moment it is applied: a release entered from
// Idle would end on the next sample and no longer show, and one entered from the fast release
// would slow the cut. The count stays at 0, so the next note is the first again.
TEST_F(QuorvitanProcessing, NoteOffWithoutAHeldNoteLeavesTheStageAndTheCount)
{
    struct Case
    {
        const char* what;
        bool cutFirst;  // a note, then "reset": the fast release
        ITimedMidiMessage noteOff;
    };
    const Case cases[] = {
        {"note-off from Idle", false, {0, kNoteOff, 60, 0}},
        {"velocity 0 from Idle", false, {0, kNoteOn, 60, 0}},
        {"note-off in the fast release", true, {0, kNoteOff, 60, 0}},
        {"velocity 0 in the fast release", true, {0, kNoteOn, 60, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartAfresh();
        if (c.cutFirst)
        {
            NoteOn(0);
            Render(100);
            SetNormalised(kReset, 1.0);
            SetNormalised(kReset, 0.0);
        }
        const EnvelopeStage stage = plugin->envelope.stage;
        ASSERT_EQ(stage, c.cutFirst ? EnvelopeStage::FastRelease : EnvelopeStage::Idle);
        ASSERT_EQ(plugin->heldNoteCount, 0);

        plugin->DispatchMidiMessage(c.noteOff);
        EXPECT_EQ(plugin->envelope.stage, stage);
        EXPECT_EQ(plugin->heldNoteCount, 0);

        plugin->DispatchMidiMessage(ITimedMidiMessage{0, kNoteOn, 60, 100});
        EXPECT_EQ(plugin->heldNoteCount, 1);
        EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack) << "the next note did not start the attack";
    }
}

TEST_F(QuorvitanProcessing, VelocityGainComesFromTheFirstNote)
{
    struct Case
    {
        bool velocityOn;
        uint8_t first;
        uint8_t second;
        double gain;
    };
    const Case cases[] = {
        {true, 64, 127, 64.0 / 127.0},
        {true, 127, 1, 1.0},
        {true, 1, 127, 1.0 / 127.0},
        {false, 64, 127, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.velocityOn) + " " + std::to_string(c.first) + " " + std::to_string(c.second));
        StartAfresh();
        SetPlain(kVelocity, c.velocityOn ? 1.0 : 0.0);
        const double firstLevel = FirstAttackLevel(plugin->envelope);
        NoteOn(0, c.first);
        NoteOn(1, c.second);
        const std::vector<double> levels = Render(2);
        EXPECT_DOUBLE_EQ(plugin->envelope.gain, c.gain);
        EXPECT_NEAR(levels[0], c.gain * firstLevel, kRounding);
    }
}

TEST_F(QuorvitanProcessing, PressureLiftsDecayAndSustainOnly)
{
    struct Case
    {
        bool aftertouchOn;
        double sustainPercent;
        uint8_t pressure;
        double expected;
    };
    const Case cases[] = {
        {true, 50.0, 127, 1.0}, {true, 0.0, 127, 1.0},   {true, 50.0, 64, 0.5 + 64.0 / 127.0 * 0.5},
        {true, 50.0, 0, 0.5},   {false, 50.0, 127, 0.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.aftertouchOn) + " " + std::to_string(c.sustainPercent) + " " +
                     std::to_string(c.pressure));
        StartAfresh();
        SetPlain(kAftertouch, c.aftertouchOn ? 1.0 : 0.0);
        HoldNoteInSustain(c.sustainPercent);
        Pressure(0, c.pressure);
        EXPECT_NEAR(Render(1)[0], c.expected, kRounding);
    }
}

TEST_F(QuorvitanProcessing, PressureLeavesAttackAndReleaseAlone)
{
    SetPlain(kAftertouch, 1.0);
    Pressure(0, 127);
    AdsrEnvelope expected = plugin->envelope;
    expected.GateOn();
    NoteOn(0);
    const std::vector<double> attack = Render(32);
    ExpectLevels(attack, LevelsOf(expected, 32));
    ASSERT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);

    expected = plugin->envelope;
    expected.stage = EnvelopeStage::Release;
    NoteOff(0);
    ExpectLevels(Render(32), LevelsOf(expected, 32));
}

TEST_F(QuorvitanProcessing, PressureLiftsARunningDecay)
{
    SetPlain(kAftertouch, 1.0);
    SetPlain(kAttackTime, 0.0);
    NoteOn(0);
    Render(2);
    ASSERT_EQ(plugin->envelope.stage, EnvelopeStage::Decay);

    const std::vector<double> levels = LevelsOf(plugin->envelope, 8);
    Pressure(0, 64);
    const std::vector<double> lifted = Render(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(lifted[i], levels[i] + 64.0 / 127.0 * (1.0 - levels[i]), kRounding) << "sample " << i;
}

TEST_F(QuorvitanProcessing, GainRunsBetweenTheFloorAndUnity)
{
    struct Case
    {
        bool inverse;
        double bottomDb;
        double sustainPercent;  // negative: no note, the envelope Idle
        double expected;
    };
    const double g = std::pow(10.0, kMinusSixDb * 0.05);
    const Case cases[] = {
        {false, -60.0, -1, 0.0},  // silence
        {true, -60.0, -1, 1.0},   // the unchanged input
        {false, kMinusSixDb, -1, g},
        {true, kMinusSixDb, -1, 1.0},
        {false, -60.0, 25.0, 0.25},
        {true, -60.0, 25.0, 0.75},
        {false, kMinusSixDb, 25.0, 1.0 + (g - 1.0) * 0.75},
        {true, kMinusSixDb, 25.0, 1.0 + (g - 1.0) * 0.25},
        {false, kMinusSixDb, 100.0, 1.0},
        {true, kMinusSixDb, 100.0, g},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.inverse) + " " + std::to_string(c.bottomDb) + " " +
                     std::to_string(c.sustainPercent));
        StartAfresh();
        SetPlain(kInverse, c.inverse ? 1.0 : 0.0);
        SetPlain(kBottomLevel, c.bottomDb);
        if (c.sustainPercent >= 0.0) HoldNoteInSustain(c.sustainPercent);
        for (double factor : Render(4)) EXPECT_NEAR(factor, c.expected, kRounding);
    }
}

// The 64-bit path renders in place: the same output as through separate buffers.
TEST_F(QuorvitanProcessing, InPlaceRenderingEqualsSeparateBuffers)
{
    constexpr int kFrames = 256;
    std::vector<double> left(kFrames), right(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        left[i] = std::sin(0.1 * i);
        right[i] = std::cos(0.07 * i);
    }
    Quorvitan* inPlace = new Quorvitan;
    for (Quorvitan* q : {plugin, inPlace})
    {
        q->ParamRecordAt(kBottomLevel)->value = kMinusSixDb;
        q->ParamChanged(kBottomLevel);
        q->ParamRecordAt(kAttackTime)->value = 1.0;
        q->ParamChanged(kAttackTime);
        ITimedMidiMessage on{3, kNoteOn, 60, 90};
        ITimedMidiMessage off{150, kNoteOff, 60, 0};
        q->HandleMidiMessage(&on);
        q->HandleMidiMessage(&off);
    }

    std::vector<double> outLeft(kFrames), outRight(kFrames);
    double* inputs[] = {left.data(), right.data()};
    double* outputs[] = {outLeft.data(), outRight.data()};
    plugin->ProcessAudioBlock(inputs, outputs, kFrames);
    inPlace->ProcessAudioBlock(inputs, inputs, kFrames);
    EXPECT_EQ(left, outLeft);
    EXPECT_EQ(right, outRight);
    inPlace->release();
}

TEST_F(QuorvitanProcessing, ResetProcessingDropsMessagesAndCountsButKeepsTheStage)
{
    SetPlain(kBottomLevel, kMinusSixDb);
    SetPlain(kAttackTimeX10, 1.0);
    SetPlain(kVelocity, 1.0);
    HoldNoteInSustain(50.0);
    NoteOn(0, 64);
    Pressure(0, 100);
    Render(100);
    NoteOn(300);  // due beyond the block
    NoteOff(400);
    Render(64);
    ASSERT_EQ(plugin->heldNoteCount, 2);
    ASSERT_EQ(plugin->channelPressure, 100);
    ASSERT_EQ(plugin->midiQueue.end - plugin->midiQueue.front, 2);
    const AdsrEnvelope before = plugin->envelope;

    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 256, 48000.0};
    ASSERT_EQ(plugin->setupProcessing(setup), Steinberg::kResultOk);

    EXPECT_EQ(plugin->midiQueue.front, 0);
    EXPECT_EQ(plugin->midiQueue.end, 0);
    EXPECT_EQ(plugin->midiQueue.capacity, 512);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->channelPressure, 0);
    // The envelope is at the new rate, and where it was.
    const AdsrEnvelope& envelope = plugin->envelope;
    EXPECT_EQ(envelope.sampleRate, 48000.0);
    EXPECT_EQ(envelope.attackSamples, 0);
    EXPECT_EQ(envelope.decaySamples, 0);
    EXPECT_EQ(envelope.releaseSamples, 8640);
    EXPECT_DOUBLE_EQ(envelope.fastReleaseStep, 1.0 / 48.0);
    EXPECT_EQ(envelope.stage, before.stage);
    EXPECT_EQ(envelope.level, before.level);
    EXPECT_EQ(envelope.gain, before.gain);
    EXPECT_EQ(plugin->downSampler.BlockLength(), 375);
    EXPECT_EQ(plugin->downSampler.Count(), 0);
    // Switches, multipliers and the floor stay.
    EXPECT_TRUE(plugin->velocityOn);
    EXPECT_EQ(plugin->attackTimeMultiplier, 10);
    EXPECT_NEAR(plugin->bottomGain, 0.501187, 1e-6);

    // The dropped messages never act; the held-open envelope waits for the next note-off.
    Render(256);
    Render(256);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Sustain);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    NoteOff(0);
    Render(1);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
}

TEST_F(QuorvitanProcessing, EveryRenderedSampleFeedsTheHistory)
{
    Render(300);
    EXPECT_EQ(plugin->downSampler.Count(), 300);
    Render(100);
    EXPECT_EQ(plugin->downSampler.Count(), 400 - 344);
}

// Once set up for 512-frame blocks, a block with its notes, pressure and a message carried
// into the next block takes nothing from the heap: every container on this path takes its
// memory through the heap seam, which the scope counts.
TEST_F(QuorvitanProcessing, WarmedUpBlockWithNotesTakesNoHeapMemory)
{
    constexpr int kFrames = 512;
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, kFrames, 44100.0};
    ASSERT_EQ(plugin->setupProcessing(setup), Steinberg::kResultOk);
    SetPlain(kVelocity, 1.0);
    SetPlain(kAftertouch, 1.0);
    SetPlain(kAttackTime, 2.0);
    SetPlain(kDecayTime, 2.0);
    std::vector<double> left(kFrames, kLeftInput), right(kFrames, kRightInput);
    double* channels[] = {left.data(), right.data()};

    // Once per note: 64 note-ons, note-offs and pressure changes, and one message for the next
    // block: 193 of the 512 messages that the queue holds.
    auto renderBlock = [&](int messagesPerNote)
    {
        for (int note = 0; note < 64; ++note)
            for (int k = 0; k < messagesPerNote; ++k)
            {
                const int32_t offset = note * 8 + k;
                NoteOn(offset, static_cast<uint8_t>(1 + note));
                Pressure(offset, static_cast<uint8_t>(note * 2));
                NoteOff(offset + 1);
            }
        NoteOn(kFrames + 100);
        plugin->ProcessAudioBlock(channels, channels, kFrames);
    };
    renderBlock(1);

    {
        auto heap = HeapFailureScope::CountOnly();
        for (int block = 0; block < 4; ++block) renderBlock(1);
        EXPECT_EQ(heap.Requests(), 0);
    }
    EXPECT_NE(plugin->envelope.stage, EnvelopeStage::Idle) << "the notes were not applied";

    // The scope does see this path allocate: a block with more messages than the queue holds.
    auto heap = HeapFailureScope::CountOnly();
    renderBlock(3);
    EXPECT_GT(heap.Requests(), 0);
}

// The host switches the bypass through the adapter's bypass parameter; here the test does.
// While bypassed no block renders the queue, so a message acts as it arrives.
class BypassedQuorvitan : public Quorvitan
{
public:
    void SetBypassed(bool on) { bypassed = on; }
};

TEST(QuorvitanBypassed, MessagesActAtOnce)
{
    BypassedQuorvitan* plugin = new BypassedQuorvitan;
    plugin->SetBypassed(true);
    const int32_t capacity = plugin->midiQueue.capacity;

    ITimedMidiMessage on{40, kNoteOn, 60, 100};
    ITimedMidiMessage off{50, kNoteOff, 60, 0};
    ITimedMidiMessage pressure{60, kChannelPressure, 33, 0};
    EXPECT_TRUE(plugin->HandleMidiMessage(&on));
    EXPECT_EQ(plugin->heldNoteCount, 1);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);
    plugin->HandleMidiMessage(&pressure);
    EXPECT_EQ(plugin->channelPressure, 33);
    // Many more than the queue holds: nothing piles up.
    for (int i = 0; i < 3000; ++i)
    {
        plugin->HandleMidiMessage(&on);
        plugin->HandleMidiMessage(&off);
    }
    EXPECT_EQ(plugin->heldNoteCount, 1);
    EXPECT_EQ(plugin->midiQueue.front, plugin->midiQueue.end);
    EXPECT_EQ(plugin->midiQueue.capacity, capacity);

    // After the bypass nothing is applied a second time.
    plugin->SetBypassed(false);
    double left[8] = {}, right[8] = {};
    double* channels[] = {left, right};
    plugin->ProcessAudioBlock(channels, channels, 8);
    EXPECT_EQ(plugin->heldNoteCount, 1);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Attack);

    plugin->SetBypassed(true);
    plugin->HandleMidiMessage(&off);
    EXPECT_EQ(plugin->heldNoteCount, 0);
    EXPECT_EQ(plugin->envelope.stage, EnvelopeStage::Release);
    plugin->release();
}

// Messages still queued for a later sample when the bypass begins came before those that
// arrive during it, and act before them: no note stays held.
TEST(QuorvitanBypassed, MessagesQueuedBeforeTheBypassActFirst)
{
    struct Case
    {
        const char* what;
        ITimedMidiMessage beforeBypass[2];
        ITimedMidiMessage duringBypass;
    };
    const Case cases[] = {
        {"queued note-on, note-off while bypassed",
         {{600, kNoteOn, 60, 100}, {600, kChannelPressure, 10, 0}},
         {10, kNoteOff, 60, 0}},
        {"queued note-off, pressure while bypassed",
         {{0, kNoteOn, 60, 100}, {600, kNoteOff, 60, 0}},
         {10, kChannelPressure, 20, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BypassedQuorvitan* plugin = new BypassedQuorvitan;
        double left[512] = {}, right[512] = {};
        double* channels[] = {left, right};
        for (ITimedMidiMessage message : c.beforeBypass) plugin->HandleMidiMessage(&message);
        plugin->ProcessAudioBlock(channels, channels, 512);
        ASSERT_GT(plugin->midiQueue.end, plugin->midiQueue.front);

        plugin->SetBypassed(true);
        ITimedMidiMessage message = c.duringBypass;
        plugin->HandleMidiMessage(&message);
        EXPECT_EQ(plugin->heldNoteCount, 0);
        EXPECT_EQ(plugin->midiQueue.front, plugin->midiQueue.end);

        plugin->SetBypassed(false);
        plugin->ProcessAudioBlock(channels, channels, 512);
        EXPECT_EQ(plugin->heldNoteCount, 0);
        const EnvelopeStage stage = plugin->envelope.stage;
        EXPECT_TRUE(stage == EnvelopeStage::Release || stage == EnvelopeStage::Idle) << ::testing::PrintToString(stage);
        plugin->release();
    }
}

// A host that gives every note a garbage offset: the notes sound by the next block, and the queue
// keeps the room of one block however long the host goes on.
TEST_F(QuorvitanProcessing, GarbageNoteOffsetsFallDueByTheNextBlockAndNeverPileUp)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    constexpr int32 kBlock = 512;
    constexpr int32 kGarbage = 1 << 30;
    ASSERT_TRUE(SetUpAsAHost(*plugin, &hostContext, kSample32, kBlock, 48000.0));
    const int32 capacity = plugin->midiQueue.capacity;

    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, kBlock));
    host::TestEventList events;
    block.SetEvents(&events);
    block.FillInputs(kLeftInput);
    events.AddNoteOn(kGarbage, 0, 60, 1.0f);
    ASSERT_EQ(plugin->process(block.Data()), kResultOk);
    EXPECT_EQ(block.Output32(0, 0)[kBlock - 1], 0.0f) << "the note sounded before its time";
    events.Clear();
    ASSERT_EQ(plugin->process(block.Data()), kResultOk);
    EXPECT_GT(block.Output32(0, 0)[kBlock - 1], 0.0f) << "the note is still waiting after the next block";

    for (int b = 0; b < 2000; ++b)
    {
        events.Clear();
        for (int k = 0; k < 24; ++k)
        {
            events.AddNoteOn(kGarbage, 0, 60, 1.0f);
            events.AddNoteOff(kGarbage, 0, 60);
        }
        plugin->process(block.Data());
    }
    EXPECT_EQ(plugin->midiQueue.capacity, capacity);
    EXPECT_LE(plugin->midiQueue.end - plugin->midiQueue.front, 2 * 48);
}

}  // namespace
}  // namespace quorvitan_test
