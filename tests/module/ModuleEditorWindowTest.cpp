// The real module's editor in a real top-level host window: the view is attached as a host
// attaches it, messages are posted to the editor's window as the system would deliver them, the
// audio side is driven through process, and the effects are read from the component handler's
// record and from the window's pixels, against the artwork the module is built from.

#include "tests/module/ModuleFixture.h"
#include "tests/support/WindowPump.h"

#include "product/EnvelopeParam.h"
#include "raster/RasterDecodePng.h"
#include "raster/RasterMemBitmap.h"
#include "tools/host/EditorShow.h"
#include "tools/host/Files.h"
#include "tools/host/MidiFile.h"
#include "tools/host/TruncatedStream.h"

#include "pluginterfaces/gui/iplugview.h"

#include <windows.h>

#include <cstring>
#include <fstream>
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

namespace module_test
{
namespace
{

const char* const kHostClass = "QuorvitanModuleTestHostWindow";

HWND MakeHostWindow()
{
    return window_test::MakeHostWindow(kHostClass, &DefWindowProcA, 500, 480);
}

// One picture of the artwork, decoded as the editor decodes it; null when it cannot be read.
std::unique_ptr<RasterMemBitmap> Artwork(const std::string& file)
{
    std::ifstream in(std::string(QUORVITAN_ARTWORK_DIR) + "/" + file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : RasterDecodePng(bytes.data(), bytes.size());
}

uint32_t ArtworkPixel(const RasterMemBitmap& image, int x, int y)
{
    return *image.PixelAddress(x, y);
}

bool Opaque(uint32_t argb)
{
    return argb >> 24 == 0xFF;
}

constexpr int kKnobSize = 48;
constexpr int kKnobFrames = 65;

struct KnobPlace
{
    const char* name;
    EnvelopeParam param;
    int left;
    int top;
    const char* image;
};
const KnobPlace kAttackKnob{"attack time", kAttackTime, 50, 140, "img/knob_left_darkblue_48.png"};
const KnobPlace kDecayKnob{"decay time", kDecayTime, 136, 140, "img/knob_left_darkblue_48.png"};
const KnobPlace kBottomKnob{"bottom level", kBottomLevel, 26, 224, "img/knob_left_red_48.png"};

// How many of the opaque pixels of frame (counted from 0) of a filmstrip of square frames the
// window does not show at (left, top); -1 when the window cannot be read.
int FrameMisses(HWND editor, const RasterMemBitmap& strip, int left, int top, int size, int frame)
{
    const std::vector<uint32_t> shown = host::ReadWindowPixels(editor, left, top, size, size);
    if (shown.size() != static_cast<size_t>(size * size)) return -1;
    int misses = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const uint32_t art = ArtworkPixel(strip, x, frame * size + y);
            if (Opaque(art) && (art & 0xFFFFFFu) != shown[static_cast<size_t>(y * size + x)]) ++misses;
        }
    return misses;
}

// The same for a knob; -1 also when its picture cannot be read.
int KnobFrameMisses(HWND editor, const KnobPlace& knob, int frame)
{
    const std::unique_ptr<RasterMemBitmap> strip = Artwork(knob.image);
    return strip == nullptr ? -1 : FrameMisses(editor, *strip, knob.left, knob.top, kKnobSize, frame);
}

// The trigger button and its frames: off, lit (the envelope runs), pressed.
constexpr int kTriggerLeft = 308;
constexpr int kTriggerTop = 318;
constexpr int kTriggerSize = 48;
const char* const kTriggerImage = "img/trio_button_blue_48.png";
constexpr int kTriggerOff = 0;
constexpr int kTriggerLit = 1;

// The inside of the history's box, without its frame.
constexpr int kHistoryLeft = 45;
constexpr int kHistoryTop = 317;
constexpr int kHistoryRight = 297;
constexpr int kHistoryBottom = 367;

// The pixels (0x..RRGGBB) that are dark as the history's trace is and its light ground and grid
// are not.
int DarkPixels(const std::vector<uint32_t>& pixels)
{
    int dark = 0;
    for (uint32_t pixel : pixels)
        if ((pixel >> 16 & 0xFF) < 0x80 && (pixel >> 8 & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80) ++dark;
    return dark;
}

class ModuleEditorWindow : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        if (HasFatalFailure()) return;
        background = Artwork("backgrounds/QxQuorvitan_Background.png");
        about = Artwork("backgrounds/QxQuorvitan_About.png");
        ASSERT_NE(background, nullptr);
        ASSERT_NE(about, nullptr);
        view = owned(session.Controller()->createView(ViewType::kEditor));
        ASSERT_NE(view, nullptr);
        host = MakeHostWindow();
        ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultOk);
        attached = true;
        editor = FindWindowExA(host, nullptr, "IEffectWndClass", "IEffect");
        ASSERT_NE(editor, nullptr);
        // The first paints: the title strip shows the background.
        ASSERT_TRUE(PumpUntil([&] { return PixelAt(editor, 200, 25) == BackgroundAt(200, 25); }));
    }
    void TearDown() override
    {
        if (attached) view->removed();
        view = nullptr;
        if (host != nullptr) DestroyWindow(host);
        PumpFor(10);
        PluginTest::TearDown();
    }

