#pragma once

#include "framework/editor/IWidget.h"

// An invisible click area, laid over an image that shows the link, that opens a web address, or a
// backup address when its own is empty or fails. Its value never changes and nothing reaches the
// plug-in. UI thread.
class ILinkWidget : public IWidget
{
public:
    static constexpr int kUrlSize = 256;
    static constexpr int kErrorTextSize = 1024;

    // The address is cut to kUrlSize − 1 characters; a null address counts as empty.
    ILinkWidget(IEffectBase* plug, const IBounds& bounds, const char* url);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    bool Render(ICanvas& graphics) override;

    // The address opened when the control's own is empty or cannot be opened, and the error text
    // handed to the opener with either; null counts as empty. Set while the editor is built.
    void SetBackup(const char* backupAddress, const char* error);

    const char* Url() const { return url; }
    const char* BackupUrl() const { return backupUrl; }
    const char* ErrorText() const { return errorText; }

private:
    char url[kUrlSize] = {};
    char backupUrl[kUrlSize] = {};
    char errorText[kErrorTextSize] = {};
};
