#pragma once

#include "framework/core/IParamRecord.h"
#include "public.sdk/source/vst/vstparameters.h"

// The host's view of one plug-in parameter: an SDK parameter object that presents a parameter
// record. The record stays the one place where the value lives; this object copies the record's
// display data once and formats value texts from the record at call time.
//
// Threads: the host calls these on its UI thread. The value texts read the record's display
// precision, which the audio thread may change; callers that need a consistent read hold the
// plug-in lock (the adapter's own value-text call does).
class IEffectParameter : public Steinberg::Vst::Parameter
{
public:
    IEffectParameter(IParamRecord* record, Steinberg::Vst::ParamID id, Steinberg::Vst::UnitID unitId);

    void toString(Steinberg::Vst::ParamValue normalised, Steinberg::Vst::String128 text) const SMTG_OVERRIDE;
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalised) const SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue normalised) const SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const SMTG_OVERRIDE;

    // The value text of a normalised value for a record, as the host sees it.
    static void ValueText(const IParamRecord& record, double normalised, Steinberg::Vst::String128 text);

    OBJ_METHODS(IEffectParameter, Parameter)

private:
    IParamRecord* record;
};
