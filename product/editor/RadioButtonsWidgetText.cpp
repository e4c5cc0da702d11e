/*
 * Paints a label beside a row of radio buttons and lets its text be swapped later. The constructor
 * widens the painted bounds to take in the label while the mouse area stays on the buttons. Render
 * puts the label down first and leaves the buttons to the base class.
 */
#include "product/editor/RadioButtonsWidgetText.h"

#include "framework/editor/ICanvas.h"

#include <cstring>

RadioButtonsWidgetText::RadioButtonsWidgetText(IEffectBase* plug, const IBounds& buttons, int32_t paramIndex,
                                               int32_t buttonCount, const IImageStrip& strip, const ITextStyle& style,
                                               const char* label)
    : IRadioButtonsWidget(plug, buttons, paramIndex, buttonCount, strip), labelText(label)
{
    const int32_t r0 = buttons.R;
    bounds = IBounds{buttons.L, buttons.T, r0 + kLabelWidth, buttons.B};
    hitBounds = buttons;
    // Centres the text's height on the buttons: from 10 to 30 with size 13, the top is 10 + 7 / 2
    // = 13.
    labelRect = IBounds{r0 + 1, buttons.T + (buttons.B - buttons.T - style.size) / 2, r0 + kLabelWidth, buttons.B};
    textStyle = style;
}

bool RadioButtonsWidgetText::Render(ICanvas& graphics)
{
    if (labelText.Length() > 0)
    {
        IBounds box = labelRect;
        graphics.RenderText(&textStyle, labelText.Text(), &box, false);
    }
    return IRadioButtonsWidget::Render(graphics);
}

void RadioButtonsWidgetText::SetLabel(const char* text)
{
    if (text == nullptr || std::strcmp(text, labelText.Text()) == 0) return;
    MarkDirty(false);
    labelText.Write(0, text, static_cast<int32_t>(std::strlen(text)));
}

void RadioButtonsWidgetText::ShowLabel(IWidget* control, const char* text)
{
    static_cast<RadioButtonsWidgetText*>(control)->SetLabel(text);
}
