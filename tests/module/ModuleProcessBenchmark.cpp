// The time of the real module's `process`, loaded from its bundle, per frame (the counter
// per_frame), in the scenarios of ProcessScenarios.h and in both sample sizes, beside the floor: a
// plain stereo gain loop over the same blocks. scripts/bench.sh sets these figures next to the
// instruction counts of the same scenarios.

#include "tests/module/GainLoopFloor.h"
#include "tests/module/ProcessScenarios.h"
#include "tools/host/ModuleLoader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

constexpr int kFrames = PluginSession::kBlockFrames;

// The module, loaded once for every benchmark of the program.
host::ModuleLoader& Module()
{
    static host::ModuleLoader loader;
    if (!loader.IsLoaded()) loader.LoadBundle(QUORVITAN_BUNDLE_DIR);
    return loader;
}

void SetPerFrame(benchmark::State& state)
{
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    // Frames per second, inverted: seconds per frame, shown with its prefix (ns).
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ModuleProcess(benchmark::State& state, const ProcessScenario* scenario, int32 sampleSize)
{
    host::ModuleLoader& module = Module();
    IPtr<IPluginFactory> factory = module.Factory();
    if (!factory)
    {
        state.SkipWithError(module.Error().c_str());
        return;
    }
    PluginSession session;
    if (!StartScenario(session, factory, *scenario, sampleSize))
    {
        state.SkipWithError(session.Error().empty() ? "process failed" : session.Error().c_str());
        return;
    }
    int block = scenario->warmUpBlocks;
    for (auto _ : state)
    {
        if (RenderScenarioBlock(session, *scenario, block++) != kResultOk)
        {
            state.SkipWithError("process failed");
            break;
        }
    }
    SetPerFrame(state);
}

void Floor(benchmark::State& state)
{
    std::vector<double> inLeft(kFrames, kLeftInput), inRight(kFrames, kRightInput);
    std::vector<double> outLeft(kFrames), outRight(kFrames);
    for (auto _ : state)
    {
        GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), 0.9, kFrames);
        benchmark::ClobberMemory();
    }
    SetPerFrame(state);
}

[[maybe_unused]] const bool kRegistered = []
{
    for (const ProcessScenario& scenario : kProcessScenarios)
        for (int32 size : {kSample32, kSample64})
        {
            const std::string name =
                std::string("ModuleProcess/") + scenario.name + (size == kSample64 ? "/64-bit" : "/32-bit");
            benchmark::RegisterBenchmark(name.c_str(), ModuleProcess, &scenario, size);
        }
    benchmark::RegisterBenchmark("ModuleProcess/floor", Floor);
    return true;
}();

}  // namespace
}  // namespace module_test
