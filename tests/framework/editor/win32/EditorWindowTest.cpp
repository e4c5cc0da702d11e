// The editor's Win32 window under a real top-level host window: the view attaches it through the
// VST 3 interfaces, messages are posted to it as the system would deliver them, and the effects
// are read from the component handler's record and from the window's pixels.

#include "tests/framework/editor/win32/WindowTestPlugin.h"
#include "tests/support/WindowPump.h"

#include "framework/editor/IChoiceMenu.h"
#include "raster/RasterDecodePng.h"
#include "raster/RasterSysBitmap.h"
#include "tools/host/EditorShow.h"
#include "tools/host/HostContext.h"
#include "tools/host/TestComponentHandler.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Call = host::TestComponentHandler::Call;
using window_test::At;
using window_test::PixelAt;
using window_test::PumpFor;
using window_test::PumpUntil;
using window_test::WindowTestPlugin;

namespace
{

const char* const kHostClass = "QuorvitanTestHostWindow";

// The keys that reached the host's window, and whether it hands them back to the focus window as
// some hosts do.
std::vector<WPARAM> hostKeys;
HWND hostEchoesKeysTo = nullptr;

// Logs key downs and ups alike and keeps them from the default procedure. The echo is sent, not
// posted, so the editor handles it while its own forwarding is still under way; if it forwarded
// the echo too, this procedure would be entered again and the key logged twice.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
    {
        hostKeys.push_back(wParam);
        if (hostEchoesKeysTo != nullptr) SendMessageA(hostEchoesKeysTo, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeHostWindow()
{
    return window_test::MakeHostWindow(kHostClass, &HostWindowProc, 400, 300);
}

// Asks the system by the class name, so it also notices a class that has outlived its windows.
bool ClassRegistered()
{
    WNDCLASSA found{};
    return GetClassInfoA(GetModuleHandleA(nullptr), "IEffectWndClass", &found) != 0;
}

// One plug-in with its view, attached to a host window of its own.
struct Session
{
    // Brings the plug-in up to the point where a view exists but is not attached: interfaces
    // first, then initialize with the host's context, then the component handler, and the view
    // last. A test that must change a canvas setting before the window opens can do so between
    // this and Attach.
    Session()
    {
        plugin = new WindowTestPlugin;
        // Going through one named interface keeps the conversion to FUnknown unambiguous in a
        // class that inherits it along several paths.
        FUnknown* unknown = static_cast<IEditController*>(plugin);
        IEditController* edit = nullptr;
        unknown->queryInterface(IEditController::iid, reinterpret_cast<void**>(&edit));
        // queryInterface has already added a reference for the caller; owned takes that one over
        // without adding another.
        controller = owned(edit);
        IComponent* part = nullptr;
        unknown->queryInterface(IComponent::iid, reinterpret_cast<void**>(&part));
        component = owned(part);
        component->initialize(context);
        controller->setComponentHandler(&handler);
        view = owned(controller->createView(ViewType::kEditor));
        host = MakeHostWindow();
    }
    // Takes things down in the reverse order. The view is detached while the controller and
    // component still live, terminate comes before the component's reference is dropped, and the
    // plug-in's own reference goes after those of the interfaces. The host window may already have
    // been destroyed by the test, hence the check. The last pump delivers messages that are still
    // queued.
    ~Session()
    {
        if (attached) view->removed();
        view = nullptr;
        controller = nullptr;
        component->terminate();
        component = nullptr;
        plugin->release();
        if (IsWindow(host)) DestroyWindow(host);
        PumpFor(10);
    }

    // Remembers the result, so that the destructor calls removed only for a view that is attached.
    // The editor window is looked up by class and title under the parent. The pump gives the
    // window time for its first paints.
    tresult Attach(HWND parent)
    {
        const tresult result = view->attached(parent, kPlatformTypeHWND);
        attached = result == kResultOk;
        editor = FindWindowExA(parent, nullptr, "IEffectWndClass", "IEffect");
        PumpFor(60);
        return result;
    }
    tresult Attach() { return Attach(host); }
    // Clears the flag so that the destructor does not detach again. The handle in editor is left
    // as it is: tests use it afterwards to ask whether the window is really gone.
    void Remove()
    {
        view->removed();
        attached = false;
    }

    // Posting sends the message through the queue, so it is handled in the pump like real input
    // and not inside this call. With a pump of 0 it may still be waiting when the next one is
    // posted; posted messages keep their order.
    void Post(UINT message, WPARAM wParam, LPARAM lParam, DWORD pump = 60)
    {
        PostMessageA(editor, message, wParam, lParam);
        PumpFor(pump);
    }
    void Click(int x, int y)
    {
        Post(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y), 0);
        Post(WM_LBUTTONUP, 0, At(x, y));
    }
    ICanvasWin& Canvas() const { return *plugin->Canvas(); }
    std::vector<Call> Calls() const { return handler.Calls(); }
    // The last value performed for the parameter, or -1.0 when there was none. Normalised values
    // run from 0 to 1, so the two cannot be confused.
    double Performed(ParamID id) const
    {
        double last = -1.0;
        for (const Call& call : handler.Calls())
            if (call.kind == Call::Kind::kPerformEdit && call.id == id) last = call.value;
        return last;
    }

    // Passed to the controller by address. As the first member it is destroyed last, after the
    // pointers to the objects that may call it.
    host::TestComponentHandler handler;
    IPtr<host::HostContext> context = owned(new host::HostContext);
    WindowTestPlugin* plugin = nullptr;
    IPtr<IEditController> controller;
    IPtr<IComponent> component;
    IPtr<IPlugView> view;
    HWND host = nullptr;
    HWND editor = nullptr;
    bool attached = false;
};

class EditorWindow : public ::testing::Test
{
protected:
    // The key log and the echo target are globals that outlast a test, so they are reset before a
    // window opens that could use them.
    void SetUp() override
    {
        hostKeys.clear();
        hostEchoesKeysTo = nullptr;
        ASSERT_EQ(session.Attach(), kResultOk);
        ASSERT_NE(session.editor, nullptr);
    }
    Session session;
};

TEST_F(EditorWindow, PaintsTheControlsAndRepaintsWhatChangesOnTheTimer)
{
    HWND editor = session.editor;
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(editor, 150, 90) == WindowTestPlugin::kBackground; }));
    // The knob has five frames: 0.5 gives 1 + 0.5 * 4 = frame 3, which is index 2. The list has
    // three, and its middle value gives index 1.
    EXPECT_EQ(PixelAt(editor, 20, 15), WindowTestPlugin::kKnobColours[2]) << "the knob's frame at 0.5";
    EXPECT_EQ(PixelAt(editor, 45, 15), WindowTestPlugin::kSwitchColours[0]);
    EXPECT_EQ(PixelAt(editor, 80, 15), WindowTestPlugin::kListColours[1]);

    // A press on the switch and a value from the plug-in side: both painted by later ticks.
    session.Click(45, 15);
    session.Canvas().PushParamToControls(WindowTestPlugin::kLevel, 1.0, true);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(editor, 45, 15) == WindowTestPlugin::kSwitchColours[1]; }));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(editor, 20, 15) == WindowTestPlugin::kKnobColours[4]; }));
    EXPECT_EQ(session.Performed(WindowTestPlugin::kHold), 1.0);

    // A system repaint between ticks keeps what is dirty elsewhere: the window paints it too.
    session.Canvas().GetControl(3)->ShowValue(0.0);
    // The corner lies away from the list at (80, 15), so the system itself asks for nothing there.
    // UpdateWindow paints before it returns and no message is pumped, which rules out that a timer
    // tick painted the list.
    RECT corner{140, 80, 160, 100};
    InvalidateRect(editor, &corner, FALSE);
    UpdateWindow(editor);
    EXPECT_EQ(PixelAt(editor, 80, 15), WindowTestPlugin::kListColours[0]);
}

