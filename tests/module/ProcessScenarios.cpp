#include "tests/module/ProcessScenarios.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

// Blocks of one note cycle: the note is held for the first half, released for the second.
constexpr int kCycleBlocks = kMeasuredBlocks;

// One note, held from the first block on: after 24 blocks (256 ms) the attack (20 ms) and the
// decay (100 ms) are over and the envelope stays at its sustain level.
void HeldNote(PluginSession& session, int block)
{
    if (block == 0) session.NoteOn(0, 0.8f);
}

// A one-second cycle: note on at the start of its first block, off at the start of its 48th.
void Cycle(PluginSession& session, int block)
{
    if (block % kCycleBlocks == 0) session.NoteOn(0, 0.8f);
    if (block % kCycleBlocks == kCycleBlocks / 2) session.NoteOff(0);
}

// A note on at frame 0 and off at frame 256 of every block: each block dispatches two messages
// and runs an attack and a release.
void NoteInEveryBlock(PluginSession& session, int)
{
    session.NoteOn(0, 0.8f);
    session.NoteOff(PluginSession::kBlockFrames / 2);
}

void Bypassed(PluginSession& session, int block)
{
    if (block == 0) session.Change(kBypassId, 1.0);
}

// No note: the envelope is idle and the gain stays at the bottom level.
void NoNote(PluginSession&, int) {}

}  // namespace

const ProcessScenario kProcessScenarios[5] = {
    {"sustain", 24, HeldNote},
    {"cycle", kCycleBlocks, Cycle},
    {"onoff", 2, NoteInEveryBlock},
    {"bypassed", 2, Bypassed},
    {"idle", 2, NoNote},
};

const ProcessScenario* FindProcessScenario(const std::string& name)
{
    for (const ProcessScenario& scenario : kProcessScenarios)
        if (name == scenario.name) return &scenario;
    return nullptr;
}

bool StartScenario(PluginSession& session, IPluginFactory* factory, const ProcessScenario& scenario, int32 sampleSize)
{
    if (!session.Start(factory, {sampleSize, false, ""}, nullptr, kScenarioSampleRate)) return false;
    // The first block fills the buffers; later ones process the same input again.
    scenario.prepare(session, 0);
    if (session.Process() != kResultOk) return false;
    for (int block = 1; block < scenario.warmUpBlocks; ++block)
        if (RenderScenarioBlock(session, scenario, block) != kResultOk) return false;
    return true;
}

tresult RenderScenarioBlock(PluginSession& session, const ProcessScenario& scenario, int block)
{
    scenario.prepare(session, block);
    return session.ProcessAgain();
}

}  // namespace module_test
