// Benchmark of the envelope's steps for each segment model: one sample at a
// time (NextLevel) and in runs of up to 128 samples (Advance), as the block
// processing steps it.
//
// Each iteration runs the envelope through complete cycles so that every stage
// is stepped: GateOn -> attack -> decay -> sustain, note-off -> release ->
// idle, then GateOn -> part of an attack -> "reset" -> fast release -> idle.
// The counter "ns_per_sample" is the time of one sample in nanoseconds
// ("time_per_sample" the same in seconds); items_per_second counts samples.

#include "product/AdsrEnvelope.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{

enum class Model
{
    Analog1,
    Analog2,
    Digital
};

// As the product's parameter changes set the models (the same model for attack and decay/release).
// The ratios are read here, at run time, not during static initialisation.
void ApplyModel(AdsrEnvelope& env, Model model)
{
    switch (model)
    {
    case Model::Analog1:
        env.attackRatio = AnalogOneAttackRatio;
        env.decayRatio = env.releaseRatio = AnalogOneReleaseRatio;
        env.Recalculate();
        env.attackLinear = env.decayReleaseLinear = false;
        break;
    case Model::Analog2:
        env.attackRatio = AnalogTwoAttackRatio;
        env.decayRatio = env.releaseRatio = AnalogTwoReleaseRatio;
        env.Recalculate();
        env.attackLinear = env.decayReleaseLinear = false;
        break;
    case Model::Digital: env.attackLinear = env.decayReleaseLinear = true; break;
    }
}

// At 44100 Hz: attack 5 ms (220 samples), decay 10 ms (441), sustain 0.6,
// release 20 ms (882), fast release from 0.6 about 27 samples.
constexpr double kSampleRate = 44100.0;
constexpr double kAttackMs = 5.0;
constexpr double kDecayMs = 10.0;
constexpr double kSustain = 0.6;
constexpr double kReleaseMs = 20.0;

// Lengths of the phases of one cycle, long enough for each stage to end
// (attack + decay + one sample of rounding each < kHeldSamples, release + 1 <
// kReleasedSamples), so the following stage is stepped too.
constexpr int kHeldSamples = 1024;      // attack, decay, then sustain
constexpr int kReleasedSamples = 1024;  // release, then idle
constexpr int kRetriggerSamples = 128;  // part of an attack
constexpr int kResetSamples = 128;      // fast release, then idle
constexpr int kSamplesPerCycle = kHeldSamples + kReleasedSamples + kRetriggerSamples + kResetSamples;

// How the envelope is stepped.
enum class Stepping
{
    Single,  // NextLevel, sample by sample
    Runs,    // Advance, in runs of up to kRunLength samples
};
constexpr int kRunLength = 128;

// Steps the envelope `count` samples. With kRecord (the untimed warm-up only)
// it also records which stages were stepped.
template <bool kRecord>
inline void Run(AdsrEnvelope& env, int count, Stepping stepping, std::uint32_t& stagesSeen)
{
    double values[kRunLength];
    for (int done = 0; done < count;)
    {
        if (kRecord) stagesSeen |= 1u << static_cast<int>(env.stage);
        if (stepping == Stepping::Single)
        {
            benchmark::DoNotOptimize(env.NextLevel());
            ++done;
        }
        else
        {
            done += env.Advance(values, count - done < kRunLength ? count - done : kRunLength);
            benchmark::DoNotOptimize(values);
        }
    }
}

// One full cycle, as the product drives the envelope: a note starts the attack, its note-off
// the release, and the "reset" switch cuts a new attack short.
template <bool kRecord>
inline void Cycle(AdsrEnvelope& env, Stepping stepping, std::uint32_t& stagesSeen)
{
    env.GateOn();  // first held note
    Run<kRecord>(env, kHeldSamples, stepping, stagesSeen);
    env.stage = EnvelopeStage::Release;  // last note-off
    Run<kRecord>(env, kReleasedSamples, stepping, stagesSeen);
    env.GateOn();  // a new note
    Run<kRecord>(env, kRetriggerSamples, stepping, stagesSeen);
    env.stage = EnvelopeStage::FastRelease;  // the "reset" switch
    Run<kRecord>(env, kResetSamples, stepping, stagesSeen);
}

void BM_Envelope(benchmark::State& state, Model model, Stepping stepping)
{
    AdsrEnvelope env;
    env.Setup(kSampleRate, kAttackMs, kDecayMs, kSustain, kReleaseMs);
    ApplyModel(env, model);
    env.gain = 0.8;

    // Warm-up cycle: check that every stage is exercised.
    std::uint32_t stagesSeen = 0;
    Cycle<true>(env, stepping, stagesSeen);
    constexpr std::uint32_t kAllStages = (1u << 6) - 1;  // Idle .. FastRelease
    if (stagesSeen != kAllStages || env.stage != EnvelopeStage::Idle)
    {
        state.SkipWithError("the cycle does not pass through every stage");
        return;
    }

    for (auto _ : state)
    {
        Cycle<false>(env, stepping, stagesSeen);
    }

    state.SetItemsProcessed(state.iterations() * kSamplesPerCycle);
    const auto kPerSample = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    // Samples x 1e-9 per iteration, as a rate and inverted: the value is
    // nanoseconds per sample (in the JSON and CSV output too). The console
    // appends "s" to every inverted rate, so "3.9s" there reads 3.9 ns.
    state.counters["ns_per_sample"] = benchmark::Counter(kSamplesPerCycle * 1e-9, kPerSample);
    // The same in seconds, which the console shows with its unit ("3.9ns").
    state.counters["time_per_sample"] = benchmark::Counter(kSamplesPerCycle, kPerSample);
}

// Names as the models' labels in the editor.
[[maybe_unused]] const bool kRegistered = []
{
    const struct
    {
        const char* name;
        Model model;
    } models[] = {{"[analog 1]", Model::Analog1}, {"[analog 2]", Model::Analog2}, {"[digital]", Model::Digital}};
    for (const auto& m : models)
    {
        benchmark::RegisterBenchmark((std::string("NextLevel/") + m.name).c_str(), BM_Envelope, m.model,
                                     Stepping::Single);
        benchmark::RegisterBenchmark((std::string("Advance/") + m.name).c_str(), BM_Envelope, m.model, Stepping::Runs);
    }
    return true;
}();

}  // namespace
