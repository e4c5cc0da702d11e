/*
 * Connects the host's view calls to the plug-in's editor, which is fetched anew on each call and
 * may be null. Attaching opens the editor window and remembers its handle; removal uses that
 * handle to close only a window this view opened.
 */
#include "framework/vst3/IEffectVST3View.h"

#include "framework/editor/ICanvas.h"
#include "framework/vst3/IEffectVST3.h"

#include <cstring>

using namespace Steinberg;

namespace
{
const char* const kWindowsPlatformType = "HWND";

bool IsWindowsPlatform(FIDString type)
{
    return type != nullptr && std::strcmp(type, kWindowsPlatformType) == 0;
}
}  // namespace

IEffectVST3View::IEffectVST3View(IEffectVST3* plugin) : CPluginView(nullptr), plugin(plugin)
{
    // Paired with the release in the destructor, so the plug-in outlives the view.
    plugin->addRef();
}

IEffectVST3View::~IEffectVST3View()
{
    // Must precede the release, which may drop the last reference and destroy the plug-in.
    plugin->ViewClosing(this);
    plugin->release();
}

tresult PLUGIN_API IEffectVST3View::isPlatformTypeSupported(FIDString type)
{
    ICanvas* editor = plugin->Editor();
    if (editor == nullptr || !editor->HasWindowLayer()) return kResultFalse;
    return IsWindowsPlatform(type) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API IEffectVST3View::attached(void* parent, FIDString type)
{
    ICanvas* editor = plugin->Editor();
    if (editor == nullptr) return kResultFalse;
    if (IsWindowsPlatform(type))
    {
        // A null or dead parent, or no window layer: no window, and the editor did not open.
        openedWindow = editor->OpenEditorWindow(parent);
        if (openedWindow == nullptr) return kResultFalse;
    }
    plugin->NotifyEditorOpened();
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3View::removed()
{
    if (ICanvas* editor = plugin->Editor())
    {
        plugin->NotifyEditorClosed();
        // Another view may have opened the editor in its own parent since: its window stays.
        if (openedWindow != nullptr && editor->WindowHandle() == openedWindow) editor->CloseEditorWindow();
    }
    // Cleared even when the editor is gone, so a later removal cannot match a stale handle.
    openedWindow = nullptr;
    return CPluginView::removed();
}

tresult PLUGIN_API IEffectVST3View::getSize(ViewRect* size)
{
    ICanvas* editor = plugin->Editor();
    if (editor == nullptr || size == nullptr) return kResultFalse;
    *size = ViewRect(0, 0, editor->Width(), editor->Height());
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3View::onSize(ViewRect* newSize)
{
    if (newSize == nullptr) return kResultOk;
    rect = *newSize;
    // Only a size that answers a pending request is reported, and once; a null size returns
    // earlier and leaves the request pending.
    if (resizeRequested)
    {
        plugin->NotifyViewResizeDone();
        resizeRequested = false;
    }
    return kResultOk;
}
