/*
 * Holds one text, draws it through the canvas and repaints when it changes.
 */
#include "framework/editor/ITextWidget.h"

#include "framework/editor/ICanvas.h"

#include <cstring>

// The parameter index −1 keeps MarkDirty from handing a value to the plug-in.
ITextWidget::ITextWidget(IEffectBase* plug, const IBounds& bounds, const ITextStyle& style, const char* initialText)
    : IWidget(plug, bounds, -1, IBlendMode{IBlendMode::kAlphaBlend, 1.0f}), text(initialText)
{
    textStyle = style;
}

bool ITextWidget::Render(ICanvas& graphics)
{
    if (text.Length() == 0) return true;
    return graphics.RenderText(&textStyle, text.Text(), &bounds, false);
}

void ITextWidget::ShowText(const char* newText)
{
    const char* shown = newText != nullptr ? newText : "";
    // A linked control calls this at each MarkDirty, so an unchanged text must not cause a
    // repaint.
    if (std::strcmp(shown, text.Text()) == 0) return;
    MarkDirty(false);
    text.Write(0, shown, static_cast<int32_t>(std::strlen(shown)));
}