    uint32_t BackgroundAt(int x, int y) const { return ArtworkPixel(*background, x, y) & 0xFFFFFFu; }

    // The pixels inside the history's box, in the rows from top to bottom, that are dark.
    int DarkHistoryPixels(int top, int bottom) const
    {
        const int width = kHistoryRight - kHistoryLeft;
        return DarkPixels(host::ReadWindowPixels(editor, kHistoryLeft, top, width, bottom - top));
    }

    void Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageA(editor, message, wParam, lParam);
        PumpFor(40);
    }

    // The calls of the handler about one parameter.
    std::vector<Call> CallsAbout(ParamID id)
    {
        std::vector<Call> about;
        for (const Call& call : session.Handler().Calls())
            if (call.id == id && (call.kind == Call::Kind::kBeginEdit || call.kind == Call::Kind::kPerformEdit ||
                                  call.kind == Call::Kind::kEndEdit))
                about.push_back(call);
        return about;
    }

    // A wheel turn of delta (120 to a notch) with the mouse at (x, y) in the editor; the message
    // carries the position on the screen, as the system's does.
    void Wheel(int x, int y, int delta)
    {
        RECT place{};
        GetWindowRect(editor, &place);
        Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
             At(place.left + x, place.top + y));
    }

    // Opens the attack time knob's text entry with a click on its value text; null when none opens.
    HWND OpenAttackEntry()
    {
        Post(WM_LBUTTONDOWN, MK_LBUTTON, At(74, 195));
        Post(WM_LBUTTONUP, 0, At(74, 195));
        HWND entry = nullptr;
        PumpUntil([&] { return (entry = FindWindowExA(editor, nullptr, "EDIT", nullptr)) != nullptr; });
        return entry;
    }

    std::unique_ptr<RasterMemBitmap> background;
    std::unique_ptr<RasterMemBitmap> about;
    IPtr<IPlugView> view;
    HWND host = nullptr;
    HWND editor = nullptr;
    bool attached = false;
};

TEST_F(ModuleEditorWindow, ShowsTheBackgroundAndTheKnobsAtTheirValues)
{
    const struct
    {
        const char* what;
        int x;
        int y;
    } grounds[] = {
        {"the title strip", 200, 25},
        {"the title strip's left end", 20, 30},
        {"the margin right of the drawings", 395, 80},
        {"the ground below the history", 200, 380},
    };
    for (const auto& ground : grounds)
        EXPECT_EQ(PixelAt(editor, ground.x, ground.y), BackgroundAt(ground.x, ground.y)) << ground.what;

    // Each knob shows the frame of its value, its body's colour at its centre among the rest.
    for (const KnobPlace& knob : {kAttackKnob, kBottomKnob})
    {
        SCOPED_TRACE(knob.name);
        const double value = session.Controller()->getParamNormalized(knob.param);
        const int frame = static_cast<int>((kKnobFrames - 1) * value + 0.5);
        EXPECT_EQ(KnobFrameMisses(editor, knob, frame), 0) << "frame " << frame;
    }
}

