#pragma once

// One Quorvitan instance per test, made and released the way a host does (on the heap,
// reference counted), with the few steps that the tests of the product repeat: setting a
// parameter as the framework does, handing MIDI messages over and rendering blocks.

#include "framework/editor/ICanvas.h"
#include "product/Quorvitan.h"
#include "tools/host/HostContext.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

inline void PrintTo(EnvelopeStage stage, std::ostream* os)
{
    switch (stage)
    {
    case EnvelopeStage::Idle: *os << "Idle"; return;
    case EnvelopeStage::Attack: *os << "Attack"; return;
    case EnvelopeStage::Decay: *os << "Decay"; return;
    case EnvelopeStage::Sustain: *os << "Sustain"; return;
    case EnvelopeStage::Release: *os << "Release"; return;
    case EnvelopeStage::FastRelease: *os << "FastRelease"; return;
    }
    *os << "EnvelopeStage(" << static_cast<int>(stage) << ")";
}

namespace quorvitan_test
{

// MIDI status bytes on channel 1; a channel is added to the low four bits.
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kChannelPressure = 0xD0;

// The left input of every rendered block is this constant and the right one its negative
// half, so that each output sample shows the gain factor and a mix-up of the channels shows.
constexpr double kLeftInput = 1.0;
constexpr double kRightInput = -0.5;

// Every field of the two envelopes agrees (doubles to a few units in the last place).
inline void ExpectSameEnvelope(const AdsrEnvelope& actual, const AdsrEnvelope& expected)
{
    EXPECT_EQ(actual.stage, expected.stage);
    EXPECT_DOUBLE_EQ(actual.level, expected.level);
    EXPECT_DOUBLE_EQ(actual.gain, expected.gain);
    EXPECT_DOUBLE_EQ(actual.sampleRate, expected.sampleRate);
    EXPECT_DOUBLE_EQ(actual.attackMs, expected.attackMs);
    EXPECT_EQ(actual.attackSamples, expected.attackSamples);
    EXPECT_DOUBLE_EQ(actual.attackCoef, expected.attackCoef);
    EXPECT_DOUBLE_EQ(actual.attackBase, expected.attackBase);
    EXPECT_DOUBLE_EQ(actual.attackRatio, expected.attackRatio);
    EXPECT_DOUBLE_EQ(actual.attackStep, expected.attackStep);
    EXPECT_DOUBLE_EQ(actual.decayMs, expected.decayMs);
    EXPECT_EQ(actual.decaySamples, expected.decaySamples);
    EXPECT_DOUBLE_EQ(actual.decayCoef, expected.decayCoef);
    EXPECT_DOUBLE_EQ(actual.decayBase, expected.decayBase);
    EXPECT_DOUBLE_EQ(actual.decayRatio, expected.decayRatio);
    EXPECT_DOUBLE_EQ(actual.decayStep, expected.decayStep);
    EXPECT_DOUBLE_EQ(actual.sustain, expected.sustain);
    EXPECT_DOUBLE_EQ(actual.releaseMs, expected.releaseMs);
    EXPECT_EQ(actual.releaseSamples, expected.releaseSamples);
    EXPECT_DOUBLE_EQ(actual.releaseCoef, expected.releaseCoef);
    EXPECT_DOUBLE_EQ(actual.releaseBase, expected.releaseBase);
    EXPECT_DOUBLE_EQ(actual.releaseRatio, expected.releaseRatio);
    EXPECT_DOUBLE_EQ(actual.releaseStep, expected.releaseStep);
    EXPECT_DOUBLE_EQ(actual.fastReleaseStep, expected.fastReleaseStep);
    EXPECT_EQ(actual.attackLinear, expected.attackLinear);
    EXPECT_EQ(actual.decayReleaseLinear, expected.decayReleaseLinear);
}

// Everything that a parameter change can reach agrees: the envelope, the product's own
// members and the time parameters' display precision.
inline void ExpectSameState(const Quorvitan& actual, const Quorvitan& expected)
{
    ExpectSameEnvelope(actual.envelope, expected.envelope);
    EXPECT_DOUBLE_EQ(actual.bottomGain, expected.bottomGain);
    EXPECT_EQ(actual.heldNoteCount, expected.heldNoteCount);
    EXPECT_EQ(actual.attackTimeMultiplier, expected.attackTimeMultiplier);
    EXPECT_EQ(actual.decayTimeMultiplier, expected.decayTimeMultiplier);
    EXPECT_EQ(actual.releaseTimeMultiplier, expected.releaseTimeMultiplier);
    EXPECT_EQ(actual.channelPressure, expected.channelPressure);
    EXPECT_EQ(actual.velocityOn, expected.velocityOn);
    EXPECT_EQ(actual.inverseOn, expected.inverseOn);
    EXPECT_EQ(actual.aftertouchOn, expected.aftertouchOn);
    EXPECT_EQ(actual.triggerOn, expected.triggerOn);
    for (int index : {kAttackTime, kDecayTime, kReleaseTime})
        EXPECT_EQ(actual.ParamRecordAt(index)->displayPrecision, expected.ParamRecordAt(index)->displayPrecision)
            << actual.ParamRecordAt(index)->name;
}

// Sets an instance up as a host does before its first block: initialized with the context, its
// audio buses active, set up for blocks of up to maxFrames frames of the sample size at the rate,
// and active. The context must outlive the instance's hold on it (terminate or the last release).
inline ::testing::AssertionResult SetUpAsAHost(Quorvitan& plugin, Steinberg::FUnknown* context,
                                               Steinberg::int32 sampleSize, Steinberg::int32 maxFrames,
                                               double rate = 44100.0)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    if (plugin.initialize(context) != kResultOk) return ::testing::AssertionFailure() << "initialize refused";
    for (BusDirection direction : {kInput, kOutput})
        if (plugin.activateBus(kAudio, direction, 0, true) != kResultOk)
            return ::testing::AssertionFailure() << "activateBus refused";
    ProcessSetup setup{kRealtime, sampleSize, maxFrames, rate};
    if (plugin.setupProcessing(setup) != kResultOk) return ::testing::AssertionFailure() << "setupProcessing refused";
    if (plugin.setActive(true) != kResultOk) return ::testing::AssertionFailure() << "setActive refused";
    return ::testing::AssertionSuccess();
}

