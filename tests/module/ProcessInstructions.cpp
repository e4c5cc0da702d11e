// Renders one measured run of a process scenario (ProcessScenarios.h) through the real module,
// for counting the instructions of `process` under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='IEffectVST3::process*' quorvitan_process_instructions SCENARIO 32|64
//   valgrind --tool=callgrind --toggle-collect='GainLoopFloor*' quorvitan_process_instructions floor
//
// The counts gathered during the warm-up blocks are dropped, so the totals cover the measured
// blocks alone. On standard output: "frames N", the frames the totals are to be divided by.
// Exit 2 for a wrong call, 1 when the module cannot be loaded or a block fails.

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

constexpr int kFrames = PluginSession::kBlockFrames;

int Usage()
{
    std::fprintf(stderr, "usage: quorvitan_process_instructions floor\n"
                         "       quorvitan_process_instructions SCENARIO 32|64\n  scenarios:");
    for (const ProcessScenario& scenario : kProcessScenarios) std::fprintf(stderr, " %s", scenario.name);
    std::fprintf(stderr, "\n");
    return 2;
}

int RunFloor()
{
    std::vector<double> inLeft(kFrames, kLeftInput), inRight(kFrames, kRightInput);
    std::vector<double> outLeft(kFrames), outRight(kFrames);
    // The gain comes from outside, as the envelope's would.
    volatile double gain = 0.9;
    GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), gain, kFrames);
    CALLGRIND_ZERO_STATS;
    for (int block = 0; block < kMeasuredBlocks; ++block)
        GainLoopFloor(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), gain, kFrames);
    std::printf("frames %d\n", kMeasuredBlocks * kFrames);
    return 0;
}

int RunScenario(const ProcessScenario& scenario, int32 sampleSize)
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
        rendered = factory && StartScenario(session, factory, scenario, sampleSize);
        if (rendered)
        {
            CALLGRIND_ZERO_STATS;
            const int first = scenario.warmUpBlocks;
            for (int block = first; block < first + kMeasuredBlocks && rendered; ++block)
                rendered = RenderScenarioBlock(session, scenario, block) == kResultOk;
        }
        if (!rendered) std::fprintf(stderr, "%s: a block failed %s\n", scenario.name, session.Error().c_str());
    }
    if (!rendered) return 1;
    std::printf("frames %d\n", kMeasuredBlocks * kFrames);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "floor") return RunFloor();
    if (argc != 3) return Usage();
    const std::string size = argv[2];
    if (size != "32" && size != "64") return Usage();
    const ProcessScenario* scenario = FindProcessScenario(argv[1]);
    if (scenario == nullptr) return Usage();
    return RunScenario(*scenario, size == "64" ? kSample64 : kSample32);
}
