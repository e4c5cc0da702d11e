/*
 * Lays the buttons out once, at construction, and then uses those rectangles both to find the
 * button under a press and to draw. The value is the only record of the choice: a press writes it
 * and Render works the active button back out of it, so a value that arrives from the plug-in side
 * moves the selection too.
 */
#include "framework/editor/IRadioButtonsWidget.h"

#include "framework/editor/ICanvas.h"

#include <algorithm>

IRadioButtonsWidget::IRadioButtonsWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, int32_t count,
                                         const IImageStrip& strip)
    : IWidget(plug, bounds, paramIndex, IBlendMode{IBlendMode::kAlphaBlend, 1.0f}),
      buttonCount(std::min(std::max(count, 1), kMaxButtons)), strip(strip)
{
    const int32_t w = strip.width;
    const int32_t h = strip.height / (strip.frames > 0 ? strip.frames : 1);
    // The free width shared out between the buttons, truncated toward zero.
    const int32_t gap =
        buttonCount > 1
            ? static_cast<int32_t>(static_cast<double>(bounds.R - bounds.L - buttonCount * w) / (buttonCount - 1))
            : 0;
    for (int32_t i = 0; i < buttonCount; ++i)
    {
        // With bounds 100 wide and three buttons of width 20, the gap is (100 − 60) / 2 = 20 and
        // the left edges lie 0, 40 and 80 past bounds.L.
        const int32_t left = bounds.L + i * (w + gap);
        buttonRects[i] = IBounds{left, bounds.T, left + w, bounds.T + h};
    }
}

void IRadioButtonsWidget::MousePressed(int32_t x, int32_t y, const IMouseKeys& keys)
{
    if (keys.right)
    {
        RequestValueEntry();
        return;
    }
    for (int32_t i = 0; i < buttonCount; ++i)
    {
        if (buttonRects[i].Contains(x, y))
        {
            // Of four buttons the third (i = 2) gives 2 / 3; a lone button gives 0, since its
            // divisor would be zero.
            value = buttonCount > 1 ? static_cast<double>(i) / (buttonCount - 1) : 0.0;
            break;
        }
    }
    MarkDirty(true);
}

bool IRadioButtonsWidget::Render(ICanvas& graphics)
{
    const int32_t active = IImageStrip::FrameFor(buttonCount, value) - 1;
    // The active button shows the second frame (the first when the strip has only one).
    const int32_t activeStart = strip.FrameStart(2);
    for (int32_t i = 0; i < buttonCount; ++i)
    {
        const int32_t start = i == active ? activeStart : 0;
        graphics.BlitImage(&strip, &buttonRects[i], strip.horizontal ? start : 0, strip.horizontal ? 0 : start, &blend);
    }
    return true;
}
