// The audio thread's process (automation, preset loads, notes) against the UI thread's editor
// (ticks that apply the hand-over table and paint, knob drags, button presses, state loads), both
// at once. Under ThreadSanitizer any control, record or flag that both threads touch without the
// hand-over fails this test; everywhere, the last frame must show the last values.

#include "tests/framework/editor/EditorPluginFixture.h"

#include "raster/RasterSysBitmap.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TruncatedStream.h"

#include <atomic>
#include <thread>

namespace editor_test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Enough of both sides that they overlap for a good while, whatever the machine's speed.
constexpr int kMinimumBlocks = 20000;
constexpr int kMinimumUiRounds = 2000;

const IMouseKeys kLeft{true, false, false, false, false};

class EditorThreads : public EditorPluginTest
{
protected:
    // One block, with the given parameter changes and notes; process's answer.
    static tresult Block(IAudioProcessor& processor, host::ProcessBlock& block, host::TestParameterChanges& changes,
                         host::TestEventList& events)
    {
        block.SetParameterChanges(&changes);
        block.SetEvents(&events);
        block.FillInputs(0.5);
        return processor.process(block.Data());
    }

    uint32_t Pixel(int32_t x, int32_t y) { return Canvas().BackBuffer()->PixelAt(x, y); }
};

TEST_F(EditorThreads, TheEditorFollowsProcessWhileTheUserPlaysWithIt)
{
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
                changes.Clear();
                events.Clear();
                changes.AddChange(EditorTestPlugin::kLevel, 0, (b % 17) / 16.0);
                if (b % 7 == 0) changes.AddChange(EditorTestPlugin::kHold, 0, (b / 7) % 2);
                if (b % 5 == 0) changes.AddChange(EditorTestPlugin::kModel, 0, (b % 3) * 0.5);
                if (b % 40 == 0 || b % 40 == 10) changes.AddChange(EditorTestPlugin::kTrigger, 0, b % 40 == 0);
                if (b % 97 == 0) changes.AddChange(kPresetParamId, 0, (b / 97) % 2 * 0.5);
                if (b % 13 == 0) events.AddNoteOn(b % kFrames, 0, 60, 0.8f);
                if (b % 13 == 3) events.AddNoteOff(0, 0, 60);
                Block(*processor, block, changes, events);
            }
            audioDone.store(true);
        });

    // This thread is the UI thread, which made the plug-in and its editor.
    ICanvas& editor = Canvas();
    const IBounds knob = EditorTestPlugin::kKnobBounds;
    while (!audioDone.load())
    {
        const int round = uiRounds.load();
        editor.PaintFrame();
        editor.DispatchMouseDown(knob.L + 5, knob.T + 5, kLeft);
        editor.DispatchDrag(knob.L + 5, knob.T + 5 - round % 9, kLeft);
        editor.DispatchDrag(knob.L + 5, knob.T + 9, kLeft);
        editor.DispatchMouseUp(knob.L + 5, knob.T + 9, kLeft);
        editor.PaintFrame();
        editor.DispatchMouseDown(65, 15, kLeft);  // the trigger button
        editor.PaintFrame();
        editor.DispatchMouseUp(65, 15, kLeft);
        if (round % 3 == 0) editor.DispatchMouseDown(45, 15, kLeft);  // the hold switch
        editor.DispatchMouseUp(45, 15, kLeft);
        editor.DispatchMouseDown(65 + round % 3 * 25, 65, kLeft);  // the model's buttons
        editor.DispatchMouseUp(65, 65, kLeft);
        editor.DispatchWheel(knob.L + 5, knob.T + 5, kLeft, round % 2 == 0 ? 1 : -1);
        if (round % 25 == 0)
        {
            host::TruncatedStream saved({}, 1 << 16, host::TruncatedStream::PastEnd::kFails);
            EXPECT_EQ(controller->getState(&saved), kResultOk);
            host::TruncatedStream restore(saved.Bytes(), host::TruncatedStream::PastEnd::kFails);
            EXPECT_EQ(controller->setState(&restore), kResultOk);
        }
        uiRounds.store(round + 1);
    }
    audio.join();

    // The last block, while the UI thread waits: its values must be what the next frame shows.
    std::thread last(
        [&]
        {
            host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
            host::TestParameterChanges changes;
            host::TestEventList events;
            changes.AddChange(EditorTestPlugin::kLevel, 0, 0.625);
            changes.AddChange(EditorTestPlugin::kHold, 0, 1.0);
            changes.AddChange(EditorTestPlugin::kModel, 0, 1.0);
            changes.AddChange(EditorTestPlugin::kTrigger, 0, 0.0);
            for (int n = 0; n < 4; ++n) events.AddNoteOff(0, 0, 60);
            Block(*processor, block, changes, events);
        });
    last.join();
    EXPECT_TRUE(editor.PaintFrame());

    EXPECT_EQ(plugin->knob->Value(), 0.625);
    EXPECT_EQ(plugin->hold->Value(), 1.0);
    EXPECT_EQ(plugin->radio->Value(), 1.0);
    EXPECT_EQ(plugin->trigger->Value(), 0.0) << "the envelope ended the last block idle";
    EXPECT_STREQ(plugin->label->Text(), "[digital]");
    for (int point = 0; point < 3; ++point)
    {
        const EditorTestPlugin::CurvePoint expected = EditorTestPlugin::CurveOf(0.625f, point);
        EXPECT_EQ(plugin->curve->points[point].x, expected.x) << point;
        EXPECT_EQ(plugin->curve->points[point].y, expected.y) << point;
    }
    for (int index = 0; index < EditorTestPlugin::kCount; ++index)
        EXPECT_DOUBLE_EQ(Normalised(index), index == EditorTestPlugin::kTrigger ? 0.0 : (index == 0 ? 0.625 : 1.0));

    // And the frame shows them.
    EXPECT_EQ(Pixel(knob.L + 5, knob.T + 5), EditorTestPlugin::kKnobColours[3]) << "the knob's frame for 0.625";
    EXPECT_EQ(Pixel(45, 15), EditorTestPlugin::kSwitchColours[1]);
    EXPECT_EQ(Pixel(65, 15), EditorTestPlugin::kTriggerColours[0]);
    EXPECT_EQ(Pixel(45, 65), EditorTestPlugin::kSwitchColours[0]);
    EXPECT_EQ(Pixel(95, 65), EditorTestPlugin::kSwitchColours[1]) << "the third model button is active";
    const IBounds curve = EditorTestPlugin::kCurveBounds;
    EXPECT_EQ(Pixel(curve.L, curve.B - 1), EditorTestPlugin::kTrace) << "the curve's first point";
    EXPECT_EQ(Pixel(curve.R - 1, curve.T + 14), EditorTestPlugin::kTrace) << "the curve's last point at the level";
    int textPixels = 0;
    for (int32_t y = knob.B - 10; y < knob.B; ++y)
        for (int32_t x = knob.L; x < knob.R; ++x)
            if (Pixel(x, y) != EditorTestPlugin::kBackground) ++textPixels;
    EXPECT_GT(textPixels, 4) << "the knob's value text";
}

// Resizing deletes the controls that the hand-over table was bound to: what a block posts after it
// reaches none of them (under AddressSanitizer a use of a deleted control fails here).
TEST_F(EditorThreads, WhatABlockPostsAfterAResizeReachesNoneOfTheControlsThatWent)
{
    Canvas().ResizeEditor(EditorTestPlugin::kWidth + 40, EditorTestPlugin::kHeight);
    ASSERT_EQ(Canvas().ControlCount(), 0);
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
    host::TestParameterChanges changes;
    host::TestEventList events;
    changes.AddChange(EditorTestPlugin::kLevel, 0, 0.25);
    changes.AddChange(EditorTestPlugin::kModel, 0, 1.0);
    changes.AddChange(EditorTestPlugin::kTrigger, 0, 1.0);
    ASSERT_EQ(Block(*processor, block, changes, events), kResultOk);
    IBounds area;
    EXPECT_FALSE(Canvas().CollectFrame(&area)) << "a deleted control was marked";
    EXPECT_TRUE(area.IsEmpty());
}

}  // namespace
}  // namespace editor_test
