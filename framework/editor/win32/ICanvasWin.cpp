#include "framework/editor/win32/ICanvasWin.h"

#include "framework/core/IEffectBase.h"
#include "framework/core/IParamRecord.h"
#include "framework/editor/IChoiceMenu.h"
#include "framework/editor/IWidget.h"
#include "raster/RasterSysBitmap.h"

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// The editor window, its timer, the mouse and keys, the choice menu and the text entry.

namespace
{
const char* const kWindowClass = "IEffectWndClass";
constexpr UINT_PTR kRepaintTimer = 2;
constexpr int kEntryId = 99;
constexpr int kEntryTextSize = 32;

// Process-wide, UI thread only: every editor window of the process lives on the host's UI thread.
int32_t openWindows = 0;
bool classRegistered = false;
// From OpenEditorWindow to the WM_CREATE that its CreateWindowExA sends.
double timerFps = 40.0;

HWND AsWindow(void* handle)
{
    return static_cast<HWND>(handle);
}

RECT AsRect(const IBounds& b)
{
    return RECT{b.L, b.T, b.R, b.B};
}

// A window of the class that is still being destroyed keeps it; the next open or the editor's end
// finds it registered and unregisters it then.
void UnregisterWindowClass(HINSTANCE module)
{
    if (classRegistered && UnregisterClassA(kWindowClass, module)) classRegistered = false;
}

void RegisterWindowClass(HINSTANCE module, WNDPROC procedure)
{
    UnregisterWindowClass(module);
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;
    classRegistered = RegisterClassA(&windowClass) != 0;
}

IMouseKeys KeysOf(WPARAM flags)
{
    IMouseKeys keys;
    keys.left = (flags & MK_LBUTTON) != 0;
    keys.right = (flags & MK_RBUTTON) != 0;
    keys.shift = (flags & MK_SHIFT) != 0;
    keys.control = (flags & MK_CONTROL) != 0;
    keys.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    return keys;
}

int32_t XOf(LPARAM position)
{
    return static_cast<int16_t>(LOWORD(position));
}

int32_t YOf(LPARAM position)
{
    return static_cast<int16_t>(HIWORD(position));
}

// The editor's code of a virtual key, or -1 for a key that the editor does not know.
int32_t EditorKeyOf(WPARAM key)
{
    switch (key)
    {
    case VK_SPACE: return 0;
    case VK_UP: return 1;
    case VK_DOWN: return 2;
    case VK_LEFT: return 3;
    case VK_RIGHT: return 4;
    default: break;
    }
    if (key >= '0' && key <= '9') return 5 + static_cast<int32_t>(key - '0');
    if (key >= 'A' && key <= 'Z') return 15 + static_cast<int32_t>(key - 'A');
    return -1;
}

bool NumericEntry(const IParamRecord* record)
{
    return record != nullptr && record->type != kParamNone;
}

// The characters that a text entry for the record takes; backspace always.
bool EntryTakes(const IParamRecord* record, unsigned int character)
{
    if (!NumericEntry(record) || character == 8) return true;
    if ((character >= '0' && character <= '9') || character == '+' || character == '-') return true;
    return (character == '.' || character == ',') && record->type == kParamNumber;
}

// The edit control's own procedure, for an entry whose editor has already let it go.
WNDPROC EditProcedure()
{
    WNDCLASSA editClass{};
    return GetClassInfoA(nullptr, "EDIT", &editClass) ? editClass.lpfnWndProc : DefWindowProcA;
}

// Advances the running id over the menu and its submenus, as BuildMenu numbers them.
void SkipMenuIds(const IChoiceMenu* menu, int32_t& runningId)
{
    runningId += menu->ItemCount();
    for (int32_t i = 0; i < menu->ItemCount(); ++i)
        if (const IChoiceMenu* submenu = menu->ItemAt(i)->submenu) SkipMenuIds(submenu, runningId);
}

const char* const kNumberFormats[4] = {nullptr, "%1d: %s", "%02d: %s", "%03d: %s"};
}  // namespace

