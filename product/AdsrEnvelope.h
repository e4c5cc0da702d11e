// AdsrEnvelope: the envelope generator of the envelope processor.
//
// A five-stage machine (attack, decay, sustain, release and a one-millisecond
// fast release) that produces one envelope level per audio sample. Attack,
// decay and release are each either exponential, with a curvature set by a
// ratio, or linear. The attack has its own model; decay and release share one.
//
// The envelope is a value record: no virtual operations, no heap memory and no
// lock of its own. The product owns one as a plain member and writes some
// fields directly (stage, gain and sampleRate from its block processing, the
// three ratios and the two linear flags from its parameter changes), so all
// fields are public.
//
// Concurrency: the envelope has no lock; every call comes with the plug-in
// lock (PluginLock) held by the caller:
//   - NextLevel and the note-driven GateOn: the audio thread, inside process.
//   - Setup: the product's constructor, before any other thread sees the object.
//   - The setters, Recalculate and the switch-driven GateOn: ParamChanged and
//     ResetProcessing, on the audio thread or the UI thread; both take the
//     plug-in lock themselves.
//   - Direct field writes by the product follow the same rule.
//
// This header includes no VST 3, editor or Windows header.

#pragma once

#include <cstdint>

// The stage of the envelope, a 32-bit signed integer.
enum class EnvelopeStage : std::int32_t
{
    Idle = 0,        // level 0
    Attack = 1,      // rises toward 1.0
    Decay = 2,       // falls toward the sustain level
    Sustain = 3,     // the sustain level
    Release = 4,     // falls toward 0
    FastRelease = 5  // falls toward 0 by a fixed step (full scale in 1 ms)
};

// The curvature constants, process-wide, computed once when the module is
// loaded (dynamic initialisation of AdsrEnvelope.cpp). A ratio r is the
// distance, as a fraction of full scale, by which the exponential's target
// lies beyond the segment's end. Being dynamically initialised, they must not
// be read from another translation unit's static initialiser (Setup does not
// read them: it evaluates the same formulas itself).
extern const double AnalogOneAttackRatio;   // e^-3.3 / (1 - e^-3.3): attack of "[analog 1]"
extern const double AnalogTwoAttackRatio;   // e^-1.5 / (1 - e^-1.5): attack of "[analog 2]"
extern const double AnalogOneReleaseRatio;  // e^-4.95: decay and release of "[analog 1]"
extern const double AnalogTwoReleaseRatio;  // e^-2.3: decay and release of "[analog 2]"

struct AdsrEnvelope
{
    // The state first, then each segment's time and what is derived from it.
    // Times already include the product's "x 10" multipliers; the envelope
    // knows nothing of them.
    // The initialisers only keep a never-set-up envelope harmless (Idle, 0);
    // the product calls Setup at construction.
    EnvelopeStage stage = EnvelopeStage::Idle;  // current stage
    double level = 0.0;                         // level before the velocity gain, 0 .. 1
    double gain = 1.0;                          // velocity gain; the output is gain * level
    double sampleRate = 0.0;                    // samples per second
    double attackMs = 0.0;                      // attack time in milliseconds
    std::int32_t attackSamples = 0;             // attack length in samples
    double attackCoef = 0.0;                    // multiplier of the exponential attack step
    double attackBase = 0.0;                    // addend of the exponential attack step
    double attackRatio = 0.0;                   // curvature ratio of the attack
    double attackStep = 0.0;                    // increment of the linear attack
    double decayMs = 0.0;                       // decay time in milliseconds
    std::int32_t decaySamples = 0;              // decay length in samples
    double decayCoef = 0.0;                     // multiplier of the exponential decay step
    double decayBase = 0.0;                     // addend of the exponential decay step
    double decayRatio = 0.0;                    // curvature ratio of the decay
    double decayStep = 0.0;                     // increment (negative) of the linear decay
    double sustain = 0.0;                       // sustain level, 0 .. 1
    double releaseMs = 0.0;                     // release time in milliseconds
    std::int32_t releaseSamples = 0;            // release length in samples
    double releaseCoef = 0.0;                   // multiplier of the exponential release step
    double releaseBase = 0.0;                   // addend of the exponential release step
    double releaseRatio = 0.0;                  // curvature ratio of the release
    double releaseStep = 0.0;                   // increment (negative) of the linear release
    double fastReleaseStep = 0.0;               // decrement per sample in FastRelease
    bool attackLinear = false;                  // the attack uses attackStep
    bool decayReleaseLinear = false;            // decay and release use their steps

