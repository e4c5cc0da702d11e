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
    return nullptr;
}

void ICanvasWin::CloseEditorWindow()
{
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

IChoiceMenu* ICanvasWin::RunChoiceMenu(IChoiceMenu*, const IBounds*)
{
    return nullptr;
}

void ICanvasWin::BeginTextEntry(IWidget*, const ITextStyle&, const IBounds*, const char*, const IParamRecord*) {}
void ICanvasWin::AbortTextEntry() {}

bool ICanvasWin::OpenLink(const char*, const char*, const char*, const char*)
{
    return false;
}

void ICanvasWin::HostFolder(GrowString* out) const
{
    ModuleFolder(nullptr, out);
}

void ICanvasWin::PluginFolder(GrowString* out) const
{
    ModuleFolder(ModuleInstance(), out);
}

void ICanvasWin::DesktopFolder(GrowString* out) const
{
    out->Write(0, "", 0);
}

void ICanvasWin::AppDataFolder(GrowString* out, bool) const
{
    out->Write(0, "", 0);
}

void ICanvasWin::AskForFile(GrowString* file, int32_t, GrowString*, const char*)
{
    file->Write(0, "", 0);
}

bool ICanvasWin::AskForColour(IArgb*, const char*)
{
    return false;
}

bool ICanvasWin::ClipboardText(GrowString* out) const
{
    out->Write(0, "", 0);
    return false;
}

int ICanvasWin::ShowMessage(const char*, const char*, uint32_t)
{
    return 0;
}

void ICanvasWin::HideCursor() {}
void ICanvasWin::RestoreCursor() {}

void* ICanvasWin::LocateTopLevelWindow()
{
    return nullptr;
}

void ICanvasWin::ModuleFolder(void*, GrowString* out)
{
    out->Write(0, "", 0);
}
