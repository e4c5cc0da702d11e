#include "product/Quorvitan.h"

#include "framework/core/FrameGroups.h"

#include <algorithm>
#include <cmath>

namespace
{

const char* const kModelCaptions[] = {"[analog 1]", "[analog 2]", "[digital]"};
// Stereo in, stereo out; one preset slot.
const char* const kChannelPairs = "2-2";
constexpr int kChannels = 2;
constexpr int kPresets = 1;
// The lowest "bottom level", which stands for silence.
constexpr double kBottomLevelSilence = -60.0;

// The envelope values of a run that moves are computed into a buffer of this many on the stack.
constexpr int kRunFrames = 128;

// The gain for the envelope value e: from the floor gain where the envelope is closed to unity
// where it is open, turned over with "inverse"; slope is the floor gain minus 1.
inline double GainFactor(double slope, double e, bool inverse)
{
    return inverse ? 1.0 + slope * e : 1.0 + slope * (1.0 - e);
}

// outputs := factorAt(i) x inputs for frames frames from `first` on, both channels, computed in
// double precision and rounded once to the sample type. Each group of frames reads both inputs
// before it writes: in place, input and output are one buffer.
template <typename Sample, typename FactorAt>
void ScaleStereo(const Sample* const* inputs, Sample* const* outputs, int first, int frames, FactorAt factorAt)
{
    const Sample* inLeft = inputs[0] + first;
    const Sample* inRight = inputs[1] + first;
    Sample* outLeft = outputs[0] + first;
    Sample* outRight = outputs[1] + first;
    ForEachFrameGroup<2>(frames,
                         [&](int i, auto width)
                         {
                             constexpr int kWidth = decltype(width)::value;
                             double factor[kWidth], left[kWidth], right[kWidth];
                             for (int k = 0; k < kWidth; ++k) factor[k] = factorAt(i + k);
                             for (int k = 0; k < kWidth; ++k) left[k] = static_cast<double>(inLeft[i + k]);
                             for (int k = 0; k < kWidth; ++k) right[k] = static_cast<double>(inRight[i + k]);
                             for (int k = 0; k < kWidth; ++k) outLeft[i + k] = static_cast<Sample>(factor[k] * left[k]);
                             for (int k = 0; k < kWidth; ++k)
                                 outRight[i + k] = static_cast<Sample>(factor[k] * right[k]);
                         });
}

}  // namespace

IEffectConfig Quorvitan::Configuration()
{
    IEffectConfig config;
    config.paramCount = kParamCount;
    config.presetCount = kPresets;
    config.channels = kChannelPairs;
    return config;
}

bool Quorvitan::ConstructionComplete() const
{
    return ParamCount() == kParamCount && InputLineCount() == kChannels && OutputLineCount() == kChannels &&
           LegalPairCount() > 0 && PresetCount() == kPresets && editorComplete;
}

Quorvitan::Quorvitan(const EditorSource& source) : IEffectVST3(Configuration())
{
    // Provisional times; the parameters' defaults follow below, once the records exist.
    envelope.Setup(sampleRate, 10.0, 15.0, 0.95, 30.0);
    // Without memory for all it needs the instance is incomplete and is never handed out.
    if (ParamCount() != kParamCount || InputLineCount() != kChannels || OutputLineCount() != kChannels ||
        LegalPairCount() == 0 || PresetCount() != kPresets)
        return;
    DefineParameters();
    editorComplete = BuildEditor(source);

    envelope.SetAttackMs(20.0);
    envelope.SetDecayMs(100.0);
    envelope.SetSustain(0.9);
    envelope.SetReleaseMs(180.0);
    downSampler.Configure(sampleRate, kHistoryColumnsPerSecond);
}

Quorvitan::~Quorvitan() = default;

