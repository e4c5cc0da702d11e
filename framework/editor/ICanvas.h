#pragma once

#include "framework/core/GrowString.h"
#include "framework/core/IEditor.h"
#include "framework/core/IParamRecord.h"
#include "framework/core/PointerList.h"
#include "framework/core/ThreadIdentity.h"
#include "framework/editor/IArgb.h"
#include "framework/editor/IBlendMode.h"
#include "framework/editor/IBounds.h"
#include "framework/editor/IEditorHandOver.h"
#include "framework/editor/IImageStrip.h"
#include "framework/editor/IMouseKeys.h"
#include "framework/editor/ITextStyle.h"

#include <cstdint>
#include <memory>

class IChoiceMenu;
class IEffectBase;
class IWidget;
class PluginLock;
class RasterMemBitmap;
class RasterSysBitmap;

// The editor's graphics object: it owns the controls in paint order (index 0 is the background, a
// later control lies above an earlier one) and the back buffer on which they all draw; it draws
// images, frames, lines and text for them, collects the area that dirty controls cover and
// repaints it, dispatches the mouse and the keys to the controls, and offers a parameter for
// editing. The window layer derives from it and overrides the window hooks (below); without one
// the editor paints into its back buffer and has no window.
//
// Threads. The controls, the back buffer and everything else here belong to the editor's thread,
// the UI thread: the one that made the editor, or later the one that opened its window. The
// plug-in side reaches the editor only through the hand-over table (IEditorHandOver), on any thread
// and under the plug-in lock: PushParamToControls and the Post operations write the table and
// return. The UI thread applies the table (ApplyPendingState) at the start of every frame, taking
// the plug-in lock only to copy it; a writer that runs on the editor's own thread applies it at
// once, so a value set there is in the control when the call returns.
//
// The plug-in base calls the operations of IEditor, its own view of the editor, and the host view
// calls virtual ones, so that a module without an editor takes none of the editor's code.
class ICanvas : public IEditor
{
public:
    ICanvas(IEffectBase* plug, int32_t width, int32_t height, int32_t fps);
    ~ICanvas() override;

    ICanvas(const ICanvas&) = delete;
    ICanvas& operator=(const ICanvas&) = delete;

    // --- Controls (UI thread, while the editor is built) ---

    // The editor owns the control from now on; false when it could not be stored (the control is
    // then deleted).
    bool AppendControl(IWidget* control);
    // The control (owned from now on; null for none) that takes the keys no other control takes.
    // A control set before is deleted.
    void SetFallbackKeyControl(IWidget* control);
    IWidget* FallbackKeyControl() const { return fallbackKeyControl; }
    // The background: the cached image of the resource (loaded and remembered on first use) as
    // control 0, a plain copy of the image's own size. False, with no control added, when the image
    // cannot be had.
    bool AddBackground(int32_t resourceId, const char* fileName);
    IWidget* GetControl(int32_t index) const;
    int32_t ControlCount() const { return controls.Count(); }

    // The back buffer, width × height pixels. A second call keeps the buffer of the same size; a
    // buffer that cannot be made leaves none, and then nothing is drawn. UI thread (the plug-in
    // base calls it when it takes the editor).
    void PrepareBackBuffers() override;
    RasterSysBitmap* BackBuffer() const { return backBuffer.get(); }

    // --- The hand-over: any thread, under the plug-in lock (taken here again if need be) ---

