// Renders one measured run of a process scenario (ProcessScenarios.h) through the real module,
// for counting the instructions of `process` under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='IEffectVST3::process*' quorvitan_process_instructions SCENARIO 32|64 [FRAMES]
//   valgrind --tool=callgrind --toggle-collect='GainLoopFloor*' quorvitan_process_instructions floor [FRAMES]
//
// FRAMES is the block length, one of kScenarioBlockFrames (512 when not given). The counts
// gathered during the warm-up blocks are dropped, so the totals cover the measured blocks alone.
// On standard output: "frames N" and "blocks N", the frames and the calls that the totals are to
// be divided by. Exit 2 for a wrong call, 1 when the module cannot be loaded or a block fails.

#include "tests/module/GainLoopFloor.h"
#include "tests/module/ProcessScenarios.h"
#include "tools/host/ModuleLoader.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace module_test;

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: quorvitan_process_instructions floor [FRAMES]\n"
                         "       quorvitan_process_instructions SCENARIO 32|64 [FRAMES]\n  scenarios:");
    for (const ProcessScenario& scenario : kProcessScenarios) std::fprintf(stderr, " %s", scenario.name);
    std::fprintf(stderr, "\n  frames:");
    for (int32 frames : kScenarioBlockFrames) std::fprintf(stderr, " %d", frames);
    std::fprintf(stderr, "\n");
    return 2;
}

void PrintMeasured(int32 frames)
{
    std::printf("frames %d\nblocks %d\n", MeasuredBlocks(frames) * frames, MeasuredBlocks(frames));
}

int RunFloor(int32 frames)
{
    std::vector<double> inLeft(frames, kLeftInput), inRight(frames, kRightInput);
    std::vector<double> outLeft(frames), outRight(frames);
    // The gain comes from outside, as the envelope's would.
    volatile double gain = 0.9;
    GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), gain, frames);
    CALLGRIND_ZERO_STATS;
    for (int block = 0; block < MeasuredBlocks(frames); ++block)
        GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), gain, frames);
    PrintMeasured(frames);
    return 0;
}

int RunScenario(const ProcessScenario& scenario, int32 sampleSize, int32 frames)
{
    host::ModuleLoader module;
    if (!module.LoadBundle(QUORVITAN_BUNDLE_DIR))
    {
        std::fprintf(stderr, "%s\n", module.Error().c_str());
        return 1;
    }
    bool rendered = false;
    {
        IPtr<IPluginFactory> factory = module.Factory();
        PluginSession session;
        rendered = factory && StartScenario(session, factory, scenario, sampleSize, frames);
        if (rendered)
        {
            CALLGRIND_ZERO_STATS;
            const int first = WarmUpBlocks(scenario, frames);
            for (int block = first; block < first + MeasuredBlocks(frames) && rendered; ++block)
                rendered = RenderScenarioBlock(session, scenario, block) == kResultOk;
        }
        if (!rendered) std::fprintf(stderr, "%s: a block failed %s\n", scenario.name, session.Error().c_str());
    }
    if (!rendered) return 1;
    PrintMeasured(frames);
    return 0;
}

// The block length that the argument names, or 0 when it is none of the measured ones.
int32 BlockFrames(const char* argument)
{
    for (int32 frames : kScenarioBlockFrames)
        if (std::to_string(frames) == argument) return frames;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool floor = argc >= 2 && std::string(argv[1]) == "floor";
    const int framesArgument = floor ? 2 : 3;
    if (argc < framesArgument || argc > framesArgument + 1) return Usage();
    const int32 frames = argc > framesArgument ? BlockFrames(argv[framesArgument]) : PluginSession::kBlockFrames;
    if (frames == 0) return Usage();
    if (floor) return RunFloor(frames);
    const std::string size = argv[2];
    if (size != "32" && size != "64") return Usage();
    const ProcessScenario* scenario = FindProcessScenario(argv[1]);
    if (scenario == nullptr) return Usage();
    return RunScenario(*scenario, size == "64" ? kSample64 : kSample32, frames);
}
