// The time of the real module's `process`, loaded from its bundle, per frame (the counter
// per_frame), in the scenarios of ProcessScenarios.h, in both sample sizes and at each measured
// block length, beside the floor: a plain stereo gain loop over the same blocks. scripts/bench.sh sets these figures next to the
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

// The module, loaded once for every benchmark of the program.
host::ModuleLoader& Module()
{
    static host::ModuleLoader loader;
    if (!loader.IsLoaded()) loader.LoadBundle(QUORVITAN_BUNDLE_DIR);
    return loader;
}

void SetPerFrame(benchmark::State& state, int32 blockFrames)
{
    const double frames = static_cast<double>(state.iterations()) * blockFrames;
    // Frames per second, inverted: seconds per frame, shown with its prefix (ns).
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ModuleProcess(benchmark::State& state, const ProcessScenario* scenario, int32 sampleSize, int32 frames)
{
    host::ModuleLoader& module = Module();
    IPtr<IPluginFactory> factory = module.Factory();
    if (!factory)
    {
        state.SkipWithError(module.Error().c_str());
        return;
    }
    PluginSession session;
    if (!StartScenario(session, factory, *scenario, sampleSize, frames))
    {
        state.SkipWithError(session.Error().empty() ? "process failed" : session.Error().c_str());
        return;
    }
    int block = WarmUpBlocks(*scenario, frames);
    for (auto _ : state)
    {
        if (RenderScenarioBlock(session, *scenario, block++) != kResultOk)
        {
            state.SkipWithError("process failed");
            break;
        }
    }
    SetPerFrame(state, frames);
}

void Floor(benchmark::State& state, int32 frames)
{
    std::vector<double> inLeft(frames, kLeftInput), inRight(frames, kRightInput);
    std::vector<double> outLeft(frames), outRight(frames);
    for (auto _ : state)
    {
        GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), 0.9, frames);
        benchmark::ClobberMemory();
    }
    SetPerFrame(state, frames);
}

// Names: ModuleProcess/SCENARIO/32-bit|64-bit/FRAMES and ModuleProcess/floor/FRAMES.
[[maybe_unused]] const bool kRegistered = []
{
    for (int32 frames : kScenarioBlockFrames)
    {
        const std::string length = "/" + std::to_string(frames);
        for (const ProcessScenario& scenario : kProcessScenarios)
            for (int32 size : {kSample32, kSample64})
            {
                const std::string name = std::string("ModuleProcess/") + scenario.name +
                                         (size == kSample64 ? "/64-bit" : "/32-bit") + length;
                benchmark::RegisterBenchmark(name.c_str(), ModuleProcess, &scenario, size, frames);
            }
        benchmark::RegisterBenchmark(("ModuleProcess/floor" + length).c_str(), Floor, frames);
    }
    return true;
}();

}  // namespace
}  // namespace module_test
