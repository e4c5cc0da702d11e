#pragma once

// A knob of the tests and benchmarks that draws as a product's knob does: the frame of its value
// at the top of its bounds, and its parameter's value text (as the last frame copied it) in the
// bottom rows.

#include "framework/editor/ICanvas.h"
#include "framework/editor/IKnobWidget.h"

class TextKnob : public IKnobWidget
{
public:
    TextKnob(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const IImageStrip& strip, int32_t textRows)
        : IKnobWidget(plug, bounds, paramIndex), strip(strip), textRows(textRows)
    {
    }
    bool Render(ICanvas& graphics) override
    {
        const IBounds image{bounds.L, bounds.T, bounds.L + strip.width, bounds.T + strip.height / strip.frames};
        graphics.BlitFrame(&strip, &image, strip.FrameFor(value), &blend);
        char text[kValueTextSize];
        graphics.FormatParamValueText(paramIndex, text);
        IBounds textBounds{bounds.L, bounds.B - textRows, bounds.R, bounds.B};
        return graphics.RenderText(&textStyle, text, &textBounds, false);
    }
    ITextStyle& Style() { return textStyle; }

private:
    IImageStrip strip;
    int32_t textRows;
};
