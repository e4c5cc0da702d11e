#pragma once

#include "framework/editor/IWidget.h"

// The knob behaviour: a vertical drag upward (or a horizontal drag to the right) raises the value,
// dragScale control heights (or widths) taking it from 0 to 1, ten times finer with Ctrl or Shift;
// each wheel notch adds 0.01 (0.001 with Ctrl or Shift). A knob of no height (or, horizontal, no
// width) ignores drags. The knob that draws derives from it.
// UI thread.
class IKnobWidget : public IWidget
{
public:
    enum Direction : int32_t
    {
        kVertical = 0,
        kHorizontal = 1,
    };

    IKnobWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex);

    void MouseDragged(int32_t x, int32_t y, int32_t dx, int32_t dy, const IMouseKeys& keys) override;
    void WheelTurned(int32_t x, int32_t y, const IMouseKeys& keys, int32_t notches) override;

protected:
    int32_t direction = kVertical;
    double dragScale = 4.0;
};
