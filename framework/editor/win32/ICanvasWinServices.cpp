/*
 * Each service turns one request into calls to the Win32 shell, the common dialogs, the clipboard
 * or the cursor. Paths, the chosen file and clipboard text go back through the caller's
 * GrowString, which is emptied on failure so that stale text can't pass for a result. The file and
 * colour dialogs need an open editor window as their owner, while message boxes take the host's
 * top-level window that LocateTopLevelWindow finds and remembers. The cursor calls work as a pair
 * around one flag and one saved position.
 */
#include "framework/editor/win32/ICanvasWin.h"

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <vector>

// The platform services of the editor window: web addresses, folders, dialogs, the clipboard,
// message boxes, the cursor and the host's top-level window. UI thread; the dialogs are modal and
// the window's timer goes on ticking inside them.

namespace
{
void SetText(GrowString* out, const char* text)
{
    out->Write(0, text, static_cast<int32_t>(std::strlen(text)));
}

void Clear(GrowString* out)
{
    out->Write(0, "", 0);
}

// A name longer than 127 characters is cut, but MainWindowEnumProc reads names into a buffer of
// the same size, so both sides are cut alike and still compare equal.
void WindowClassName(HWND window, GrowString* out)
{
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    SetText(out, name);
}

// Carries the search terms into MainWindowEnumProc and the match back out; found stays null when
// no window fits.
struct WindowSearch
{
    DWORD processId;
    const char* className;
    HWND found;
};

// Returning TRUE moves the enumeration on and FALSE ends it, so the first window with both the
// process and the class name wins. The process is compared first because another instance of the
// same host has windows of the same class.
BOOL CALLBACK MainWindowEnumProc(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    if (search == nullptr) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->processId) return TRUE;
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// CHOOSECOLORA has no field for a title, so the prompt travels in lCustData and becomes the
// caption when the dialog is initialised. Returning 0 leaves each message to the dialog's own
// handling.
UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG && lParam != 0)
    {
        const auto* choice = reinterpret_cast<const CHOOSECOLORA*>(lParam);
        if (choice->lCustData != 0) SetWindowTextA(dialog, reinterpret_cast<const char*>(choice->lCustData));
    }
    return 0;
}
}  // namespace

bool ICanvasWin::OpenLink(const char* url, const char* caption, const char* confirmation, const char*)
{
    if (!IsWebAddress(url)) return false;
    HWND owner = static_cast<HWND>(WindowHandle());
    // Without a confirmation text the address opens unasked. A message box that fails returns 0,
    // which counts as a refusal too.
    if (confirmation != nullptr && MessageBoxA(owner, confirmation, caption, MB_YESNO) != IDYES) return false;
    // The message box's loop may have closed the window.
    owner = static_cast<HWND>(WindowHandle());
    // ShellExecuteA reports success as a value above 32; its HINSTANCE return type is no real
    // handle.
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", url, nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void ICanvasWin::ModuleFolder(void* module, GrowString* out)
{
    Clear(out);
    char path[256] = {};
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), path, sizeof path);
    // A length equal to the buffer size means the path was cut, and a cut path could name the
    // wrong folder, so out stays empty.
    if (length == 0 || length >= sizeof path) return;
    const char* slash = std::strrchr(path, '\\');
    if (slash == nullptr || slash[1] == '\0') return;
    // The + 1 keeps the backslash: for "C:\Host\app.exe" the last one is at index 7 and 8
    // characters are written, "C:\Host\".
    out->Write(0, path, static_cast<int32_t>(slash - path + 1));
}

void ICanvasWin::HostFolder(GrowString* out) const
{
    ModuleFolder(nullptr, out);
}

void ICanvasWin::PluginFolder(GrowString* out) const
{
    ModuleFolder(ModuleInstance(), out);
}

// FALSE asks the shell not to create a missing folder. Unlike ModuleFolder, the path comes without
// a trailing backslash.
void ICanvasWin::DesktopFolder(GrowString* out) const
{
    char path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, FALSE))
        SetText(out, path);
    else
        Clear(out);
}

void ICanvasWin::AppDataFolder(GrowString* out, bool systemWide) const
{
    char path[MAX_PATH] = {};
    const int folder = systemWide ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA;
    if (SUCCEEDED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)))
        SetText(out, path);
    else
        Clear(out);
}