TEST_F(ModuleEditorWindow, AClickOnTheTitleStripOpensTheAboutPageAndAnotherClosesIt)
{
    // A spot where the about page differs from what the editor shows without it.
    int probeX = -1;
    int probeY = -1;
    for (int y = 60; y < 130 && probeX < 0; ++y)
        for (int x = 20; x < 380 && probeX < 0; ++x)
        {
            const uint32_t page = ArtworkPixel(*about, x, y);
            if (Opaque(page) && (page & 0xFFFFFFu) != PixelAt(editor, x, y))
            {
                probeX = x;
                probeY = y;
            }
        }
    ASSERT_GE(probeX, 0) << "the about page looks like the editor";
    const uint32_t page = ArtworkPixel(*about, probeX, probeY) & 0xFFFFFFu;
    const uint32_t closed = PixelAt(editor, probeX, probeY);

    Post(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 25));
    Post(WM_LBUTTONUP, 0, At(200, 25));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(editor, probeX, probeY) == page; }))
        << "at (" << probeX << ", " << probeY << ")";

    Post(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100));
    Post(WM_LBUTTONUP, 0, At(200, 100));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(editor, probeX, probeY) == closed; }));
    EXPECT_TRUE(CallsAbout(kAttackTime).empty()) << "the click reached a control under the page";
}

TEST_F(ModuleEditorWindow, PointerGesturesReachTheHostAsEdits)
{
    const struct
    {
        const char* what;
        ParamID id;
        int pressX;
        int pressY;
        int releaseX;
        int releaseY;
    } gestures[] = {
        {"a drag up on the attack time knob", kAttackTime, 74, 164, 74, 104},
        {"a drag up on the bottom level knob", kBottomLevel, 50, 248, 50, 188},
        {"a click on the velocity switch", kVelocity, 160, 248, 160, 248},
        {"a click on the attack time x 10 switch", kAttackTimeX10, 108, 150, 108, 150},
    };
    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE(gesture.what);
        const double before = session.Controller()->getParamNormalized(gesture.id);
        session.Handler().ClearCalls();
        Post(WM_LBUTTONDOWN, MK_LBUTTON, At(gesture.pressX, gesture.pressY));
        for (int step = 1; step <= 4; ++step)
        {
            const int x = gesture.pressX + (gesture.releaseX - gesture.pressX) * step / 4;
            const int y = gesture.pressY + (gesture.releaseY - gesture.pressY) * step / 4;
            Post(WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
        }
        Post(WM_LBUTTONUP, 0, At(gesture.releaseX, gesture.releaseY));

        const std::vector<Call> calls = CallsAbout(gesture.id);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), Call::BeginEdit(gesture.id));
        EXPECT_EQ(calls.back(), Call::EndEdit(gesture.id));
        for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].kind, Call::Kind::kPerformEdit) << i;
        EXPECT_GT(calls[calls.size() - 2].value, before);
    }
}

// Where one of the gesture's calls breaks the host's rule that every value change of a
// parameter lies between a begin-edit and an end-edit of it; empty when none does.
std::string EditRuleBroken(const std::vector<Call>& calls)
{
    bool open = false;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const Call& call = calls[i];
        const bool wrong = call.kind == Call::Kind::kBeginEdit ? open : !open;
        if (wrong) return "call " + std::to_string(i) + " of " + std::to_string(calls.size());
        if (call.kind != Call::Kind::kPerformEdit) open = call.kind == Call::Kind::kBeginEdit;
    }
    return open ? "the last edit never ends" : "";
}

// Tests of a text entry need the system's one keyboard focus, which a window of another test
// program could take: they run alone (the build says so by the suffix).
class ModuleEditorWindowWithTheFocus : public ModuleEditorWindow
{
};

TEST_F(ModuleEditorWindowWithTheFocus, AValueTypedIntoAKnobsTextReachesTheHostAsAnEdit)
{
    // The attack time knob's text, under its image.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, At(74, 195));
    Post(WM_LBUTTONUP, 0, At(74, 195));
    HWND entry = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (entry = FindWindowExA(editor, nullptr, "EDIT", nullptr)) != nullptr; }));
    session.Handler().ClearCalls();
    SetWindowTextA(entry, "50");
    SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0);
    PumpFor(80);

    const std::vector<Call> calls = CallsAbout(kAttackTime);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], Call::BeginEdit(kAttackTime));
    EXPECT_EQ(calls[2], Call::EndEdit(kAttackTime));
    String128 text{};
    ASSERT_EQ(session.Controller()->getParamStringByValue(kAttackTime, calls[1].value, text), kResultOk);
    std::string shown;
    for (const char16* c = text; *c != 0; ++c) shown += static_cast<char>(*c);
    EXPECT_EQ(shown.rfind("50", 0), 0u) << shown;
}

