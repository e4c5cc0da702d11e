#include "framework/core/IParamRecord.h"

#include "framework/core/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
constexpr int32_t kMaxDisplayPrecision = 6;
constexpr int32_t kCaptionSize = static_cast<int32_t>(sizeof(IValueCaption));
constexpr int32_t kMarkedValueSize = static_cast<int32_t>(sizeof(double));

// Digits after the decimal point that show the step exactly: the number of
// times the step must be multiplied by 10 to become whole, at most 6.
int32_t PrecisionOfStep(double step)
{
    int32_t precision = 0;
    double scaled = step;
    while (std::floor(scaled) != scaled && precision < kMaxDisplayPrecision)
    {
        ++precision;
        scaled *= 10.0;
    }
    return precision;
}

// "%d" of x + 0.5 truncated toward zero; a whole number outside the range of
// int is written out by "%.0f" instead of overflowing the conversion.
void FormatWholeNumber(char (&out)[kValueTextSize], double x)
{
    const double whole = std::trunc(x + 0.5);
    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
        std::snprintf(out, sizeof out, "%d", static_cast<int>(whole));
    else
        std::snprintf(out, sizeof out, "%.0f", whole);
}
}  // namespace

void IParamRecord::InitAsSwitch(const char* switchName)
{
    if (type == kParamNone) type = kParamSwitch;
    InitAsNumber(switchName, 0.0, 0.0, 1.0, 1.0, "", 1.0);
    AddCaption(0.0, "off", 0.0);
    AddCaption(1.0, "on", 0.0);
}

void IParamRecord::InitAsNumber(const char* numberName, double initialValue, double low, double high, double resolution,
                                const char* unitLabel, double exponent)
{
    if (type == kParamNone) type = kParamNumber;
    CopyTextField(name, numberName);
    CopyTextField(label, unitLabel);
    CopyTextField(group, "");
    min = low;
    value = defaultValue = initialValue;
    step = resolution;
    max = std::max(high, low + resolution);
    displayPrecision = PrecisionOfStep(resolution);
    if (exponent != 0.0) shape = exponent;
}

void IParamRecord::AddMarkedValue(double marked, const char* text)
{
    const int32_t oldUsed = markedValues.Used();
    if (oldUsed > std::numeric_limits<int32_t>::max() - kMarkedValueSize) return;
    const int32_t newUsed = oldUsed + kMarkedValueSize;
    double* const values = static_cast<double*>(markedValues.Resize(newUsed, false));
    if (markedValues.Used() != newUsed) return;
    values[oldUsed / kMarkedValueSize] = marked;

    const int32_t captionsBefore = CaptionCount();
    AddCaption(marked, text, step * 0.5);
    // A marked value without its caption is taken back; shrinking without
    // allowShrink keeps the block and cannot fail.
    if (CaptionCount() == captionsBefore) markedValues.Resize(oldUsed, false);
}

void IParamRecord::AddCaption(double captionValue, const char* text, double tolerance)
{
    const int32_t oldUsed = captions.Used();
    if (oldUsed > std::numeric_limits<int32_t>::max() - kCaptionSize) return;
    const int32_t newUsed = oldUsed + kCaptionSize;
    IValueCaption* const entries = static_cast<IValueCaption*>(captions.Resize(newUsed, false));
    if (captions.Used() != newUsed) return;
    IValueCaption& caption = entries[oldUsed / kCaptionSize];
    caption.value = captionValue;
    caption.tolerance = tolerance;
    CopyTextField(caption.text, text);
}

double IParamRecord::SnapToMarkedValue() const
{
    const double* const values = MarkedValues();
    const int32_t count = MarkedValueCount();
    for (int32_t index = 0; index < count; ++index)
    {
        if (step * 0.5 >= std::fabs(value - values[index])) return values[index];
    }
    return value;
}

double IParamRecord::PlainOf(double normalised) const
{
    return std::pow(normalised, shape) * (max - min) + min;
}

double IParamRecord::SetFromNormalised(double normalised)
{
    double plain = PlainOf(normalised);
    if (type != kParamNumber) plain = std::floor(plain / step + 0.5) * step;
    value = std::min(plain, max);
    return value;
}

double IParamRecord::SnappedNormalised() const
{
    return NormalisedOf(SnapToMarkedValue());
}

double IParamRecord::NormalisedOf(double plain) const
{
    // A plain value that is no number (a host may send one) counts as the low end.
    const double clamped = !(plain >= min) ? min : std::min(plain, max);
    return std::pow((clamped - min) / (max - min), 1.0 / shape);
}

const char* IParamRecord::CaptionFor(double plainValue) const
{
    const IValueCaption* const entries = Captions();
    const int32_t count = CaptionCount();
    for (int32_t index = 0; index < count; ++index)
    {
        if (entries[index].tolerance >= std::fabs(plainValue - entries[index].value)) return entries[index].text;
    }
    return "";
}

void IParamRecord::FormatValueText(char (&out)[kValueTextSize]) const
{
    FormatValueTextOf(value, out);
}

void IParamRecord::FormatValueTextOf(double plain, char (&out)[kValueTextSize]) const
{
    FormatValueTextAt(plain, displayPrecision, out);
}

void IParamRecord::FormatValueTextAt(double plain, int32_t precision, char (&out)[kValueTextSize]) const
{
    const char* const caption = CaptionFor(plain);
    if (caption[0] != '\0')
    {
        CopyTextField(out, caption);
        return;
    }
    FormatNumber(negateDisplay ? -plain : plain, precision, out);
}

void IParamRecord::FormatNumber(double x, int32_t precision, char (&out)[kValueTextSize])
{
    if (precision > 0)
        std::snprintf(out, sizeof out, "%.*f", static_cast<int>(precision), x);
    else
        FormatWholeNumber(out, x);
}

int32_t IParamRecord::CaptionCount() const
{
    return captions.Used() / kCaptionSize;
}

const IValueCaption* IParamRecord::CaptionAt(int32_t index) const
{
    if (index < 0 || index >= CaptionCount()) return nullptr;
    return Captions() + index;
}

int32_t IParamRecord::MarkedValueCount() const
{
    return markedValues.Used() / kMarkedValueSize;
}

const double* IParamRecord::MarkedValues() const
{
    return static_cast<const double*>(markedValues.Data());
}

const IValueCaption* IParamRecord::Captions() const
{
    return static_cast<const IValueCaption*>(captions.Data());
}