struct ICanvasWin::Win32
{
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CREATE)
        {
            const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
            SetTimer(window, kRepaintTimer, static_cast<UINT>(1000.0 / timerFps), nullptr);
            SetFocus(window);
            return 0;
        }
        auto* self = reinterpret_cast<ICanvasWin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_NCDESTROY)
        {
            // Destroyed behind the editor's back (the host destroyed its parent, or a WM_CLOSE
            // reached DefWindowProcA): the editor forgets the window.
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            if (self != nullptr && AsWindow(self->editorWindow) == window) self->ForgetWindow();
            return DefWindowProcA(window, message, wParam, lParam);
        }
        if (self == nullptr || AsWindow(self->editorWindow) != window)
            return DefWindowProcA(window, message, wParam, lParam);
        ++self->messageDepth;
        const LRESULT result = Handle(self, window, message, wParam, lParam);
        --self->messageDepth;
        if (self->messageDepth == 0)
        {
            self->DeleteRetiredControls();
            if (self->closePending)
            {
                self->closePending = false;
                self->CloseNow();
            }
        }
        return result;
    }

    static LRESULT Handle(ICanvasWin* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (self->entryWindow != nullptr && self->entryState == kEntryFocused)
        {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            {
                self->entryState = kEntryCancel;
                return 0;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        }
        switch (message)
        {
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return 0;
        case WM_PAINT: Paint(self, window); return 0;
        case WM_CLOSE: self->CloseEditorWindow(); return 0;
        case WM_KEYDOWN: return KeyDown(self, window, wParam, lParam);
        case WM_KEYUP:
            if (self->forwardingKey) return DefWindowProcA(window, message, wParam, lParam);
            Forward(self, window, message, wParam, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_TIMER:
            if (wParam == kRepaintTimer) Tick(self, window);
            return 0;
        case WM_CTLCOLOREDIT: return EntryColours(self, reinterpret_cast<HDC>(wParam));
        case WM_MOUSEMOVE:
            if ((wParam & (MK_LBUTTON | MK_RBUTTON)) != 0)
            {
                if (GetCapture() == window && self->entryWindow == nullptr)
                    self->DispatchDrag(XOf(lParam), YOf(lParam), KeysOf(wParam));
            }
            else if (self->DispatchHover(XOf(lParam), YOf(lParam), KeysOf(wParam)))
                TrackHover(self, window);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: Press(self, window, wParam, lParam); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            // The release first, so that it reaches the captured control and ends its gesture;
            // the capture change that follows finds nothing captured.
            self->DispatchMouseUp(XOf(lParam), YOf(lParam), KeysOf(wParam));
            if (GetCapture() == window) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            // Lost to another window; a modal loop inside our own press (a menu) keeps the gesture.
            if (reinterpret_cast<HWND>(lParam) != window && self->messageDepth == 1) self->DropCapture();
            return 0;
        case WM_LBUTTONDBLCLK:
            if (self->entryWindow != nullptr)
            {
                self->entryState = kEntryCommit;
                return 0;
            }
            DoubleClick(self, window, wParam, lParam);
            return 0;
        case WM_MOUSEWHEEL: Wheel(self, window, wParam, lParam); return 0;
        case WM_MOUSEHOVER: ShowTip(self); return 0;
        case WM_MOUSELEAVE:
            self->HideTip();
            self->DispatchLeave();
            return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
        }
    }

    static void Paint(ICanvasWin* self, HWND window)
    {
        // RenderArea cleans every control, also those outside the area it paints: the window
        // first takes in every dirty control, so that a system repaint between ticks loses none.
        IBounds dirty;
        if (self->CollectDirtyArea(&dirty))
        {
            const RECT area = AsRect(dirty);
            InvalidateRect(window, &area, FALSE);
        }
        if (self->entryControl != nullptr)
        {
            const RECT entry = AsRect(self->entryControl->Bounds());
            ValidateRect(window, &entry);
        }
        RECT update{};
        if (GetUpdateRect(window, &update, FALSE) && !IsRectEmpty(&update))
            self->RenderArea(IBounds{update.left, update.top, update.right, update.bottom});
        // An editor without controls presents nothing: the update region still has to go.
        ValidateRect(window, nullptr);
    }

    static void Tick(ICanvasWin* self, HWND window)
    {
        if (self->entryWindow != nullptr && self->entryState != kEntryIdle)
        {
            switch (static_cast<TextEntryState>(self->entryState))
            {
            case kEntryCancel: CloseTextEntry(self); break;
            case kEntryCommit:
                CommitTextEntry(self);
                CloseTextEntry(self);
                break;
            case kEntryPainted: self->entryState = kEntryIdle; break;
            case kEntryIdle:
            case kEntryFocused: break;
            }
            return;
        }
        IBounds dirty;
        if (!self->CollectFrame(&dirty)) return;
        const RECT area = AsRect(dirty);
        InvalidateRect(window, &area, FALSE);
        if (self->entryControl != nullptr)
        {
            const RECT entry = AsRect(self->entryControl->Bounds());
            ValidateRect(window, &entry);
            self->entryState = kEntryPainted;
        }
        UpdateWindow(window);
    }

    static LRESULT KeyDown(ICanvasWin* self, HWND window, WPARAM wParam, LPARAM lParam)
    {
        // A host that hands keys to the focus window sends the forwarded key straight back.
        if (self->forwardingKey) return DefWindowProcA(window, WM_KEYDOWN, wParam, lParam);
        const int32_t key = EditorKeyOf(wParam);
        if (key >= 0)
        {
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(window, &cursor);
            if (self->DispatchKey(cursor.x, cursor.y, key)) return 0;
        }
        Forward(self, window, WM_KEYDOWN, wParam, lParam);
        return DefWindowProcA(window, WM_KEYDOWN, wParam, lParam);
    }

    static void Forward(ICanvasWin* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        HWND root = GetAncestor(window, GA_ROOT);
        if (root == nullptr || root == window) return;
        self->forwardingKey = true;
        SendMessageA(root, message, wParam, lParam);
        self->forwardingKey = false;
    }

    // Asks to be told when the mouse leaves and, while tooltips are on, when it rests on a control
    // other than the one whose tooltip was last served.
    static void TrackHover(ICanvasWin* self, HWND window)
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
        if (!self->tooltipsEnabled)
        {
            TrackMouseEvent(&track);
            return;
        }
        if (self->HoverIndex() != self->tooltipIndex)
        {
            self->tooltipIndex = self->HoverIndex();
            self->HideTip();
        }
        // A request without TME_HOVER would cancel a hover still to come over the same control.
        if (self->tooltipIndex >= 0 && !self->tooltipShown) track.dwFlags |= TME_HOVER;
        TrackMouseEvent(&track);
    }

    // The mouse rests on the control whose tooltip the tracking serves: its text, or none.
    static void ShowTip(ICanvasWin* self)
    {
        const IWidget* control = self->GetControl(self->tooltipIndex);
        if (control == nullptr) return;
        self->SetTipText(control->Tooltip());
        self->tooltipShown = true;
    }

    static void Press(ICanvasWin* self, HWND window, WPARAM wParam, LPARAM lParam)
    {
        self->HideTip();
        if (self->entryWindow != nullptr)
        {
            self->entryState = kEntryCommit;
            return;
        }
        SetFocus(window);
        SetCapture(window);
        self->DispatchMouseDown(XOf(lParam), YOf(lParam), KeysOf(wParam));
        // A modal loop inside the press (the host's menu, a choice menu) took the capture: the
        // release will not come here, so the gesture ends now.
        if (IsWindow(window) && GetCapture() != window) self->DropCapture();
    }

    // As a press: the window holds the capture while the control handles it, and a modal loop
    // inside that took the capture ends the gesture at once, since the release will not come here.
    static void DoubleClick(ICanvasWin* self, HWND window, WPARAM wParam, LPARAM lParam)
    {
        self->HideTip();
        SetCapture(window);
        const bool taken = self->DispatchDoubleClick(XOf(lParam), YOf(lParam), KeysOf(wParam));
        if (!IsWindow(window)) return;
        if (!taken && GetCapture() == window)
            ReleaseCapture();
        else if (taken && GetCapture() != window)
            self->DropCapture();
    }

    static void Wheel(ICanvasWin* self, HWND window, WPARAM wParam, LPARAM lParam)
    {
        if (self->entryWindow != nullptr)
        {
            self->entryState = kEntryCancel;
            return;
        }
        RECT place{};
        GetWindowRect(window, &place);
        const int32_t delta = static_cast<int16_t>(HIWORD(wParam));
        self->DispatchWheelDelta(XOf(lParam) - place.left, YOf(lParam) - place.top, KeysOf(LOWORD(wParam)), delta);
    }

    static LRESULT EntryColours(ICanvasWin* self, HDC context)
    {
        if (self->entryControl == nullptr) return 0;
        const ITextStyle& style = self->entryControl->TextStyle();
        const COLORREF back = RGB(style.entryBackground.red, style.entryBackground.green, style.entryBackground.blue);
        SetBkColor(context, back);
        SetTextColor(context, RGB(style.entryForeground.red, style.entryForeground.green, style.entryForeground.blue));
        SetBkMode(context, OPAQUE);
        // The brush paints the rest of the control in the entry's background as well.
        SetDCBrushColor(context, back);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }

    // --- Text entry ---

    static LRESULT CALLBACK EntryProc(HWND entry, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ICanvasWin*>(GetWindowLongPtrA(GetParent(entry), GWLP_USERDATA));
        if (self == nullptr || AsWindow(self->entryWindow) != entry)
            return CallWindowProcA(EditProcedure(), entry, message, wParam, lParam);
        const auto own = reinterpret_cast<WNDPROC>(self->savedEntryProc);
        switch (message)
        {
        case WM_SETFOCUS: self->entryState = kEntryFocused; break;
        case WM_KILLFOCUS: self->entryState = kEntryCommit; break;
        case WM_GETDLGCODE:
        {
            LRESULT code = CallWindowProcA(own, entry, message, wParam, lParam);
            const MSG* asked = reinterpret_cast<const MSG*>(lParam);
            if (self->entryParam == nullptr && asked != nullptr && asked->message == WM_KEYDOWN &&
                asked->wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN)
            {
                self->entryState = kEntryCommit;
                return 0;
            }
            if (wParam == VK_ESCAPE)
            {
                self->entryState = kEntryCancel;
                return 0;
            }
            break;
        case WM_CHAR:
            if (!EntryTakes(self->entryParam, static_cast<unsigned int>(wParam))) return 0;
            break;
        case WM_PASTE:
            // Pasted text passes the same filter as typed text.
            if (NumericEntry(self->entryParam))
            {
                PasteFiltered(self, entry);
                return 0;
            }
            break;
        case WM_COMMAND:
            if (HIWORD(wParam) == 1)
            {
                self->entryState = kEntryCommit;
                return 0;
            }
            break;
        default: break;
        }
        return CallWindowProcA(own, entry, message, wParam, lParam);
    }

    static void PasteFiltered(ICanvasWin* self, HWND entry)
    {
        GrowString pasted;
        if (!self->ClipboardText(&pasted)) return;
        char kept[kEntryTextSize * 4] = {};
        size_t length = 0;
        for (const char* c = pasted.Text(); *c != '\0' && length + 1 < sizeof kept; ++c)
            if (*c != 8 && EntryTakes(self->entryParam, static_cast<unsigned char>(*c))) kept[length++] = *c;
        SendMessageA(entry, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept));
    }

    static void CommitTextEntry(ICanvasWin* self)
    {
        char text[kEntryTextSize] = {};
        SendMessageA(AsWindow(self->entryWindow), WM_GETTEXT, kEntryTextSize, reinterpret_cast<LPARAM>(text));
        IWidget* control = self->entryControl;
        const IParamRecord* record = self->entryParam;
        if (record == nullptr)
        {
            control->ReceiveEnteredText(text);
            return;
        }
        double plain = 0.0;
        if (record->type == kParamSwitch || record->type == kParamList)
        {
            for (int32_t i = 0; i < record->CaptionCount(); ++i)
            {
                const IValueCaption* caption = record->CaptionAt(i);
                if (std::strcmp(caption->text, text) != 0) continue;
                plain = std::trunc(caption->value);
                break;
            }
        }
        else
        {
            // A comma is the decimal point for users whose numbers are written so.
            for (char& c : text)
                if (c == ',') c = '.';
            plain = std::atof(text);
            if (record->negateDisplay) plain = -plain;
        }
        // The press that opened the entry ended its gesture long ago: the commit is an edit of its own.
        IEffectBase* plug = self->Plug();
        const int32_t index = control->ParamIndex();
        if (plug != nullptr && index >= 0) plug->BeginParamGesture(index);
        control->ReceiveUserValue(record->NormalisedOf(plain));
        if (plug != nullptr && index >= 0) plug->EndParamGesture(index);
    }

    static void CloseTextEntry(ICanvasWin* self)
    {
        // The frames painted while the entry was open left the control out: it is painted whole
        // once the entry has gone.
        if (self->entryControl != nullptr) self->entryControl->MarkDirty(false);
        HWND entry = AsWindow(self->entryWindow);
        if (entry != nullptr && IsWindow(entry))
        {
            SetWindowLongPtrA(entry, GWLP_WNDPROC, self->savedEntryProc);
            DestroyWindow(entry);
        }
        ForgetEntry(self);
    }

    static void ForgetEntry(ICanvasWin* self)
    {
        if (self->entryFont != nullptr) DeleteObject(static_cast<HFONT>(self->entryFont));
        self->entryFont = nullptr;
        self->entryWindow = nullptr;
        self->entryParam = nullptr;
        self->entryControl = nullptr;
        self->savedEntryProc = 0;
        self->entryState = kEntryIdle;
    }

    // --- Choice menu ---

    static HMENU BuildMenu(const IChoiceMenu* menu, int32_t& runningId)
    {
        HMENU built = CreatePopupMenu();
        if (built == nullptr)
        {
            SkipMenuIds(menu, runningId);
            return nullptr;
        }
        const int32_t first = runningId;
        runningId += menu->ItemCount();
        for (int32_t p = 0; p < menu->ItemCount(); ++p)
        {
            const IChoiceMenuItem* item = menu->ItemAt(p);
            if ((item->flags & IChoiceMenuItem::kSeparator) != 0)
            {
                AppendMenuA(built, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            GrowString label;
            const bool numbered =
                menu->numbering >= IChoiceMenu::kOneDigit && menu->numbering <= IChoiceMenu::kThreeDigits;
            if (numbered)
                label.SetFormatted(item->text.Length() + 50, kNumberFormats[menu->numbering], p + 1, item->text.Text());
            else
                label.Write(0, item->text.Text(), item->text.Length());
            if (item->submenu != nullptr)
            {
                HMENU submenu = BuildMenu(item->submenu, runningId);
                if (submenu != nullptr &&
                    !AppendMenuA(built, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), label.Text()))
                    DestroyMenu(submenu);
                continue;
            }
            UINT flags = MF_STRING;
            if ((item->flags & IChoiceMenuItem::kGreyed) != 0) flags |= MF_GRAYED;
            if ((item->flags & IChoiceMenuItem::kDisabled) != 0) flags |= MF_DISABLED;
            if ((item->flags & IChoiceMenuItem::kChecked) != 0) flags |= MF_CHECKED;
            AppendMenuA(built, flags, static_cast<UINT_PTR>(first + p), label.Text());
        }
        return built;
    }

    static IChoiceMenu* LocateChosenItem(int32_t id, int32_t& index, int32_t& runningId, IChoiceMenu* menu)
    {
        const int32_t first = runningId;
        runningId += menu->ItemCount();
        if (id >= first && id < runningId)
        {
            index = id - first;
            return menu;
        }
        for (int32_t i = 0; i < menu->ItemCount(); ++i)
            if (IChoiceMenu* submenu = menu->ItemAt(i)->submenu)
                if (IChoiceMenu* found = LocateChosenItem(id, index, runningId, submenu)) return found;
        return nullptr;
    }
};

ICanvasWin::ICanvasWin(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
    : ICanvas(plug, width, height, fps)
{
}

ICanvasWin::~ICanvasWin()
{
    CloseNow();
    // A class left behind by a window that died behind the editor goes too: its procedure is this
    // module's code.
    if (openWindows == 0) UnregisterWindowClass(static_cast<HINSTANCE>(ModuleInstance()));
    delete[] customColours;
}

int32_t ICanvasWin::EditorWindowCount()
{
    return openWindows;
}

bool ICanvasWin::HasWindowLayer() const
{
    return true;
}

void* ICanvasWin::WindowHandle() const
{
    return EditorWindowExists() ? editorWindow : nullptr;
}

bool ICanvasWin::EditorWindowExists() const
{
    return editorWindow != nullptr && IsWindow(AsWindow(editorWindow));
}

const char* ICanvasWin::BackendName() const
{
    return "Windows GDI";
}

void* ICanvasWin::OpenEditorWindow(void* parentHandle)
{
    HWND parent = AsWindow(parentHandle);
    if (parent == nullptr || !IsWindow(parent)) return nullptr;
    RECT place{0, 0, Width(), Height()};
    if (EditorWindowExists())
    {
        // Under the same parent the window keeps its place and size; under another it starts at
        // its corner. The place is taken in the parent's client coordinates, in which the new
        // window is made (the parent's outer rectangle would shift it by the parent's frame).
        RECT own{};
        if (parent == AsWindow(parentWindow) && GetWindowRect(AsWindow(editorWindow), &own))
        {
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
            place = own;
        }
        CloseNow();
    }
    else if (editorWindow != nullptr)
        ForgetWindow();
    parentWindow = parent;

    HINSTANCE module = static_cast<HINSTANCE>(ModuleInstance());
    if (openWindows == 0) RegisterWindowClass(module, &Win32::WindowProc);
    ++openWindows;
    timerFps = Fps();
    HWND window = CreateWindowExA(0, kWindowClass, "IEffect", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent, nullptr, module, this);
    if (window == nullptr)
    {
        if (--openWindows == 0) UnregisterWindowClass(module);
        return nullptr;
    }
    editorWindow = window;
    windowCounted = true;
    ICanvas::OpenEditorWindow(parent);
    if (tooltipsEnabled && !OpenTooltipWindow()) tooltipsEnabled = false;
    return window;
}

bool ICanvasWin::OpenTooltipWindow()
{
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&classes)) return false;
    HWND window = AsWindow(editorWindow);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                               static_cast<HINSTANCE>(ModuleInstance()), nullptr);
    if (tip == nullptr) return false;
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The whole editor window is the one tool; its text follows the control under the mouse.
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    tooltipWindow = tip;
    return true;
}

