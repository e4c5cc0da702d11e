#pragma once

#include "framework/editor/IImageStrip.h"
#include "framework/editor/IKnobWidget.h"

// A knob that shows its parameter's value text, and the unit after it, in the bottom rows of its
// bounds, under one frame of its image at the top left. A press on the text opens the value
// editor over it; a press anywhere else starts a drag. UI thread.
class IKnobMultiWidgetText : public IKnobWidget
{
public:
    // The longest text shown; a longer one is cut.
    static constexpr int kMaxTextLength = 19;

    IKnobMultiWidgetText(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const IImageStrip& strip);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    bool Render(ICanvas& graphics) override;
    void SetGreyed(bool grey) override;

    // Appends the parameter's unit label to the value text.
    void ShowUnit(bool show) { showUnit = show; }

    // The text as drawn: the value text as of the editor's last snapshot, then the unit when
    // shown, cut to kMaxTextLength; empty for a knob without a parameter.
    void FormatText(const ICanvas& graphics, char (&out)[kMaxTextLength + 1]) const;

    const IBounds& TextRect() const { return textRect; }
    const IBounds& BitmapRect() const { return bitmapRect; }
    const IImageStrip& Strip() const { return strip; }

private:
    IBounds textRect;
    IBounds bitmapRect;
    IImageStrip strip;
    bool showUnit = false;
};
