#include "product/editor/HidingOverlayWidget.h"

HidingOverlayWidget::HidingOverlayWidget(IEffectBase* plug, const IImageStrip& strip, const IBounds& closedHitBounds)
    : IBitmapWidget(plug, 0, 0, -1, strip, IBlendMode::kAlphaBlend), closedHitBounds(closedHitBounds)
{
    // Closed from the start: before its first paint it must not take presses meant for the
    // controls below it.
    hitBounds = closedHitBounds;
}

bool HidingOverlayWidget::AddCoveredControl(IWidget* control)
{
    return control != nullptr && coveredControls.Add(control);
}

bool HidingOverlayWidget::AddChild(IWidget* control)
{
    if (control == nullptr || !overlayChildren.Add(control)) return false;
    if (!IsOpen()) control->SetHidden(true);
    return true;
}

void HidingOverlayWidget::SetAllHidden(const PointerList& list, bool hide)
{
    for (int32_t i = 0; i < list.Count(); ++i) static_cast<IWidget*>(list.Get(i))->SetHidden(hide);
}

void HidingOverlayWidget::MousePressed(int32_t, int32_t, const IMouseKeys&)
{
    value += strip.frames >= 2 ? 1.0 / (strip.frames - 1) : 1.0;
    if (value > 1.001)
    {
        value = 0.0;
        SetAllHidden(coveredControls, false);
        SetAllHidden(overlayChildren, true);
    }
    else
    {
        SetAllHidden(overlayChildren, false);
        SetAllHidden(coveredControls, true);
    }
    MarkDirty(true);
}

bool HidingOverlayWidget::Render(ICanvas& graphics)
{
    if (!IsOpen())
    {
        hitBounds = closedHitBounds;
        return true;
    }
    hitBounds = bounds;
    return IBitmapWidget::Render(graphics);
}
