// The editor view: createView, the platform type, attaching and removing the editor window, the
// editor's fixed size, the plug-in's resize request through the host's frame, and the list of
// open views that the plug-in's host calls use.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tools/host/TestPlugFrame.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace adapter_test
{
namespace
{

// Drives the editor view as a host does: it creates the view, gives it a frame, attaches and
// removes it, and then reads the counters in the plug-in and its ProbeCanvas. A resize starts in
// the plug-in with RequestViewResize, goes to the frame of the first open view, and is completed
// by a following onSize, which runs ViewResizeDone. Frames are plain objects owned by the tests,
// so a view must be released or have its frame cleared before the frame goes away.
class AdapterView : public AdapterTest
{
protected:
    // createView returns a reference that the caller owns; owned takes it over without adding
    // another, so clearing the pointer releases the view.
    IPtr<IPlugView> CreateView() { return owned(controller->createView(ViewType::kEditor)); }

    static void ExpectEditorSize(IPlugView& view)
    {
        // The rectangle starts with four values that differ from the expected ones, so a side that
        // getSize leaves unwritten is noticed.
        ViewRect rect(1, 2, 3, 4);
        ASSERT_EQ(view.getSize(&rect), kResultOk);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, ProbeCanvas::kWidth);
        EXPECT_EQ(rect.bottom, ProbeCanvas::kHeight);
    }

    // Only its address is used: it is passed as the parent window and compared with what the
    // canvas was opened with.
    int parentWindow = 0;
};

TEST_F(AdapterView, OnlyTheEditorViewIsMadeAndItHoldsThePlugin)
{
    Initialize();
    // Near misses in case and length, so that neither a prefix match nor a comparison that ignores
    // case would pass.
    for (const char* name : {"Editor", "editor2", "edito", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(controller->createView(name), nullptr);
    }
    EXPECT_EQ(controller->createView(nullptr), nullptr);

    const int32 before = plugin->getRefCount();
    IPtr<IPlugView> view = CreateView();
    ASSERT_TRUE(view);
    EXPECT_EQ(plugin->getRefCount(), before + 1);
    view = nullptr;
    EXPECT_EQ(plugin->getRefCount(), before) << "the released view kept its reference";
}

TEST_F(AdapterView, AcceptsTheWindowsPlatformTypeOnly)
{
    // The adapter is not initialized here: a view can be created and asked for its platform before
    // that.
    IPtr<IPlugView> view = CreateView();
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultOk);
    for (const char* type : {"hwnd", "HWND ", "HWN", kPlatformTypeNSView, kPlatformTypeX11EmbedWindowID, ""})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
    }
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
}

TEST_F(AdapterView, AttachedOpensTheWindowOnlyForHwndAndTheSizeStaysTheEditors)
{
    Initialize();
    IPtr<IPlugView> view = CreateView();
    ExpectEditorSize(*view);
    ProbeCanvas& editor = *plugin->Canvas();

    // The second cycle shows that a removed view can be attached again, with one opening and one
    // closing for each cycle.
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE(cycle);
        EXPECT_EQ(view->attached(&parentWindow, kPlatformTypeHWND), kResultOk);
        ASSERT_EQ(editor.openedWith.Count(), cycle + 1);
        EXPECT_EQ(editor.openedWith.Last(), &parentWindow);
        EXPECT_EQ(plugin->editorOpenings, cycle + 1);
        ExpectEditorSize(*view);
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(editor.closes, cycle + 1);
        EXPECT_EQ(plugin->editorClosings, cycle + 1);
    }

    // With another platform's type, attached still succeeds and the plug-in's EditorOpened hook
    // runs a third time, but the canvas opens no window, so its count stays at 2.
    EXPECT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(editor.openedWith.Count(), 2) << "a window was opened for another platform";
    EXPECT_EQ(plugin->editorOpenings, 3);
    EXPECT_EQ(view->removed(), kResultOk);

    // The host's size is accepted but has no effect: getSize goes on reporting the editor's own
    // size.
    ViewRect asked(0, 0, 900, 700);
    EXPECT_EQ(view->onSize(&asked), kResultOk);
    EXPECT_EQ(view->onSize(nullptr), kResultOk);
    ExpectEditorSize(*view);
    EXPECT_EQ(view->getSize(nullptr), kResultFalse);
}

