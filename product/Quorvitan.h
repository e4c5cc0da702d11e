#pragma once

#include "framework/vst3/IEffectVST3.h"
#include "product/AdsrEnvelope.h"
#include "product/EnvelopeParam.h"
#include "product/ITimedMidiQueue.h"
#include "product/editor/EditorSource.h"
#include "product/editor/PeakDetectingDownSampler.h"

class CurveDisplay;
class HidingOverlayWidget;
class IKnobMultiWidgetText;
class RadioButtonsWidgetText;
class SignalDisplay;
class ThreeStatesBitmapWidget;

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
    static constexpr int32_t kEditorWidth = 406;
    static constexpr int32_t kEditorHeight = 388;
    static constexpr int32_t kEditorFps = 40;
    static constexpr int32_t kEditorControls = 25;

    // The editor comes from `source`.
    explicit Quorvitan(const EditorSource& source = EditorSource::Default());
    ~Quorvitan() override;

    void ResetProcessing() override;
    void ParamChanged(int index) override;
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override;
    // The host's single-precision samples rendered as ProcessAudioBlock renders doubles.
    void ProcessStereoFloatBlock(float* const* inputs, float* const* outputs, int frames) override;
    bool HandleMidiMessage(ITimedMidiMessage* message) override;

    // Applies one due MIDI message to the envelope state.
    void DispatchMidiMessage(const ITimedMidiMessage& message);

    // The product's configuration of the plug-in base.
    static IEffectConfig Configuration();

    // Whether the constructor could make everything the instance works with (memory may run
    // out): every parameter record, both channel lines each way, a legal channel pair and the
    // preset slot, the editor with every one of its controls. Only a complete instance may be
    // handed to a host.
    bool ConstructionComplete() const;

    // --- The segment drawings: under the plug-in lock, on the thread of ParamChanged ---

    // x, a: normalised times; s: the sustain level 0 .. 1; model: a ShapeModel. The points go to
    // the editor through its hand-over.
    void UpdateAttackCurve(double x, int32_t model);
    void UpdateDecayCurve(double a, double s, int32_t model);
    // Also redraws the decay and release, which start or end on the sustain level.
    void UpdateSustainCurve(double s);
    void UpdateReleaseCurve(double a, double s, int32_t model);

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

    // The editor's controls that the product reaches, owned by the editor (which the plug-in base
    // owns): set while the editor is built, never null in a complete instance. Only the UI thread
    // touches a control, except envelopeHistory's PushValue (its own lock).
    CurveDisplay* attackCurve = nullptr;
    CurveDisplay* decayCurve = nullptr;
    CurveDisplay* sustainCurve = nullptr;
    CurveDisplay* releaseCurve = nullptr;
    ThreeStatesBitmapWidget* triggerButton = nullptr;
    RadioButtonsWidgetText* attackShapeSelector = nullptr;
    RadioButtonsWidgetText* releaseShapeSelector = nullptr;
    HidingOverlayWidget* aboutOverlay = nullptr;
    SignalDisplay* envelopeHistory = nullptr;
    IKnobMultiWidgetText* attackTimeKnob = nullptr;
    IKnobMultiWidgetText* decayTimeKnob = nullptr;
    IKnobMultiWidgetText* sustainLevelKnob = nullptr;
    IKnobMultiWidgetText* releaseTimeKnob = nullptr;
    IKnobMultiWidgetText* bottomLevelKnob = nullptr;

private:
    // --- Block processing: audio thread, inside ProcessAudioBlock; no allocation, no lock ---

    // The block in either sample type: the envelope and the gains in double precision, each
    // output sample rounded once to the sample type.
    template <typename Sample>
    void RenderBlock(Sample* const* inputs, Sample* const* outputs, int frames);
    // Dispatches every queued message due at or before the frame.
    void ApplyDueMessages(int frame);
    // The frame at which the next queued message falls due, frames when none does in the block.
    int NextMessageFrame(int frames) const;
    // Renders frames frames from `first` on, or fewer when the envelope's stage ends earlier,
    // with no message in between; answers the frames rendered (at least 1 of at least 1).
    template <typename Sample>
    int RenderRun(Sample* const* inputs, Sample* const* outputs, int first, int frames);
    // A run of Idle or Sustain: one envelope value for all of its frames, a plain gain.
    template <typename Sample>
    void RenderHeldRun(Sample* const* inputs, Sample* const* outputs, int first, int frames);
    // A run of a moving stage, at most kRunFrames long: the envelope's values, then their gains.
    template <typename Sample>
    int RenderMovingRun(Sample* const* inputs, Sample* const* outputs, int first, int frames);
    // Whether channel pressure lifts the envelope value of a step that leaves this stage.
    bool PressureLifts(EnvelopeStage stage) const;
    // The envelope value e lifted by the channel pressure's share of the rest to 1.
    double Lifted(double e) const;
    // Keeps the messages not yet due, their offsets moved into the next block's frame.
    void CarryMessagesIntoNextBlock(int frames);

    void DefineParameters();

    // --- The editor (QuorvitanEditor.cpp) ---

    // Builds the editor with its background and 24 controls in paint order and hands it to the
    // plug-in base; false when the editor or any control, list entry or hand-over slot could not
    // be had. While the instance is constructed.
    bool BuildEditor(const EditorSource& source);
    // After a block: the envelope's activity for the trigger button (1 active, 0 idle), which
    // differs from what was last posted or comes after "trigger" changed. Audio thread.
    void PostBlockToEditor(int32_t active);
    // The selectors' labels for the models now set. On the thread of ParamChanged.
    void PostAttackLabel();
    void PostReleaseLabel();
    // The history display's feed: one peak of the downsampler. Audio thread.
    void FeedHistory(double peak);

    bool editorComplete = false;
    // The hand-over slots of the attack, decay, sustain and release drawings.
    int32_t curveSlot[4] = {-1, -1, -1, -1};
    int32_t attackLabelSlot = -1;
    int32_t releaseLabelSlot = -1;
    // What the trigger button last heard of the envelope: -1 nothing yet, else 0 idle, 1 active.
    int32_t postedActivity = -1;
    // "trigger" changed since the activity was last posted: the user's press and release leave
    // the button lit, so the next block tells it again whatever the envelope did.
    bool triggerChangedSincePost = false;
    IParamRecord& Record(EnvelopeParam index) const { return *ParamRecordAt(index); }
    double Snapped(EnvelopeParam index) const { return Record(index).SnapToMarkedValue(); }
    // The snapped "sustain level" as a fraction, 0 .. 1.
    double SustainFraction() const { return Snapped(kSustainLevel) * 0.01; }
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