    // Hands a parameter's value (plain, or normalised with `normalised`) to the controls bound to
    // it: stored, painted twice, never sent back. Audio thread inside process, or UI thread.
    void PushParamToControls(int32_t index, double value, bool normalised) override;
    // The user has just given the parameter a value through its control: a value of it that still
    // waits (and, for the trigger button's parameter, the waiting activity) is older and is
    // forgotten. UI thread, under the plug-in lock.
    void DropPendingValue(int32_t index) override;
    // Whether the plug-in's envelope ended the last block active or idle. The trigger button's step
    // runs where the button lives, when the UI thread applies the table: active and below 0.2 → lit
    // (0.4); idle and below 0.8 → off (0.0); pressed (1.0) stays. Audio thread, after each block.
    void PostEnvelopeActivity(bool active);
    // The text of a label slot by its index in the label's texts.
    void PostLabel(int32_t slot, int32_t choice);
    // A point (0 .. 1 in the control's area) of a curve slot.
    void PostCurvePoint(int32_t slot, int32_t point, float x, float y);
    // Paint the control of a repaint slot in the next frame.
    void PostRepaint(int32_t slot);

    // --- Hand-over bindings (UI thread, while the editor is built, before the plug-in takes it) ---

    using LabelShow = void (*)(IWidget* control, const char* text);
    using CurvePointSet = void (*)(IWidget* control, int32_t point, float x, float y);
    // Each answers the slot to post to, or -1 when the table has no room for another.
    int32_t BindLabel(IWidget* control, const char* const* texts, int32_t count, LabelShow show);
    int32_t BindCurve(IWidget* control, CurvePointSet set);
    int32_t BindRepaint(IWidget* control);
    void BindTriggerButton(IWidget* button);

    // --- The UI thread's side of the hand-over ---

    // Applies everything that waits in the table to the controls, in the order in which a block
    // produces it: parameter values, labels, curve points, repaint marks, then the trigger step.
    // Also takes the snapshot of each record's value and display precision that value texts and the
    // value editor read. Takes the plug-in lock for the copy only.
    void ApplyPendingState();
    // The value text of a parameter as of the last snapshot; "" for an index without a record.
    void FormatParamValueText(int32_t index, char (&out)[kValueTextSize]) const;
    double SnapshotValue(int32_t index) const;

    // --- Painting (UI thread) ---

    // The portable part of the window's timer tick: applies the hand-over table, then collects the
    // dirty area into `area` (which the caller sets empty). False when nothing is dirty.
    bool CollectFrame(IBounds* area);
    // A whole tick without a window: CollectFrame, then RenderArea of the area. False, with
    // nothing drawn or presented, when nothing was dirty.
    bool PaintFrame();
    // Unites the bounds of every control that needs painting, hidden ones too (so that the place
    // of a control just hidden is painted over), with `area`. True when there was one.
    bool CollectDirtyArea(IBounds* area);
    // Renders every visible control that intersects the area, in list order and clipped to it,
    // cleans every control and presents the area. Without controls: true, nothing presented.
    // Without a back buffer nothing is drawn, but the controls are cleaned and the area presented,
    // so that the window's paint cycle ends. With the clip to the update area switched off, the
    // controls are painted dirty control by dirty control instead (RenderDirtyControls).
    bool RenderArea(const IBounds& area);
    // Paint with the clip set to the area being updated (the default), or control by control.
    void SetClipToUpdateArea(bool clip) { clipToUpdateArea = clip; }
    bool ClipToUpdateArea() const { return clipToUpdateArea; }

    // --- Size (UI thread) ---

    // Gives the editor a new size: every control leaves the list (the caller adds them again), the
    // back buffer is made anew at the size, nothing stays captured or hovered, and the plug-in asks
    // the host to resize its view. The window layer also resizes the window. Asked for inside one
    // of the window's messages (a control's own handler may be what asks), the controls that left
    // are deleted when the outermost message returns.
    virtual void ResizeEditor(int32_t newWidth, int32_t newHeight);

    // --- Drawing for the controls (UI thread, inside Render) ---

