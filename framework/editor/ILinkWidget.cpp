#include "framework/editor/ILinkWidget.h"

#include "framework/core/IEffectBase.h"
#include "framework/core/TextField.h"
#include "framework/editor/ICanvas.h"

ILinkWidget::ILinkWidget(IEffectBase* plug, const IBounds& bounds, const char* address)
    : IWidget(plug, bounds, -1, IBlendMode{IBlendMode::kAlphaBlend, 1.0f})
{
    if (address != nullptr) CopyTextField(url, address);
}

void ILinkWidget::MousePressed(int32_t, int32_t, const IMouseKeys&)
{
    if (url[0] == '\0' || plug == nullptr) return;
    if (ICanvas* editor = plug->Editor()) editor->OpenLink(url, nullptr, nullptr, "");
}

bool ILinkWidget::Render(ICanvas&)
{
    return true;
}
