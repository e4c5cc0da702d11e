// Benchmark of the plug-in base's 32-bit block road: ImportInputs of a stereo host block into
// the scratch buffers, then RenderFloat through the base's pass-through ProcessAudioBlock and
// back into the host's buffers, 512 frames per block, as the adapter's `process` runs it.
//
// The counter "ns_per_frame" is the time of one stereo frame in nanoseconds ("time_per_frame"
// the same in seconds); items_per_second counts frames.

#include "framework/core/IEffectBase.h"

#include "tests/framework/core/TestEffect.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kFrames = 512;

void BM_ImportAndRenderFloat(benchmark::State& state)
{
    TestEffect effect;
    effect.SetBlockLength(kFrames);
    std::vector<std::vector<float>> hostInputs(2, std::vector<float>(kFrames));
    std::vector<std::vector<float>> hostOutputs(2, std::vector<float>(kFrames));
    for (int j = 0; j < kFrames; ++j)
    {
        hostInputs[0][j] = static_cast<float>(j) / kFrames - 0.5f;
        hostInputs[1][j] = 0.5f - static_cast<float>(j) / kFrames;
    }
    float* inputs[] = {hostInputs[0].data(), hostInputs[1].data()};
    float* outputs[] = {hostOutputs[0].data(), hostOutputs[1].data()};
    effect.ConnectAll(outputs);

    for (auto _ : state)
    {
        effect.ImportInputs(0, 2, inputs, kFrames);
        effect.RenderFloat(kFrames);
        benchmark::DoNotOptimize(hostOutputs[0].data());
        benchmark::DoNotOptimize(hostOutputs[1].data());
        benchmark::ClobberMemory();
    }

    if (hostOutputs[1][kFrames - 1] != hostInputs[1][kFrames - 1])
        state.SkipWithError("the block did not pass through");

    state.SetItemsProcessed(state.iterations() * kFrames);
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    // Frames x 1e-9 per iteration, as a rate and inverted: nanoseconds per frame (in the JSON
    // and CSV output too). The console appends "s" to every inverted rate, so "0.9s" there
    // reads 0.9 ns.
    state.counters["ns_per_frame"] = benchmark::Counter(kFrames * 1e-9, kPerFrame);
    // The same in seconds, which the console shows with its unit ("0.9ns").
    state.counters["time_per_frame"] = benchmark::Counter(kFrames, kPerFrame);
}

BENCHMARK(BM_ImportAndRenderFloat)->Name("ImportInputs+RenderFloat/stereo/512");

}  // namespace
