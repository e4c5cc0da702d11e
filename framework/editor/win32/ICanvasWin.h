#pragma once

#include "framework/core/GrowString.h"
#include "framework/editor/ICanvas.h"

#include <cstdint>

// The Win32 layer of the editor: the graphics object together with the child window "IEffect" of
// the class "IEffectWndClass" that shows it inside the host's window, the window's 25 ms repaint
// timer, the mouse and keys, the choice menu, the in-place text entry and the platform services.
// Natively the object exists with the same interface but opens no window (and the services answer
// that they could do nothing).
//
// Threads: everything here runs on the host's UI thread: the view's attach and remove calls and
// every window message, timer tick and modal loop (menus, dialogs, message boxes). Handles are
// kept as void* so that portable code can hold the object without the Win32 headers.
class ICanvasWin : public ICanvas
{
public:
    // What the timer does next for an open text entry.
    enum TextEntryState : int32_t
    {
        kEntryIdle = 0,
        kEntryFocused = 1,
        kEntryPainted = 2,
        kEntryCancel = 3,
        kEntryCommit = 4,
    };

    ICanvasWin(IEffectBase* plug, int32_t width, int32_t height, int32_t fps);
    ~ICanvasWin() override;

    // --- The window (UI thread) ---

    // Opens the window as a child of parent: under the same parent at the old window's place and
    // size, under another at (0, 0). Null, with nothing open, for a null or dead parent or when the
    // window cannot be made. While tooltips are on it also makes the tooltip window; when that
    // cannot be made, tooltips are switched off and the editor opens without them.
    void* OpenEditorWindow(void* parent) override;
    // Closes the window (and the tooltip window). Asked for inside one of the window's messages (a
    // modal loop of a menu or a dialog runs the host's code there), the close is carried out when
    // the outermost message returns.
    void CloseEditorWindow() override;
    void* WindowHandle() const override;
    bool HasWindowLayer() const override;
    // The window exists (a host may have destroyed it behind the editor).
    bool EditorWindowExists() const override;
    const char* BackendName() const override;
    bool PresentArea(const IBounds& area) override;
    // The editor's new size, then the window's: an open text entry closes, the window takes the
    // size (the host's frame grows its own windows), and all of it is painted anew.
    void ResizeEditor(int32_t newWidth, int32_t newHeight) override;
    // The number of editor windows open in the process; the window class exists while it is above 0.
    static int32_t EditorWindowCount();
    // A child window that is not an MDI child: a window embedded in its parent.
    static bool IsEmbeddedChild(void* window);

    // --- Tooltips (UI thread; only while tooltips are on) ---

    // The tooltip window, or null.
    void* TooltipWindow() const { return tooltipWindow; }
    // The text that the editor window's tooltip shows; null hides it.
    void SetTipText(const char* text);
    bool TooltipShown() const { return tooltipShown; }

    // --- Choice menu and text entry (UI thread) ---

    IChoiceMenu* RunChoiceMenu(IChoiceMenu* menu, const IBounds* box) override;
    void BeginTextEntry(IWidget* control, const ITextStyle& style, const IBounds* box, const char* text,
                        const IParamRecord* record) override;
    // With an entry open, the next tick closes it without using its text.
    void AbortTextEntry() override;
    bool TextEntryOpen() const { return entryWindow != nullptr; }
    void* TextEntryWindow() const { return entryWindow; }
    // The font of the open entry, or null.
    void* TextEntryFont() const { return entryFont; }
    int32_t EntryState() const { return entryState; }

    // --- Platform services (UI thread; the dialogs are modal) ---

    // Opens an http:// or https:// address in the browser, after asking with the confirmation text
    // when there is one. False, with nothing opened, for any other address, an address with control
    // characters, a refusal or a shell failure.
    bool OpenLink(const char* url, const char* caption, const char* confirmation, const char* errorText) override;
#ifdef _WIN32
    void HostFolder(GrowString* out) const override;
    void PluginFolder(GrowString* out) const override;
    void DesktopFolder(GrowString* out) const override;
    void AppDataFolder(GrowString* out, bool systemWide) const override;
    void AskForFile(GrowString* file, int32_t action, GrowString* folder, const char* extensions) override;
    bool AskForColour(IArgb* colour, const char* prompt) override;
    bool ClipboardText(GrowString* out) const override;
    int ShowMessage(const char* text, const char* caption, uint32_t type) override;
    void HideCursor() override;
    void RestoreCursor() override;
#endif
    // The host's top-level window: the root of the last parent, or a window of this process with the
    // class name found before.
    void* LocateTopLevelWindow();

#ifdef _WIN32
    // The folder of a module's file (with its trailing backslash); null names the host's program.
    static void ModuleFolder(void* module, GrowString* out);
#endif
    // An http:// or https:// address (the scheme in any case) with something after the scheme and
    // no control characters: the only addresses OpenLink hands to the shell, which would also run
    // programs and open paths.
    static bool IsWebAddress(const char* url);

protected:
#ifdef _WIN32
    bool InsideMessage() const override;
#endif

private:
    // The Win32 side: the window and entry procedures and the steps they share.
    struct Win32;
    friend struct Win32;

    // Closes the window at once.
    void CloseNow();
    // Forgets the window and the entry once the window is gone, and gives back its count once.
    void ForgetWindow();
    // Makes the tooltip window with its one tool, the editor window; false, with none, when it
    // cannot.
    bool OpenTooltipWindow();
    void CloseTooltipWindow();
    // Hides a shown tooltip.
    void HideTip();

    void* editorWindow = nullptr;
    void* entryWindow = nullptr;
    void* tooltipWindow = nullptr;
    void* entryFont = nullptr;
    IWidget* entryControl = nullptr;
    const IParamRecord* entryParam = nullptr;
    intptr_t savedEntryProc = 0;
    int32_t entryState = kEntryIdle;
    bool tooltipShown = false;
    // The control whose tooltip the hover tracking serves, or -1.
    int32_t tooltipIndex = -1;
    uint32_t* customColours = nullptr;
    uint32_t processId = 0;
    void* parentWindow = nullptr;
    void* mainWindow = nullptr;
    GrowString mainWindowClass;
    bool cursorHidden = false;
    int32_t cursorSavedX = -1;
    int32_t cursorSavedY = -1;
    // The window raised the process's window count and has not given it back yet.
    bool windowCounted = false;
    // Nesting of the window's messages in progress (modal loops nest them).
    int32_t messageDepth = 0;
    // A close asked for inside a message, for the outermost one to carry out.
    bool closePending = false;
    // A key being forwarded to the host's top-level window.
    bool forwardingKey = false;
};