TEST_F(EditorWindow, ADragWithTheCaptureIsOneGesture)
{
    session.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    // While the button is down the window holds the capture, so moves reach it even from outside
    // its area. The release has to give it back, as the last check asks.
    EXPECT_EQ(GetCapture(), session.editor);
    session.Post(WM_MOUSEMOVE, MK_LBUTTON, At(20, 15));
    session.Post(WM_MOUSEMOVE, MK_LBUTTON, At(20, 10));
    session.Post(WM_LBUTTONUP, 0, At(20, 10));
    // How many values the moves produce is left open. Fixed are the begin at the front, the end at
    // the back and at least one call between them.
    const std::vector<Call> calls = session.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), Call::BeginEdit(WindowTestPlugin::kLevel));
    EXPECT_EQ(calls.back(), Call::EndEdit(WindowTestPlugin::kLevel));
    EXPECT_GT(session.Performed(WindowTestPlugin::kLevel), 0.5);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditorWindow, ARightPressOpensTheHostsMenuAndEditsNothing)
{
    session.Post(WM_RBUTTONDOWN, MK_RBUTTON, At(20, 20));
    session.Post(WM_RBUTTONUP, 0, At(20, 20));
    const std::vector<Call> calls = session.Calls();
    // The one call is the menu request: no begin or end surrounds it, and the release adds
    // nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Call::CreateContextMenu(WindowTestPlugin::kLevel));
}

TEST_F(EditorWindow, WheelDeltasBecomeWholeNotches)
{
    struct Case
    {
        int delta;
        int notches;
    };
    RECT place{};
    // Wheel messages carry screen coordinates, unlike the button messages, so the window's corner
    // is added to the point over the knob.
    GetWindowRect(session.editor, &place);
    // The expected value, carried along because the knob keeps its own between cases: 0.48 after
    // the first, 0.49 after the two halves of a notch, 0.48 again at the end. A notch is a delta
    // of 120.
    double level = 0.5;
    // Parts of a notch add up: the second half notch completes one, and the last turn completes
    // the notch back that the one before began.
    for (const Case& c : {Case{-240, -2}, Case{60, 0}, Case{60, 1}, Case{-119, 0}, Case{-1, -1}})
    {
        SCOPED_TRACE(c.delta);
        session.handler.ClearCalls();
        // The two casts keep the sign bits of a negative delta in the upper word: -240 is stored
        // as 0xFF10.
        session.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(c.delta))),
                     At(place.left + 20, place.top + 20));
        const double performed = session.Performed(WindowTestPlugin::kLevel);
        level += 0.01 * c.notches;
        // An unfinished notch must stay silent. An edit that repeats the old value would count as
        // a failure too.
        if (c.notches == 0)
        {
            EXPECT_TRUE(session.Calls().empty()) << "a turn that completes no notch reached the host";
            continue;
        }
        ASSERT_GE(performed, 0.0) << "the wheel changed nothing";
        EXPECT_NEAR(performed, level, 1e-9);
    }
}

TEST_F(EditorWindow, KeysThatNoControlTakesReachTheHostsWindowOnce)
{
    // One key goes down and another comes up, so both directions of forwarding are covered.
    session.Post(WM_KEYDOWN, VK_F5, 0);
    session.Post(WM_KEYUP, 'A', 0);
    EXPECT_EQ(hostKeys, (std::vector<WPARAM>{VK_F5, 'A'}));

    // A host that hands keys to the focus window sends the forwarded key straight back.
    hostKeys.clear();
    hostEchoesKeysTo = session.editor;
    session.Post(WM_KEYDOWN, VK_F6, 0);
    // Ends the echo before the check, so that no later key message is sent to a window that is
    // about to go.
    hostEchoesKeysTo = nullptr;
    EXPECT_EQ(hostKeys, std::vector<WPARAM>{VK_F6});
}

// Tests of a text entry, a menu or a modal loop need the system's one keyboard focus, which a
// window of another test program could take: they run alone (the build says so by the suffix).
class EditorWindowWithTheFocus : public EditorWindow
{
};

