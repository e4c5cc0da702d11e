#pragma once

#include "framework/core/GrowString.h"
#include "framework/editor/IRadioButtonsWidget.h"

// A row of radio buttons with a text label to their right. The control draws over the buttons
// and the label's 64 pixels beside them, but takes the mouse only on the buttons. UI thread.
class RadioButtonsWidgetText : public IRadioButtonsWidget
{
public:
    // The width added to the right of the buttons for the label.
    static constexpr int32_t kLabelWidth = 64;

    // buttons: the row of buttons, which stays the hit rectangle.
    RadioButtonsWidgetText(IEffectBase* plug, const IBounds& buttons, int32_t paramIndex, int32_t buttonCount,
                           const IImageStrip& strip, const ITextStyle& style, const char* label);

    bool Render(ICanvas& graphics) override;

    // Shows another label; the same text again requests no painting.
    void SetLabel(const char* text);
    // The editor's hand-over calls this with a label's new text.
    static void ShowLabel(IWidget* control, const char* text);

    const char* Label() const { return labelText.Text(); }
    const IBounds& LabelRect() const { return labelRect; }
    const IImageStrip& Strip() const { return strip; }

private:
    GrowString labelText;
    IBounds labelRect;
};
