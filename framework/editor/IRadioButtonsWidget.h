#pragma once

#include "framework/editor/IImageStrip.h"
#include "framework/editor/IWidget.h"

// A row of image buttons of which the value picks one: button i of n stands for i / (n − 1). The
// buttons lie across the bounds from the left, each the strip's width by one frame's height, with
// equal gaps between them (negative when the bounds are narrower than the buttons); clicks between
// buttons hit the control but no button, and send the unchanged value again. The active button
// shows the strip's second frame, the others its first. UI thread.
class IRadioButtonsWidget : public IWidget
{
public:
    static constexpr int32_t kMaxButtons = 16;

    // buttonCount is held to 1 .. kMaxButtons.
    IRadioButtonsWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, int32_t buttonCount,
                        const IImageStrip& strip);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    bool Render(ICanvas& graphics) override;

    int32_t ButtonCount() const { return buttonCount; }
    const IBounds& ButtonRect(int32_t i) const { return buttonRects[i]; }

protected:
    int32_t buttonCount;
    IBounds buttonRects[kMaxButtons];
    IImageStrip strip;
};
