#pragma once

#include "framework/core/GrowBuffer.h"
#include "framework/core/GrowString.h"
#include "framework/editor/IBlendMode.h"
#include "framework/editor/IBounds.h"
#include "framework/editor/IMouseKeys.h"
#include "framework/editor/ITextStyle.h"

#include <cstdint>

class ICanvas;
class IEffectBase;
class ITextWidget;

// A further parameter that a control follows beside its own: the last normalised value received
// through the link, and the parameter's index.
struct IAuxLink
{
    double value;
    int32_t paramIndex;
};

// A control of the editor: something that draws into the editor's back buffer and may take the
// mouse. Its value is always normalised, 0 .. 1.
//
// A value reaches a control from the plug-in side (ReceivePlugValue: stored and shown, never sent
// back; the first one also becomes the control's default) or from the user (mouse handlers, the
// value editor), and MarkDirty(true) hands a user's change to the plug-in.
//
// Thread: UI thread only, every operation. The plug-in side never calls a control: what it has
// for the editor waits in the editor's hand-over table until the UI thread applies it.
class IWidget
{
public:
    IWidget(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const IBlendMode& blend);
    virtual ~IWidget() = default;

    IWidget(const IWidget&) = delete;
    IWidget& operator=(const IWidget&) = delete;

    // --- Mouse and keys, as the editor's dispatch hands them on ---

    // With the right button: offers the bound parameter for editing (RequestValueEntry).
    virtual void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys);
    virtual void MouseReleased(int32_t x, int32_t y, const IMouseKeys& keys);
    virtual void MouseDragged(int32_t x, int32_t y, int32_t dx, int32_t dy, const IMouseKeys& keys);
    // Restores the default value once the control has one, and hands it to the plug-in.
    virtual void MouseDoubleClicked(int32_t x, int32_t y, const IMouseKeys& keys);
    // notches: positive when the wheel turns away from the user.
    virtual void WheelTurned(int32_t x, int32_t y, const IMouseKeys& keys, int32_t notches);
    // key: the window's key code; true when the control took the key.
    virtual bool KeyPressed(int32_t x, int32_t y, int32_t key);
    virtual void MouseHovered(int32_t x, int32_t y, const IMouseKeys& keys);
    virtual void MouseLeft();

    // Draws the control into the editor's back buffer through the graphics object. The painter
    // ignores the answer.
    virtual bool Render(ICanvas& graphics) = 0;

    // --- Values ---

    // A value from the plug-in side; a value that is not a finite number is ignored.
    virtual void ReceivePlugValue(double v);
    // A value from the value editor: stored, painted twice and handed to the plug-in.
    virtual void ReceiveUserValue(double v);
    // The committed text of a text entry over a control without a parameter.
    virtual void ReceiveEnteredText(const char* text);

    virtual void SetHidden(bool hide);
    virtual void SetGreyed(bool grey);
    virtual bool HitTest(int32_t x, int32_t y);

    // Holds the value to the clamp range (a value that is not a number goes to the low end), marks
    // the control for painting and, with pushToPlug, hands the value to the bound parameter.
    virtual void MarkDirty(bool pushToPlug);
    // After a paint pass: still dirty only when a second painting was requested.
    virtual void MarkClean();
    virtual bool NeedsRedraw();
    // Nothing; a hook that a control may fill.
    virtual void EmptyControlHook();
    // A value that reached the control through its aux link at linkIndex: stored and painted twice
    // when it differs from the link's last one.
    virtual void ReceiveAuxValue(int32_t linkIndex, double v);

    // Offers the bound parameter for editing: a choice menu or a text entry over the control.
    void RequestValueEntry();
    // Shows a value without telling the plug-in: stored and marked for painting.
    void ShowValue(double v);

    // --- Links, set while the editor is built ---

    // The control also follows the parameter at paramIndex (value 0 until one arrives); false when
    // the link cannot be stored.
    bool AddAuxLink(int32_t paramIndex);
    int32_t AuxLinkCount() const;
    // The link at index, or null.
    const IAuxLink* AuxLinkAt(int32_t index) const;
    // Text controls (not owned, either may be null) that show the bound parameter's value text with
    // its unit, and its name, each time the control is marked for painting.
    void SetLinkedTextControls(ITextWidget* valueText, ITextWidget* nameText);
    // The text that the editor's tooltip shows while the mouse rests on the control.
    void SetTooltip(const char* text);
    const char* Tooltip() const { return tooltip.Text(); }

    // --- What the editor and the tests read ---

    double Value() const { return value; }
    double DefaultValue() const { return defaultValue; }
    const IBounds& Bounds() const { return bounds; }
    const IBounds& HitBounds() const { return hitBounds; }
    int32_t ParamIndex() const { return paramIndex; }
    bool Hidden() const { return hidden; }
    bool Greyed() const { return greyed; }
    bool RedrawRequested() const { return redrawRequested; }
    bool ClickOnDoubleClick() const { return clickOnDoubleClick; }
    bool HoverWhenGreyed() const { return hoverWhenGreyed; }
    bool EntryDisabled() const { return entryDisabled; }
    int32_t EntryLength() const { return entryLength; }
    const IBlendMode& Blend() const { return blend; }
    const ITextStyle& TextStyle() const { return textStyle; }

protected:
    // The most characters that a text entry over this control takes.
    int32_t entryLength = 7;
    ITextStyle textStyle;
    IEffectBase* plug;
    IBounds bounds;
    IBounds hitBounds;
    int32_t paramIndex;
    // IAuxLink records, one after the other.
    GrowBuffer auxLinks{GrowBuffer::kPageGranularity};
    double value = 0.0;
    // Below 0 until the plug-in side gave the control its first value.
    double defaultValue = -1.0;
    double clampLow = 0.0;
    double clampHigh = 1.0;
    bool dirty = true;
    bool hidden = false;
    bool greyed = false;
    // Paint once more in the frame after the next one.
    bool redrawRequested = false;
    bool entryDisabled = true;
    bool clickOnDoubleClick = false;
    bool hoverWhenGreyed = false;
    IBlendMode blend;
    ITextWidget* valueTextControl = nullptr;
    ITextWidget* nameTextControl = nullptr;
    GrowString tooltip;

private:
    IAuxLink* Links() const { return static_cast<IAuxLink*>(auxLinks.Data()); }
    // The linked text controls show the bound parameter's value text and name.
    void ShowLinkedTexts();
};
