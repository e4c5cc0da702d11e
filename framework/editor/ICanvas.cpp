/*
 * Carries values, labels, curve points and repaint requests from the plug-in to the editor's
 * controls and draws what changed. Posts go into one pending hand-over under the plug-in's lock;
 * ApplyPendingState takes it in one locked step, together with a copy of the records' values, and
 * feeds the controls after its guard is gone. Painting applies the pending state first, unites the
 * bounds of the dirty controls, renders into the back buffer and then presents. Control 0 serves
 * as the background, and list order is paint order. The window functions towards the end give
 * neutral answers.
 */
#include "framework/editor/ICanvas.h"

#include "framework/core/IEffectBase.h"
#include "framework/core/PluginLock.h"
#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/IChoiceMenu.h"
#include "framework/editor/IImageCache.h"
#include "framework/editor/IWidget.h"
#include "raster/RasterMemBitmap.h"
#include "raster/RasterPngFromResource.h"
#include "raster/RasterSysBitmap.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

// The graphics object's controls, hand-over, painting and value editor; the drawing operations
// are in ICanvasDrawing.cpp, the mouse and key dispatch in ICanvasDispatch.cpp.

ICanvas::ICanvas(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
    : plug(plug), width(width), height(height), fps(fps), editorThread(CurrentThreadIdentity())
{
}

// The canvas owns the fallback key control and the controls in both lists; a control must
// therefore sit in just one of these places, or it would be deleted twice.
ICanvas::~ICanvas()
{
    delete fallbackKeyControl;
    controls.DeleteAllOwned<IWidget>();
    retiredControls.DeleteAllOwned<IWidget>();
}

// --- Controls ---

bool ICanvas::AppendControl(IWidget* control)
{
    return controls.AddOwned(control);
}

// Puts an image at the bottom of the paint order, bound to no parameter (-1). Existing controls
// move up by one index. False means that nothing was added, though the image may by then be in the
// cache.
bool ICanvas::AddBackground(int32_t resourceId, const char* fileName)
{
    IImageCache& cache = ProcessImageCache();
    RasterMemBitmap* image = cache.Find(resourceId);
    // The file is loaded only when the cache does not hold this resource id yet.
    if (image == nullptr) image = cache.Remember(LoadImageResource(resourceId, fileName), resourceId);
    if (image == nullptr) return false;
    const IImageStrip strip{image, image->PixelWidth(), image->PixelHeight(), 1, false};
    IWidget* background = new (std::nothrow) IBitmapWidget(plug, 0, 0, -1, strip, IBlendMode::kCopy);
    if (background == nullptr) return false;
    if (controls.InsertAt(0, background) != nullptr) return true;
    // A failed insertion stores nothing, so the widget still belongs to this function.
    delete background;
    return false;
}

void ICanvas::SetFallbackKeyControl(IWidget* control)
{
    // Setting the same control again must not delete the one that is to be kept.
    if (control == fallbackKeyControl) return;
    delete fallbackKeyControl;
    fallbackKeyControl = control;
}

IWidget* ICanvas::GetControl(int32_t index) const
{
    return static_cast<IWidget*>(controls.Get(index));
}

void ICanvas::PrepareBackBuffers()
{
    // A buffer of the right size stays: the editor may be handed over again.
    if (backBuffer != nullptr && backBuffer->PixelWidth() == width && backBuffer->PixelHeight() == height) return;
    // Also reached when width or height has changed; assigning the new buffer releases the old
    // one.
    backBuffer = RasterSysBitmap::Create(width, height);
}

// --- The hand-over, plug-in side ---

PluginLock* ICanvas::Lock() const
{
    // Without a plug-in there is no lock, and ILockGuard accepts the null pointer.
    return plug != nullptr ? &plug->Lock() : nullptr;
}

// Shared path of the posting methods: runs write under the lock and, on the editor's thread,
// applies the result before returning. On another thread the write waits for the next
// ApplyPendingState.
template <typename Write>
void ICanvas::Post(Write write)
{
    bool here = false;
    {
        ILockGuard guard(Lock());
        write();
        // Asked under the lock because OpenEditorWindow changes editorThread under it.
        here = OnEditorThread();
    }
    // A writer on the editor's own thread sees its write in the controls when it returns.
    if (here) ApplyPendingState();
}

void ICanvas::PushParamToControls(int32_t index, double value, bool normalised)
{
    Post(
        [&]
        {
            if (normalised)
            {
                // A normalised value needs no record, so it is posted even without a plug-in.
                pending.PostParamValue(index, value);
                return;
            }
            // A plain value is converted by its record while the lock is held; if there is no
            // record, nothing is posted.
            const IParamRecord* record = plug != nullptr ? plug->ParamRecordAt(index) : nullptr;
            if (record != nullptr) pending.PostParamValue(index, record->NormalisedOf(value));
        });
}

void ICanvas::DropPendingValue(int32_t index)
{
    ILockGuard guard(Lock());
    pending.DropParamValue(index);
    // The trigger button is also moved by posted activity, so dropping the value alone would still
    // let an older activity change the button.
    if (triggerButton != nullptr && triggerButton->ParamIndex() == index) pending.DropActivity();
}

void ICanvas::PostEnvelopeActivity(bool active)
{
    Post([&] { pending.PostActivity(active); });
}

void ICanvas::PostLabel(int32_t slot, int32_t choice)
{
    Post([&] { pending.PostLabel(slot, choice); });
}

void ICanvas::PostCurvePoint(int32_t slot, int32_t point, float x, float y)
{
    Post([&] { pending.PostCurvePoint(slot, point, x, y); });
}

void ICanvas::PostRepaint(int32_t slot)
{
    Post([&] { pending.PostRepaint(slot); });
}

// --- Hand-over bindings ---

int32_t ICanvas::BindLabel(IWidget* control, const char* const* texts, int32_t count, LabelShow show)
{
    // Slots are handed out from 0 upwards, and the returned number is the one PostLabel expects. A
    // refused binding gives -1 and uses up no slot.
    if (control == nullptr || show == nullptr || labelCount >= IEditorHandOver::kLabelSlots) return -1;
    labels[labelCount] = LabelBinding{control, texts, count, show};
    return labelCount++;
}

int32_t ICanvas::BindCurve(IWidget* control, CurvePointSet set)
{
    if (control == nullptr || set == nullptr || curveCount >= IEditorHandOver::kCurveSlots) return -1;
    curves[curveCount] = CurveBinding{control, set};
    return curveCount++;
}

int32_t ICanvas::BindRepaint(IWidget* control)
{
    if (control == nullptr || repaintCount >= IEditorHandOver::kRepaintSlots) return -1;
    repaints[repaintCount] = control;
    return repaintCount++;
}

// Remembers the button without taking ownership; ForgetBindings clears the pointer.
void ICanvas::BindTriggerButton(IWidget* button)
{
    triggerButton = button;
}

// --- The hand-over, UI side ---

void ICanvas::ApplyPendingState()
{
    // A local copy lets the lock be released before any control's code runs, so a slow control
    // does not keep the audio thread waiting on this hold.
    IEditorHandOver taken;
    {
        ILockGuard guard(Lock());
        pending.Take(taken);
        // Taken in the same locked step as the pending state, so that no writer using the lock can
        // slip in between the two.
        TakeRecordSnapshot();
    }
    if (!taken.Empty()) ApplyTaken(taken);
}

// Copies value and display precision of the records, so that value texts and the value editor can
// later read them without the lock. The caller holds the lock.
void ICanvas::TakeRecordSnapshot()
{
    if (plug == nullptr) return;
    // Parameters beyond the fixed number of slots are left out, which is why readers of the
    // snapshot check their index against the same limit.
    const int32_t count = std::min(plug->ParamCount(), static_cast<int32_t>(IEditorHandOver::kParamSlots));
    for (int32_t i = 0; i < count; ++i)
    {
        const IParamRecord* record = plug->ParamRecordAt(i);
        snapshot[i] = RecordSnapshot{record->value, record->displayPrecision};
    }
}

// Distributes a hand-over that has already been taken: parameter values to controls and their
// links, then labels, curve points, repaints and finally the trigger button's activity. The button
// comes last so that its step is judged against a value that already includes this hand-over.
void ICanvas::ApplyTaken(const IEditorHandOver& taken)
{
    for (int32_t i = 0; i < controls.Count(); ++i)
    {
        IWidget* control = GetControl(i);
        if (taken.HasParamValue(control->ParamIndex()))
            control->ReceivePlugValue(taken.ParamValue(control->ParamIndex()));
        // A parameter reaches the first of the control's links that follows it, not the later ones.
        for (int32_t link = 0; link < control->AuxLinkCount(); ++link)
        {
            const int32_t index = control->AuxLinkAt(link)->paramIndex;
            if (!taken.HasParamValue(index)) continue;
            // With links that follow parameters 7, 3 and 7, the third finds the first one's index
            // and is skipped.
            bool first = true;
            for (int32_t earlier = 0; earlier < link && first; ++earlier)
                first = control->AuxLinkAt(earlier)->paramIndex != index;
            if (first) control->ReceiveAuxValue(link, taken.ParamValue(index));
        }
    }
    for (int32_t slot = 0; slot < labelCount; ++slot)
    {
        const LabelBinding& binding = labels[slot];
        if (!taken.HasLabel(slot)) continue;
        const int32_t choice = taken.Label(slot);
        // A choice outside the bound texts is ignored and the label keeps what it shows.
        if (choice >= 0 && choice < binding.count) binding.show(binding.control, binding.texts[choice]);
    }
    for (int32_t slot = 0; slot < curveCount; ++slot)
        for (int32_t point = 0; point < IEditorHandOver::kCurvePoints; ++point)
            if (taken.HasCurvePoint(slot, point))
            {
                const IEditorHandOver::Point p = taken.CurvePoint(slot, point);
                curves[slot].set(curves[slot].control, point, p.x, p.y);
            }
    for (int32_t slot = 0; slot < repaintCount; ++slot)
        if (taken.HasRepaint(slot)) repaints[slot]->MarkDirty(false);
    // The trigger button's own step, against its value now: a press made after the block wins.
    if (triggerButton == nullptr) return;
    const double v = triggerButton->Value();
    // The gaps between the thresholds keep a pressed button alone: at 1.0 neither case applies.
    // From 0.0, activity shows 0.4; a later idle finds 0.4 below 0.8 and shows 0.0.
    switch (taken.PostedActivity())
    {
    case IEditorHandOver::Activity::kNone: break;
    case IEditorHandOver::Activity::kActive:
        if (v < 0.2) triggerButton->ShowValue(0.4);
        break;
    case IEditorHandOver::Activity::kIdle:
        if (v < 0.8) triggerButton->ShowValue(0.0);
        break;
    }
}

double ICanvas::SnapshotValue(int32_t index) const
{
    return index >= 0 && index < IEditorHandOver::kParamSlots ? snapshot[index].value : 0.0;
}

void ICanvas::FormatParamValueText(int32_t index, char (&out)[kValueTextSize]) const
{
    // Emptied first, so that the early return leaves a valid empty text.
    out[0] = '\0';
    const IParamRecord* record = plug != nullptr ? plug->ParamRecordAt(index) : nullptr;
    if (record == nullptr || index >= IEditorHandOver::kParamSlots) return;
    record->FormatValueTextAt(snapshot[index].value, snapshot[index].displayPrecision, out);
}

// Finds a record's index by comparing addresses, so only a pointer obtained from this plug-in's
// own records matches; a copy of a record gives -1.
int32_t ICanvas::RecordIndexOf(const IParamRecord* record) const
{
    if (plug == nullptr) return -1;
    for (int32_t i = 0; i < plug->ParamCount(); ++i)
        if (plug->ParamRecordAt(i) == record) return i;
    return -1;
}

// --- Painting ---

bool ICanvas::CollectFrame(IBounds* area)
{
    // Must come before the collection: values applied here can make controls dirty, and they then
    // belong to this frame.
    ApplyPendingState();
    return CollectDirtyArea(area);
}

// Runs one complete paint pass; false means that no control was dirty and nothing was rendered or
// presented.
bool ICanvas::PaintFrame()
{
    IBounds area;
    if (!CollectFrame(&area)) return false;
    RenderArea(area);
    return true;
}

// Adds to whatever area already holds, so the caller starts with an empty rectangle. Hidden
// controls count too: one that is dirty still contributes its bounds.
bool ICanvas::CollectDirtyArea(IBounds* area)
{
    bool any = false;
    for (int32_t i = 0; i < controls.Count(); ++i)
    {
        IWidget* control = GetControl(i);
        if (!control->NeedsRedraw()) continue;
        area->Union(control->Bounds());
        any = true;
    }
    return any;
}

bool ICanvas::RenderArea(const IBounds& area)
{
    if (controls.Count() == 0) return true;
    // Without clipping to the update area, each dirty control is redrawn within its own bounds.
    // Otherwise one pass draws all visible controls that touch the area, with the area as the
    // clip.
    if (!clipToUpdateArea)
    {
        RenderDirtyControls();
        return PresentArea(area);
    }
    paintClip = area;
    if (backBuffer != nullptr)
    {
        for (int32_t i = 0; i < controls.Count(); ++i)
        {
            IWidget* control = GetControl(i);
            if (!control->Hidden() && area.Intersects(control->Bounds())) control->Render(*this);
        }
    }
    // Includes the hidden controls, which were not drawn: a flag left on them would make
    // CollectDirtyArea report work at every frame.
    for (int32_t i = 0; i < controls.Count(); ++i) GetControl(i)->MarkClean();
    return PresentArea(area);
}

// Repaints either everything, when the background is dirty, or one dirty control's bounds at a
// time. The list must not be empty, which RenderArea checks before the call.
void ICanvas::RenderDirtyControls()
{
    const bool draw = backBuffer != nullptr;
    IWidget* background = GetControl(0);
    if (background->NeedsRedraw())
    {
        // The whole editor, every control once.
        paintClip = background->Bounds();
        for (int32_t i = 0; i < controls.Count(); ++i)
        {
            IWidget* control = GetControl(i);
            // The background is drawn even when hidden, since the other controls are painted over
            // it.
            if (draw && (i == 0 || !control->Hidden())) control->Render(*this);
            control->MarkClean();
        }
        return;
    }
    for (int32_t i = 1; i < controls.Count(); ++i)
    {
        IWidget* dirty = GetControl(i);
        if (!dirty->NeedsRedraw()) continue;
        // The dirty control's place, with every control that shares it, in paint order.
        paintClip = dirty->Bounds();
        // Starts at 0 so that the background and lower controls are laid down before those above
        // them. The test j == i draws the dirty control itself even when its bounds are empty,
        // which Intersects would reject.
        for (int32_t j = 0; j < controls.Count() && draw; ++j)
        {
            IWidget* control = GetControl(j);
            if (!control->Hidden() && (j == i || control->Bounds().Intersects(paintClip))) control->Render(*this);
        }
        // Only this control is done. A dirty neighbour drawn along the way was clipped to these
        // bounds, so it keeps its flag and gets its own pass.
        dirty->MarkClean();
    }
}

// --- Size ---

void ICanvas::ForgetBindings()
{
    // Zero counts are enough to retire the bindings, because ApplyTaken and the Bind functions
    // look no further than these counts.
    labelCount = 0;
    curveCount = 0;
    repaintCount = 0;
    triggerButton = nullptr;
}

// Changes the size and empties the control list, so the caller has to add and bind the controls
// for the new size afterwards.
void ICanvas::ResizeEditor(int32_t newWidth, int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    // Capture, hover and wheel state refer to controls that are about to leave, and the bindings
    // hold plain pointers to them; all of it is cleared before any control is deleted.
    DropCapture();
    hoverIndex = -1;
    wheelIndex = -1;
    wheelRemainder = 0;
    ForgetBindings();
    if (InsideMessage())
    {
        // The controls' code may still be running: they are deleted once the message returns.
        PointerList leaving;
        // The swap leaves controls empty at once, so code that is still running in this message
        // finds no old control in it.
        leaving.Swap(controls);
        for (int32_t i = 0; i < leaving.Count(); ++i)
        {
            IWidget* control = static_cast<IWidget*>(leaving.Get(i));
            if (!retiredControls.Add(control)) delete control;
        }
    }
    else
    {
        controls.DeleteAllOwned<IWidget>();
    }
    // Dropped first, so that a new buffer is made even when the size is unchanged.
    backBuffer.reset();
    PrepareBackBuffers();
    // Asked for last, when width, height and back buffer already describe the new size.
    if (plug != nullptr) plug->RequestViewResize(newWidth, newHeight);
}

// --- Value editor ---

void ICanvas::OpenValueEditor(IWidget* control, const IParamRecord* record, const IBounds* box)
{
    if (control == nullptr || record == nullptr || box == nullptr) return;
    const int32_t index = RecordIndexOf(record);
    // Rejects a record that is not this plug-in's and one that has no snapshot slot.
    if (index < 0 || index >= IEditorHandOver::kParamSlots) return;
    const RecordSnapshot& current = snapshot[index];
    const int32_t captions = record->CaptionCount();
    // Lists, and switches that have captions, are edited through a menu; a switch without captions
    // is typed in as a number.
    if (record->type == kParamList || (record->type == kParamSwitch && captions > 0))
    {
        char currentText[kValueTextSize];
        record->FormatValueTextAt(current.value, current.displayPrecision, currentText);
        IChoiceMenu menu;
        for (int32_t i = 0; i < captions; ++i)
        {
            const char* text = record->CaptionFor(i);
            // The current entry is found by its text, so captions that read the same are all
            // checked.
            menu.AddItem(text, std::strcmp(text, currentText) == 0 ? IChoiceMenuItem::kChecked : 0);
        }
        IChoiceMenu* chosen = RunChoiceMenu(&menu, box);
        // The item's position is taken as the plain value: the third item gives 2, which the
        // record then normalises. No choice leaves the parameter alone.
        if (chosen != nullptr) control->ReceiveUserValue(record->NormalisedOf(chosen->chosenIndex));
        return;
    }
    char text[kValueTextSize];
    // The text starts as the user sees the value: -6 in a record with negated display is offered
    // as 6.
    IParamRecord::FormatNumber(record->negateDisplay ? -current.value : current.value, current.displayPrecision, text);
    BeginTextEntry(control, control->TextStyle(), box, text, record);
}

// --- Window hooks without a window ---

bool ICanvas::PresentArea(const IBounds&)
{
    // Reports success although nothing is shown, so RenderArea succeeds without a window.
    return true;
}

IChoiceMenu* ICanvas::RunChoiceMenu(IChoiceMenu*, const IBounds*)
{
    return nullptr;
}

void ICanvas::BeginTextEntry(IWidget*, const ITextStyle&, const IBounds*, const char*, const IParamRecord*) {}

bool ICanvas::OpenLink(const char*, const char*, const char*, const char*)
{
    return false;
}

std::unique_ptr<RasterMemBitmap> ICanvas::LoadImageResource(int32_t resourceId, const char* fileName)
{
    // Only the last extension counts: "knob.old.PNG" is accepted. The name merely selects the
    // format; the image itself is found by resource id.
    const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
    if (dot == nullptr) return nullptr;
    const char* extension = dot + 1;
    // The comparison stops at the first mismatch, so a short extension such as ".p" is not read
    // past its terminator.
    const bool png = std::tolower(static_cast<unsigned char>(extension[0])) == 'p' &&
                     std::tolower(static_cast<unsigned char>(extension[1])) == 'n' &&
                     std::tolower(static_cast<unsigned char>(extension[2])) == 'g' && extension[3] == '\0';
    if (!png) return nullptr;
    return RasterPngFromResource(moduleInstance, resourceId);
}

void* ICanvas::OpenEditorWindow(void*)
{
    {
        ILockGuard guard(Lock());
        // The window may be opened on another thread than the one that constructed the canvas;
        // from here on, that thread's posts are applied immediately.
        editorThread = CurrentThreadIdentity();
    }
    ApplyPendingState();
    // Every control is marked, whether or not its value changed, so the first frame after opening
    // paints the whole editor.
    for (int32_t i = 0; i < controls.Count(); ++i) GetControl(i)->MarkDirty(false);
    return nullptr;
}

void ICanvas::CloseEditorWindow()
{
    DropCapture();
}

void* ICanvas::WindowHandle() const
{
    return nullptr;
}

bool ICanvas::HasWindowLayer() const
{
    return false;
}

bool ICanvas::EditorWindowExists() const
{
    return WindowHandle() != nullptr;
}

const char* ICanvas::BackendName() const
{
    return "";
}

void ICanvas::AbortTextEntry() {}

bool ICanvas::InsideMessage() const
{
    // With this answer ResizeEditor deletes the old controls at once instead of retiring them.
    return false;
}

// To be called only after the message has returned, since a retired control's own code may be
// running until then.
void ICanvas::DeleteRetiredControls()
{
    retiredControls.DeleteAllOwned<IWidget>();
}

int32_t ICanvas::NullQuery()
{
    return 0;
}

void ICanvas::FirstEmptyHook() {}
void ICanvas::SecondEmptyHook() {}
void ICanvas::ThirdEmptyHook() {}

// --- Platform services without a window layer ---

int ICanvas::ShowMessage(const char*, const char*, uint32_t)
{
    return 0;
}

void ICanvas::HostFolder(GrowString* out) const
{
    // out is used without a test, so it must not be null; the same holds for the other folder
    // functions.
    out->Write(0, "", 0);
}

void ICanvas::PluginFolder(GrowString* out) const
{
    out->Write(0, "", 0);
}

void ICanvas::DesktopFolder(GrowString* out) const
{
    out->Write(0, "", 0);
}

void ICanvas::AppDataFolder(GrowString* out, bool) const
{
    out->Write(0, "", 0);
}

void ICanvas::AskForFile(GrowString* file, int32_t, GrowString*, const char*)
{
    // Only the file text is written; the second string stays as the caller passed it.
    file->Write(0, "", 0);
}

bool ICanvas::AskForColour(IArgb*, const char*)
{
    // False means no colour was chosen, and the caller's colour is untouched.
    return false;
}

bool ICanvas::ClipboardText(GrowString* out) const
{
    out->Write(0, "", 0);
    return false;
}

void ICanvas::HideCursor() {}
void ICanvas::RestoreCursor() {}