TEST_F(ModuleEditorWindowWithTheFocus, AReleaseWhosePressTheEditorDidNotTakeReachesNoControl)
{
    // The trigger button and the reset button both change their value on the release.
    const struct
    {
        const char* name;
        ParamID id;
        int x;
        int y;
    } buttons[] = {
        {"the trigger button", kTrigger, 332, 342},
        {"the reset button", kReset, 366, 356},
    };
    enum class Press
    {
        kNone,       // the press happened outside the window
        kHostMenu,   // a right press opened the host's menu for the parameter
        kEntryClose  // a left press closed the open text entry
    };
    const struct
    {
        const char* what;
        Press press;
    } presses[] = {
        {"a release without a press", Press::kNone},
        {"the release of a right press", Press::kHostMenu},
        {"the release of the press that committed the text entry", Press::kEntryClose},
    };
    for (const auto& button : buttons)
        for (const auto& press : presses)
        {
            SCOPED_TRACE(std::string(press.what) + " over " + button.name);
            HWND entry = press.press == Press::kEntryClose ? OpenAttackEntry() : nullptr;
            ASSERT_EQ(entry != nullptr, press.press == Press::kEntryClose) << "no text entry opened";
            session.Handler().ClearCalls();
            UINT release = WM_LBUTTONUP;
            switch (press.press)
            {
            case Press::kNone: break;
            case Press::kHostMenu:
                Post(WM_RBUTTONDOWN, MK_RBUTTON, At(button.x, button.y));
                release = WM_RBUTTONUP;
                break;
            case Press::kEntryClose: Post(WM_LBUTTONDOWN, MK_LBUTTON, At(button.x, button.y)); break;
            }
            Post(release, 0, At(button.x, button.y));
            PumpFor(80);
            EXPECT_TRUE(CallsAbout(button.id).empty());
            if (entry != nullptr)
            {
                EXPECT_FALSE(IsWindow(entry)) << "the press did not commit the entry";
            }
        }
}

TEST_F(ModuleEditorWindow, TheReleaseOfADoubleClickOnResetEndsItsEditWhereverItHappens)
{
    const struct
    {
        const char* what;
        int x;
        int y;
    } releases[] = {
        {"over the button", 366, 356},
        {"outside the window", 450, 420},
    };
    for (const auto& release : releases)
    {
        SCOPED_TRACE(release.what);
        session.Handler().ClearCalls();
        // What the system delivers for two clicks of a window class that takes double clicks.
        Post(WM_LBUTTONDOWN, MK_LBUTTON, At(366, 356));
        Post(WM_LBUTTONUP, 0, At(366, 356));
        Post(WM_LBUTTONDBLCLK, MK_LBUTTON, At(366, 356));
        EXPECT_EQ(GetCapture(), editor) << "the release could be lost";
        Post(WM_LBUTTONUP, 0, At(release.x, release.y));
        EXPECT_EQ(GetCapture(), nullptr);

        const std::vector<Call> calls = CallsAbout(kReset);
        EXPECT_EQ(EditRuleBroken(calls), "");
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2].kind, Call::Kind::kPerformEdit);
        EXPECT_EQ(calls[calls.size() - 2].value, 0.0) << "reset stays held, so the next click lets it go";
    }
}

TEST_F(ModuleEditorWindow, WheelTurnsAddUpToNotchesAndEachIsAnEditOfItsOwn)
{
    struct Turn
    {
        const KnobPlace& knob;
        int delta;
    };
    // In this order each case starts with no part of a notch left over for the attack time knob.
    const struct
    {
        const char* what;
        std::vector<Turn> turns;
        int notches;  // of the attack time knob
    } cases[] = {
        {"one notch", {{kAttackKnob, 120}}, 1},
        {"two notches back in one turn", {{kAttackKnob, -240}}, -2},
        {"three thirds of a notch", {{kAttackKnob, 40}, {kAttackKnob, 40}, {kAttackKnob, 40}}, 1},
        {"a half notch on each of two knobs", {{kAttackKnob, 60}, {kDecayKnob, 60}}, 0},
        {"a third of a notch", {{kAttackKnob, 40}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const double before = session.Controller()->getParamNormalized(kAttackTime);
        session.Handler().ClearCalls();
        for (const Turn& turn : c.turns)
            Wheel(turn.knob.left + kKnobSize / 2, turn.knob.top + kKnobSize / 2, turn.delta);

        EXPECT_TRUE(CallsAbout(kDecayTime).empty());
        const std::vector<Call> calls = CallsAbout(kAttackTime);
        if (c.notches == 0)
        {
            EXPECT_TRUE(calls.empty()) << "a turn that completes no notch reached the host";
            continue;
        }
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], Call::BeginEdit(kAttackTime));
        EXPECT_EQ(calls[1].kind, Call::Kind::kPerformEdit);
        EXPECT_EQ(calls[2], Call::EndEdit(kAttackTime));
        EXPECT_NEAR(calls[1].value - before, 0.01 * c.notches, 1e-3);
    }
}

