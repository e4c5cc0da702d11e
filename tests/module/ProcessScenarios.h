#pragma once

// The situations in which the cost of the real module's `process` is measured, shared by the
// time benchmark (ModuleProcessBenchmark.cpp) and the instruction count under callgrind
// (ProcessInstructions.cpp), so that both figures describe the same blocks: stereo blocks at
// 48 kHz with separate input and output buffers, the default parameters, set up for blocks of
// 512 frames and rendered in blocks of 512 frames (the hosts' common length) or of 32 (where the
// fixed cost of one call shows).

#include "tests/module/PluginSession.h"

#include <string>

namespace module_test
{

constexpr double kScenarioSampleRate = 48000.0;
// The block lengths at which the scenarios are measured.
constexpr Steinberg::int32 kScenarioBlockFrames[] = {512, 32};
// One measured run: 94 blocks of 512 frames, about one second at 48 kHz, whatever the block length.
constexpr int kMeasuredFrames = 94 * 512;

// The blocks of `frames` frames that one measured run renders.
constexpr int MeasuredBlocks(Steinberg::int32 frames)
{
    return kMeasuredFrames / frames;
}

struct ProcessScenario
{
    const char* name;
    // Frames rendered before the measured ones, to bring the envelope where the scenario has it.
    int warmUpFrames;
    // Gives block number `block` (counted from the first warm-up block) of blocks of `frames`
    // frames its notes and changes.
    void (*prepare)(PluginSession& session, int block, Steinberg::int32 frames);
};

// sustain, cycle, onoff, bypassed, idle.
extern const ProcessScenario kProcessScenarios[5];

// The scenario of that name, or null.
const ProcessScenario* FindProcessScenario(const std::string& name);

// The blocks of `frames` frames rendered before the measured ones: the first measured block's
// number.
int WarmUpBlocks(const ProcessScenario& scenario, Steinberg::int32 frames);

// Starts the session at the scenarios' rate in the sample size (kSample32 or kSample64), set up for
// blocks of PluginSession::kBlockFrames, and renders the warm-up blocks of `frames` frames (at most
// that). False, with the reason in the session's Error(), when that fails.
bool StartScenario(PluginSession& session, Steinberg::IPluginFactory* factory, const ProcessScenario& scenario,
                   Steinberg::int32 sampleSize, Steinberg::int32 frames);

// Prepares and renders block number `block` of the scenario, of the frames StartScenario gave:
// what `process` answers.
Steinberg::tresult RenderScenarioBlock(PluginSession& session, const ProcessScenario& scenario, int block);

}  // namespace module_test
