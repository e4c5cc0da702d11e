#pragma once

#include "framework/editor/IWidget.h"

// An invisible click area, laid over an image that shows the link, that opens a web address. Its
// value never changes and nothing reaches the plug-in. UI thread.
class ILinkWidget : public IWidget
{
public:
    static constexpr int kUrlSize = 256;

    // The address is cut to kUrlSize − 1 characters; a null address counts as empty.
    ILinkWidget(IEffectBase* plug, const IBounds& bounds, const char* url);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    bool Render(ICanvas& graphics) override;

    const char* Url() const { return url; }

private:
    char url[kUrlSize] = {};
};