TEST_F(ModuleEditorWindowWithTheFocus, AValueEntryTakesACommaAsTheDecimalPoint)
{
    const struct
    {
        const char* how;
        const wchar_t* text;
        double milliseconds;
        bool pasted;
    } entries[] = {
        {"typed", L"12,5", 12.5, false},
        {"pasted", L"7,25", 7.25, true},
    };
    for (const auto& entered : entries)
    {
        SCOPED_TRACE(entered.how);
        HWND entry = OpenAttackEntry();
        ASSERT_NE(entry, nullptr);
        session.Handler().ClearCalls();
        // The entry opens with its text selected: what comes in replaces it.
        const std::wstring text = entered.text;
        if (entered.pasted)
        {
            const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
            std::memcpy(GlobalLock(data), text.c_str(), bytes);
            GlobalUnlock(data);
            SetClipboardData(CF_UNICODETEXT, data);
            CloseClipboard();
            SendMessageA(entry, WM_PASTE, 0, 0);
        }
        else
            for (const wchar_t c : text) SendMessageA(entry, WM_CHAR, static_cast<WPARAM>(c), 0);
        SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(entry); }));

        const std::vector<Call> calls = CallsAbout(kAttackTime);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_NEAR(session.Controller()->normalizedParamToPlain(kAttackTime, calls[1].value), entered.milliseconds,
                    1e-6);
    }
}

TEST_F(ModuleEditorWindowWithTheFocus, AKnobThatAutomationMovedUnderAnOpenEntryIsPaintedWholeWhenTheEntryCloses)
{
    HWND entry = OpenAttackEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(KnobFrameMisses(editor, kAttackKnob, 0), 0) << "the knob already shows the frame it will move to";
    // The blocks redraw the history as well, in frames that leave the knob out.
    session.Change(kAttackTime, 0.0);
    for (int block = 0; block < 10; ++block)
    {
        ASSERT_EQ(session.Process(), kResultOk);
        PumpFor(30);
    }
    SendMessageA(entry, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(entry); }));
    EXPECT_TRUE(PumpUntil([&] { return KnobFrameMisses(editor, kAttackKnob, 0) == 0; }));
}

TEST_F(ModuleEditorWindow, AutomationThroughProcessMovesTheKnob)
{
    for (const double value : {1.0, 0.0, 1.0})
    {
        SCOPED_TRACE(value);
        const int frame = static_cast<int>((kKnobFrames - 1) * value + 0.5);
        session.Change(kAttackTime, value);
        ASSERT_EQ(session.Process(), kResultOk);
        EXPECT_TRUE(PumpUntil([&] { return KnobFrameMisses(editor, kAttackKnob, frame) == 0; }));
    }
}

// A state that ends after its values, without the bypass word, brings them into the sound and
// into the knobs alike.
TEST_F(ModuleEditorWindow, AStateWithoutItsBypassWordMovesTheKnobs)
{
    using Stream = host::TruncatedStream;
    Stream saved({}, 1 << 16, Stream::PastEnd::kFails);
    ASSERT_EQ(session.Controller()->getState(&saved), kResultOk);
    std::vector<uint8> values = saved.Bytes();
    ASSERT_GT(values.size(), 4u);
    values.resize(values.size() - 4);
    // The attack time at its maximum; the bottom level at -6 dB, (-6 + 60) / 59.9 of its range.
    const struct
    {
        const KnobPlace& knob;
        double value;
        int frame;
    } knobs[] = {{kAttackKnob, 1000.0, kKnobFrames - 1}, {kBottomKnob, -6.0, 58}};
    for (const auto& k : knobs)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &k.value, sizeof bits);
        for (size_t i = 0; i < 8; ++i)
            values.at(8 * static_cast<size_t>(k.knob.param) + i) = static_cast<uint8>(bits >> (8 * i));
    }

    Stream restore(values, Stream::PastEnd::kFails);
    EXPECT_EQ(session.Controller()->setState(&restore), kResultFalse) << "the bypass word could not be read";
    for (const auto& k : knobs)
    {
        SCOPED_TRACE(k.knob.name);
        EXPECT_TRUE(PumpUntil([&] { return KnobFrameMisses(editor, k.knob, k.frame) == 0; })) << "frame " << k.frame;
    }
}

