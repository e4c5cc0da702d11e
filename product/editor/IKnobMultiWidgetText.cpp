#include "product/editor/IKnobMultiWidgetText.h"

#include "framework/core/IEffectBase.h"
#include "framework/editor/ICanvas.h"
#include "product/editor/ProductStyles.h"

#include <cstdio>
#include <cstring>

IKnobMultiWidgetText::IKnobMultiWidgetText(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex,
                                           const IImageStrip& strip)
    : IKnobWidget(plug, bounds, paramIndex), strip(strip)
{
    direction = kVertical;
    dragScale = 4.0;
    textStyle = CentredLabelStyle;
    textRect = IBounds{bounds.L, bounds.B - textStyle.size, bounds.R, bounds.B};
    const int32_t frames = strip.frames > 0 ? strip.frames : 1;
    bitmapRect = IBounds{bounds.L, bounds.T, bounds.L + strip.width, bounds.T + strip.height / frames};
    entryDisabled = false;
}

void IKnobMultiWidgetText::MousePressed(int32_t x, int32_t y, const IMouseKeys& keys)
{
    if (textRect.Contains(x, y))
    {
        ICanvas* editor = plug != nullptr ? plug->Editor() : nullptr;
        const IParamRecord* record = plug != nullptr ? plug->ParamRecordAt(paramIndex) : nullptr;
        if (paramIndex >= 0 && !entryDisabled && editor != nullptr && record != nullptr)
        {
            editor->OpenValueEditor(this, record, &textRect);
            redrawRequested = true;
        }
        return;
    }
    MouseDragged(x, y, 0, 0, keys);
}

void IKnobMultiWidgetText::FormatText(const ICanvas& graphics, char (&out)[kMaxTextLength + 1]) const
{
    out[0] = '\0';
    const IParamRecord* record = plug != nullptr ? plug->ParamRecordAt(paramIndex) : nullptr;
    if (record == nullptr) return;
    char value[kValueTextSize];
    graphics.FormatParamValueText(paramIndex, value);
    // The unit runs straight on: a caption that stands for a value ends in its own blank.
    char text[2 * kValueTextSize] = {};
    std::snprintf(text, sizeof text, "%s%s", value, showUnit ? record->label : "");
    std::memcpy(out, text, kMaxTextLength);
    out[kMaxTextLength] = '\0';
}

bool IKnobMultiWidgetText::Render(ICanvas& graphics)
{
    graphics.BlitFrame(&strip, &bitmapRect, strip.FrameFor(value), &blend);
    char text[kMaxTextLength + 1];
    FormatText(graphics, text);
    IBounds box = textRect;
    return graphics.RenderText(&textStyle, text, &box, false);
}

void IKnobMultiWidgetText::SetGreyed(bool grey)
{
    greyed = grey;
    blend.weight = grey ? 0.25f : 1.0f;
    textStyle.colour = grey ? GreyedKnobTextColour : LabelTextColour;
    MarkDirty(false);
}
