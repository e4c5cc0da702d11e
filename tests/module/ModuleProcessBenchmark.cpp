// The cost of the real module's `process`, loaded from its bundle, for 512-frame stereo blocks at
// 44100 Hz, as time per frame (the counter per_frame). With the envelope running, each
// block carries a note-on at frame 0 and its note-off at frame 256, so every block runs an attack
// and a release and dispatches two MIDI messages; bypassed, the same blocks pass the input.

#include "tests/module/PluginSession.h"
#include "tools/host/ModuleLoader.h"

#include <benchmark/benchmark.h>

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

void ModuleProcess(benchmark::State& state, int32 sampleSize, bool bypassed)
{
    host::ModuleLoader& module = Module();
    IPtr<IPluginFactory> factory = module.Factory();
    if (!factory)
    {
        state.SkipWithError(module.Error().c_str());
        return;
    }
    PluginSession session;
    if (!session.Start(factory, {sampleSize, false, ""}))
    {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    if (bypassed) session.Change(kBypassId, 1.0);
    // The first block fills the buffers; the timed ones process the same input again.
    if (session.Process() != kResultOk)
    {
        state.SkipWithError("process failed");
        return;
    }

    for (auto _ : state)
    {
        session.NoteOn(0, 0.8f);
        session.NoteOff(PluginSession::kBlockFrames / 2);
        if (session.ProcessAgain() != kResultOk)
        {
            state.SkipWithError("process failed");
            break;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * PluginSession::kBlockFrames;
    // Frames per second, inverted: seconds per frame, shown with its prefix (ns).
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(ModuleProcess, Float32Envelope, kSample32, false);
BENCHMARK_CAPTURE(ModuleProcess, Float32Bypassed, kSample32, true);
BENCHMARK_CAPTURE(ModuleProcess, Float64Envelope, kSample64, false);
BENCHMARK_CAPTURE(ModuleProcess, Float64Bypassed, kSample64, true);

}  // namespace
}  // namespace module_test