TEST_F(ModuleEditorWindow, NotesThroughProcessDrawTheHistory)
{
    // Silence first: the trace lies on the box's floor, its upper half stays light.
    for (int block = 0; block < 20; ++block) ASSERT_EQ(session.Process(), kResultOk);
    PumpFor(200);
    const int upperMiddle = (kHistoryTop + kHistoryBottom) / 2;
    ASSERT_EQ(DarkHistoryPixels(kHistoryTop, upperMiddle), 0);

    session.NoteOn(0);
    for (int block = 0; block < 40; ++block)
    {
        ASSERT_EQ(session.Process(), kResultOk);
        PumpFor(5);
    }
    EXPECT_TRUE(PumpUntil([&] { return DarkHistoryPixels(kHistoryTop, upperMiddle) > 0; }));
}

// --- The test host's editor command with the real module ---

std::string OutputFile(const std::string& name)
{
    CreateDirectoryA(QUORVITAN_MODULE_TEST_OUTPUT, nullptr);
    return std::string(QUORVITAN_MODULE_TEST_OUTPUT) + "/" + name;
}

// A MIDI file of one note held from the start for a second (480 ticks a beat at 120 bpm).
std::string OneSecondNote()
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(host::MidiFile::EncodeFormat0(480, {}, {{0, 0x90, 60, 100}, {960, 0x80, 60, 0}}, bytes, error))
        << error;
    const std::string path = OutputFile("one-second-note.mid");
    EXPECT_TRUE(host::WriteBytes(path, bytes, error)) << error;
    return path;
}

// Moves the system's one mouse cursor: runs alone (the build says so by this suffix).
class ModuleEditorWindowUnderTheCursor : public ModuleEditorWindow
{
protected:
    window_test::CursorParkedAfter parked;
};

TEST_F(ModuleEditorWindowUnderTheCursor, TheProductsEditorShowsNoTooltipEvenWhenTheMouseRests)
{
    const size_t callsBefore = session.Handler().Calls().size();
    const POINT knob{kAttackKnob.left + kKnobSize / 2, kAttackKnob.top + kKnobSize / 2};
    POINT screen = knob;
    ClientToScreen(editor, &screen);
    SetCursorPos(screen.x, screen.y);
    Post(WM_MOUSEMOVE, 0, At(knob.x, knob.y));
    PumpFor(1200);
    Post(WM_MOUSEMOVE, 0, At(knob.x + 1, knob.y));
    PumpFor(1200);
    // No tooltip window of this process, shown or not.
    for (HWND tip = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); tip != nullptr;
         tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr))
    {
        DWORD process = 0;
        GetWindowThreadProcessId(tip, &process);
        EXPECT_NE(process, GetCurrentProcessId()) << "a tooltip window of the editor's";
    }
    EXPECT_EQ(session.Handler().Calls().size(), callsBefore) << "resting the mouse sent something to the host";
}

