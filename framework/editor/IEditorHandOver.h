#pragma once

#include <cstdint>

// The one road from the plug-in side to the editor: a table of fixed size in which everything that
// the plug-in has for the editor's controls waits until the UI thread applies it. The latest entry
// wins in each slot:
// - a control value per parameter (normalised), for the controls bound to it;
// - whether the plug-in's envelope ended its last block active or idle, for the trigger button;
// - a choice per label slot (an index into the label's texts);
// - the points of each curve slot;
// - a repaint mark per repaint slot.
//
// Writers (the Post operations) run on the audio thread inside `process` or on the UI thread, and
// always under the plug-in lock, which every writer on the audio side already holds: writing is a
// few stores, with no allocation and no lock of its own. The UI thread takes everything with Take,
// under the plug-in lock too, and applies its copy outside the lock (ICanvas::ApplyPendingState);
// only the UI thread ever touches a control.
class IEditorHandOver
{
public:
    static constexpr int kParamSlots = 64;
    static constexpr int kLabelSlots = 8;
    static constexpr int kCurveSlots = 8;
    static constexpr int kCurvePoints = 4;
    static constexpr int kRepaintSlots = 8;

    enum class Activity : int8_t
    {
        kNone,  // nothing posted since the last Take
        kActive,
        kIdle,
    };

    struct Point
    {
        float x;
        float y;
    };

    // --- Writers: any thread, under the plug-in lock ---

    // A parameter index or slot outside the table, a point index outside the slot and a value that
    // is not a finite number are dropped.
    void PostParamValue(int index, double normalised);
    void PostActivity(bool active);
    void PostLabel(int slot, int choice);
    void PostCurvePoint(int slot, int point, float x, float y);
    void PostRepaint(int slot);

    // Forget what waits for a control that the user has just changed: the user's value is newer.
    void DropParamValue(int index);
    void DropActivity();

    // --- The UI thread, under the plug-in lock ---

    // Moves everything that waits into `into` (a table of the UI thread) and leaves nothing waiting.
    void Take(IEditorHandOver& into);

    // --- What the UI thread reads of its own copy ---

    bool HasParamValue(int index) const { return InParams(index) && paramSet[index]; }
    double ParamValue(int index) const { return paramValue[index]; }
    Activity PostedActivity() const { return activity; }
    bool HasLabel(int slot) const { return InLabels(slot) && labelSet[slot]; }
    int Label(int slot) const { return label[slot]; }
    bool HasCurvePoint(int slot, int point) const
    {
        return InCurves(slot) && point >= 0 && point < kCurvePoints && (curveSet[slot] & (1u << point)) != 0;
    }
    Point CurvePoint(int slot, int point) const { return curve[slot][point]; }
    bool HasRepaint(int slot) const { return InRepaints(slot) && repaint[slot]; }
    bool Empty() const { return !anything; }

private:
    static bool InParams(int index) { return index >= 0 && index < kParamSlots; }
    static bool InLabels(int slot) { return slot >= 0 && slot < kLabelSlots; }
    static bool InCurves(int slot) { return slot >= 0 && slot < kCurveSlots; }
    static bool InRepaints(int slot) { return slot >= 0 && slot < kRepaintSlots; }

    double paramValue[kParamSlots] = {};
    bool paramSet[kParamSlots] = {};
    Activity activity = Activity::kNone;
    int label[kLabelSlots] = {};
    bool labelSet[kLabelSlots] = {};
    Point curve[kCurveSlots][kCurvePoints] = {};
    uint8_t curveSet[kCurveSlots] = {};
    bool repaint[kRepaintSlots] = {};
    // Something was posted since the last Take: a tick with nothing waiting copies nothing.
    bool anything = false;
};