    // Copies the image rectangle whose top-left corner is (srcX, srcY) to dest, inside the paint
    // clip only. Always true; a missing strip, image or back buffer draws nothing.
    bool BlitImage(const IImageStrip* strip, const IBounds* dest, int32_t srcX, int32_t srcY, const IBlendMode* blend);
    // BlitImage from the start of frame k (counted from 1; frame 1 for k below 2 and one-frame
    // strips). The size copied is dest's.
    bool BlitFrame(const IImageStrip* strip, const IBounds* dest, int32_t k, const IBlendMode* blend);
    // A one-pixel line, both ends drawn, clipped to the back buffer (not to the paint clip). The
    // coordinates are truncated toward zero; a coordinate that is not a finite number draws
    // nothing. Always true.
    bool StrokeLine(const IArgb* colour, float x1, float y1, float x2, float y2, const IBlendMode* blend,
                    bool antialias);
    // Draws the text laid into bounds by the style's alignment, not clipped; or, with measure,
    // moves bounds to fit the text (top kept). Missing or empty text: true, nothing done. False
    // when the font cannot be made, or when there is no back buffer to draw on.
    bool RenderText(ITextStyle* style, const char* text, IBounds* bounds, bool measure);
    virtual bool MeasureText(ITextStyle* style, const char* text, IBounds* bounds)
    {
        return RenderText(style, text, bounds, true);
    }

    // --- Value editor (UI thread) ---

    // Offers the parameter of a control for editing over box: a choice menu of its captions for a
    // list, or a switch with captions; a text entry otherwise. The value starts from the last
    // snapshot of the record.
    void OpenValueEditor(IWidget* control, const IParamRecord* record, const IBounds* box);

    // --- Mouse and keys (UI thread, from the window's messages) ---
    //
    // A press, double click, wheel turn, hover or key goes to the captured control, or to the
    // topmost control (the last in the list that is visible, not greyed and hit; hover also takes
    // greyed controls that ask for it); a release goes to the captured control only. At most one
    // edit gesture is open: a press on a control bound to a parameter begins one (after ending one
    // that is still open), and a release ends exactly the open one, whatever control it lands on;
    // nothing ends when none is open.

    void DispatchMouseDown(int32_t x, int32_t y, const IMouseKeys& keys);
    void DispatchMouseUp(int32_t x, int32_t y, const IMouseKeys& keys);
    // A control that asks for it takes the double click as a press, any other as a double click;
    // either way it holds the capture until the release. True when a control was hit (the window
    // then captures the mouse).
    bool DispatchDoubleClick(int32_t x, int32_t y, const IMouseKeys& keys);
    // Whole notches, positive away from the user; a turn over a control bound to a parameter is
    // one edit (begin, change, end), or part of the gesture that is open. No notches: nothing.
    void DispatchWheel(int32_t x, int32_t y, const IMouseKeys& keys, int32_t notches);
    // A turn in the system's units, 120 to a notch, as fine wheels and touchpads send parts of
    // one: the parts add up while the mouse stays over one control, and each whole notch goes to
    // DispatchWheel.
    void DispatchWheelDelta(int32_t x, int32_t y, const IMouseKeys& keys, int32_t delta);
    // False while hover handling is off, and nothing happens then.
    bool DispatchHover(int32_t x, int32_t y, const IMouseKeys& keys);
    void DispatchLeave();
    // A key that no control but the background is under goes to the fallback key control, when
    // there is one; the answer is the control's, false without one.
    bool DispatchKey(int32_t x, int32_t y, int32_t key);
    // A move with a button held: the captured control is dragged by the movement since the last
    // mouse position. Nothing without a captured control or without movement.
    void DispatchDrag(int32_t x, int32_t y, const IMouseKeys& keys);
    // The capture is gone (lost to another window, or the window closes): nothing stays captured
    // and an open gesture ends.
    void DropCapture();

    int32_t CaptureIndex() const { return captureIndex; }
    int32_t HoverIndex() const { return hoverIndex; }
    // Hover handling and tooltips are off unless the plug-in switches them on while the editor is
    // built; the window layer makes its tooltip window only while tooltips are on.
    void SetHoverEnabled(bool enabled) { hoverEnabled = enabled; }
    bool HoverEnabled() const { return hoverEnabled; }
    void SetTooltipsEnabled(bool enabled) { tooltipsEnabled = enabled; }
    bool TooltipsEnabled() const { return tooltipsEnabled; }
    // The parameter of the open gesture, or -1.
    int32_t GestureParam() const { return gestureParam; }

