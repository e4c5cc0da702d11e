// Benchmark of the VST 3 adapter's `process` for 512-frame stereo blocks through the test plug-in
// (whose ProcessAudioBlock applies a gain), in 32-bit and 64-bit samples, without parameter
// changes and with two points for each of the plug-in's parameters in every block. Set beside
// "ImportInputs+RenderFloat/stereo/512" (BlockRenderingBenchmark.cpp), the plug-in base's own
// 32-bit road without the adapter, it shows what the adapter adds.
//
// The counters are those of BlockRenderingBenchmark.cpp: "ns_per_frame" is the time of one stereo
// frame in nanoseconds ("time_per_frame" the same in seconds); items_per_second counts frames.

#include "tests/framework/vst3/TestPlugin.h"

#include "tools/host/ProcessBlock.h"
#include "tools/host/TestParameterChanges.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kFrames = 512;

void BM_Process(benchmark::State& state, int32 sampleSize, bool withChanges)
{
    TestPlugin* plugin = new TestPlugin;
    plugin->initialize(nullptr);
    plugin->activateBus(kAudio, kInput, 0, true);
    plugin->activateBus(kAudio, kOutput, 0, true);
    ProcessSetup setup{kRealtime, sampleSize, kFrames, 48000.0};
    if (plugin->setupProcessing(setup) != kResultOk) state.SkipWithError("setupProcessing refused");
    plugin->setActive(true);

    host::ProcessBlock block(host::ProcessBlock::Stereo(sampleSize, kFrames));
    block.FillInputs(0.5);
    host::TestParameterChanges changes;
    if (withChanges)
    {
        for (int i = 0; i < TestPlugin::kPlainCount; ++i)
        {
            changes.AddChange(i, 0, 0.25);
            changes.AddChange(i, kFrames / 2, 0.75);
        }
        block.SetParameterChanges(&changes);
    }

    for (auto _ : state)
    {
        plugin->process(block.Data());
        benchmark::ClobberMemory();
    }

    const double last = sampleSize == kSample64 ? block.Output64(0, 1)[kFrames - 1] : block.Output32(0, 1)[kFrames - 1];
    if (last != 0.5 * TestPlugin::kGain) state.SkipWithError("the block was not rendered");

    plugin->setActive(false);
    plugin->terminate();
    plugin->release();

    state.SetItemsProcessed(state.iterations() * kFrames);
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["ns_per_frame"] = benchmark::Counter(kFrames * 1e-9, kPerFrame);
    state.counters["time_per_frame"] = benchmark::Counter(kFrames, kPerFrame);
}

BENCHMARK_CAPTURE(BM_Process, Sample32, kSample32, false)->Name("process/32-bit/stereo/512");
BENCHMARK_CAPTURE(BM_Process, Sample32Changes, kSample32, true)->Name("process/32-bit+changes/stereo/512");
BENCHMARK_CAPTURE(BM_Process, Sample64, kSample64, false)->Name("process/64-bit/stereo/512");
BENCHMARK_CAPTURE(BM_Process, Sample64Changes, kSample64, true)->Name("process/64-bit+changes/stereo/512");

}  // namespace
