#include "tests/module/ProcessScenarios.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

// One note, held from the first block on: after 256 ms the attack (20 ms) and the decay (100 ms)
// are over and the envelope stays at its sustain level.
void HeldNote(PluginSession& session, int block, int32)
{
    if (block == 0) session.NoteOn(0, 0.8f);
}

// A cycle of one measured run: note on at the start of its first block, off at the start of the
// block half-way through.
void Cycle(PluginSession& session, int block, int32 frames)
{
    const int cycleBlocks = MeasuredBlocks(frames);
    if (block % cycleBlocks == 0) session.NoteOn(0, 0.8f);
    if (block % cycleBlocks == cycleBlocks / 2) session.NoteOff(0);
}

// A note on at the first frame and off half-way through every block: each block dispatches two
// messages and runs an attack and a release.
void NoteInEveryBlock(PluginSession& session, int, int32 frames)
{
    session.NoteOn(0, 0.8f);
    session.NoteOff(frames / 2);
}

void Bypassed(PluginSession& session, int block, int32)
{
    if (block == 0) session.Change(kBypassId, 1.0);
}

// No note: the envelope is idle and the gain stays at the bottom level.
void NoNote(PluginSession&, int, int32) {}

}  // namespace

const ProcessScenario kProcessScenarios[5] = {
    {"sustain", 24 * 512, HeldNote}, {"cycle", kMeasuredFrames, Cycle}, {"onoff", 2 * 512, NoteInEveryBlock},
    {"bypassed", 2 * 512, Bypassed}, {"idle", 2 * 512, NoNote},
};

const ProcessScenario* FindProcessScenario(const std::string& name)
{
    for (const ProcessScenario& scenario : kProcessScenarios)
        if (name == scenario.name) return &scenario;
    return nullptr;
}

int WarmUpBlocks(const ProcessScenario& scenario, int32 frames)
{
    return scenario.warmUpFrames / frames;
}

bool StartScenario(PluginSession& session, IPluginFactory* factory, const ProcessScenario& scenario, int32 sampleSize,
                   int32 frames)
{
    if (!session.Start(factory, {sampleSize, false, ""}, nullptr, kScenarioSampleRate)) return false;
    // The first block fills the buffers; later ones process the same input again.
    scenario.prepare(session, 0, frames);
    if (session.Process(frames) != kResultOk) return false;
    for (int block = 1; block < WarmUpBlocks(scenario, frames); ++block)
        if (RenderScenarioBlock(session, scenario, block) != kResultOk) return false;
    return true;
}

tresult RenderScenarioBlock(PluginSession& session, const ProcessScenario& scenario, int block)
{
    scenario.prepare(session, block, session.Block().Frames());
    return session.ProcessAgain();
}

}  // namespace module_test
