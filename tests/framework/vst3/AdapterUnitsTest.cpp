// The adapter's IUnitInfo: the root unit, one unit per group text of the records, and the preset
// list that the host may read as a program list.

#include "tests/framework/vst3/AdapterFixture.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <string>
#include <vector>

namespace adapter_test
{
namespace
{

// Reads the units and the preset list through IUnitInfo, as a host would, and compares them with
// the unit ids in the parameter records. Most tests initialize the adapter first and then query
// the interface; one queries it beforehand to see the preset name at that stage. The helpers
// collect the unit ids in record order and fetch a preset name in a way that shows whether the
// call wrote to the buffer. The same interface pointer stays in use across terminate and a second
// initialize.
class AdapterUnits : public AdapterTest
{
protected:
    void InitializeWithUnits()
    {
        Initialize();
        units = Query<IUnitInfo>();
    }

    std::string ProgramName(ProgramListID list, int32 index, tresult expected)
    {
        String128 name{};
        // The marker tells two outcomes apart: "Z" afterwards means the call left the buffer
        // alone, an empty text means it wrote an empty name.
        name[0] = 'Z';
        EXPECT_EQ(units->getProgramName(list, index, name), expected);
        return Narrow(name);
    }

    std::vector<UnitID> UnitIdsOfRecords()
    {
        std::vector<UnitID> ids;
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            EXPECT_EQ(controller->getParameterInfo(i, info), kResultOk);
            ids.push_back(info.unitId);
        }
        return ids;
    }

    IPtr<IUnitInfo> units;
};

TEST_F(AdapterUnits, WithoutGroupsThereIsTheRootUnitOnly)
{
    InitializeWithUnits();
    EXPECT_EQ(units->getUnitCount(), 1);
    UnitInfo info{};
    ASSERT_EQ(units->getUnitInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, kRootUnitId);
    EXPECT_EQ(info.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(Narrow(info.name), "Root Unit");
    EXPECT_EQ(info.programListId, kNoProgramListId);
    EXPECT_EQ(units->getUnitInfo(1, info), kResultFalse);
    EXPECT_EQ(units->getUnitInfo(-1, info), kResultFalse);
    EXPECT_EQ(units->getSelectedUnit(), kRootUnitId);
    // The adapter puts three parameters of its own before the plug-in's five, which makes eight
    // records, all in the root unit.
    EXPECT_EQ(UnitIdsOfRecords(), std::vector<UnitID>(3 + TestPlugin::kPlainCount, kRootUnitId));
}

TEST_F(AdapterUnits, GroupTextsBecomeUnitsThatSurviveTerminate)
{
    TestPlugin::Options options;
    options.records = TestPlugin::Records::kGrouped;
    Make(options);
    InitializeWithUnits();
    // Units are numbered in the order in which their group text first appears. After the adapter's
    // three come attack and release in "Envelope" (1), rate in "Modulation" (2), mix without a
    // group in the root (0), and depth in "Modulation" again (2).
    const std::vector<UnitID> expected = {0, 0, 0, 1, 1, 2, 0, 2};
    EXPECT_EQ(UnitIdsOfRecords(), expected);

    auto expectUnits = [this]
    {
        ASSERT_EQ(units->getUnitCount(), 3);
        const char* const names[] = {"Envelope", "Modulation"};
        for (int32 index = 1; index <= 2; ++index)
        {
            SCOPED_TRACE(index);
            UnitInfo info{};
            ASSERT_EQ(units->getUnitInfo(index, info), kResultOk);
            EXPECT_EQ(info.id, index);
            EXPECT_EQ(info.parentUnitId, kRootUnitId);
            // Index 0 is the root unit, so the names start at unit 1.
            EXPECT_EQ(Narrow(info.name), names[index - 1]);
            EXPECT_EQ(info.programListId, kNoProgramListId);
        }
        UnitInfo info{};
        EXPECT_EQ(units->getUnitInfo(3, info), kResultFalse);
    };
    expectUnits();

    // A second initialize on the same instance must not add the groups again: the count stays 3
    // and the ids stay as they were.
    ASSERT_EQ(component->terminate(), kResultOk);
    ASSERT_EQ(component->initialize(context), kResultOk);
    EXPECT_EQ(UnitIdsOfRecords(), expected);
    expectUnits();
}

TEST_F(AdapterUnits, PresetListAnswersForIndexZeroAndForItsIdOnly)
{
    InitializeWithUnits();
    // The count announces no list, yet index 0 still answers, so a host that asks for it directly
    // gets the presets.
    EXPECT_EQ(units->getProgramListCount(), 0);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    // The list carries the id of the preset parameter, and that id is what getProgramName expects
    // as its list.
    EXPECT_EQ(list.id, static_cast<ProgramListID>(kPresetParamId));
    EXPECT_EQ(Narrow(list.name), "Factory Presets");
    EXPECT_EQ(list.programCount, 1);
    EXPECT_EQ(units->getProgramListInfo(1, list), kResultFalse);
    EXPECT_EQ(units->getProgramListInfo(-1, list), kResultFalse);

    EXPECT_EQ(ProgramName(kPresetParamId, 0, kResultOk), "user preset 1");
    // With the right list, an index out of range succeeds and gives an empty name; with a wrong
    // list id the call is refused and the buffer keeps its "Z".
    EXPECT_EQ(ProgramName(kPresetParamId, 1, kResultOk), "");
    EXPECT_EQ(ProgramName(kPresetParamId, -1, kResultOk), "");
    EXPECT_EQ(ProgramName(kBypassParamId, 0, kResultFalse), "Z");
    EXPECT_EQ(ProgramName(kNoProgramListId, 0, kResultFalse), "Z");
}

TEST_F(AdapterUnits, PresetNameBeforeInitializeAndCutTo127Characters)
{
    units = Query<IUnitInfo>();
    EXPECT_EQ(ProgramName(kPresetParamId, 0, kResultOk), "empty");

    Initialize();
    const std::string name(200, 'n');
    // The name is 120 times n, ten different letters, then 70 more n. A String128 holds 127
    // characters and the terminator, so the cut falls after "g", and the letters would show a cut
    // that is off by one.
    CopyTextField(plugin->PresetAt(0)->name, (name.substr(0, 120) + "abcdefghij" + name.substr(130)).c_str());
    EXPECT_EQ(ProgramName(kPresetParamId, 0, kResultOk), name.substr(0, 120) + "abcdefg");
}

TEST_F(AdapterUnits, ProgramDataAndUnitSelectionAreNotImplemented)
{
    InitializeWithUnits();
    String128 text{};
    UnitID unit = 0;
    // The arguments name an existing list and preset where they can, so the answer comes from the
    // missing support and not from a bad id.
    EXPECT_EQ(units->getProgramInfo(kPresetParamId, 0, "name", text), kNotImplemented);
    EXPECT_EQ(units->hasProgramPitchNames(kPresetParamId, 0), kNotImplemented);
    EXPECT_EQ(units->getProgramPitchName(kPresetParamId, 0, 60, text), kNotImplemented);
    EXPECT_EQ(units->selectUnit(0), kNotImplemented);
    EXPECT_EQ(units->getUnitByBus(kAudio, kInput, 0, 0, unit), kNotImplemented);
    EXPECT_EQ(units->setUnitProgramData(kPresetParamId, 0, nullptr), kNotImplemented);
}

}  // namespace
}  // namespace adapter_test
