#include "framework/editor/ICanvasFactory.h"

#include "framework/editor/win32/ICanvasWin.h"

#include <new>

// The window layer's graphics object in both builds: in the Windows build it opens the editor's
// window in the host's; natively the same class opens none and paints into its back buffer.
ICanvas* NewEditorCanvas(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
{
    return new (std::nothrow) ICanvasWin(plug, width, height, fps);
}