// The text entry over the knob's value text.
class TextEntryWithTheFocus : public EditorWindow
{
protected:
    // Clicks on the value text at the bottom of the knob. The answer is null when no entry
    // appeared in the time PumpUntil allows, so callers check it before use.
    HWND Open()
    {
        session.Click(20, 35);
        // The entry opens on the editor's timer: wait for it rather than for a fixed time.
        HWND entry = nullptr;
        window_test::PumpUntil(
            [&]
            {
                entry = FindWindowExA(session.editor, nullptr, "EDIT", nullptr);
                return entry != nullptr;
            });
        return entry;
    }
    // Sends each character to the entry's own procedure, where the filter sits. The call returns
    // when the character is dealt with, so the text can be read right after.
    void Type(HWND entry, const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) SendMessageA(entry, WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    std::string Text(HWND entry)
    {
        char text[64] = {};
        GetWindowTextA(entry, text, sizeof text);
        return text;
    }
};

TEST_F(TextEntryWithTheFocus, OpensOverTheBoxWithTheTextSelectedAndFilters)
{
    HWND entry = Open();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetDlgCtrlID(entry), 99);
    EXPECT_EQ(Text(entry), "0.50");
    // Both start values differ from the expected ones, so a message that goes unanswered cannot
    // pass for a selection from 0 to 4.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    RECT place{};
    GetWindowRect(entry, &place);
    POINT corner{place.left, place.top};
    ScreenToClient(session.editor, &corner);
    // The knob's value box: 40 × 16 around its middle.
    EXPECT_EQ(corner.x, 0);
    // The corner is half the box off the middle: (20, 25) less (20, 8) gives (0, 17).
    EXPECT_EQ(corner.y, 17);

    // The first character that passes replaces the selected "0.50". The x and the a are dropped,
    // which leaves 0.25.
    Type(entry, "x0.2a5");
    EXPECT_EQ(Text(entry), "0.25") << "letters reached a number's entry";
    // Pasted text passes the same filter.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes movable global memory and owns it after SetClipboardData, so the test
    // does not free it. The 6 bytes are three UTF-16 units: 7, z and the terminator.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 16);
    std::memcpy(GlobalLock(data), L"7z", 6);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    // Typing has left the caret at the end, so the 7 is appended there and the z is filtered out.
    SendMessageA(entry, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(entry), "0.257");
    session.Canvas().AbortTextEntry();
    PumpFor(60);
}

TEST_F(TextEntryWithTheFocus, ReturnCommitsAsAnEditOfItsOwnAndFreesTheFont)
{
    HWND entry = Open();
    ASSERT_NE(entry, nullptr);
    // Taken while the entry is open. The system answers 0 for the type of a deleted object, so the
    // same handle shows later whether the font was freed.
    HGDIOBJ font = session.Canvas().TextEntryFont();
    ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    // Whatever the opening click caused is dropped, so that the three calls checked below belong
    // to the commit.
    session.handler.ClearCalls();
    SetWindowTextA(entry, "0.25");
    SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0);
    PumpFor(80);
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_EQ(GetObjectType(font), 0u) << "the entry's font is still there";
    const std::vector<Call> calls = session.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], Call::BeginEdit(WindowTestPlugin::kLevel));
    EXPECT_EQ(calls[1].kind, Call::Kind::kPerformEdit);
    EXPECT_NEAR(calls[1].value, 0.25, 1e-9);
    EXPECT_EQ(calls[2], Call::EndEdit(WindowTestPlugin::kLevel));
}

TEST_F(TextEntryWithTheFocus, EscapeCancelsAndAPressCommits)
{
    HWND entry = Open();
    ASSERT_NE(entry, nullptr);
    session.handler.ClearCalls();
    SetWindowTextA(entry, "0.75");
    // Escape goes to the entry itself. The text differs from the knob's value, so a commit by
    // mistake would show up in the empty log.
    SendMessageA(entry, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpFor(80);
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_TRUE(session.Calls().empty());

    entry = Open();
    ASSERT_NE(entry, nullptr);
    session.handler.ClearCalls();
    SetWindowTextA(entry, "0.75");
    // The press lands on the switch. It ends the entry and is used up by that: the knob takes 0.75
    // and the switch's parameter stays untouched.
    session.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(45, 15), 80);
    session.Post(WM_LBUTTONUP, 0, At(45, 15));
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_NEAR(session.Performed(WindowTestPlugin::kLevel), 0.75, 1e-9);
    EXPECT_EQ(session.Performed(WindowTestPlugin::kHold), -1.0) << "the press that committed reached a control";
}

TEST_F(TextEntryWithTheFocus, ClosingTheWindowDiscardsTheEntry)
{
    HWND entry = Open();
    ASSERT_NE(entry, nullptr);
    HGDIOBJ font = session.Canvas().TextEntryFont();
    session.handler.ClearCalls();
    SetWindowTextA(entry, "0.9");
    // Detaching destroys the editor window while the entry is still open. The typed 0.9 must be
    // lost and not performed, and the font must be freed on this way out as well.
    session.Remove();
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(session.Performed(WindowTestPlugin::kLevel), -1.0);
    // Opens the same canvas again, to see that no state of the discarded entry is left in it.
    ASSERT_EQ(session.Attach(), kResultOk);
    EXPECT_FALSE(session.Canvas().TextEntryOpen());
}

TEST_F(TextEntryWithTheFocus, AnEntryWithoutAParameterTakesEverythingAndAsksForReturn)
{
    IWidget* knob = session.Canvas().GetControl(1);
    const IBounds box{0, 60, 60, 76};
    // The null in last place means no parameter. Opened by this direct call, the entry's window is
    // there at once, with no wait for the timer.
    session.Canvas().BeginTextEntry(knob, knob->TextStyle(), &box, "", nullptr);
    HWND entry = static_cast<HWND>(session.Canvas().TextEntryWindow());
    ASSERT_NE(entry, nullptr);
    // A number's entry would drop both letters, as the filter test above shows.
    Type(entry, "a.b");
    EXPECT_EQ(Text(entry), "a.b");
    // A dialog's question without a message, then with Return.
    SendMessageA(entry, WM_GETDLGCODE, 0, 0);
    // A dialog puts the key it is about to handle into lParam, or 0 when it asks in general; the
    // call before this one checks that 0 is not read as a message. For Return the entry has to
    // claim the key, or the dialog would use it for its default button.
    MSG returnKey{entry, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    const LRESULT code = SendMessageA(entry, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&returnKey));
    EXPECT_NE(code & DLGC_WANTALLKEYS, 0);
    session.Canvas().AbortTextEntry();
    PumpFor(60);
    EXPECT_FALSE(IsWindow(entry));
}

