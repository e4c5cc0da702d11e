/*
 * Converts between a host's normalised values, plain values and texts by passing each request to
 * the parameter record. The constructor fills the SDK's info once; later calls go back to the
 * record. Number text is narrowed to plain chars before parsing.
 */
#include "framework/vst3/IEffectParameter.h"

#include "text/VstText.h"

#include <cmath>
#include <cstdlib>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The text as the system's 8-bit code page holds it: every character outside ASCII becomes '?',
// which ends a number as any other letter would.
void NarrowForNumber(const TChar* text, char* out, int size)
{
    int i = 0;
    if (text != nullptr)
        for (; i < size - 1 && text[i] != 0; ++i) out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    out[i] = '\0';
}

}  // namespace

// The record is not owned and must outlive this object: all four overrides dereference it.
IEffectParameter::IEffectParameter(IParamRecord* record, ParamID id, UnitID unitId) : record(record)
{
    info.id = id;
    WidenText(record->name, info.title);
    info.shortTitle[0] = 0;
    WidenText(record->label, info.units);
    // Zero steps means continuous to the host; a list from 0 to 3 gives 3 steps, so four values.
    info.stepCount = record->type == kParamNumber ? 0 : static_cast<int32>(record->max - record->min);
    info.defaultNormalizedValue = record->NormalisedOf(record->defaultValue);
    info.unitId = unitId;
    info.flags = record->canAutomate ? ParameterInfo::kCanAutomate : 0;
    // Starts at the default, not at the record's current value.
    valueNormalized = info.defaultNormalizedValue;
    precision = record->displayPrecision;
}

void IEffectParameter::ValueText(const IParamRecord& record, double normalised, String128 text)
{
    char value[kValueTextSize];
    record.FormatValueTextOf(record.PlainOf(normalised), value);
    WidenText(value, text, kString128Units);
}

void IEffectParameter::toString(ParamValue normalised, String128 text) const
{
    ValueText(*record, normalised, text);
}

bool IEffectParameter::fromString(const TChar* text, ParamValue& normalised) const
{
    char narrow[128];
    NarrowForNumber(text, narrow, sizeof narrow);
    // Trailing text is ignored, so "12 dB" gives 12; null or non-numeric text gives 0.
    double value = std::atof(narrow);
    // atof also accepts "nan".
    if (std::isnan(value)) value = record->min;
    normalised = record->NormalisedOf(value);
    return true;
}

ParamValue IEffectParameter::toPlain(ParamValue normalised) const
{
    return record->PlainOf(normalised);
}

ParamValue IEffectParameter::toNormalized(ParamValue plain) const
{
    return record->NormalisedOf(plain);
}