// A complete instance has its whole editor: every control, and every control that the product
// reaches through a member.
inline void ExpectWholeEditor(const Quorvitan& plugin)
{
    ASSERT_NE(plugin.Editor(), nullptr);
    EXPECT_EQ(plugin.Editor()->ControlCount(), Quorvitan::kEditorControls);
    const void* members[] = {
        plugin.attackCurve,     plugin.decayCurve,          plugin.sustainCurve,         plugin.releaseCurve,
        plugin.triggerButton,   plugin.attackShapeSelector, plugin.releaseShapeSelector, plugin.aboutOverlay,
        plugin.envelopeHistory, plugin.attackTimeKnob,      plugin.decayTimeKnob,        plugin.sustainLevelKnob,
        plugin.releaseTimeKnob, plugin.bottomLevelKnob,
    };
    for (const void* member : members) EXPECT_NE(member, nullptr);
}

// A complete instance works as a host uses it: set up, it renders a block with a note, every
// sample of it, on both channels; and it has its whole editor.
inline void ExpectItRendersANote(Quorvitan& plugin, Steinberg::FUnknown* context)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    ExpectWholeEditor(plugin);
    constexpr int32 kFrames = 64;
    ASSERT_TRUE(SetUpAsAHost(plugin, context, kSample64, kFrames));
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
    block.FillInputs(kLeftInput);
    host::TestEventList events;
    events.AddNoteOn(0, 0, 60, 1.0f);
    block.SetEvents(&events);
    ASSERT_EQ(plugin.process(block.Data()), kResultOk);
    for (int32 c = 0; c < 2; ++c)
        EXPECT_GT(block.Output64(0, c)[kFrames - 1], 0.0) << "channel " << c << " stayed shut";
    EXPECT_TRUE(block.GuardsIntact());
}

class QuorvitanTest : public ::testing::Test
{
protected:
    ~QuorvitanTest() override { plugin->release(); }

    // Replaces the instance by a new one, for the next case of a table.
    void StartAfresh()
    {
        plugin->release();
        plugin = new Quorvitan;
    }

    IParamRecord& Record(int index) { return *plugin->ParamRecordAt(index); }

    // The record's plain value is set and then announced, as a state load or the controller does.
    void SetPlain(int index, double value)
    {
        Record(index).value = value;
        plugin->ParamChanged(index);
    }

    // The host's road: a normalised value into the record, then ParamChanged.
    void SetNormalised(int index, double normalised)
    {
        Record(index).SetFromNormalised(normalised);
        plugin->ParamChanged(index);
    }

    void Send(int32_t offset, uint8_t status, uint8_t data1, uint8_t data2)
    {
        ITimedMidiMessage message{offset, status, data1, data2};
        plugin->HandleMidiMessage(&message);
    }
    void NoteOn(int32_t offset, uint8_t velocity = 100) { Send(offset, kNoteOn, 60, velocity); }
    void NoteOff(int32_t offset) { Send(offset, kNoteOff, 60, 0); }
    void Pressure(int32_t offset, uint8_t pressure) { Send(offset, kChannelPressure, pressure, 0); }

    // Renders one block through separate input and output buffers and answers the left
    // channel's gain factors; the right channel must carry the same factor.
    std::vector<double> Render(int frames)
    {
        std::vector<double> inLeft(frames, kLeftInput), inRight(frames, kRightInput);
        std::vector<double> outLeft(frames, 99.0), outRight(frames, 99.0);
        double* inputs[] = {inLeft.data(), inRight.data()};
        double* outputs[] = {outLeft.data(), outRight.data()};
        plugin->ProcessAudioBlock(inputs, outputs, frames);
        for (int i = 0; i < frames; ++i) EXPECT_DOUBLE_EQ(outRight[i], outLeft[i] * kRightInput) << "sample " << i;
        return outLeft;
    }

    // Puts the envelope into Sustain at once: zero-length attack and decay, then one note.
    void HoldNoteInSustain(double sustainPercent)
    {
        SetPlain(kAttackTime, 0.0);
        SetPlain(kDecayTime, 0.0);
        SetPlain(kSustainLevel, sustainPercent);
        NoteOn(0);
        Render(1);
        ASSERT_EQ(plugin->envelope.stage, EnvelopeStage::Sustain);
    }

    // The host context of the tests that drive the instance through its VST 3 interfaces; it
    // outlives every instance of the test.
    host::HostContext hostContext;
    Quorvitan* plugin = new Quorvitan;
};

}  // namespace quorvitan_test