// Sends keys to the menu once its window ("#32768") shows.
std::vector<WPARAM> menuKeys;
// Runs from the menu's own message loop while the test is blocked in the click. As long as no menu
// window exists it returns and tries again on the next tick. Then it stops its timer before
// posting, so the keys go out once.
void CALLBACK DriveMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu == nullptr) return;
    KillTimer(nullptr, timer);
    for (WPARAM key : menuKeys)
    {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0);
    }
}

TEST_F(EditorWindowWithTheFocus, TheChoiceMenuHandsTheChosenIndexToTheControl)
{
    // The first Down selects the first item, so three of them reach the third. Index 2 of three
    // choices is the value 1.0.
    menuKeys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
    // The timer has to be running before the click, because the click does not return until the
    // menu has closed.
    SetTimer(nullptr, 0, 20, &DriveMenu);
    session.Click(80, 15);
    EXPECT_TRUE(PumpUntil([&] { return session.Performed(WindowTestPlugin::kModel) == 1.0; }));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 80, 15) == WindowTestPlugin::kListColours[2]; }));
    const std::vector<Call> calls = session.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), Call::BeginEdit(WindowTestPlugin::kModel));
    EXPECT_EQ(calls.back(), Call::EndEdit(WindowTestPlugin::kModel));

    session.handler.ClearCalls();
    menuKeys = {VK_ESCAPE};
    SetTimer(nullptr, 0, 20, &DriveMenu);
    session.Click(80, 15);
    // A dismissed menu causes no call that could be waited for, so a fixed time passes before the
    // check.
    PumpFor(100);
    EXPECT_EQ(session.Performed(WindowTestPlugin::kModel), -1.0) << "a dismissed menu chose";
}

TEST(ChoiceMenuIds, SubmenuItemsFollowTheTopItems)
{
    Session session;
    ASSERT_EQ(session.Attach(), kResultOk);
    IChoiceMenu top;
    IChoiceMenu sub;
    top.AddItem("A", 0);
    top.AddItem("holder", 0);
    top.AddItem("B", 0);
    sub.AddItem("C", 0);
    sub.AddItem("D", 0);
    // ItemAt answers a pointer to a const item; the cast lets the test hang the submenu on the
    // second one.
    const_cast<IChoiceMenuItem*>(top.ItemAt(1))->submenu = &sub;
    // Right into the submenu, its second item.
    menuKeys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    // Two Downs reach "holder", Right enters the submenu at "C", and one more Down reaches "D",
    // index 1.
    SetTimer(nullptr, 0, 20, &DriveMenu);
    const IBounds box{10, 10, 50, 20};
    // The result is the menu that holds the chosen item, which need not be the one passed in. A
    // caller reads chosenIndex from the result; the top menu stays at -1.
    EXPECT_EQ(session.Canvas().RunChoiceMenu(&top, &box), &sub);
    EXPECT_EQ(sub.chosenIndex, 1);
    EXPECT_EQ(top.chosenIndex, -1);
}

TEST_F(EditorWindow, TheClassIsRegisteredOnceAndGoesWithTheLastWindow)
{
    // Two editors in one process share the window class. It has to stay while either window
    // exists, and the second Remove, which closes the last one, must take it away.
    Session second;
    ASSERT_EQ(second.Attach(), kResultOk);
    EXPECT_TRUE(ClassRegistered());
    session.Remove();
    EXPECT_TRUE(ClassRegistered()) << "closing one editor took the class of the other";
    second.Remove();
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(ICanvasWin::EditorWindowCount(), 0);
}

TEST_F(EditorWindow, AHostThatDestroysItsWindowFirstLeavesNothingBehind)
{
    // The editor is a child of the host's window and is destroyed with it, although removed has
    // not been called. The canvas must notice that by itself, or the count and the class would
    // stay behind.
    DestroyWindow(session.host);
    PumpFor(20);
    EXPECT_FALSE(session.Canvas().EditorWindowExists());
    EXPECT_EQ(ICanvasWin::EditorWindowCount(), 0);
    // The late removed of such a host finds no window and has to cope with that.
    session.Remove();
    // Dead and null parents open nothing, and the editor does not count as opened.
    EXPECT_EQ(session.Attach(session.host), kResultFalse);
    EXPECT_EQ(session.Attach(nullptr), kResultFalse);
    // After the refused parents the same view opens under a live one and paints, so neither the
    // lost window nor the refusals left it unusable.
    session.host = MakeHostWindow();
    EXPECT_EQ(session.Attach(), kResultOk);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 150, 90) == WindowTestPlugin::kBackground; }));
    session.Remove();
    EXPECT_FALSE(ClassRegistered()) << "the class of the window that died stayed";
}

