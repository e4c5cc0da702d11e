#pragma once

#include "framework/core/PointerList.h"
#include "framework/editor/IBitmapWidget.h"

// The about page: an image over the top of the editor with controls of its own. Closed (value 0)
// it draws nothing and takes the mouse only in its small closed rectangle; a press there opens
// it (value 1): its children show, the controls it covers hide, and it takes the mouse anywhere
// on its image, so that the next press outside its children closes it again. The hit rectangle
// follows the state at the next paint. It owns neither list's controls (the editor does).
// UI thread.
class HidingOverlayWidget : public IBitmapWidget
{
public:
    HidingOverlayWidget(IEffectBase* plug, const IImageStrip& strip, const IBounds& closedHitBounds);

    void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override;
    bool Render(ICanvas& graphics) override;

    // Shown while the overlay is closed, hidden while it is open. False when the list could not
    // take the control.
    bool AddCoveredControl(IWidget* control);
    // Shown only while the overlay is open: hidden at once while it is closed. False when the
    // list could not take the control.
    bool AddChild(IWidget* control);

    bool IsOpen() const { return value >= 0.5; }
    int32_t CoveredCount() const { return coveredControls.Count(); }
    int32_t ChildCount() const { return overlayChildren.Count(); }

private:
    static void SetAllHidden(const PointerList& list, bool hide);

    IBounds closedHitBounds;
    PointerList coveredControls;
    PointerList overlayChildren;
};