    // --- Window hooks: the window layer overrides them; the bodies here are for no window ---

    // Copies the area of the back buffer to the window. No window: nothing to copy, true.
    virtual bool PresentArea(const IBounds& area);
    // Shows the menu modally; answers the menu that holds the chosen item (its chosenIndex set), or
    // null when dismissed. No window: dismissed.
    virtual IChoiceMenu* RunChoiceMenu(IChoiceMenu* menu, const IBounds* box);
    // Opens a text entry over box that starts with text; the committed value comes back through
    // the control's ReceiveUserValue (or ReceiveEnteredText without a record). No window: nothing.
    virtual void BeginTextEntry(IWidget* control, const ITextStyle& style, const IBounds* box, const char* text,
                                const IParamRecord* record);
    // Opens a web address; true when it could. No window: false.
    virtual bool OpenLink(const char* url, const char* caption, const char* confirmation, const char* errorText);
    // The image of a resource of the module, decoded: the PNG resource with the id when the file
    // name's last extension is "png" in any case, else none (the name says which decoder the
    // resource needs, and PNG is the only one).
    virtual std::unique_ptr<RasterMemBitmap> LoadImageResource(int32_t resourceId, const char* fileName);
    // The module whose resources LoadImageResource reads (not used natively, where the build
    // embeds the resources into the binary). While the editor is built.
    void SetModuleInstance(void* module) { moduleInstance = module; }
    void* ModuleInstance() const { return moduleInstance; }
    // Opens the window as a child of parent; the window layer's body first calls this one, which
    // makes the calling thread the editor's, applies the hand-over table and marks every control
    // dirty, so that the first paint shows everything. Answers the window, here none.
    virtual void* OpenEditorWindow(void* parent);
    // Closes the window; the window layer's body calls this one too, which drops the capture (and
    // ends an open gesture).
    virtual void CloseEditorWindow();
    // The open window, or null. No window layer: null.
    virtual void* WindowHandle() const;
    // Whether this editor can open a window of the host's "HWND" type. No window layer: false.
    virtual bool HasWindowLayer() const;
    // The window exists: WindowHandle() is not null.
    virtual bool EditorWindowExists() const;
    // The name of the window layer's drawing back end; "" without one.
    virtual const char* BackendName() const;
    // With a text entry open, closes it without using its text. No window: nothing.
    virtual void AbortTextEntry();
    // Answers 0.
    virtual int32_t NullQuery();
    // Hooks that a window layer may fill; empty here.
    virtual void FirstEmptyHook();
    virtual void SecondEmptyHook();
    virtual void ThirdEmptyHook();

    // --- Platform services (UI thread; without a window layer they do nothing and answer so) ---

    // A message box over the host's window; its answer, 0 when none could be shown.
    virtual int ShowMessage(const char* text, const char* caption, uint32_t type);
    // Folders of the host's program, of the plug-in module (each with its trailing separator), of
    // the desktop and of application data; empty when unknown.
    virtual void HostFolder(GrowString* out) const;
    virtual void PluginFolder(GrowString* out) const;
    virtual void DesktopFolder(GrowString* out) const;
    virtual void AppDataFolder(GrowString* out, bool systemWide) const;
    virtual void UserAppDataFolder(GrowString* out) const { AppDataFolder(out, false); }
    // An open (action other than 1) or save (action 1) dialog; extensions: words without dots,
    // separated by spaces. The file comes back empty when nothing was chosen.
    virtual void AskForFile(GrowString* file, int32_t action, GrowString* folder, const char* extensions);
    // The colour chooser; true, with the colour's red, green and blue changed, when one was chosen.
    virtual bool AskForColour(IArgb* colour, const char* prompt);
    // The clipboard's text in UTF-8; false, with out empty, when there is none.
    virtual bool ClipboardText(GrowString* out) const;
    // Hides the mouse cursor, and shows it again where it was.
    virtual void HideCursor();
    virtual void RestoreCursor();

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Fps() const { return fps; }
    IEffectBase* Plug() const { return plug; }
    const IBounds& PaintClip() const { return paintClip; }

protected:
    // Whether one of the window's messages is being handled. No window layer: never.
    virtual bool InsideMessage() const;
    // Deletes the controls that a resize inside a message took out of the list.
    void DeleteRetiredControls();