// The editor window that a menu's timer closes from inside the menu's loop.
HWND closedInMenu = nullptr;
// Runs in the menu's loop, and so inside the press that opened the menu. It sends the close, notes
// in hostKeys whether the window survived it (1) or not (0), and then posts Escape so that the
// menu ends and the press can return.
void CALLBACK CloseInsideMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu == nullptr) return;
    KillTimer(nullptr, timer);
    SendMessageA(closedInMenu, WM_CLOSE, 0, 0);
    // Still there while the press that opened the menu runs.
    hostKeys.push_back(IsWindow(closedInMenu) ? 1 : 0);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(EditorWindowWithTheFocus, ACloseInsideAModalLoopWaitsForTheOutermostMessage)
{
    // The timer's callback has no access to the fixture, so the handle goes through a global.
    closedInMenu = session.editor;
    SetTimer(nullptr, 0, 20, &CloseInsideMenu);
    session.Click(80, 15);
    PumpFor(100);
    // The 1 was recorded while the press still ran. Once that had returned, the postponed close
    // took the window, its place in the count and the class.
    EXPECT_EQ(hostKeys, std::vector<WPARAM>{1});
    EXPECT_FALSE(IsWindow(closedInMenu));
    EXPECT_EQ(ICanvasWin::EditorWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
}

TEST_F(EditorWindow, ReopensInPlaceUnderTheSameParentAndAtTheCornerUnderAnother)
{
    // Moves the editor away from the corner, so that a kept place can be told from the default
    // one. The two zeros for the size are ignored because of SWP_NOSIZE.
    SetWindowPos(session.editor, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Here just for its host window, the other parent further down.
    Session other;
    // The same plug-in's second view, attached to the same host window: the editor keeps its place.
    IPtr<IPlugView> second = owned(session.controller->createView(ViewType::kEditor));
    ASSERT_EQ(second->attached(session.host, kPlatformTypeHWND), kResultOk);
    HWND moved = FindWindowExA(session.host, nullptr, "IEffectWndClass", nullptr);
    // The second view gets a window of its own. What is kept is the place, not the window.
    ASSERT_NE(moved, session.editor);
    // Maps the editor's own corner into the host's client area, so the host's border and caption
    // do not count.
    POINT place{0, 0};
    MapWindowPoints(moved, session.host, &place, 1);
    EXPECT_EQ(place.x, 30);
    EXPECT_EQ(place.y, 20);
    // The first view's removed does not close the window the second view opened.
    session.Remove();
    EXPECT_TRUE(IsWindow(moved));
    // Under another parent: at its corner.
    ASSERT_EQ(second->removed(), kResultOk);
    ASSERT_EQ(second->attached(other.host, kPlatformTypeHWND), kResultOk);
    HWND elsewhere = FindWindowExA(other.host, nullptr, "IEffectWndClass", nullptr);
    POINT corner{0, 0};
    MapWindowPoints(elsewhere, other.host, &corner, 1);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(second->removed(), kResultOk);
}

TEST_F(EditorWindow, ManyAttachAndRemoveCyclesLeaveNothingBehind)
{
    // The fixture has attached already; the cycles start from a closed editor.
    session.Remove();
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        // Calls the view directly and without a pump, unlike Attach, so each window is closed
        // again right after it opened and the 50 cycles stay quick.
        ASSERT_EQ(session.view->attached(session.host, kPlatformTypeHWND), kResultOk);
        // Set by hand because Attach was bypassed: if the next assertion ends the test, the
        // destructor still detaches the view.
        session.attached = true;
        ASSERT_EQ(ICanvasWin::EditorWindowCount(), 1);
        session.Remove();
    }
    EXPECT_EQ(FindWindowExA(session.host, nullptr, "IEffectWndClass", nullptr), nullptr);
    EXPECT_EQ(ICanvasWin::EditorWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
}

// --- Platform services ---

TEST_F(EditorWindow, OpenLinkRefusesAnythingButAWebAddress)
{
    // Wine's shell answers success for any web address: only refusals are tried here.
    for (const char* address : {"notepad.exe", "C:\\windows\\system32\\cmd.exe", "file:///C:/", "ftp://example.com",
                                "https://", "https://example.com/\n", ""})
    {
        SCOPED_TRACE(address);
        // The list has local programs, a file address, another scheme, a web prefix with nothing
        // after it, a line break at the end of a good address and an empty string. Each must be
        // answered with false.
        EXPECT_FALSE(session.Canvas().OpenLink(address, "caption", nullptr, nullptr));
    }
}

TEST_F(EditorWindow, TheClipboardTextComesBackInUtf8)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The last character is one UTF-16 unit but two bytes in UTF-8, C3 A9, so four characters come
    // back with a length of 5.
    const wchar_t text[] = L"abc\u00e9";
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(data), text, sizeof text);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    GrowString out;
    ASSERT_TRUE(session.Canvas().ClipboardText(&out));
    EXPECT_EQ(out.Length(), 5);
    EXPECT_STREQ(out.Text(), "abc\xC3\xA9");

    // With nothing on the clipboard the call fails and also empties the string, so the text of the
    // earlier call cannot be taken for a new one.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(session.Canvas().ClipboardText(&out));
    EXPECT_EQ(out.Length(), 0);
}

// The dialog's counterpart of the menu driver: "#32770" is the system's class for dialogs. It
// polls from the modal loop, stops its timer and posts Cancel once.
void CALLBACK CancelDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = FindWindowA("#32770", nullptr);
    if (dialog == nullptr) return;
    KillTimer(nullptr, timer);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(EditorWindow, ACancelledFileDialogEmptiesTheFileAndStartsOnTheDesktop)
{
    char before[MAX_PATH] = {};
    // The current folder belongs to the whole process, and so to the host. It is noted here
    // because a file dialog can change it.
    GetCurrentDirectoryA(MAX_PATH, before);
    // Filled beforehand, so that the check shows the name being cleared and not just left empty.
    GrowString file("old.png");
    GrowString folder;
    // Started first, since AskForFile does not return before its dialog is closed.
    SetTimer(nullptr, 0, 20, &CancelDialog);
    session.Canvas().AskForFile(&file, 0, &folder, "png jpg");
    EXPECT_EQ(file.Length(), 0);
    char after[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before) << "the dialog moved the host's current folder";
    GrowString desktop;
    session.Canvas().DesktopFolder(&desktop);
    EXPECT_GT(desktop.Length(), 0);
    EXPECT_STREQ(folder.Text(), desktop.Text());

    // After the cancel the call answers false and the colour must be as it was; red is the second
    // of the four values, 1.
    IArgb colour{7, 1, 2, 3};
    SetTimer(nullptr, 0, 20, &CancelDialog);
    EXPECT_FALSE(session.Canvas().AskForColour(&colour, "pick"));
    EXPECT_EQ(colour.red, 1);
}

}  // namespace

// --- The test host's editor command ---

