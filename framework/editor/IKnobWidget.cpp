#include "framework/editor/IKnobWidget.h"

IKnobWidget::IKnobWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex)
    : IWidget(plug, bounds, paramIndex, IBlendMode{IBlendMode::kAlphaBlend, 1.0f})
{
}

void IKnobWidget::MouseDragged(int32_t, int32_t, int32_t dx, int32_t dy, const IMouseKeys& keys)
{
    const double gearing = keys.control || keys.shift ? dragScale * 10.0 : dragScale;
    if (direction == kVertical)
        value += static_cast<double>(dy) / (bounds.T - bounds.B) / gearing;
    else
        value += static_cast<double>(dx) / (bounds.R - bounds.L) / gearing;
    MarkDirty(true);
}

void IKnobWidget::WheelTurned(int32_t, int32_t, const IMouseKeys& keys, int32_t notches)
{
    value += notches * (keys.control || keys.shift ? 0.001 : 0.01);
    MarkDirty(true);
}