    // Hover handling; off unless the plug-in turns it on.
    bool hoverEnabled = false;
    // The strict paint scheme: every control that meets the update area, clipped to it.
    bool clipToUpdateArea = true;
    // The window layer makes its tooltip window only while this is set, and clears it when it
    // cannot.
    bool tooltipsEnabled = false;

private:
    struct LabelBinding
    {
        IWidget* control;
        const char* const* texts;
        int32_t count;
        LabelShow show;
    };
    struct CurveBinding
    {
        IWidget* control;
        CurvePointSet set;
    };
    struct RecordSnapshot
    {
        double value;
        int32_t displayPrecision;
    };

    PluginLock* Lock() const;
    // The calling thread is the editor's: a writer there applies the table at once. Under the
    // plug-in lock.
    bool OnEditorThread() const { return CurrentThreadIdentity() == editorThread; }
    // Writes the table under the plug-in lock; on the editor's thread, applies it at once.
    template <typename Write>
    void Post(Write write);
    void ApplyTaken(const IEditorHandOver& taken);
    void TakeRecordSnapshot();
    int32_t RecordIndexOf(const IParamRecord* record) const;

    // The index of the topmost control hit at (x, y), or -1; `hover` also takes greyed controls
    // that ask for hover events.
    int32_t TopmostHit(int32_t x, int32_t y, bool hover) const;
    // The index of the captured control, or else of the topmost hit; -1 for none.
    int32_t TargetIndex(int32_t x, int32_t y) const;
    IWidget* Target(int32_t x, int32_t y) const;
    // RenderArea's scheme without the clip to the update area.
    void RenderDirtyControls();
    // Forgets every binding of the hand-over table to a control (the controls are going).
    void ForgetBindings();
    // The control at index takes the mouse, last seen at (x, y).
    void Capture(int32_t index, int32_t x, int32_t y);
    void BeginGesture(int32_t paramIndex);
    void EndOpenGesture();

    PointerList controls;
    // Controls out of the list, owned, that live on until the message being handled returns.
    PointerList retiredControls;
    IEffectBase* plug;
    void* moduleInstance = nullptr;
    IBounds paintClip;
    std::unique_ptr<RasterSysBitmap> backBuffer;
    int32_t width;
    int32_t height;
    int32_t fps;
    int32_t captureIndex = -1;
    int32_t hoverIndex = -1;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    int32_t gestureParam = -1;
    IWidget* fallbackKeyControl = nullptr;
    // The control that the last wheel turn was aimed at, and the part of a notch it left.
    int32_t wheelIndex = -1;
    int32_t wheelRemainder = 0;

    // Written under the plug-in lock by the plug-in side; taken by the UI thread.
    IEditorHandOver pending;
    // Changed only under the plug-in lock (writers read it there).
    uint64_t editorThread;
    // The UI thread's own.
    RecordSnapshot snapshot[IEditorHandOver::kParamSlots] = {};
    LabelBinding labels[IEditorHandOver::kLabelSlots] = {};
    int32_t labelCount = 0;
    CurveBinding curves[IEditorHandOver::kCurveSlots] = {};
    int32_t curveCount = 0;
    IWidget* repaints[IEditorHandOver::kRepaintSlots] = {};
    int32_t repaintCount = 0;
    IWidget* triggerButton = nullptr;
};