namespace
{

TEST(HostEditorCommand, WritesTheWindowsPixelsAsAPng)
{
    // The call fails when the folder exists already, which is fine here, so its result is not
    // read.
    CreateDirectoryA(QUORVITAN_TEST_OUTPUT, nullptr);
    host::EditorSettings settings;
    settings.module = QUORVITAN_WINDOW_TEST_BUNDLE;
    settings.screenshot = std::string(QUORVITAN_TEST_OUTPUT) + "/window-test.png";
    // The switch starts in its first colour. Finding the second one in the picture proves that
    // this change was applied before the pixels were read.
    settings.changes.push_back(host::ParamSetting{0.0, "hold", 1.0});
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(host::ShowEditor(settings, out, error)) << error;
    std::ifstream file(settings.screenshot, std::ios::binary);
    // The extra parentheses around the first argument keep this line from being read as the
    // declaration of a function.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<RasterMemBitmap> image = RasterDecodePng(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->PixelWidth(), WindowTestPlugin::kWidth);
    ASSERT_EQ(image->PixelHeight(), WindowTestPlugin::kHeight);
    // The mask drops the top byte, because the expected colours carry no alpha.
    EXPECT_EQ(*image->PixelAddress(150, 90) & 0xFFFFFFu, WindowTestPlugin::kBackground);
    EXPECT_EQ(*image->PixelAddress(20, 15) & 0xFFFFFFu, WindowTestPlugin::kKnobColours[2]);
    EXPECT_EQ(*image->PixelAddress(45, 15) & 0xFFFFFFu, WindowTestPlugin::kSwitchColours[1]) << "the --set value";
}

TEST(HostEditorCommand, AModuleWithoutAnEditorGetsAClearMessage)
{
    host::EditorSettings settings;
    settings.module = QUORVITAN_MODULE_WITHOUT_EDITOR;
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(host::ShowEditor(settings, out, error));
    // Matching a part of the message leaves the rest of its wording free to change.
    EXPECT_NE(error.find("has no editor"), std::string::npos) << error;
}

}  // namespace

// --- What the framework carries and a product may switch on: tooltips, resizing, the fallback key control ---

namespace
{

// A tooltip window of the editor's: a popup owned by the host's window (a popup's owner is always
// a top-level window) that serves the editor window. Null when there is none.
HWND TooltipOwnedBy(HWND editor)
{
    // Goes through all top-level tooltip windows, as a popup is not found among the editor's
    // children. The owner alone does not settle it: the window must also know a tool registered
    // for this editor, otherwise the tooltip of another window in the same host could be taken.
    HWND owner = GetAncestor(editor, GA_ROOT);
    for (HWND tip = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); tip != nullptr;
         tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr))
    {
        TOOLINFOA tool{};
        // The size without the structure's last field, since older common controls refuse the
        // longer form. The text pointer stays null, so no text is copied into the structure.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = editor;
        tool.uId = reinterpret_cast<UINT_PTR>(editor);
        if (GetWindow(tip, GW_OWNER) == owner &&
            SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
            return tip;
    }
    return nullptr;
}

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The mouse comes to rest at (x, y) of the editor: the cursor is there and the window is told.
void RestAt(Session& session, int x, int y)
{
    // The cursor is placed in screen coordinates, while the message carries the window's own,
    // hence two forms of one point. Nothing is waited for here: the caller decides how long the
    // mouse rests.
    POINT screen{x, y};
    ClientToScreen(session.editor, &screen);
    SetCursorPos(screen.x, screen.y);
    session.Post(WM_MOUSEMOVE, 0, At(x, y), 0);
}

bool TipShows(HWND tip, const std::string& text)
{
    // Being visible is not enough, since the window might show another text. The null check comes
    // first because both other calls need a window.
    return tip != nullptr && IsWindowVisible(tip) && TextOf(tip) == text;
}

// Tests that move the system's one mouse cursor: they run alone (the build says so by this suffix),
// so that no other test's window lies under the cursor and no other test moves it.
class EditorWindowUnderTheCursor : public EditorWindow
{
protected:
    window_test::CursorParkedAfter parked;
};

TEST_F(EditorWindowUnderTheCursor, RestingOnAControlShowsItsTooltipAndAPressOrAnotherControlHidesIt)
{
    HWND tip = TooltipOwnedBy(session.editor);
    ASSERT_NE(tip, nullptr);
    // The search through the system and the canvas must name the same window, so the checks below
    // look at the right one.
    EXPECT_EQ(tip, session.Canvas().TooltipWindow());

    RestAt(session, 20, 20);
    EXPECT_TRUE(PumpUntil([&] { return TipShows(tip, WindowTestPlugin::kKnobTooltip); }))
        << "visible: " << IsWindowVisible(tip) << ", text: \"" << TextOf(tip) << "\"";

    // The switch has no tooltip: moving there hides the knob's, and resting there shows none.
    RestAt(session, 45, 15);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(tip); }));
    // There is no event to wait for when something must not happen, so a second passes in which a
    // wrong tooltip could appear.
    PumpFor(1000);
    EXPECT_FALSE(IsWindowVisible(tip));

    RestAt(session, 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return TipShows(tip, WindowTestPlugin::kKnobTooltip); }));
    // Checked with the button still down: the press hides the tooltip, not the release.
    session.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    EXPECT_FALSE(IsWindowVisible(tip)) << "a press hides the tooltip";
    session.Post(WM_LBUTTONUP, 0, At(20, 20));

    // The tooltip window goes with the editor window.
    session.Remove();
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(session.Canvas().TooltipWindow(), nullptr);
}

TEST(EditorWindowTooltipsUnderTheCursor, SwitchedOffThereIsNoTooltipWindowEver)
{
    window_test::CursorParkedAfter parked;
    Session session;
    // Switched off before the window opens, so that opening, resting and pressing all run without
    // tooltips.
    session.plugin->Canvas()->SetTooltipsEnabled(false);
    ASSERT_EQ(session.Attach(), kResultOk);
    RestAt(session, 20, 20);
    PumpFor(1000);
    session.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    session.Post(WM_LBUTTONUP, 0, At(20, 20));
    EXPECT_EQ(TooltipOwnedBy(session.editor), nullptr);
    EXPECT_EQ(session.Canvas().TooltipWindow(), nullptr);
}

