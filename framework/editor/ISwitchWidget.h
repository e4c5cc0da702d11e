#pragma once

#include "framework/editor/IBitmapWidget.h"

// A switch that steps through the frames of its strip on each press, back to the first after the
// last: a two-frame switch toggles 0 → 1 → 0. A double click counts as one more press. UI thread.
class ISwitchWidget : public IBitmapWidget
{
public:
    using IBitmapWidget::IBitmapWidget;

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    void MouseDoubleClicked(int32_t x, int32_t y, const IMouseKeys& keys) override;
};
