#pragma once

#include "framework/vst3/IEffectVST3.h"
#include "product/AdsrEnvelope.h"
#include "product/EnvelopeParam.h"
#include "product/ITimedMidiQueue.h"
#include "product/editor/PeakDetectingDownSampler.h"

// The effect: the loudness of a stereo signal follows an attack-decay-sustain-release envelope
// that MIDI notes trigger, with three curve models, velocity, aftertouch, inverse, a floor level,
// x 10 time ranges, trigger and reset.
//
// Threads: everything here runs under the plug-in lock. ProcessAudioBlock, HandleMidiMessage and
// ParamChanged run on the audio thread inside `process` (no allocation, no blocking once warmed
// up); ParamChanged also runs on the UI thread (editor edits, state loads) and ResetProcessing on
// the UI thread while processing is off.
class Quorvitan : public IEffectVST3
{
public:
    // The history display's columns per second: its width in pixels over its length in seconds.
    static constexpr double kHistoryColumnsPerSecond = 256.0 / 2.0;

    Quorvitan();
    ~Quorvitan() override;

    void ResetProcessing() override;
    void ParamChanged(int index) override;
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override;
    bool HandleMidiMessage(ITimedMidiMessage* message) override;

    // Applies one due MIDI message to the envelope state.
    void DispatchMidiMessage(const ITimedMidiMessage& message);

    // The product's configuration of the plug-in base.
    static IEffectConfig Configuration();

    // Whether the constructor could make everything the instance works with (memory may run
    // out): every parameter record, both channel lines each way, a legal channel pair and the
    // preset slot. Only a complete instance may be handed to a host.
    bool ConstructionComplete() const;

    AdsrEnvelope envelope;
    PeakDetectingDownSampler downSampler;
    ITimedMidiQueue midiQueue{1024, 1024};
    double bottomGain = 0.0;
    int32_t heldNoteCount = 0;
    int32_t attackTimeMultiplier = 1;
    int32_t decayTimeMultiplier = 1;
    int32_t releaseTimeMultiplier = 1;
    int32_t channelPressure = 0;
    bool velocityOn = false;
    bool inverseOn = false;
    bool aftertouchOn = false;
    bool triggerOn = false;
    // A reset has cut the envelope since "trigger" last started it: the next "on" of "trigger"
    // starts it again, unless it comes with the block in which a reset acted.
    bool triggerRearmed = false;
    uint64_t resetBlock = 0;

private:
    // --- Block processing: audio thread, inside ProcessAudioBlock; no allocation, no lock ---

    // Dispatches every queued message due at or before the frame.
    void ApplyDueMessages(int frame);
    // The frame at which the next queued message falls due, frames when none does in the block.
    int NextMessageFrame(int frames) const;
    // Renders frames frames from `first` on, or fewer when the envelope's stage ends earlier,
    // with no message in between; answers the frames rendered (at least 1 of at least 1).
    int RenderRun(double* const* inputs, double* const* outputs, int first, int frames);
    // A run of Idle or Sustain: one envelope value for all of its frames, a plain gain.
    void RenderHeldRun(double* const* inputs, double* const* outputs, int first, int frames);
    // A run of a moving stage, at most kRunFrames long: the envelope's values, then their gains.
    int RenderMovingRun(double* const* inputs, double* const* outputs, int first, int frames);
    // Whether channel pressure lifts the envelope value of a step that leaves this stage.
    bool PressureLifts(EnvelopeStage stage) const;
    // The envelope value e lifted by the channel pressure's share of the rest to 1.
    double Lifted(double e) const;
    // Keeps the messages not yet due, their offsets moved into the next block's frame.
    void CarryMessagesIntoNextBlock(int frames);

    void DefineParameters();
    IParamRecord& Record(EnvelopeParam index) const { return *ParamRecordAt(index); }
    double Snapped(EnvelopeParam index) const { return Record(index).SnapToMarkedValue(); }
    bool SwitchOn(EnvelopeParam index) const { return Record(index).value >= 0.5; }
    int32_t Model(EnvelopeParam index) const { return static_cast<int32_t>(Record(index).value); }
    // A time segment: its time parameter, its "x 10" switch, its multiplier and envelope setter.
    struct TimeSegment
    {
        EnvelopeParam time;
        EnvelopeParam multiplierSwitch;
        int32_t Quorvitan::*multiplier;
        void (AdsrEnvelope::*set)(double);
    };
    static const TimeSegment kTimeSegments[3];
    // The segment of a time parameter or of its "x 10" switch (only those are passed).
    static const TimeSegment& SegmentOf(EnvelopeParam index);
    // Sets the segment's envelope time from its snapped time and multiplier; a change of the time
    // itself also sets its display precision (one decimal up to 9.9 ms).
    void ApplyTime(const TimeSegment& segment, bool updatePrecision);
    void ApplyAttackShape();
    void ApplyReleaseShape();
    void ApplyTrigger();
};
