#include "framework/editor/ICanvasFactory.h"

#include "framework/editor/ICanvas.h"

#include <new>

ICanvas* NewEditorCanvas(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
{
    return new (std::nothrow) ICanvas(plug, width, height, fps);
}