// Refuses to make any tooltip window on this thread, as a system short of resources would.
LRESULT CALLBACK RefuseTooltipWindows(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook is called while a window is being created, with its handle in wParam, and an answer
    // other than 0 makes the creation fail. Going by the class name lets the editor's own window
    // through.
    if (code == HCBT_CREATEWND)
    {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "tooltips_class32") == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(EditorWindowTooltipsUnderTheCursor, ATooltipWindowThatCannotBeMadeLeavesTheEditorOpenWithoutTooltips)
{
    window_test::CursorParkedAfter parked;
    Session session;
    HHOOK refusal = SetWindowsHookExA(WH_CBT, &RefuseTooltipWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(refusal, nullptr);
    // The result is kept and checked after the hook is off: an assertion that ended the test
    // before that would leave the hook in place for the tests that follow.
    const tresult attached = session.Attach();
    UnhookWindowsHookEx(refusal);
    ASSERT_EQ(attached, kResultOk);
    ASSERT_TRUE(IsWindow(session.editor));
    // The failure must end up in the same state as switching tooltips off: disabled, and with no
    // window.
    EXPECT_FALSE(session.Canvas().TooltipsEnabled());
    EXPECT_EQ(session.Canvas().TooltipWindow(), nullptr);
    EXPECT_EQ(TooltipOwnedBy(session.editor), nullptr);

    // The editor works as before, and hovering asks for no tooltip.
    RestAt(session, 20, 20);
    // Time for a tooltip request to come and do harm. The click and the repaint after it show that
    // the editor still works.
    PumpFor(800);
    session.Click(45, 15);
    EXPECT_EQ(session.Performed(WindowTestPlugin::kHold), 1.0);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 45, 15) == WindowTestPlugin::kSwitchColours[1]; }));
}

TEST_F(EditorWindowUnderTheCursor, AKeyThatNoControlTakesGoesToTheFallbackControlWhoseAnswerCounts)
{
    // Over the background: 'K' is the fallback control's; 'J' it refuses, and the host gets it.
    POINT screen{150, 90};
    ClientToScreen(session.editor, &screen);
    SetCursorPos(screen.x, screen.y);
    session.Post(WM_KEYDOWN, 'K', 0);
    session.Post(WM_KEYDOWN, 'J', 0);
    // Both keys reach the fallback control, but its answer decides what follows: the accepted K
    // ends there, and the refused J goes on to the host's log.
    EXPECT_EQ(session.plugin->Keys()->keys,
              (std::vector<int32_t>{WindowTestPlugin::kFallbackKey, WindowTestPlugin::kFallbackKey - 1}));
    EXPECT_EQ(hostKeys, std::vector<WPARAM>{'J'});
}

// A host frame that does what hosts do with a request to resize a view: it sizes the window that
// holds the view, then tells the view its new size.
class ResizingFrame : public IPlugFrame
{
public:
    explicit ResizingFrame(HWND holder) : holder(holder) {}
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        requests.push_back(*size);
        // The holder is sized before the view hears of it, and both happen inside this call, so
        // the answer arrives while the editor is still waiting for its request to return.
        SetWindowPos(holder, nullptr, 0, 0, size->getWidth(), size->getHeight(),
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        return view->onSize(size);
    }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    // The frame lives on the test's stack, so the count is a constant and release must not delete
    // anything.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    HWND holder;
    std::vector<ViewRect> requests;
};

SIZE OuterSize(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return SIZE{place.right - place.left, place.bottom - place.top};
}

TEST(EditorWindowResize, TheWindowTheHostsFrameAndTheBackBufferTakeTheNewSizeAndTheControlsComeBack)
{
    Session session;
    // The host holds the view in a child window of its own, as hosts embed plug-in editors.
    HWND holder = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, WindowTestPlugin::kWidth,
                                  WindowTestPlugin::kHeight, session.host, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(holder, nullptr);
    ResizingFrame frame(holder);
    // Set before attaching, so the view knows whom to ask from the start.
    session.view->setFrame(&frame);
    ASSERT_EQ(session.Attach(holder), kResultOk);
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 150, 90) == WindowTestPlugin::kBackground; }));

    constexpr int kNewWidth = 240;
    constexpr int kNewHeight = 150;
    ICanvasWin& canvas = session.Canvas();
    canvas.ResizeEditor(kNewWidth, kNewHeight);
    EXPECT_EQ(canvas.ControlCount(), 0) << "the controls are gone";
    EXPECT_EQ(canvas.BackBuffer()->PixelWidth(), kNewWidth);
    EXPECT_EQ(canvas.BackBuffer()->PixelHeight(), kNewHeight);
    EXPECT_EQ(OuterSize(session.editor).cx, kNewWidth);
    EXPECT_EQ(OuterSize(session.editor).cy, kNewHeight);
    EXPECT_EQ(OuterSize(holder).cx, kNewWidth) << "the host's frame sized its own window";
    EXPECT_EQ(OuterSize(holder).cy, kNewHeight);
    // One request and no more: the host's onSize, which comes in the middle of it, must not set
    // off another.
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].left, 0);
    EXPECT_EQ(frame.requests[0].top, 0);
    EXPECT_EQ(frame.requests[0].right, kNewWidth);
    EXPECT_EQ(frame.requests[0].bottom, kNewHeight);
    EXPECT_EQ(session.plugin->viewResizes, 1) << "the host's onSize answers the request";
    ViewRect size;
    ASSERT_EQ(session.view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), kNewWidth);
    EXPECT_EQ(size.getHeight(), kNewHeight);

    // The plug-in adds its controls again, and they paint the whole new area.
    session.plugin->AddControls();
    // Ten pixels in from the new lower right corner, so the repaint has to cover the enlarged
    // area.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 230, 140) == WindowTestPlugin::kBackground; }));
    EXPECT_EQ(PixelAt(session.editor, 20, 15), WindowTestPlugin::kKnobColours[2]);
    session.Click(45, 15);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(session.editor, 45, 15) == WindowTestPlugin::kSwitchColours[1]; }));

    // A later onSize of the host's own is no answer to a request.
    ViewRect again(0, 0, kNewWidth, kNewHeight);
    session.view->onSize(&again);
    EXPECT_EQ(session.plugin->viewResizes, 1);
    // The same size again changes nothing.
    canvas.ResizeEditor(kNewWidth, kNewHeight);
    EXPECT_EQ(frame.requests.size(), 1u);
    // The eight controls that were added again are still there, whereas a real change of size
    // would have dropped them.
    EXPECT_EQ(canvas.ControlCount(), 8);
    session.Remove();
    // The frame was declared after the session and is destroyed before it, so the view must let go
    // of it here; otherwise the session's destructor would work on a view that points to a dead
    // frame.
    session.view->setFrame(nullptr);
}

