#include "framework/editor/IKnobWidget.h"

IKnobWidget::IKnobWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex)
    : IWidget(plug, bounds, paramIndex, IBlendMode{IBlendMode::kAlphaBlend, 1.0f})
{
}

void IKnobWidget::MouseDragged(int32_t, int32_t, int32_t dx, int32_t dy, const IMouseKeys& keys)
{
    const bool vertical = direction == kVertical;
    const int32_t travel = vertical ? bounds.T - bounds.B : bounds.R - bounds.L;
    // A knob of no height (or width) has no travel to follow.
    if (travel == 0) return;
    const double gearing = keys.control || keys.shift ? dragScale * 10.0 : dragScale;
    value += static_cast<double>(vertical ? dy : dx) / travel / gearing;
    MarkDirty(true);
}

void IKnobWidget::WheelTurned(int32_t, int32_t, const IMouseKeys& keys, int32_t notches)
{
    value += notches * (keys.control || keys.shift ? 0.001 : 0.01);
    MarkDirty(true);
}
