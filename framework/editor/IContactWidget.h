#pragma once

#include "framework/editor/ISwitchWidget.h"

// A push button: the press steps like a switch, the release falls back to 0, and the plug-in
// sees both values. UI thread.
class IContactWidget : public ISwitchWidget
{
public:
    using ISwitchWidget::ISwitchWidget;

    void MouseReleased(int32_t x, int32_t y, const IMouseKeys& keys) override;
};