void Quorvitan::DefineParameters()
{
    Record(kAttackTime).InitAsNumber("attack time", 20.0, 0.0, 1000.0, 0.1, "ms", 2.5);
    Record(kDecayTime).InitAsNumber("decay time", 100.0, 0.0, 1000.0, 0.1, "ms", 2.5);
    Record(kSustainLevel).InitAsNumber("sustain level", 90.0, 0.0, 100.0, 0.1, "%", 1.0);
    Record(kReleaseTime).InitAsNumber("release time", 180.0, 0.0, 1000.0, 0.1, "ms", 2.5);
    Record(kBottomLevel).InitAsNumber("bottom level", -60.0, -60.0, -0.1, 0.1, "dB", 1.0);

    const struct
    {
        EnvelopeParam index;
        const char* name;
    } switches[] = {
        {kVelocity, "velocity"},
        {kInverse, "inverse"},
        {kAftertouch, "aftertouch"},
        {kTrigger, "trigger"},
        {kReset, "reset"},
        {kAttackTimeX10, "attack time x 10"},
        {kDecayTimeX10, "decay time x 10"},
        {kReleaseTimeX10, "release time x 10"},
    };
    for (const auto& entry : switches) Record(entry.index).InitAsSwitch(entry.name);

    const struct
    {
        EnvelopeParam index;
        const char* name;
        double defaultModel;
    } lists[] = {
        {kAttackShape, "attack shape", kAnalog2},
        {kReleaseShape, "release shape", kAnalog1},
    };
    for (const auto& entry : lists)
    {
        IParamRecord& record = Record(entry.index);
        record.type = kParamList;
        record.InitAsNumber(entry.name, entry.defaultModel, 0.0, 2.0, 1.0, "", 1.0);
        for (int model = kAnalog1; model <= kDigital; ++model) record.AddCaption(model, kModelCaptions[model], 0.0);
    }

    Record(kBottomLevel).AddMarkedValue(kBottomLevelSilence, "-Inf ");
    Record(kSustainLevel).AddMarkedValue(0.0, "0");
    Record(kSustainLevel).AddMarkedValue(100.0, "100");
    Record(kAttackTime).AddMarkedValue(0.0, "0.0");
    Record(kDecayTime).AddMarkedValue(0.0, "0.0");
    Record(kReleaseTime).AddMarkedValue(0.0, "0.0");

    Record(kAttackTime).displayPrecision = 0;
    Record(kDecayTime).displayPrecision = 0;
    Record(kReleaseTime).displayPrecision = 0;
}

// --- Block processing ---

bool Quorvitan::HandleMidiMessage(ITimedMidiMessage* message)
{
    if (message == nullptr) return false;
    // While bypassed no block renders the queue: the message acts at once, so that held notes
    // stay counted right and nothing piles up in the queue. What is still queued from before the
    // bypass came earlier and acts first.
    if (bypassed)
    {
        while (midiQueue.front != midiQueue.end) DispatchMidiMessage(midiQueue.buffer[midiQueue.front++]);
        midiQueue.Compact();
        DispatchMidiMessage(*message);
    }
    else
    {
        midiQueue.Add(*message);
    }
    return true;
}

void Quorvitan::ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames)
{
    RenderBlock(inputs, outputs, frames);
}

void Quorvitan::ProcessStereoFloatBlock(float* const* inputs, float* const* outputs, int frames)
{
    RenderBlock(inputs, outputs, frames);
}

template <typename Sample>
inline void Quorvitan::RenderBlock(Sample* const* inputs, Sample* const* outputs, int frames)
{
    for (int frame = 0; frame < frames;)
    {
        ApplyDueMessages(frame);
        const int runEnd = NextMessageFrame(frames);
        while (frame < runEnd) frame += RenderRun(inputs, outputs, frame, runEnd - frame);
    }
    CarryMessagesIntoNextBlock(frames);
    // The trigger button hears only of a change: most blocks post nothing.
    const int32_t active = envelope.stage != EnvelopeStage::Idle ? 1 : 0;
    if (active != postedActivity || triggerChangedSincePost) PostBlockToEditor(active);
}

inline void Quorvitan::ApplyDueMessages(int frame)
{
    while (midiQueue.front != midiQueue.end && midiQueue.buffer[midiQueue.front].offset <= frame)
        DispatchMidiMessage(midiQueue.buffer[midiQueue.front++]);
}

inline int Quorvitan::NextMessageFrame(int frames) const
{
    if (midiQueue.front == midiQueue.end) return frames;
    return std::min(frames, static_cast<int>(midiQueue.buffer[midiQueue.front].offset));
}

inline bool Quorvitan::PressureLifts(EnvelopeStage stage) const
{
    return aftertouchOn && (stage == EnvelopeStage::Decay || stage == EnvelopeStage::Sustain);
}

inline double Quorvitan::Lifted(double e) const
{
    return e + (channelPressure / 127.0) * (1.0 - e);
}

template <typename Sample>
inline int Quorvitan::RenderRun(Sample* const* inputs, Sample* const* outputs, int first, int frames)
{
    if (!envelope.Holds()) return RenderMovingRun(inputs, outputs, first, frames);
    RenderHeldRun(inputs, outputs, first, frames);
    return frames;
}

template <typename Sample>
inline void Quorvitan::RenderHeldRun(Sample* const* inputs, Sample* const* outputs, int first, int frames)
{
    double e = envelope.Hold();
    if (PressureLifts(envelope.stage)) e = Lifted(e);
    downSampler.PushRepeated(e, frames, [this](double peak) { FeedHistory(peak); });
    const double factor = GainFactor(bottomGain - 1.0, e, inverseOn);
    ScaleStereo(inputs, outputs, first, frames, [factor](int) { return factor; });
}

