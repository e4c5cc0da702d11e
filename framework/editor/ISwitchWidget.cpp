#include "framework/editor/ISwitchWidget.h"

void ISwitchWidget::MousePressed(int32_t, int32_t, const IMouseKeys&)
{
    value += strip.frames >= 2 ? 1.0 / (strip.frames - 1) : 1.0;
    // The margin lets the last step land on 1 despite rounding.
    if (value > 1.001) value = 0.0;
    MarkDirty(true);
}

void ISwitchWidget::MouseDoubleClicked(int32_t x, int32_t y, const IMouseKeys& keys)
{
    MousePressed(x, y, keys);
}
