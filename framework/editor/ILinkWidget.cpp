#include "framework/editor/ILinkWidget.h"

#include "framework/core/IEffectBase.h"
#include "framework/core/TextField.h"
#include "framework/editor/ICanvas.h"

#include <cstring>

ILinkWidget::ILinkWidget(IEffectBase* plug, const IBounds& bounds, const char* address)
    : IWidget(plug, bounds, -1, IBlendMode{IBlendMode::kAlphaBlend, 1.0f})
{
    if (address != nullptr) CopyTextField(url, address);
}

void ILinkWidget::SetBackup(const char* backupAddress, const char* error)
{
    std::memset(backupUrl, 0, sizeof backupUrl);
    std::memset(errorText, 0, sizeof errorText);
    if (backupAddress != nullptr) CopyTextField(backupUrl, backupAddress);
    if (error != nullptr) CopyTextField(errorText, error);
}

void ILinkWidget::MousePressed(int32_t, int32_t, const IMouseKeys&)
{
    ICanvas* editor = plug != nullptr ? plug->Editor() : nullptr;
    if (editor == nullptr) return;
    if (url[0] != '\0' && editor->OpenLink(url, nullptr, nullptr, errorText)) return;
    if (backupUrl[0] != '\0') editor->OpenLink(backupUrl, nullptr, nullptr, errorText);
}

bool ILinkWidget::Render(ICanvas&)
{
    return true;
}