    // Stage Idle, level 0, gain 1.0; stores the rate, the three times and the
    // sustain level; attack ratio e^-1.5 / (1 - e^-1.5), decay and release
    // ratios e^-4.95, both linear flags false; then Recalculate.
    // Called once by the product's constructor (44100, 10, 15, 0.95, 30),
    // before any other thread sees the object.
    void Setup(double sampleRateHz, double attackTimeMs, double decayTimeMs, double sustainLevel, double releaseTimeMs);

    // Store the time and recompute that segment's length, coefficient, base
    // and step (computes exp and log). Called from ParamChanged or
    // ResetProcessing, on the audio or UI thread, under the plug-in lock.
    // Never change stage, level or gain.
    void SetAttackMs(double ms);
    void SetDecayMs(double ms);
    void SetReleaseMs(double ms);

    // sustain := s, then SetDecayMs(decayMs) (the decay's exponential target
    // depends on the sustain level). Same callers and lock as the setters.
    void SetSustain(double s);

    // Re-derives every segment from the stored times (attack, decay, sustain,
    // release, in that order) and the fast-release step. Call after writing
    // sampleRate or a ratio. Same callers and lock as the setters; never
    // changes stage, level or gain.
    void Recalculate();

    // Starts the attack from the current level; with a zero-length attack the
    // level jumps to 1.0, and with a zero-length decay as well the stage goes
    // straight to Sustain. Called on the audio thread for the first held note
    // (after the product sets gain), and from ParamChanged for the "trigger"
    // switch; always under the plug-in lock. Does not allocate or block.
    void GateOn()
    {
        stage = EnvelopeStage::Attack;
        if (attackSamples <= 0)
        {
            level = 1.0;
            if (decaySamples <= 0) stage = EnvelopeStage::Sustain;
        }
    }

    // Advances one sample and returns gain * level. Audio thread, with the
    // plug-in lock held by the caller; allocates nothing, blocks nothing.
    // The sample on which a stage ends already returns the clamped value
    // (1.0, the sustain level or 0); the next stage starts on the next call.
    double NextLevel()
    {
        double value = 0.0;
        Advance(&value, 1);
        return value;
    }

    // Advances up to count samples, all of them in the current stage: writes
    // what NextLevel would answer for each of them into values and answers
    // how many it wrote. It stops after the sample that ends the stage, so
    // every value but the last was stepped in the stage the call began in, and
    // the last one leaves the stage that follows. Idle and Sustain never end by
    // themselves: they take all count samples. Nothing for a count below 1.
    // Audio thread, as NextLevel; the steps run on local copies of the fields,
    // one multiply-add or add and one comparison per sample.
    int Advance(double* values, int count);

    // Idle and Sustain hold one level until the product changes the stage, so
    // a run of their samples needs no step per sample (Hold).
    bool Holds() const { return stage == EnvelopeStage::Idle || stage == EnvelopeStage::Sustain; }

    // One or more samples of Idle or Sustain at once (only while Holds()): the
    // level becomes the held one, and the answer is what NextLevel answers for
    // each of the samples. Audio thread, as NextLevel.
    double Hold()
    {
        level = stage == EnvelopeStage::Sustain ? sustain : 0.0;
        return gain * level;
    }
};
