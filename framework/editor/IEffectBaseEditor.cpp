#include "framework/core/IEffectBase.h"

#include "framework/editor/ICanvas.h"

// The plug-in base's operations that reach its editor as the editor framework's graphics object.

ICanvas* IEffectBase::Editor() const
{
    // Only ICanvas implements IEditor.
    return static_cast<ICanvas*>(editor);
}
