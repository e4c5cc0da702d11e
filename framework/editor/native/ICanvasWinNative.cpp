/*
 * Closing, presenting and a real change of size go on to ICanvas; the other requests end here with
 * null, false, zero or no action.
 */
#include "framework/editor/win32/ICanvasWin.h"

// Without Windows the editor has no window: it paints into its back buffer, and every service of
// the window layer answers that it did nothing.

ICanvasWin::ICanvasWin(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
    : ICanvas(plug, width, height, fps)
{
}

ICanvasWin::~ICanvasWin() = default;

void* ICanvasWin::OpenEditorWindow(void*)
{
    // The parent is ignored and the base class's open is not called; null tells the caller that
    // there is no window.
    return nullptr;
}

void ICanvasWin::CloseEditorWindow()
{
    // Closes at once: without window messages there is no outermost message to wait for.
    ICanvas::CloseEditorWindow();
}

void ICanvasWin::CloseNow() {}
void ICanvasWin::ForgetWindow() {}

void* ICanvasWin::WindowHandle() const
{
    return nullptr;
}

bool ICanvasWin::HasWindowLayer() const
{
    return false;
}

bool ICanvasWin::EditorWindowExists() const
{
    return false;
}

const char* ICanvasWin::BackendName() const
{
    return "none";
}

bool ICanvasWin::PresentArea(const IBounds& area)
{
    return ICanvas::PresentArea(area);
}

int32_t ICanvasWin::EditorWindowCount()
{
    return 0;
}

bool ICanvasWin::IsEmbeddedChild(void*)
{
    return false;
}

void ICanvasWin::ResizeEditor(int32_t newWidth, int32_t newHeight)
{
    // An unchanged size stops here, so the base class's resize does not run for it.
    if (newWidth == Width() && newHeight == Height()) return;
    ICanvas::ResizeEditor(newWidth, newHeight);
}

void ICanvasWin::SetTipText(const char*) {}

IChoiceMenu* ICanvasWin::RunChoiceMenu(IChoiceMenu*, const IBounds*)
{
    // Null stands for no choice made, and the menu's chosenIndex stays as it was.
    return nullptr;
}

// No entry is opened, so AbortTextEntry has nothing to cancel.
void ICanvasWin::BeginTextEntry(IWidget*, const ITextStyle&, const IBounds*, const char*, const IParamRecord*) {}
void ICanvasWin::AbortTextEntry() {}

bool ICanvasWin::OpenLink(const char*, const char*, const char*, const char*)
{
    return false;
}

void* ICanvasWin::LocateTopLevelWindow()
{
    return nullptr;
}