// file and folder go both ways: they give the dialog its starting name and place, and take the
// chosen path and its folder. An action of 1 saves, any other opens. A cancelled or failed dialog
// empties file.
void ICanvasWin::AskForFile(GrowString* file, int32_t action, GrowString* folder, const char* extensions)
{
    if (!EditorWindowExists())
    {
        Clear(file);
        return;
    }
    char chosen[256] = {};
    std::snprintf(chosen, sizeof chosen, "%s", file->Text());
    if (folder->Length() == 0) DesktopFolder(folder);
    char initialFolder[256] = {};
    std::snprintf(initialFolder, sizeof initialFolder, "%s", folder->Text());

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(editorWindow);
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = sizeof chosen - 1;
    dialog.lpstrInitialDir = initialFolder;

    // "png jpg" gives the filter "*.png;*.jpg" as both description and pattern, and png as the
    // extension of a name typed without one.
    char filter[256] = {};
    char defaultExtension[16] = {};
    if (extensions != nullptr && extensions[0] != '\0')
    {
        // At most 126 characters are used, so two copies and the null between them take 253 of the
        // filter's 256 bytes and the rest stays zero.
        char pattern[127] = {};
        size_t used = 0;
        for (const char* word = extensions;;)
        {
            const char* end = std::strchr(word, ' ');
            const size_t length = end != nullptr ? static_cast<size_t>(end - word) : std::strlen(word);
            const int written = std::snprintf(pattern + used, sizeof pattern - used, "%s*.%.*s", used > 0 ? ";" : "",
                                              static_cast<int>(length), word);
            // An extension that no longer fits is dropped whole with those after it, since used
            // still marks the end of the last complete one.
            if (written < 0 || used + static_cast<size_t>(written) >= sizeof pattern) break;
            used += static_cast<size_t>(written);
            if (end == nullptr) break;
            word = end + 1;
        }
        std::memcpy(filter, pattern, used);
        // The filter is a pair of strings closed by an extra null. For "png jpg" used is 11: the
        // description fills bytes 0 to 10, the pattern starts at 12, and the zeroed buffer
        // supplies the nulls.
        std::memcpy(filter + used + 1, pattern, used);
        const size_t first = std::strcspn(extensions, " ");
        std::snprintf(defaultExtension, sizeof defaultExtension, "%.*s", static_cast<int>(first), extensions);
        dialog.lpstrFilter = filter;
        dialog.lpstrDefExt = defaultExtension;
    }
    // The dialog would leave the host's current folder where the user went: it stays the host's.
    BOOL confirmed = FALSE;
    if (action == 1)
    {
        dialog.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
        confirmed = GetSaveFileNameA(&dialog);
    }
    else
    {
        dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
        confirmed = GetOpenFileNameA(&dialog);
    }
    if (!confirmed)
    {
        Clear(file);
        return;
    }
    char drive[3] = {};
    char directory[256] = {};
    // "C:\Songs\a.png" splits into "C:" and "\Songs\", so folder becomes "C:\Songs\" and the next
    // dialog can start there. If the split fails, folder keeps its text.
    if (_splitpath_s(chosen, drive, sizeof drive, directory, sizeof directory, nullptr, 0, nullptr, 0) == 0)
        folder->SetFormatted(256, "%s%s", drive, directory);
    SetText(file, chosen);
}

bool ICanvasWin::AskForColour(IArgb* colour, const char* prompt)
{
    if (colour == nullptr || !EditorWindowExists()) return false;
    // The dialog reads and writes all 16 custom colours, so the array outlives the call and the
    // user's colours return next time.
    if (customColours == nullptr) customColours = new uint32_t[16]();
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(editorWindow);
    dialog.rgbResult = RGB(colour->red, colour->green, colour->blue);
    dialog.lpCustColors = reinterpret_cast<COLORREF*>(customColours);
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
    dialog.lCustData = reinterpret_cast<LPARAM>(prompt);
    dialog.lpfnHook = &ColourDialogHook;
    if (!ChooseColorA(&dialog)) return false;
    colour->red = GetRValue(dialog.rgbResult);
    colour->green = GetGValue(dialog.rgbResult);
    colour->blue = GetBValue(dialog.rgbResult);
    return true;
}

bool ICanvasWin::ClipboardText(GrowString* out) const
{
    Clear(out);
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr)) return false;
    bool taken = false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* wide = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (wide != nullptr)
    {
        // The length of -1 makes the size include the terminating null, so empty clipboard text
        // still gives 1 and counts as taken.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (size > 0)
        {
            std::vector<char> utf8(static_cast<size_t>(size) + 1, '\0');
            if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr) > 0)
            {
                SetText(out, utf8.data());
                taken = true;
            }
        }
        // The clipboard owns the memory: it is unlocked here, never freed, and the clipboard must
        // be closed on every path after opening.
        GlobalUnlock(data);
    }
    CloseClipboard();
    return taken;
}

// With no top-level window found the owner is null and the box still appears, unowned.
int ICanvasWin::ShowMessage(const char* text, const char* caption, uint32_t type)
{
    return MessageBoxA(static_cast<HWND>(LocateTopLevelWindow()), text, caption, type);
}

void ICanvasWin::HideCursor()
{
    // ShowCursor keeps a counter, so a second hide would need a second show; the flag also
    // protects the saved position from being overwritten.
    if (cursorHidden) return;
    POINT position{};
    GetCursorPos(&position);
    cursorSavedX = position.x;
    cursorSavedY = position.y;
    ShowCursor(FALSE);
    cursorHidden = true;
}

void ICanvasWin::RestoreCursor()
{
    if (!cursorHidden) return;
    // Moving first makes the cursor reappear where it was hidden.
    SetCursorPos(cursorSavedX, cursorSavedY);
    ShowCursor(TRUE);
    cursorHidden = false;
}

void* ICanvasWin::LocateTopLevelWindow()
{
    if (mainWindow != nullptr) return mainWindow;
    // While the parent lives, the climb through GetParent ends at the top window, whose class name
    // is kept. Once the parent is gone, that name is what the search below goes by.
    if (parentWindow != nullptr && IsWindow(static_cast<HWND>(parentWindow)))
    {
        HWND top = static_cast<HWND>(parentWindow);
        while (HWND up = GetParent(top)) top = up;
        mainWindow = top;
        WindowClassName(top, &mainWindowClass);
        return mainWindow;
    }
    if (mainWindowClass.Length() == 0) return nullptr;
    processId = GetCurrentProcessId();
    WindowSearch search{processId, mainWindowClass.Text(), nullptr};
    EnumWindows(&MainWindowEnumProc, reinterpret_cast<LPARAM>(&search));
    mainWindow = search.found;
    return mainWindow;
}
