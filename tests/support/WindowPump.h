#pragma once

// What the Windows tests of an editor's window use to drive it as the system would: serving the
// calling thread's messages for a while or until something holds, and reading one pixel back.
// UI thread (the test's).

#include "tools/host/EditorShow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace window_test
{

inline void PumpFor(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    while (GetTickCount64() < end)
    {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(2);
    }
}

// Pumps until the condition holds; false when it did not within a few seconds.
inline bool PumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 300; ++i)
    {
        if (done()) return true;
        PumpFor(10);
    }
    return done();
}

// A visible top-level window standing in for a host's, of a class that is registered with
// `procedure` on its first use in the test program.
inline HWND MakeHostWindow(const char* className, WNDPROC procedure, int width, int height)
{
    WNDCLASSA windowClass{};
    const bool registered = GetClassInfoA(GetModuleHandleA(nullptr), className, &windowClass) || [&]
    {
        windowClass = WNDCLASSA{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        return RegisterClassA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, className, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The window's pixel as 0x00RRGGBB.
inline uint32_t PixelAt(HWND window, int x, int y)
{
    const std::vector<uint32_t> pixel = host::ReadWindowPixels(window, x, y, 1, 1);
    return pixel.empty() ? 0xFF000000u : pixel[0];
}

// Moves the system's mouse cursor to the screen's bottom right corner, where no test puts a
// window, when it goes out of scope: a cursor left over a window that a later test makes there
// would send that window the system's own mouse moves among the ones the test posts.
struct CursorParkedAfter
{
    CursorParkedAfter() = default;
    CursorParkedAfter(const CursorParkedAfter&) = delete;
    CursorParkedAfter& operator=(const CursorParkedAfter&) = delete;
    ~CursorParkedAfter() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }
};

inline LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

}  // namespace window_test
