#pragma once

#include "framework/core/GrowBuffer.h"

#include <cstdint>

// The kind of a parameter record. Code 2 is not assigned.
enum ParamType : int32_t
{
    kParamNone = 0,    // not yet initialised
    kParamSwitch = 1,  // two values 0 and 1, captioned "off" and "on"
    kParamList = 3,    // whole values 0 .. count - 1, one caption per value
    kParamNumber = 4,  // a continuous number, not rounded to the step
};

// Size of the record's text fields and of a caption's text: at most 31
// characters and a terminator.
constexpr int kParamTextSize = 32;
// Size of the buffer that FormatValueText writes.
constexpr int kValueTextSize = 32;

// A text shown instead of the number for the values that lie within
// `tolerance` of `value` (0: that value exactly).
struct IValueCaption
{
    double value;
    double tolerance;
    char text[kParamTextSize];
};

// One parameter of the plug-in as the framework keeps it: kind, plain value
// with range, step and default, the shape exponent of the mapping onto the
// normalised 0 .. 1 scale, display data, and the marked values and captions.
//
// The normalised value of a plain value v is
//     ((clamp(v, min, max) - min) / (max - min)) ^ (1 / shape)
// and the plain value of a normalised n is n ^ shape * (max - min) + min,
// rounded (for every kind but kParamNumber) to a multiple of the step counted
// from zero and then capped at max only.
//
// No operation takes a lock: the audio thread's callers hold the plug-in lock,
// and the controller writes values from the UI thread without it. Only the
// set-up operations (InitAsSwitch, InitAsNumber, AddMarkedValue, AddCaption)
// allocate; they run in the product's constructor. The others allocate
// nothing and may run on the audio thread.
class IParamRecord
{
public:
    IParamRecord() = default;

    IParamRecord(const IParamRecord&) = delete;
    IParamRecord& operator=(const IParamRecord&) = delete;

    // Makes a switch: range 0 .. 1, step 1, default 0, captions "off" and "on".
    void InitAsSwitch(const char* name);

    // Sets the record up as a number, or finishes the set-up of a record
    // whose kind was set before (switch, list); the kind then stays. A range
    // narrower than one step is widened upward; the display precision follows
    // from the step (at most 6 digits); a shape of 0 keeps the current shape.
    // Marked values and captions stay as they are.
    void InitAsNumber(const char* name, double defaultValue, double min, double max, double step, const char* label,
                      double shape);

    // Appends a value onto which values within half a step snap, and a
    // caption for it with that tolerance. When either cannot be stored,
    // neither is.
    void AddMarkedValue(double value, const char* text);

    // Appends a caption; it is dropped when the caption block cannot grow.
    void AddCaption(double value, const char* text, double tolerance);

    // The current value, or the first marked value within half a step of it.
    double SnapToMarkedValue() const;

    // Sets the value from a normalised value (expected in 0 .. 1) and answers
    // it. Called on the audio thread; allocates nothing.
    double SetFromNormalised(double normalised);

    // The normalised value of SnapToMarkedValue().
    double SnappedNormalised() const;

    // The normalised value of a plain value.
    double NormalisedOf(double plain) const;

    // The plain value of a normalised value, neither rounded to the step nor capped.
    double PlainOf(double normalised) const;

    // The text of the first caption whose tolerance covers the value, else the
    // empty text. The text belongs to the record and is valid until captions
    // are added.
    const char* CaptionFor(double plainValue) const;

    // Writes the text of the current value: its caption, or the number
    // (negated with negateDisplay) with displayPrecision digits, or, at
    // precision 0 or less, the whole number value + 0.5 truncated toward zero.
    // A longer text is cut to kValueTextSize - 1 characters.
    void FormatValueText(char (&out)[kValueTextSize]) const;

    // The same text for any plain value of this record.
    void FormatValueTextOf(double plain, char (&out)[kValueTextSize]) const;

    // The same text at a display precision that need not be the record's current one (the editor
    // formats from a copy of the value and precision taken under the plug-in lock).
    void FormatValueTextAt(double plain, int32_t precision, char (&out)[kValueTextSize]) const;

    // A number as the value texts write it: with `precision` digits after the point, or, at
    // precision 0 or less, the whole number x + 0.5 truncated toward zero.
    static void FormatNumber(double x, int32_t precision, char (&out)[kValueTextSize]);

    int32_t CaptionCount() const;
    // The caption at index, or null when index is outside 0 .. CaptionCount() - 1.
    const IValueCaption* CaptionAt(int32_t index) const;

    ParamType type = kParamNone;
    double value = 0.0;
    double min = 0.0;
    double max = 1.0;
    double step = 1.0;
    double shape = 1.0;
    double defaultValue = 0.0;
    int32_t displayPrecision = 0;
    char name[kParamTextSize] = {};
    char label[kParamTextSize] = {};
    char group[kParamTextSize] = {};
    bool negateDisplay = false;
    bool canAutomate = true;
    // Doubles, in the order added.
    GrowBuffer markedValues{GrowBuffer::kPageGranularity};
    // IValueCaption entries, in the order added.
    GrowBuffer captions{GrowBuffer::kPageGranularity};

private:
    int32_t MarkedValueCount() const;
    const double* MarkedValues() const;
    const IValueCaption* Captions() const;
};