TEST_F(AdapterView, WithoutAnEditorTheViewExistsButRefusesEverything)
{
    TestPlugin::Options options;
    options.editor = false;
    Make(options);
    Initialize();
    IPtr<IPlugView> view = CreateView();
    ASSERT_TRUE(view) << "a view is made also without an editor";
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->attached(&parentWindow, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(plugin->editorOpenings, 0);
    ViewRect rect(1, 2, 3, 4);
    EXPECT_EQ(view->getSize(&rect), kResultFalse);
    EXPECT_EQ(rect.right, 3) << "the rectangle was touched";
    // Removing a view whose attach was refused succeeds, but must not report a closing that had no
    // opening.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(plugin->editorClosings, 0);
    EXPECT_EQ(view->onSize(&rect), kResultOk);

    host::TestPlugFrame frame;
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    plugin->RequestViewResize(500, 300);
    EXPECT_TRUE(frame.Resizes().empty()) << "a resize without an editor";
    // The frame is declared after the view and so is destroyed first; clearing it here keeps the
    // view from holding a pointer to a dead frame.
    ASSERT_EQ(view->setFrame(nullptr), kResultOk);
}

TEST_F(AdapterView, ResizeRequestReachesTheFrameAndItsOnSizeEndsIt)
{
    for (bool frameCallsOnSize : {true, false})
    {
        SCOPED_TRACE(frameCallsOnSize ? "the frame calls onSize" : "the host calls onSize later");
        // A new plug-in for each case starts viewResizes at zero again.
        Make(TestPlugin::Options());
        Initialize();
        IPtr<IPlugView> view = CreateView();
        host::TestPlugFrame frame;
        frame.SetCallsOnSize(frameCallsOnSize);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);

        plugin->RequestViewResize(500, 300);
        ASSERT_EQ(frame.Resizes().size(), 1u);
        EXPECT_EQ(frame.Resizes()[0].view, view.get());
        const ViewRect& rect = frame.Resizes()[0].rect;
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, 500);
        EXPECT_EQ(rect.bottom, 300);
        // If the frame calls onSize from within the request, the request has already ended here;
        // otherwise it is still open.
        EXPECT_EQ(plugin->viewResizes, frameCallsOnSize ? 1 : 0);

        ViewRect given(0, 0, 500, 300);
        // In the second case the first of these calls ends the request and takes the count from 0
        // to 1. Every other call finds no open request and must leave the count at 1.
        EXPECT_EQ(view->onSize(&given), kResultOk);
        EXPECT_EQ(view->onSize(&given), kResultOk);
        EXPECT_EQ(plugin->viewResizes, 1) << "ViewResizeDone runs once per request";
        ExpectEditorSize(*view);
        ASSERT_EQ(view->setFrame(nullptr), kResultOk);
    }
}

TEST_F(AdapterView, ARefusedResizeRequestIsNotAnsweredByALaterOnSize)
{
    Make(TestPlugin::Options());
    Initialize();
    IPtr<IPlugView> view = CreateView();
    host::TestPlugFrame frame;
    frame.SetRefuses(true);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    plugin->RequestViewResize(500, 300);
    // The frame did receive the request and refused it, so the view must drop the request instead
    // of waiting for an onSize.
    ASSERT_EQ(frame.Resizes().size(), 1u);
    ViewRect given(0, 0, 406, 388);
    EXPECT_EQ(view->onSize(&given), kResultOk);
    EXPECT_EQ(plugin->viewResizes, 0) << "the host's own onSize was taken for the answer to a refused request";
    ASSERT_EQ(view->setFrame(nullptr), kResultOk);
}

TEST_F(AdapterView, ResizeRequestWithoutAFrameOrViewDoesNothing)
{
    Initialize();
    plugin->RequestViewResize(500, 300);  // no view
    IPtr<IPlugView> view = CreateView();
    plugin->RequestViewResize(500, 300);  // no frame
    // This has exactly the size that was asked for, so a request wrongly kept from above would be
    // completed here.
    ViewRect given(0, 0, 500, 300);
    EXPECT_EQ(view->onSize(&given), kResultOk);
    EXPECT_EQ(plugin->viewResizes, 0) << "a request without a frame was remembered";
}

TEST_F(AdapterView, HostCallsUseTheFirstOpenViewAndAReleasedViewLeavesTheList)
{
    Initialize();
    // The frames are declared before the views and so outlive them, which lets views 0 and 1 be
    // released with their frames still set.
    host::TestPlugFrame frames[3];
    IPtr<IPlugView> views[3];
    for (int i = 0; i < 2; ++i)
    {
        views[i] = CreateView();
        ASSERT_EQ(views[i]->setFrame(&frames[i]), kResultOk);
    }
    auto resizesPerFrame = [&frames]
    {
        // The counts add up over the whole test, so each step must raise exactly one of them.
        std::vector<size_t> counts;
        for (const host::TestPlugFrame& frame : frames) counts.push_back(frame.Resizes().size());
        return counts;
    };

    plugin->RequestViewResize(10, 10);
    EXPECT_EQ(resizesPerFrame(), (std::vector<size_t>{1, 0, 0}));

    // View 0 leaves before view 2 is made. View 1 is now the oldest and must get the next request;
    // a list that reused the freed first place would send it to view 2.
    views[0] = nullptr;
    views[2] = CreateView();
    ASSERT_EQ(views[2]->setFrame(&frames[2]), kResultOk);
    plugin->RequestViewResize(10, 10);
    EXPECT_EQ(resizesPerFrame(), (std::vector<size_t>{1, 1, 0})) << "the new view went to the front";

    // With view 1 gone as well, view 2 is the only one left and gets the last request.
    views[1] = nullptr;
    plugin->RequestViewResize(10, 10);
    EXPECT_EQ(resizesPerFrame(), (std::vector<size_t>{1, 1, 1}));
    ASSERT_EQ(views[2]->setFrame(nullptr), kResultOk);
}

}  // namespace
}  // namespace adapter_test
