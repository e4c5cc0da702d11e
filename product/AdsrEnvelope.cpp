// AdsrEnvelope: the segment set-up of the envelope generator, which computes
// exponentials and logarithms only when a parameter, the sample rate or a
// model changes, and the per-sample steps of its stages.

#include "product/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

// The formulas of the curvature constants. Setup calls these directly
// rather than reading the constants, so it gives the same values even if it
// ran during another translation unit's static initialisation.
double ComputeAnalogOneAttackRatio()
{
    return std::exp(-3.3) / (1.0 - std::exp(-3.3));
}
double ComputeAnalogTwoAttackRatio()
{
    return std::exp(-1.5) / (1.0 - std::exp(-1.5));
}
double ComputeAnalogOneReleaseRatio()
{
    return std::exp(-4.95);
}
double ComputeAnalogTwoReleaseRatio()
{
    return std::exp(-2.3);
}

// (sampleRate x 0.001) x ms, in that order, truncated toward zero to a 32-bit
// integer. Values outside the int32 range (not reached by the product's
// times) saturate instead of being undefined behaviour; NaN gives 0.
std::int32_t SegmentSamples(double sampleRate, double ms)
{
    const double samples = (sampleRate * 0.001) * ms;
    if (std::isnan(samples)) return 0;
    if (samples >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (samples <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(samples);
}

// exp(-ln((1 + r) / r) / samples) for samples > 0, else 0: a full-scale swing
// takes the segment's number of samples (rounding may add one).
double SegmentCoef(double ratio, std::int32_t samples)
{
    if (samples > 0) return std::exp(-std::log((1.0 + ratio) / ratio) / static_cast<double>(samples));
    return 0.0;
}

// The step of an exponential segment: toward the target beyond its end.
struct ExponentialStep
{
    double coef;
    double base;
    double operator()(double level) const { return coef * level + base; }
};

// The step of a linear segment (or of the fast release).
struct LinearStep
{
    double step;
    double operator()(double level) const { return level + step; }
};

// Steps a segment up to count samples on local copies of the level and gain (the values may lie
// anywhere, so writing them must not make the compiler reload the envelope's fields). The sample
// on which ended(level) holds clamps to endLevel and hands over to the next stage; it is the last
// one written.
template <typename Step, typename Ended>
int StepSegment(AdsrEnvelope& envelope, double* values, int count, Step step, Ended ended, double endLevel,
                EnvelopeStage next)
{
    const double gain = envelope.gain;
    double level = envelope.level;
    for (double* value = values; value != values + count; ++value)
    {
        level = step(level);
        if (ended(level))
        {
            envelope.level = endLevel;
            envelope.stage = next;
            *value = gain * endLevel;
            return static_cast<int>(value - values) + 1;
        }
        *value = gain * level;
    }
    envelope.level = level;
    return count;
}

// A decay or a release: linear or exponential by the model that they share.
template <typename Ended>
int StepFalling(AdsrEnvelope& envelope, double* values, int count, bool linear, LinearStep linearStep,
                ExponentialStep exponentialStep, Ended ended, double endLevel, EnvelopeStage next)
{
    if (linear) return StepSegment(envelope, values, count, linearStep, ended, endLevel, next);
    return StepSegment(envelope, values, count, exponentialStep, ended, endLevel, next);
}

}  // namespace

extern const double AnalogOneAttackRatio = ComputeAnalogOneAttackRatio();
extern const double AnalogTwoAttackRatio = ComputeAnalogTwoAttackRatio();
extern const double AnalogOneReleaseRatio = ComputeAnalogOneReleaseRatio();
extern const double AnalogTwoReleaseRatio = ComputeAnalogTwoReleaseRatio();

void AdsrEnvelope::Setup(double sampleRateHz, double attackTimeMs, double decayTimeMs, double sustainLevel,
                         double releaseTimeMs)
{
    stage = EnvelopeStage::Idle;
    level = 0.0;
    gain = 1.0;
    sampleRate = sampleRateHz;
    attackMs = attackTimeMs;
    decayMs = decayTimeMs;
    sustain = sustainLevel;
    releaseMs = releaseTimeMs;
    attackRatio = ComputeAnalogTwoAttackRatio();
    decayRatio = ComputeAnalogOneReleaseRatio();
    releaseRatio = decayRatio;
    attackLinear = false;
    decayReleaseLinear = false;
    Recalculate();
}

void AdsrEnvelope::SetAttackMs(double ms)
{
    const double r = attackRatio;
    attackMs = ms;
    attackSamples = SegmentSamples(sampleRate, ms);
    attackCoef = SegmentCoef(r, attackSamples);
    attackStep = attackSamples > 0 ? 1.0 / static_cast<double>(attackSamples) : 1.0;
    attackBase = (1.0 + r) * (1.0 - attackCoef);
}

void AdsrEnvelope::SetDecayMs(double ms)
{
    const double r = decayRatio;
    decayMs = ms;
    decaySamples = SegmentSamples(sampleRate, ms);
    decayCoef = SegmentCoef(r, decaySamples);
    decayStep = decaySamples > 0 ? -1.0 / static_cast<double>(decaySamples) : -1.0;
    decayBase = (sustain - r) * (1.0 - decayCoef);
}

void AdsrEnvelope::SetReleaseMs(double ms)
{
    const double r = releaseRatio;
    releaseMs = ms;
    releaseSamples = SegmentSamples(sampleRate, ms);
    releaseCoef = SegmentCoef(r, releaseSamples);
    releaseStep = releaseSamples > 0 ? -1.0 / static_cast<double>(releaseSamples) : -1.0;
    releaseBase = (releaseCoef - 1.0) * r;
}

void AdsrEnvelope::SetSustain(double s)
{
    sustain = s;
    SetDecayMs(decayMs);
}

void AdsrEnvelope::Recalculate()
{
    SetAttackMs(attackMs);
    SetDecayMs(decayMs);
    SetSustain(sustain);
    SetReleaseMs(releaseMs);
    fastReleaseStep = 1.0 / (sampleRate * 0.001);
}

int AdsrEnvelope::Advance(double* values, int count)
{
    if (count < 1) return 0;
    const auto atOrAboveFull = [](double x) { return x >= 1.0; };
    const auto atOrBelowZero = [](double x) { return x <= 0.0; };
    const double sustainLevel = sustain;
    const auto atOrBelowSustain = [sustainLevel](double x) { return x <= sustainLevel; };
    switch (stage)
    {
    case EnvelopeStage::Idle:
    case EnvelopeStage::Sustain: std::fill(values, values + count, Hold()); return count;
    case EnvelopeStage::Attack:
        if (attackLinear)
            return StepSegment(*this, values, count, LinearStep{attackStep}, atOrAboveFull, 1.0, EnvelopeStage::Decay);
        return StepSegment(*this, values, count, ExponentialStep{attackCoef, attackBase}, atOrAboveFull, 1.0,
                           EnvelopeStage::Decay);
    case EnvelopeStage::Decay:
        return StepFalling(*this, values, count, decayReleaseLinear, LinearStep{decayStep},
                           ExponentialStep{decayCoef, decayBase}, atOrBelowSustain, sustainLevel,
                           EnvelopeStage::Sustain);
    case EnvelopeStage::Release:
        return StepFalling(*this, values, count, decayReleaseLinear, LinearStep{releaseStep},
                           ExponentialStep{releaseCoef, releaseBase}, atOrBelowZero, 0.0, EnvelopeStage::Idle);
    case EnvelopeStage::FastRelease:
        return StepSegment(*this, values, count, LinearStep{-fastReleaseStep}, atOrBelowZero, 0.0, EnvelopeStage::Idle);
    }
    // Not an envelope stage: the level is held unchanged.
    std::fill(values, values + count, gain * level);
    return count;
}
