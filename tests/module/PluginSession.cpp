/*
 * Queues notes and parameter changes in two lists, which a rendered block or a flush hands to the
 * processor by pointer and which are emptied after the call, so an entry reaches process once.
 * Start must have succeeded before anything is rendered or read back, because the audio block
 * exists only from there until Stop. Failures come back as return values, with the text of a
 * failed start or restart kept in one string.
 */
#include "tests/module/PluginSession.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{

PluginSession::PluginSession() = default;

PluginSession::~PluginSession()
{
    Stop();
}

bool PluginSession::Start(IPluginFactory* factory, const BufferLayout& newLayout,
                          const std::vector<uint8_t>* savedState, double sampleRate)
{
    Stop();
    error.clear();
    layout = newLayout;
    if (factory == nullptr)
    {
        error = "no factory";
        return false;
    }
    if (!instance.Open(*factory, kClassId, "Quorvitan", error)) return false;
    // Stop leaves error alone, so the failing step's message survives the cleanup.
    auto fail = [this]()
    {
        Stop();
        return false;
    };
    if (!instance.processor || !instance.controller)
    {
        error = "the plug-in is no audio processor or no edit controller";
        return fail();
    }
    host::PluginInstance::Preparation preparation;
    preparation.state = savedState;
    preparation.channels = 2;
    preparation.setup = ProcessSetup{kRealtime, layout.sampleSize, kBlockFrames, sampleRate};
    if (!instance.Prepare(preparation, error) || !instance.Start(error)) return fail();

    host::ProcessBlock::Layout blockLayout = instance.BlockLayout();
    blockLayout.inPlace = layout.inPlace;
    block = std::make_unique<host::ProcessBlock>(blockLayout);
    // The flush block never gets the layout above, so its sample size and mode are copied from the
    // setup the instance was prepared with.
    flushBlock.Data().symbolicSampleSize = instance.Setup().symbolicSampleSize;
    flushBlock.Data().processMode = instance.Setup().processMode;
    // Drops whatever was queued before the start; notes and changes for the first block must come
    // after it.
    ClearPending();
    return true;
}

bool PluginSession::Restart()
{
    if (!instance.component)
    {
        error = "not started";
        return false;
    }
    instance.Stop();
    // No saved state is set here, and the audio block and pending events stay as they are.
    host::PluginInstance::Preparation preparation;
    preparation.channels = 2;
    preparation.setup = instance.Setup();
    return instance.Prepare(preparation, error) && instance.Start(error);
}

void PluginSession::Stop()
{
    instance.Close();
    block.reset();
}

void PluginSession::NoteOn(int32 offset, float velocity)
{
    events.AddNoteOn(offset, 0, 60, velocity);
}

void PluginSession::NoteOff(int32 offset)
{
    events.AddNoteOff(offset, 0, 60);
}

void PluginSession::Change(ParamID id, double normalised)
{
    changes.AddChange(id, 0, normalised);
}

void PluginSession::ChangePlain(ParamID id, double plain)
{
    Change(id, instance.controller->plainParamToNormalized(id, plain));
}

void PluginSession::FillBuffers()
{
    const int32 frames = block->Frames();
    for (int32 i = 0; i < frames; ++i)
    {
        if (layout.sampleSize == kSample64)
        {
            block->Input64(0, 0)[i] = kLeftInput;
            block->Input64(0, 1)[i] = kRightInput;
        }
        else
        {
            block->Input32(0, 0)[i] = static_cast<Sample32>(kLeftInput);
            block->Input32(0, 1)[i] = static_cast<Sample32>(kRightInput);
        }
    }
    // In place the outputs are the input buffers, so this fill would overwrite the input just
    // written.
    if (!layout.inPlace) block->FillOutputs(kUnwrittenOutput);
}

tresult PluginSession::Process(int32 frames)
{
    // Sets the length first because FillBuffers reads it back: 600 becomes 512. The length stays
    // for a following ProcessAgain.
    block->SetFrames(std::min(frames, kBlockFrames));
    FillBuffers();
    return ProcessAgain();
}

tresult PluginSession::ProcessAgain()
{
    block->SetEvents(&events);
    block->SetParameterChanges(&changes);
    const tresult result = instance.processor->process(block->Data());
    // Cleared even when process fails, so a failed block's events don't leak into the next.
    ClearPending();
    return result;
}

tresult PluginSession::Flush()
{
    flushBlock.SetEvents(&events);
    flushBlock.SetParameterChanges(&changes);
    const tresult result = instance.processor->process(flushBlock.Data());
    ClearPending();
    return result;
}

void PluginSession::ClearPending()
{
    events.Clear();
    changes.Clear();
}

double PluginSession::Output(int32 channel, int32 index)
{
    if (layout.sampleSize == kSample64) return block->Output64(0, channel)[index];
    return block->Output32(0, channel)[index];
}

}  // namespace module_test
