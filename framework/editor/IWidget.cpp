/*
 * Supplies the behaviour that controls share: it keeps the value, the paint state and the links,
 * and leaves the drawing to derived classes. Value changes pass through MarkDirty, except the
 * first one from the plug-in side; it clamps, marks for painting, informs the plug-in when asked
 * and refreshes the linked texts. The receivers of values also set redrawRequested, which
 * MarkClean turns into one more paint. A right press leads by default to RequestValueEntry, and a
 * value entered there comes back through ReceiveUserValue.
 */
#include "framework/editor/IWidget.h"

#include "framework/core/IEffectBase.h"
#include "framework/core/PluginLock.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/ITextWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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
        // The first value sets both fields, so the comparison below finds no difference and
        // requests no repaint; a new control starts out dirty anyway.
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
    // The value goes out already clamped, and before the linked texts are refreshed, because they
    // read it back from the plug-in's record. A control with a negative index sends nothing.
    if (pushToPlug && plug != nullptr && paramIndex >= 0) plug->AcceptEditorValue(paramIndex, value);
    if (valueTextControl != nullptr || nameTextControl != nullptr) ShowLinkedTexts();
}

void IWidget::ShowLinkedTexts()
{
    if (plug == nullptr) return;
    const IParamRecord* record = plug->ParamRecordAt(paramIndex);
    if (record == nullptr) return;
    if (valueTextControl != nullptr)
    {
        // The audio thread may be writing the record: its value is copied under the plug-in lock,
        // held for the copy only. The editor's snapshot of the records is not enough here: after a
        // user's change it is a frame old, and the text must show the value just handed over.
        double plain = 0.0;
        int32_t precision = 0;
        {
            ILockGuard guard(&plug->Lock());
            plain = record->value;
            precision = record->displayPrecision;
        }
        char valueText[kValueTextSize];
        record->FormatValueTextAt(plain, precision, valueText);
        char shown[2 * kParamTextSize + 2];
        std::snprintf(shown, sizeof shown, "%.32s %.32s", valueText, record->label);
        valueTextControl->ShowText(shown);
    }
    if (nameTextControl != nullptr) nameTextControl->ShowText(record->name);
}

void IWidget::MarkClean()
{
    // After ReceiveUserValue both flags are set: the first paint leaves dirty true and clears the
    // request, the second leaves dirty false. The request must be read before it is cleared.
    dirty = redrawRequested;
    redrawRequested = false;
}

bool IWidget::NeedsRedraw()
{
    return dirty;
}

void IWidget::EmptyControlHook() {}

void IWidget::ReceiveAuxValue(int32_t linkIndex, double v)
{
    if (linkIndex < 0 || linkIndex >= AuxLinkCount()) return;
    IAuxLink& link = Links()[linkIndex];
    if (link.value == v) return;
    // MarkDirty clamps the control's own value only; the link keeps v as received.
    link.value = v;
    MarkDirty(false);
    redrawRequested = true;
}

bool IWidget::AddAuxLink(int32_t index)
{
    const int32_t count = AuxLinkCount();
    const int32_t bytes = (count + 1) * static_cast<int32_t>(sizeof(IAuxLink));
    // The link count is derived from the bytes in use, so growing the buffer is what adds the
    // link, and the new record must be filled at once. With two links stored, room for three is
    // requested and the new one goes to position 2.
    if (auxLinks.Resize(bytes, false) == nullptr || auxLinks.Used() != bytes) return false;
    Links()[count] = IAuxLink{0.0, index};
    return true;
}

int32_t IWidget::AuxLinkCount() const
{
    return auxLinks.Used() / static_cast<int32_t>(sizeof(IAuxLink));
}

const IAuxLink* IWidget::AuxLinkAt(int32_t index) const
{
    return index >= 0 && index < AuxLinkCount() ? &Links()[index] : nullptr;
}

void IWidget::SetLinkedTextControls(ITextWidget* valueText, ITextWidget* nameText)
{
    // Kept as plain pointers and used at each MarkDirty, so both controls must stay alive until
    // they are unlinked or this one is gone.
    valueTextControl = valueText;
    nameTextControl = nameText;
}

void IWidget::SetTooltip(const char* text)
{
    tooltip.Write(0, text != nullptr ? text : "", text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void IWidget::RequestValueEntry()
{
    // entryDisabled starts out true, so nothing is offered until a derived class clears it.
    if (paramIndex < 0 || entryDisabled || plug == nullptr) return;
    const IParamRecord* record = plug->ParamRecordAt(paramIndex);
    if (record == nullptr) return;
    IBounds box = bounds;
    if (record->CaptionCount() == 0)
    {
        // Without captions the entry is a 40 by 16 box about the centre: bounds of L 10, T 20, R
        // 110, B 40 give the centre 60, 30 and the box 40, 22, 80, 38. With captions the whole
        // bounds are passed.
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
