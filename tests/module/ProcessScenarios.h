#pragma once

// The situations in which the cost of the real module's `process` is measured, shared by the
// time benchmark (ModuleProcessBenchmark.cpp) and the instruction count under callgrind
// (ProcessInstructions.cpp), so that both figures describe the same blocks: 512-frame stereo
// blocks at 48 kHz with separate input and output buffers, the default parameters.

#include "tests/module/PluginSession.h"

#include <string>

namespace module_test
{

constexpr double kScenarioSampleRate = 48000.0;
// One measured run: 94 blocks of 512 frames, about one second at 48 kHz.
constexpr int kMeasuredBlocks = 94;

struct ProcessScenario
{
    const char* name;
    // Blocks rendered before the measured ones, to bring the envelope where the scenario has it.
    int warmUpBlocks;
    // Gives block number `block` (counted from the first warm-up block) its notes and changes.
    void (*prepare)(PluginSession& session, int block);
};

// sustain, cycle, onoff, bypassed, idle.
extern const ProcessScenario kProcessScenarios[5];

// The scenario of that name, or null.
const ProcessScenario* FindProcessScenario(const std::string& name);

// Starts the session at the scenarios' rate in the sample size (kSample32 or kSample64) and renders
// the warm-up blocks. False, with the reason in the session's Error(), when that fails.
bool StartScenario(PluginSession& session, Steinberg::IPluginFactory* factory, const ProcessScenario& scenario,
                   Steinberg::int32 sampleSize);

// Prepares and renders block number `block` of the scenario: what `process` answers.
Steinberg::tresult RenderScenarioBlock(PluginSession& session, const ProcessScenario& scenario, int block);

}  // namespace module_test