void ICanvasWin::CloseTooltipWindow()
{
    HWND tip = AsWindow(tooltipWindow);
    if (tip != nullptr && IsWindow(tip)) DestroyWindow(tip);
    tooltipWindow = nullptr;
    tooltipShown = false;
    tooltipIndex = -1;
}

void ICanvasWin::SetTipText(const char* text)
{
    if (tooltipWindow == nullptr || editorWindow == nullptr) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = AsWindow(editorWindow);
    tool.uId = reinterpret_cast<UINT_PTR>(editorWindow);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(AsWindow(tooltipWindow), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    // Without a text the tip goes away at once, not at its own time.
    if (text == nullptr) SendMessageA(AsWindow(tooltipWindow), TTM_POP, 0, 0);
}

void ICanvasWin::HideTip()
{
    if (!tooltipShown) return;
    SetTipText(nullptr);
    tooltipShown = false;
}

bool ICanvasWin::InsideMessage() const
{
    return messageDepth > 0;
}

bool ICanvasWin::IsEmbeddedChild(void* handle)
{
    HWND window = AsWindow(handle);
    if (window == nullptr) return false;
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 &&
           (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0;
}

void ICanvasWin::ResizeEditor(int32_t newWidth, int32_t newHeight)
{
    if (newWidth == Width() && newHeight == Height()) return;
    const int32_t dw = newWidth - Width();
    const int32_t dh = newHeight - Height();
    // The entry edits a control that is about to go, and the tooltip serves one.
    Win32::CloseTextEntry(this);
    HideTip();
    tooltipIndex = -1;
    ICanvas::ResizeEditor(newWidth, newHeight);
    if (!EditorWindowExists()) return;
    HWND window = AsWindow(editorWindow);
    // The windows that hold the editor: its parent and the parent's parent, when embedded.
    HWND holders[2] = {};
    if (IsEmbeddedChild(window))
    {
        holders[0] = GetParent(window);
        if (IsEmbeddedChild(holders[0])) holders[1] = GetParent(holders[0]);
    }
    const auto grow = [&](HWND grown)
    {
        RECT outer{};
        if (grown == nullptr || !GetWindowRect(grown, &outer)) return;
        SetWindowPos(grown, nullptr, 0, 0, outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    };
    grow(window);
    // A VST 3 or AU host sizes its own windows when asked; other hosts leave it to the plug-in.
    const int apiKind = Plug() != nullptr ? Plug()->PluginApiKind() : 1;
    if (apiKind != 1 && apiKind != 3)
        for (HWND holder : holders) grow(holder);
    const RECT whole{0, 0, newWidth, newHeight};
    InvalidateRect(window, &whole, FALSE);
}

void ICanvasWin::CloseEditorWindow()
{
    // A close inside one of the window's messages (a host's menu or a dialog runs a modal loop
    // there) waits for the outermost message to return.
    if (messageDepth > 0 && EditorWindowExists())
    {
        closePending = true;
        return;
    }
    CloseNow();
}

void ICanvasWin::CloseNow()
{
    closePending = false;
    if (editorWindow == nullptr)
    {
        ICanvas::CloseEditorWindow();
        return;
    }
    HWND window = AsWindow(editorWindow);
    Win32::CloseTextEntry(this);
    CloseTooltipWindow();
    if (IsWindow(window))
    {
        // Nothing of the window may reach this object any more, even if the window outlives it.
        KillTimer(window, kRepaintTimer);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    ForgetWindow();
}

void ICanvasWin::ForgetWindow()
{
    ICanvas::CloseEditorWindow();
    Win32::ForgetEntry(this);
    // The tooltip window serves the editor window and goes with it.
    CloseTooltipWindow();
    editorWindow = nullptr;
    if (!windowCounted) return;
    windowCounted = false;
    if (--openWindows == 0) UnregisterWindowClass(static_cast<HINSTANCE>(ModuleInstance()));
}

bool ICanvasWin::PresentArea(const IBounds& area)
{
    HWND window = AsWindow(WindowHandle());
    if (window == nullptr) return true;
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(window, &paint);
    RasterSysBitmap* buffer = BackBuffer();
    if (target != nullptr && buffer != nullptr)
        BitBlt(target, area.L, area.T, area.R - area.L, area.B - area.T, static_cast<HDC>(buffer->DeviceContext()),
               area.L, area.T, SRCCOPY);
    EndPaint(window, &paint);
    return true;
}

IChoiceMenu* ICanvasWin::RunChoiceMenu(IChoiceMenu* menu, const IBounds* box)
{
    if (menu == nullptr || box == nullptr || !EditorWindowExists()) return nullptr;
    HWND window = AsWindow(editorWindow);
    int32_t runningId = 0;
    HMENU built = Win32::BuildMenu(menu, runningId);
    if (built == nullptr) return nullptr;
    POINT corner{box->L, box->B};
    ClientToScreen(window, &corner);
    const BOOL tracked = TrackPopupMenu(built, 0, corner.x, corner.y, 0, window, nullptr);
    IChoiceMenu* chosen = nullptr;
    MSG command{};
    // The window may be gone after the menu's modal loop.
    if (tracked && IsWindow(window) && PeekMessageA(&command, window, WM_COMMAND, WM_COMMAND, PM_REMOVE) &&
        HIWORD(command.wParam) == 0)
    {
        int32_t index = -1;
        int32_t walkId = 0;
        chosen = Win32::LocateChosenItem(LOWORD(command.wParam), index, walkId, menu);
        if (chosen != nullptr) chosen->chosenIndex = index;
    }
    DestroyMenu(built);
    if (EditorWindowExists())
    {
        const RECT whole{0, 0, Width(), Height()};
        InvalidateRect(window, &whole, FALSE);
    }
    return chosen;
}

void ICanvasWin::BeginTextEntry(IWidget* control, const ITextStyle& style, const IBounds* box, const char* text,
                                const IParamRecord* record)
{
    if (control == nullptr || box == nullptr || entryWindow != nullptr || !EditorWindowExists()) return;
    DWORD alignment = ES_CENTER;
    if (style.alignment == ITextStyle::kLeft) alignment = ES_LEFT;
    if (style.alignment == ITextStyle::kRight) alignment = ES_RIGHT;
    HWND entry = CreateWindowExA(
        0, "EDIT", text != nullptr ? text : "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | alignment,
        box->L, box->T, box->R - box->L + 1, box->B - box->T + 1, AsWindow(editorWindow),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryId)), static_cast<HINSTANCE>(ModuleInstance()), nullptr);
    if (entry == nullptr) return;
    HFONT font = CreateFontA(style.size, 0, 0, 0, (style.style & ITextStyle::kBold) != 0 ? FW_BOLD : FW_DONTCARE,
                             (style.style & ITextStyle::kItalic) != 0, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, style.face);
    SendMessageA(entry, EM_LIMITTEXT, static_cast<WPARAM>(control->EntryLength()), 0);
    SendMessageA(entry, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(entry, EM_SETSEL, 0, -1);
    SetFocus(entry);
    savedEntryProc = SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32::EntryProc));
    entryWindow = entry;
    entryFont = font;
    entryParam = record;
    entryControl = control;
    entryState = kEntryIdle;
}

void ICanvasWin::AbortTextEntry()
{
    if (entryWindow != nullptr) entryState = kEntryCancel;
}
