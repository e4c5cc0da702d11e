#include "framework/editor/IWidget.h"

#include "framework/core/IEffectBase.h"
#include "framework/editor/ICanvas.h"

#include <algorithm>
#include <cmath>

IWidget::IWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const IBlendMode& blend)
    : plug(plug), bounds(bounds), hitBounds(bounds), paramIndex(paramIndex), blend(blend)
{
}

void IWidget::MousePressed(int32_t, int32_t, const IMouseKeys& keys)
{
    if (keys.right) RequestValueEntry();
}

void IWidget::MouseReleased(int32_t, int32_t, const IMouseKeys&) {}
void IWidget::MouseDragged(int32_t, int32_t, int32_t, int32_t, const IMouseKeys&) {}

void IWidget::MouseDoubleClicked(int32_t, int32_t, const IMouseKeys&)
{
    if (defaultValue < 0.0) return;
    value = defaultValue;
    MarkDirty(true);
}

void IWidget::WheelTurned(int32_t, int32_t, const IMouseKeys&, int32_t) {}

bool IWidget::KeyPressed(int32_t, int32_t, int32_t)
{
    return false;
}

void IWidget::MouseHovered(int32_t, int32_t, const IMouseKeys&) {}
void IWidget::MouseLeft() {}

void IWidget::ReceivePlugValue(double v)
{
    if (!std::isfinite(v)) return;
    if (defaultValue < 0.0)
    {
        defaultValue = v;
        value = v;
    }
    if (v != value)
    {
        value = v;
        MarkDirty(false);
        redrawRequested = true;
    }
}

void IWidget::ReceiveUserValue(double v)
{
    if (v == value) return;
    value = v;
    MarkDirty(true);
    redrawRequested = true;
}

void IWidget::ReceiveEnteredText(const char*) {}

void IWidget::SetHidden(bool hide)
{
    hidden = hide;
    redrawRequested = true;
    MarkDirty(false);
}

void IWidget::SetGreyed(bool grey)
{
    greyed = grey;
    blend.weight = grey ? 0.25f : 1.0f;
    MarkDirty(false);
}

bool IWidget::HitTest(int32_t x, int32_t y)
{
    return hitBounds.Contains(x, y);
}

void IWidget::MarkDirty(bool pushToPlug)
{
    // Written so that a value that is not a number fails the comparison and takes the low end:
    // it must reach neither the host nor the frame arithmetic.
    value = value >= clampLow ? std::min(value, clampHigh) : clampLow;
    dirty = true;
    if (pushToPlug && plug != nullptr && paramIndex >= 0) plug->AcceptEditorValue(paramIndex, value);
}

void IWidget::MarkClean()
{
    dirty = redrawRequested;
    redrawRequested = false;
}

bool IWidget::NeedsRedraw()
{
    return dirty;
}

void IWidget::RequestValueEntry()
{
    if (paramIndex < 0 || entryDisabled || plug == nullptr) return;
    const IParamRecord* record = plug->ParamRecordAt(paramIndex);
    if (record == nullptr) return;
    IBounds box = bounds;
    if (record->CaptionCount() == 0)
    {
        const int32_t cx = static_cast<int32_t>(static_cast<float>(bounds.L + bounds.R) * 0.5f);
        const int32_t cy = static_cast<int32_t>(static_cast<float>(bounds.T + bounds.B) * 0.5f);
        box = IBounds{cx - 20, cy - 8, cx + 20, cy + 8};
    }
    if (ICanvas* editor = plug->Editor()) editor->OpenValueEditor(this, record, &box);
    redrawRequested = true;
}

void IWidget::ShowValue(double v)
{
    value = v;
    MarkDirty(false);
}
