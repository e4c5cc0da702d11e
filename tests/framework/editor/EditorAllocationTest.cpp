// The audio side of the hand-over allocates nothing: blocks that push automated values, load
// presets, change labels and curve points, post the envelope's state and repaint marks, on a
// thread that is not the editor's, as a host's audio thread is not.

#include "tests/framework/editor/EditorPluginFixture.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include <thread>

namespace editor_test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

using EditorAllocation = EditorPluginTest;

TEST_F(EditorAllocation, BlocksThatHandStateToTheEditorAllocateNothing)
{
    // Two kinds of block, taken in turn: every parameter at 0 and the first preset, every
    // parameter at 1 and the second preset; both with a note.
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
    host::TestParameterChanges changes[2];
    host::TestEventList events;
    for (int kind = 0; kind < 2; ++kind)
    {
        for (int i = 0; i < EditorTestPlugin::kCount; ++i) changes[kind].AddChange(i, 0, kind);
        changes[kind].AddChange(kPresetParamId, 0, kind * 0.5);
    }
    events.AddNoteOn(3, 0, 60, 0.5f);
    events.AddNoteOff(40, 0, 60);
    block.SetEvents(&events);
    block.FillInputs(0.5);

    int heapRequests = -1;
    int newCalls = -1;
    std::thread audio(
        [&]
        {
            for (int round = 0; round < 2; ++round)  // warms up, and captures the second preset
            {
                block.SetParameterChanges(&changes[round % 2]);
                processor->process(block.Data());
            }
            auto heap = HeapFailureScope::CountOnly();
            const int before = NewCalls();
            for (int round = 0; round < 6; ++round)
            {
                block.SetParameterChanges(&changes[round % 2]);
                processor->process(block.Data());
            }
            newCalls = NewCalls() - before;
            heapRequests = heap.Requests();
        });
    audio.join();
    EXPECT_EQ(heapRequests, 0);
    EXPECT_EQ(newCalls, 0);

    // What the blocks left waits for the editor's thread, and arrives there.
    EXPECT_TRUE(Canvas().PaintFrame());
    EXPECT_STREQ(plugin->label->Text(), "[digital]");
    EXPECT_EQ(plugin->knob->Value(), 1.0);
    EXPECT_EQ(plugin->trigger->Value(), 1.0) << "an automated trigger shows pressed, which the envelope's state keeps";
}

}  // namespace
}  // namespace editor_test
