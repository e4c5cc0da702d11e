// The product's audio side against its editor: blocks with notes, automation of every parameter
// that the editor draws, and the trigger, on a thread of their own, while this thread (the
// editor's) ticks, paints and presses. Under ThreadSanitizer anything that both threads touch
// without the hand-over or the history's lock fails; everywhere, blocks warmed up allocate
// nothing with the editor present.

#include "tests/product/editor/QuorvitanEditorFixture.h"

#include "product/editor/HidingOverlayWidget.h"
#include "product/editor/RadioButtonsWidgetText.h"
#include "product/editor/SignalDisplay.h"
#include "product/editor/ThreeStatesBitmapWidget.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include <atomic>
#include <thread>

namespace quorvitan_test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kFrames = 256;
constexpr int kMinimumBlocks = 4000;
constexpr int kMinimumUiRounds = 400;
const IMouseKeys kLeft{true, false, false, false, false};

class QuorvitanEditorThreads : public QuorvitanEditorTest
{
protected:
    QuorvitanEditorThreads() { EXPECT_TRUE(SetUpAsAHost(*plugin, &hostContext, kSample64, kFrames)); }

    // The changes of block b: times, sustain, models, inverse and the trigger in turn.
    static void ChangesOf(int b, host::TestParameterChanges& changes, host::TestEventList& events)
    {
        changes.Clear();
        events.Clear();
        changes.AddChange(kAttackTime, 0, (b % 11) / 10.0);
        if (b % 3 == 0) changes.AddChange(kSustainLevel, 0, (b % 7) / 6.0);
        if (b % 5 == 0) changes.AddChange(kAttackShape, 0, (b / 5 % 3) * 0.5);
        if (b % 5 == 2) changes.AddChange(kReleaseShape, 0, (b / 5 % 3) * 0.5);
        if (b % 9 == 0) changes.AddChange(kInverse, 0, b / 9 % 2);
        if (b % 40 == 0 || b % 40 == 20) changes.AddChange(kTrigger, 0, b % 40 == 0);
        if (b % 13 == 0) events.AddNoteOn(b % kFrames, 0, 60, 0.8f);
        if (b % 13 == 6) events.AddNoteOff(0, 0, 60);
    }
    void Block(host::ProcessBlock& block, host::TestParameterChanges& changes, host::TestEventList& events)
    {
        block.SetParameterChanges(&changes);
        block.SetEvents(&events);
        block.FillInputs(0.5);
        plugin->process(block.Data());
    }
};

TEST_F(QuorvitanEditorThreads, TheEditorFollowsTheAudioThreadWhileTheUserPlaysWithIt)
{
    PaintAll();
    std::atomic<int> uiRounds{0};
    std::atomic<bool> audioDone{false};
    std::thread audio(
        [&]
        {
            host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
            host::TestParameterChanges changes;
            host::TestEventList events;
            for (int b = 0; b < kMinimumBlocks || uiRounds.load() < kMinimumUiRounds; ++b)
            {
                ChangesOf(b, changes, events);
                Block(block, changes, events);
            }
            audioDone.store(true);
        });
    while (!audioDone.load())
    {
        const int round = uiRounds.load();
        Tick();
        Editor().DispatchMouseDown(330, 340, kLeft);  // the trigger
        Tick();
        Editor().DispatchMouseUp(330, 340, kLeft);
        Editor().DispatchMouseDown(74 + round % 3, 160, kLeft);  // the attack knob
        Editor().DispatchDrag(74, 150 - round % 7, kLeft);
        Editor().DispatchMouseUp(74, 150, kLeft);
        Editor().DispatchMouseDown(263 + round % 3 * 20, 252, kLeft);  // the release model
        Editor().DispatchMouseUp(263, 252, kLeft);
        if (round % 10 == 0)
        {
            Editor().DispatchMouseDown(100, 20, kLeft);  // the about page, open and closed again
            Tick();
            Editor().DispatchMouseDown(200, 100, kLeft);
        }
        uiRounds.store(round + 1);
    }
    audio.join();

    // A last block while this thread waits: the next tick shows what it left.
    std::thread last(
        [&]
        {
            host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
            host::TestParameterChanges changes;
            host::TestEventList events;
            changes.AddChange(kReleaseShape, 0, 1.0);
            changes.AddChange(kAttackShape, 0, 0.0);
            changes.AddChange(kInverse, 0, 0.0);
            changes.AddChange(kTrigger, 0, 0.0);
            changes.AddChange(kReset, 0, 1.0);
            Block(block, changes, events);
        });
    last.join();
    Tick();
    EXPECT_STREQ(plugin->releaseShapeSelector->Label(), "[digital]");
    EXPECT_STREQ(plugin->attackShapeSelector->Label(), "[analog 1]");
    EXPECT_FALSE(plugin->aboutOverlay->IsOpen());
}

TEST_F(QuorvitanEditorThreads, WarmedUpBlocksAllocateNothingWithTheEditorPresent)
{
    PaintAll();
    int heapRequests = -1;
    int newCalls = -1;
    std::thread audio(
        [&]
        {
            host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
            host::TestParameterChanges changes;
            host::TestEventList events;
            for (int b = 0; b < 80; ++b)  // warms up
            {
                ChangesOf(b, changes, events);
                Block(block, changes, events);
            }
            auto heap = HeapFailureScope::CountOnly();
            const int before = NewCalls();
            for (int b = 80; b < 400; ++b)
            {
                ChangesOf(b, changes, events);
                Block(block, changes, events);
            }
            newCalls = NewCalls() - before;
            heapRequests = heap.Requests();
        });
    audio.join();
    EXPECT_EQ(heapRequests, 0);
    EXPECT_EQ(newCalls, 0);
    EXPECT_TRUE(Tick()) << "the blocks left work for the editor";
}

}  // namespace
}  // namespace quorvitan_test
