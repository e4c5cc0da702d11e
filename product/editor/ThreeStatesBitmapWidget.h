#pragma once

#include "framework/editor/ISwitchWidget.h"

// A button with three looks: off (value 0.0, frame 1), lit (0.4, frame 2) and pressed (1.0,
// frame 3). A press sends 1.0, the release 0.4, which the switch parameter reads as off, so the
// button stays lit; whether it stays lit or goes off follows the plug-in's envelope after each
// block (the editor's trigger step). A double click is one more press. UI thread.
class ThreeStatesBitmapWidget : public ISwitchWidget
{
public:
    static constexpr double kOff = 0.0;
    static constexpr double kLit = 0.4;
    static constexpr double kPressed = 1.0;

    ThreeStatesBitmapWidget(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex, const IImageStrip& strip);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    void MouseReleased(int32_t x, int32_t y, const IMouseKeys& keys) override;
};
