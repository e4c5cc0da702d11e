/*
 * Gives the widget the bounds of a single strip frame, which Render then fills with the frame
 * chosen for the current value.
 */
#include "framework/editor/IBitmapWidget.h"

#include "framework/editor/ICanvas.h"

namespace
{
IBounds FrameBounds(int32_t x, int32_t y, const IImageStrip& strip)
{
    // Guards the division: height 640 gives 64 with 10 frames, 640 with none.
    const int32_t frames = strip.frames > 0 ? strip.frames : 1;
    return IBounds{x, y, x + strip.width, y + strip.height / frames};
}
}  // namespace

IBitmapWidget::IBitmapWidget(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex, const IImageStrip& strip,
                             int32_t blendMethod)
    : IWidget(plug, FrameBounds(x, y, strip), paramIndex, IBlendMode{blendMethod, 1.0f}), strip(strip)
{
}

bool IBitmapWidget::Render(ICanvas& graphics)
{
    return graphics.BlitFrame(&strip, &bounds, strip.FrameFor(value), &blend);
}
