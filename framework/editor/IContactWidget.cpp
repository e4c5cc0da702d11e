#include "framework/editor/IContactWidget.h"

void IContactWidget::MouseReleased(int32_t, int32_t, const IMouseKeys&)
{
    value = 0.0;
    MarkDirty(true);
}
