#pragma once

#include "framework/core/GrowString.h"
#include "framework/editor/IWidget.h"

// A line of text in a style, laid into the bounds by the style's alignment and not clipped to
// them. UI thread.
class ITextWidget : public IWidget
{
public:
    // A null text counts as empty.
    ITextWidget(IEffectBase* plug, const IBounds& bounds, const ITextStyle& style, const char* text);

    bool Render(ICanvas& graphics) override;

    // Replaces the text and marks the control for painting, unless it already shows that text.
    void ShowText(const char* newText);
    const char* Text() const { return text.Text(); }

private:
    GrowString text;
};