template <typename Sample>
int Quorvitan::RenderMovingRun(Sample* const* inputs, Sample* const* outputs, int first, int frames)
{
    double values[kRunFrames];
    const EnvelopeStage stage = envelope.stage;
    const int count = envelope.Advance(values, std::min(frames, kRunFrames));
    // The pressure acts by the stage after each step: every value but the last was stepped in
    // the run's stage, the last one left the stage that the run ended in.
    if (PressureLifts(stage))
        for (int i = 0; i < count - 1; ++i) values[i] = Lifted(values[i]);
    if (PressureLifts(envelope.stage)) values[count - 1] = Lifted(values[count - 1]);
    downSampler.Push(values, count, [this](double peak) { FeedHistory(peak); });
    const double slope = bottomGain - 1.0;
    if (inverseOn)
        ScaleStereo(inputs, outputs, first, count, [&](int i) { return GainFactor(slope, values[i], true); });
    else
        ScaleStereo(inputs, outputs, first, count, [&](int i) { return GainFactor(slope, values[i], false); });
    return count;
}

inline void Quorvitan::CarryMessagesIntoNextBlock(int frames)
{
    // Nothing left: the queue starts the next block empty, as compacting would leave it.
    if (midiQueue.front == midiQueue.end)
    {
        midiQueue.front = midiQueue.end = 0;
        return;
    }
    midiQueue.Compact();
    for (int32_t k = midiQueue.front; k < midiQueue.end; ++k) midiQueue.buffer[k].offset -= frames;
}

void Quorvitan::DispatchMidiMessage(const ITimedMidiMessage& message)
{
    const int kind = message.status >> 4;
    const bool noteOn = kind == 0x9 && message.data2 > 0;
    const bool noteOff = kind == 0x8 || (kind == 0x9 && message.data2 == 0);
    if (noteOn)
    {
        ++heldNoteCount;
        if (!triggerOn && heldNoteCount == 1)
        {
            envelope.gain = velocityOn ? std::min(1.0, std::max(0.0, message.data2 / 127.0)) : 1.0;
            envelope.GateOn();
        }
    }
    else if (noteOff)
    {
        // The count never goes below 0, also while "trigger" holds the envelope open.
        heldNoteCount = heldNoteCount > 0 ? heldNoteCount - 1 : 0;
        if (!triggerOn && heldNoteCount == 0 && envelope.stage != EnvelopeStage::Idle &&
            envelope.stage != EnvelopeStage::FastRelease)
            envelope.stage = EnvelopeStage::Release;
    }
    else if (kind == 0xD)
    {
        channelPressure = message.data1;
    }
}

void Quorvitan::ResetProcessing()
{
    ILockGuard guard(&pluginLock);
    envelope.sampleRate = sampleRate;
    envelope.Recalculate();
    downSampler.Configure(sampleRate, kHistoryColumnsPerSecond);
    midiQueue.front = 0;
    midiQueue.end = 0;
    midiQueue.Resize(blockLength);
    channelPressure = 0;
    heldNoteCount = 0;
}

// --- Parameter changes ---

const Quorvitan::TimeSegment Quorvitan::kTimeSegments[3] = {
    {kAttackTime, kAttackTimeX10, &Quorvitan::attackTimeMultiplier, &AdsrEnvelope::SetAttackMs},
    {kDecayTime, kDecayTimeX10, &Quorvitan::decayTimeMultiplier, &AdsrEnvelope::SetDecayMs},
    {kReleaseTime, kReleaseTimeX10, &Quorvitan::releaseTimeMultiplier, &AdsrEnvelope::SetReleaseMs},
};

const Quorvitan::TimeSegment& Quorvitan::SegmentOf(EnvelopeParam index)
{
    for (const TimeSegment& segment : kTimeSegments)
        if (segment.time == index || segment.multiplierSwitch == index) return segment;
    return kTimeSegments[0];
}

void Quorvitan::ApplyTime(const TimeSegment& segment, bool updatePrecision)
{
    // The multiplier enters only the envelope: the precision follows the time as set and shown.
    const double t = Snapped(segment.time);
    (envelope.*segment.set)(this->*segment.multiplier * t);
    if (updatePrecision) Record(segment.time).displayPrecision = t <= 9.9 ? 1 : 0;
}

