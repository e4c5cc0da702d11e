#include "framework/editor/ICanvas.h"

#include "framework/core/IEffectBase.h"
#include "framework/editor/IWidget.h"

// The graphics object's mouse and key dispatch: which control an event reaches, the capture and
// hover state, and the one open edit gesture.

namespace
{
// The plug-in interface kind under which a right press opens the host's parameter menu.
constexpr int kVst3ApiKind = 1;
// The system's wheel units in one notch.
constexpr int32_t kWheelNotch = 120;
}  // namespace

int32_t ICanvas::TopmostHit(int32_t x, int32_t y, bool hover) const
{
    for (int32_t i = controls.Count() - 1; i >= 0; --i)
    {
        IWidget* control = GetControl(i);
        if (control->Hidden()) continue;
        if (control->Greyed() && !(hover && control->HoverWhenGreyed())) continue;
        if (control->HitTest(x, y)) return i;
    }
    return -1;
}

int32_t ICanvas::TargetIndex(int32_t x, int32_t y) const
{
    return captureIndex >= 0 ? captureIndex : TopmostHit(x, y, false);
}

IWidget* ICanvas::Target(int32_t x, int32_t y) const
{
    return GetControl(TargetIndex(x, y));
}

void ICanvas::Capture(int32_t index, int32_t x, int32_t y)
{
    captureIndex = index;
    lastMouseX = x;
    lastMouseY = y;
}

void ICanvas::BeginGesture(int32_t paramIndex)
{
    EndOpenGesture();
    if (plug == nullptr) return;
    plug->BeginParamGesture(paramIndex);
    gestureParam = paramIndex;
}

void ICanvas::EndOpenGesture()
{
    if (gestureParam < 0) return;
    const int32_t ending = gestureParam;
    gestureParam = -1;
    plug->EndParamGesture(ending);
}

void ICanvas::DispatchMouseDown(int32_t x, int32_t y, const IMouseKeys& keys)
{
    // A second button pressed while the first still holds the capture: the first's gesture ends
    // here, since its release will find nothing captured.
    DropCapture();
    const int32_t index = TopmostHit(x, y, false);
    IWidget* target = GetControl(index);
    if (target == nullptr) return;
    Capture(index, x, y);
    const bool hostMenu = plug != nullptr && plug->PluginApiKind() == kVst3ApiKind && keys.right;
    if (hostMenu && target->ParamIndex() >= 0)
    {
        // The host's own menu for the parameter; the control sees nothing, and nothing is captured.
        DropCapture();
        plug->ShowHostParamMenu(target->ParamIndex(), x, y);
        return;
    }
    if (!hostMenu && target->ParamIndex() >= 0) BeginGesture(target->ParamIndex());
    target->MousePressed(x, y, keys);
}

void ICanvas::DispatchMouseUp(int32_t x, int32_t y, const IMouseKeys& keys)
{
    // Only the control that took the press hears its release. A release whose press the editor did
    // not take (one that opened the host's menu or only closed the text entry, one outside the
    // window) finds nothing captured and reaches no control.
    IWidget* target = GetControl(captureIndex);
    lastMouseX = lastMouseY = -1;
    captureIndex = -1;
    if (target != nullptr) target->MouseReleased(x, y, keys);
    EndOpenGesture();
}

bool ICanvas::DispatchDoubleClick(int32_t x, int32_t y, const IMouseKeys& keys)
{
    DropCapture();
    const int32_t index = TopmostHit(x, y, false);
    IWidget* target = GetControl(index);
    if (target == nullptr) return false;
    if (target->ParamIndex() >= 0) BeginGesture(target->ParamIndex());
    // Taken as a press or not, the control holds the capture until the release, which ends the
    // gesture wherever it happens: a control that falls back on its release (a contact) does so
    // inside the gesture.
    Capture(index, x, y);
    if (target->ClickOnDoubleClick())
        target->MousePressed(x, y, keys);
    else
        target->MouseDoubleClicked(x, y, keys);
    return true;
}

void ICanvas::DispatchWheel(int32_t x, int32_t y, const IMouseKeys& keys, int32_t notches)
{
    IWidget* target = Target(x, y);
    if (target == nullptr || notches == 0) return;
    // A turn is an edit of its own, unless it comes inside the open gesture of a press.
    const bool ownEdit = target->ParamIndex() >= 0 && gestureParam < 0;
    if (ownEdit) BeginGesture(target->ParamIndex());
    target->WheelTurned(x, y, keys, notches);
    if (ownEdit) EndOpenGesture();
}

void ICanvas::DispatchWheelDelta(int32_t x, int32_t y, const IMouseKeys& keys, int32_t delta)
{
    const int32_t index = TargetIndex(x, y);
    if (index != wheelIndex)
    {
        wheelIndex = index;
        wheelRemainder = 0;
    }
    const int32_t total = wheelRemainder + delta;
    const int32_t notches = total / kWheelNotch;
    wheelRemainder = total - notches * kWheelNotch;
    DispatchWheel(x, y, keys, notches);
}

bool ICanvas::DispatchHover(int32_t x, int32_t y, const IMouseKeys& keys)
{
    if (!hoverEnabled) return false;
    const int32_t index = captureIndex >= 0 ? captureIndex : TopmostHit(x, y, true);
    IWidget* target = GetControl(index);
    if (target == nullptr) return true;
    lastMouseX = x;
    lastMouseY = y;
    target->MouseHovered(x, y, keys);
    if (hoverIndex >= 0 && hoverIndex != index)
        if (IWidget* left = GetControl(hoverIndex)) left->MouseLeft();
    hoverIndex = index;
    return true;
}

void ICanvas::DispatchLeave()
{
    for (int32_t i = 0; i < controls.Count(); ++i) GetControl(i)->MouseLeft();
    hoverIndex = -1;
}

bool ICanvas::DispatchKey(int32_t x, int32_t y, int32_t key)
{
    const int32_t index = TargetIndex(x, y);
    // The background takes no keys: they go to the fallback control, or back to the window, which
    // hands them to the host.
    if (index <= 0) return fallbackKeyControl != nullptr && fallbackKeyControl->KeyPressed(x, y, key);
    return GetControl(index)->KeyPressed(x, y, key);
}

void ICanvas::DispatchDrag(int32_t x, int32_t y, const IMouseKeys& keys)
{
    IWidget* target = GetControl(captureIndex);
    if (target == nullptr || (x == lastMouseX && y == lastMouseY)) return;
    const int32_t dx = x - lastMouseX;
    const int32_t dy = y - lastMouseY;
    lastMouseX = x;
    lastMouseY = y;
    target->MouseDragged(x, y, dx, dy, keys);
}

void ICanvas::DropCapture()
{
    captureIndex = -1;
    lastMouseX = lastMouseY = -1;
    EndOpenGesture();
}
