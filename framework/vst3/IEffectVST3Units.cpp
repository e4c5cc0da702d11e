/*
 * Answers the host's questions about parameter groups and presets. Units form a flat tree: the
 * root at index 0, then one child per entry of groupNames. No unit names a program list and the
 * list count is 0, while the list queries still answer for index 0 and the id kPresetParamId.
 */
#include "framework/vst3/IEffectVST3.h"

#include "text/VstText.h"

// The adapter's units and program list.

using namespace Steinberg;
using namespace Steinberg::Vst;

// --- Units and program list ---

int32 PLUGIN_API IEffectVST3::getUnitCount()
{
    // The extra one is the root: three group names give 4 units, indices 0 to 3.
    return groupNames.Count() + 1;
}

tresult PLUGIN_API IEffectVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex == 0)
    {
        info.id = kRootUnitId;
        info.parentUnitId = kNoParentUnitId;
        WidenText("Root Unit", info.name, kString128Units);
        info.programListId = kNoProgramListId;
        return kResultOk;
    }
    // An index equal to Count() is valid, since the root shifts names by one: with three names,
    // index 3 reads Get(2) and index 4 is refused.
    if (unitIndex < 0 || unitIndex > groupNames.Count()) return kResultFalse;
    info.id = unitIndex;
    info.parentUnitId = kRootUnitId;
    WidenText(static_cast<const char*>(groupNames.Get(unitIndex - 1)), info.name, kString128Units);
    info.programListId = kNoProgramListId;
    return kResultOk;
}

int32 PLUGIN_API IEffectVST3::getProgramListCount()
{
    return 0;
}

tresult PLUGIN_API IEffectVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex != 0) return kResultFalse;
    info.id = kPresetParamId;
    WidenText("Factory Presets", info.name, kString128Units);
    info.programCount = PresetCount();
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    if (listId != static_cast<ProgramListID>(kPresetParamId) || name == nullptr) return kResultFalse;
    const IPresetSlot* slot = PresetAt(programIndex);
    // A program index without a slot still succeeds, with an empty name, so the host's buffer is
    // terminated either way.
    WidenText(slot != nullptr ? slot->name : "", name, kString128Units);
    return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getProgramInfo(ProgramListID, int32, Vst::CString, String128)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::hasProgramPitchNames(ProgramListID, int32)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kNotImplemented;
}

UnitID PLUGIN_API IEffectVST3::getSelectedUnit()
{
    return kRootUnitId;
}

tresult PLUGIN_API IEffectVST3::selectUnit(UnitID)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kNotImplemented;
}

tresult PLUGIN_API IEffectVST3::setUnitProgramData(int32, int32, IBStream*)
{
    return kNotImplemented;
}
