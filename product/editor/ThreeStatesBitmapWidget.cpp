/*
 * Makes a switch act as a push button: both mouse handlers set the value themselves and report it
 * with MarkDirty(true), without calling the base class's handlers.
 */
#include "product/editor/ThreeStatesBitmapWidget.h"

ThreeStatesBitmapWidget::ThreeStatesBitmapWidget(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex,
                                                 const IImageStrip& strip)
    : ISwitchWidget(plug, x, y, paramIndex, strip, IBlendMode::kAlphaBlend)
{
    clickOnDoubleClick = true;
}

void ThreeStatesBitmapWidget::MousePressed(int32_t, int32_t, const IMouseKeys&)
{
    value = kPressed;
    MarkDirty(true);
}

void ThreeStatesBitmapWidget::MouseReleased(int32_t, int32_t, const IMouseKeys&)
{
    value = kLit;
    MarkDirty(true);
}