TEST(HostEditorCommandWithTheModule, PlaysTheNotesOfAMidiFileIntoTheHistory)
{
    const struct
    {
        const char* what;
        bool notes;
    } cases[] = {
        {"without notes", false},
        {"with a note held for a second", true},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        host::EditorSettings settings;
        settings.module = QUORVITAN_BUNDLE_DIR;
        settings.screenshot = OutputFile("history.png");
        if (entry.notes) settings.midi = OneSecondNote();
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(host::ShowEditor(settings, out, error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(host::ReadBytes(settings.screenshot, bytes, error)) << error;
        const std::unique_ptr<RasterMemBitmap> image = RasterDecodePng(bytes.data(), bytes.size());
        ASSERT_NE(image, nullptr);
        // The upper half of the box: a trace there is a note's.
        std::vector<uint32_t> upper;
        for (int y = kHistoryTop; y < (kHistoryTop + kHistoryBottom) / 2; ++y)
            for (int x = kHistoryLeft; x < kHistoryRight; ++x) upper.push_back(*image->PixelAddress(x, y) & 0xFFFFFFu);
        EXPECT_EQ(DarkPixels(upper) > 0, entry.notes);
    }
}

// The command plays as a DAW does while its window is open: a short note and an automation of the
// attack time that go up and back down, looped every second by the command's audio thread. The
// window shows the trigger light and go out again, the history draw the note, and the knob move
// to both ends, while the user watches.
TEST(HostEditorCommandWithTheModule, PlaysNotesAndAutomationWhileTheWindowIsOpen)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // 480 ticks a beat at 120 bpm: from 0.1 s to 0.3 s.
    ASSERT_TRUE(host::MidiFile::EncodeFormat0(480, {}, {{96, 0x90, 60, 100}, {288, 0x80, 60, 0}}, bytes, error))
        << error;
    host::EditorSettings settings;
    settings.module = QUORVITAN_BUNDLE_DIR;
    settings.midi = OutputFile("short-note.mid");
    ASSERT_TRUE(host::WriteBytes(settings.midi, bytes, error)) << error;
    settings.automation = {{0.2, "attack time", 1.0}, {0.6, "attack time", 0.0}};
    settings.loop = 1.0;
    // At most; the watch closes the window once it has seen everything.
    settings.seconds = 30.0;
    struct
    {
        bool lit = false;
        bool outAfterLit = false;
        bool trace = false;
        bool knobUp = false;
        bool knobDownAfterUp = false;
    } seen;
    const std::unique_ptr<RasterMemBitmap> trigger = Artwork(kTriggerImage);
    const std::unique_ptr<RasterMemBitmap> knob = Artwork(kAttackKnob.image);
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(knob, nullptr);
    settings.watch = [&](void* window)
    {
        HWND editor = FindWindowExA(static_cast<HWND>(window), nullptr, "IEffectWndClass", "IEffect");
        if (editor == nullptr) return false;
        const bool lit = FrameMisses(editor, *trigger, kTriggerLeft, kTriggerTop, kTriggerSize, kTriggerLit) == 0;
        const bool out = FrameMisses(editor, *trigger, kTriggerLeft, kTriggerTop, kTriggerSize, kTriggerOff) == 0;
        seen.outAfterLit = seen.outAfterLit || (seen.lit && out);
        seen.lit = seen.lit || lit;
        const int width = kHistoryRight - kHistoryLeft;
        const int upperMiddle = (kHistoryTop + kHistoryBottom) / 2;
        seen.trace = seen.trace || DarkPixels(host::ReadWindowPixels(editor, kHistoryLeft, kHistoryTop, width,
                                                                     upperMiddle - kHistoryTop)) > 0;
        const bool up = FrameMisses(editor, *knob, kAttackKnob.left, kAttackKnob.top, kKnobSize, kKnobFrames - 1) == 0;
        const bool down = FrameMisses(editor, *knob, kAttackKnob.left, kAttackKnob.top, kKnobSize, 0) == 0;
        seen.knobDownAfterUp = seen.knobDownAfterUp || (seen.knobUp && down);
        seen.knobUp = seen.knobUp || up;
        return seen.outAfterLit && seen.trace && seen.knobDownAfterUp;
    };
    std::ostringstream out;
    ASSERT_TRUE(host::ShowEditor(settings, out, error)) << error;
    EXPECT_TRUE(seen.lit) << "the trigger never lit";
    EXPECT_TRUE(seen.outAfterLit) << "the trigger never went out";
    EXPECT_TRUE(seen.trace) << "the history drew no note";
    EXPECT_TRUE(seen.knobUp) << "the automation never turned the knob up";
    EXPECT_TRUE(seen.knobDownAfterUp) << "the automation never turned the knob back down";
}

TEST(HostEditorCommandWithTheModule, RefusesAFileThatIsNoMidiFile)
{
    std::string error;
    const std::string path = OutputFile("not-midi.mid");
    ASSERT_TRUE(host::WriteBytes(path, {'R', 'I', 'F', 'F', 0, 0, 0, 0}, error)) << error;
    host::EditorSettings settings;
    settings.module = QUORVITAN_BUNDLE_DIR;
    settings.screenshot = OutputFile("never.png");
    DeleteFileA(settings.screenshot.c_str());
    settings.midi = path;
    std::ostringstream out;
    EXPECT_FALSE(host::ShowEditor(settings, out, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(GetFileAttributesA(settings.screenshot.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace module_test
