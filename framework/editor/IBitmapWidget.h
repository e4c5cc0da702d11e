#pragma once

#include "framework/editor/IImageStrip.h"
#include "framework/editor/IWidget.h"

// An image that shows the frame of its strip that the value picks. Its bounds are one frame at
// (x, y): the strip's width by its height divided by the frame count. UI thread.
class IBitmapWidget : public IWidget
{
public:
    IBitmapWidget(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex, const IImageStrip& strip,
                  int32_t blendMethod);

    bool Render(ICanvas& graphics) override;

    const IImageStrip& Strip() const { return strip; }

protected:
    IImageStrip strip;
};