TEST_F(EditorWindow, AResizeAskedForByAControlsOwnPressDeletesTheOldControlsOnlyAfterThePress)
{
    // The counter is static and lasts from test to test, so the check compares it with its earlier
    // value and not with zero.
    const int deletedBefore = WindowTestPlugin::GrowButton::deletedWhileHandling;
    const IBounds button = WindowTestPlugin::kGrowButtonBounds;
    // The press handler asks for the resize that replaces its own control. If that control were
    // deleted at once, the rest of the handler would run in freed memory.
    session.Click(button.L + 2, button.T + 2);
    EXPECT_EQ(WindowTestPlugin::GrowButton::deletedWhileHandling, deletedBefore)
        << "a control was deleted while its own press ran";
    EXPECT_EQ(session.Canvas().Width(), WindowTestPlugin::kWidth + WindowTestPlugin::kGrowth);
    EXPECT_EQ(OuterSize(session.editor).cx, WindowTestPlugin::kWidth + WindowTestPlugin::kGrowth);
    // A count above eight would mean that old controls had stayed beside the new ones.
    EXPECT_EQ(session.Canvas().ControlCount(), 8) << "the new controls are there, and only they";
    EXPECT_TRUE(PumpUntil(
        [&] { return PixelAt(session.editor, WindowTestPlugin::kWidth + 10, 50) == WindowTestPlugin::kBackground; }));
    EXPECT_EQ(PixelAt(session.editor, 20, 15), WindowTestPlugin::kKnobColours[2]);
}

TEST_F(EditorWindow, AnAuxLinkAndTheLinkedTextsFollowTheKnobsParameterOnScreen)
{
    HWND editor = session.editor;
    const IBounds mark = WindowTestPlugin::kLevelMarkBounds;
    const IBounds valueText = WindowTestPlugin::kValueTextBounds;
    const IBounds nameText = WindowTestPlugin::kNameTextBounds;
    // Counts the pixels that differ from the background. This tells drawn text from none without
    // depending on a font's exact shapes.
    auto ink = [&](const IBounds& b)
    {
        const std::vector<uint32_t> pixels = host::ReadWindowPixels(editor, b.L, b.T, b.R - b.L, b.B - b.T);
        return std::count_if(pixels.begin(), pixels.end(),
                             [](uint32_t p) { return p != WindowTestPlugin::kBackground; });
    };
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(editor, mark.L + 5, mark.T + 5) == WindowTestPlugin::kKnobColours[2]; }))
        << "the aux link did not take the level's value at the start";
    EXPECT_GT(ink(valueText), 4) << "the value text shows nothing";
    EXPECT_GT(ink(nameText), 4) << "the name text shows nothing";
    const std::vector<uint32_t> textBefore =
        host::ReadWindowPixels(editor, valueText.L, valueText.T, valueText.R - valueText.L, valueText.B - valueText.T);

    // A value from the plug-in side reaches the mark through its link; a drag of the knob changes
    // the value text.
    session.Canvas().PushParamToControls(WindowTestPlugin::kLevel, 1.0, true);
    EXPECT_TRUE(
        PumpUntil([&] { return PixelAt(editor, mark.L + 5, mark.T + 5) == WindowTestPlugin::kKnobColours[4]; }));
    session.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    // Twenty pixels down lowers the value. The push has put the knob at the top of its range, so
    // an upward drag could not move it.
    session.Post(WM_MOUSEMOVE, MK_LBUTTON, At(20, 40));
    session.Post(WM_LBUTTONUP, 0, At(20, 40));
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            return host::ReadWindowPixels(editor, valueText.L, valueText.T, valueText.R - valueText.L,
                                          valueText.B - valueText.T) != textBefore;
        }))
        << "the value text did not follow the drag";
}

TEST_F(EditorWindow, PaintingControlByControlRepaintsTheDirtyControlAloneOrEverythingForTheBackground)
{
    HWND editor = session.editor;
    ICanvasWin& canvas = session.Canvas();
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(editor, 150, 90) == WindowTestPlugin::kBackground; }));
    const struct
    {
        bool clip;
        bool backgroundDirty;
        uint32_t elsewhere;  // what the window shows away from the switch after the paint
    } cases[] = {{true, false, WindowTestPlugin::kBackground},
                 {false, false, 0x000000u},
                 {false, true, WindowTestPlugin::kBackground}};
    // Black marks what was not painted again. The strict mode repaints the whole area asked for,
    // so the background is back. Control by control only the dirty switch is drawn and the rest
    // stays black, unless the background is dirty, which brings back everything on top of it as
    // well.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.clip ? "strict" : "control by control") +
                     (c.backgroundDirty ? ", background dirty" : ""));
        canvas.SetClipToUpdateArea(c.clip);
        // The back buffer goes black; the switch changes; the system asks for the whole window.
        canvas.BackBuffer()->Fill(0xFF000000u);
        IWidget* hold = canvas.GetControl(2);
        // Toggled because the value carries over from case to case: setting a fixed one could
        // change nothing and leave the switch undirtied.
        hold->ShowValue(hold->Value() > 0.5 ? 0.0 : 1.0);
        // Control 0 is the background. False marks it dirty without a push to the plug-in.
        if (c.backgroundDirty) canvas.GetControl(0)->MarkDirty(false);
        // Asks for the whole window and has it painted before the pixels are read, with no message
        // pumped between, so a timer tick cannot repaint anything first.
        InvalidateRect(editor, nullptr, FALSE);
        UpdateWindow(editor);
        EXPECT_EQ(PixelAt(editor, 45, 15), WindowTestPlugin::kSwitchColours[hold->Value() > 0.5 ? 1 : 0]);
        EXPECT_EQ(PixelAt(editor, 150, 90), c.elsewhere);
        EXPECT_EQ(PixelAt(editor, 20, 15), c.elsewhere == 0 ? 0x000000u : WindowTestPlugin::kKnobColours[2]);
    }
    canvas.SetClipToUpdateArea(true);
}

}  // namespace
