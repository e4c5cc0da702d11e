#include "product/editor/EditorSource.h"

#include "framework/editor/ICanvasFactory.h"
#include "framework/editor/IImageCache.h"

EditorSource EditorSource::Default(void* module)
{
    return EditorSource{&NewEditorCanvas, &ProcessImageCache(), module};
}