void Quorvitan::ParamChanged(int index)
{
    ILockGuard guard(&pluginLock);
    if (index < 0 || index >= kParamCount) return;

    switch (static_cast<EnvelopeParam>(index))
    {
    case kAttackTime:
        ApplyTime(SegmentOf(kAttackTime), true);
        UpdateAttackCurve(Record(kAttackTime).SnappedNormalised(), Model(kAttackShape));
        break;
    case kDecayTime:
        ApplyTime(SegmentOf(kDecayTime), true);
        UpdateDecayCurve(Record(kDecayTime).SnappedNormalised(), SustainFraction(), Model(kReleaseShape));
        break;
    case kReleaseTime:
        ApplyTime(SegmentOf(kReleaseTime), true);
        UpdateReleaseCurve(Record(kReleaseTime).SnappedNormalised(), SustainFraction(), Model(kReleaseShape));
        break;
    case kSustainLevel:
        envelope.SetSustain(SustainFraction());
        UpdateSustainCurve(SustainFraction());
        break;
    case kVelocity: velocityOn = SwitchOn(kVelocity); break;
    case kAttackShape:
        ApplyAttackShape();
        UpdateAttackCurve(Record(kAttackTime).SnappedNormalised(), Model(kAttackShape));
        PostAttackLabel();
        break;
    case kReleaseShape:
        ApplyReleaseShape();
        UpdateReleaseCurve(Record(kReleaseTime).SnappedNormalised(), SustainFraction(), Model(kReleaseShape));
        UpdateDecayCurve(Record(kDecayTime).SnappedNormalised(), SustainFraction(), Model(kReleaseShape));
        PostReleaseLabel();
        break;
    case kBottomLevel:
    {
        const double d = Snapped(kBottomLevel);
        bottomGain = d == kBottomLevelSilence ? 0.0 : std::pow(10.0, d * 0.05);
        break;
    }
    case kInverse:
        inverseOn = SwitchOn(kInverse);
        UpdateAttackCurve(Record(kAttackTime).SnappedNormalised(), Model(kAttackShape));
        UpdateSustainCurve(SustainFraction());
        break;
    case kAftertouch: aftertouchOn = SwitchOn(kAftertouch); break;
    case kTrigger:
        ApplyTrigger();
        triggerChangedSincePost = true;
        break;
    case kReset:
        if (SwitchOn(kReset))
        {
            envelope.stage = EnvelopeStage::FastRelease;
            heldNoteCount = 0;
            triggerRearmed = true;
            resetBlock = BlocksBegun();
        }
        break;
    case kAttackTimeX10:
    case kDecayTimeX10:
    case kReleaseTimeX10:
    {
        const TimeSegment& segment = SegmentOf(static_cast<EnvelopeParam>(index));
        this->*segment.multiplier = SwitchOn(segment.multiplierSwitch) ? 10 : 1;
        ApplyTime(segment, false);
        break;
    }
    case kParamCount: break;
    }
}

void Quorvitan::ApplyAttackShape()
{
    switch (Model(kAttackShape))
    {
    case kAnalog1:
        envelope.attackRatio = AnalogOneAttackRatio;
        envelope.Recalculate();
        envelope.attackLinear = false;
        break;
    case kDigital: envelope.attackLinear = true; break;
    default:
        envelope.attackRatio = AnalogTwoAttackRatio;
        envelope.Recalculate();
        envelope.attackLinear = false;
        break;
    }
}

void Quorvitan::ApplyReleaseShape()
{
    switch (Model(kReleaseShape))
    {
    case kAnalog2:
        envelope.decayRatio = envelope.releaseRatio = AnalogTwoReleaseRatio;
        envelope.Recalculate();
        envelope.decayReleaseLinear = false;
        break;
    case kDigital: envelope.decayReleaseLinear = true; break;
    default:
        envelope.decayRatio = envelope.releaseRatio = AnalogOneReleaseRatio;
        envelope.Recalculate();
        envelope.decayReleaseLinear = false;
        break;
    }
}

void Quorvitan::ApplyTrigger()
{
    // Hosts send an automated value again with every block: only turning the switch on starts
    // the attack, or a held "on" would restart it block after block; likewise only turning it off
    // releases, or a resent "off" would turn a reset's fast release into a slow one. A reset
    // re-arms it, so that the envelope does not stay shut while "trigger" stays on; a held reset,
    // sent again with every block, keeps cutting.
    const bool wasOn = triggerOn;
    triggerOn = SwitchOn(kTrigger);
    if (heldNoteCount != 0) return;
    if (!triggerOn)
    {
        if (wasOn) envelope.stage = EnvelopeStage::Release;
        return;
    }
    const bool rearmedStarts = triggerRearmed && resetBlock != BlocksBegun();
    if (wasOn && !rearmedStarts) return;
    envelope.GateOn();
    triggerRearmed = false;
}
