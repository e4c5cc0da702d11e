// The parameters of the module's plug-in as the host lists them, their value texts and the MIDI
// mapping of channel aftertouch.

#include "tests/module/ModuleFixture.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

using ModuleParameters = PluginTest;

// Keeps the low byte of each character up to the terminating zero, which the text must have. That
// is exact for the ASCII texts compared here; a character above 255 would turn into a different
// one.
std::string Narrow(const TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text) narrow += static_cast<char>(*text);
    return narrow;
}

TEST_F(ModuleParameters, HostListsEighteenParametersInOrder)
{
    constexpr int32 kAutomate = ParameterInfo::kCanAutomate;
    // One row per parameter, in the order of the host's index. A step count of 0 means a
    // continuous parameter, 1 means two values and 2 means three. The defaults are normalised: the
    // time rows fit 1000 * n^2.5 ms, so 0.20913 is about 20 ms and 0.50363 about 180 ms.
    const struct
    {
        ParamID id;
        const char* title;
        const char* units;
        int32 stepCount;
        double defaultNormalised;
        int32 flags;
    } expected[] = {
        {kAftertouchId, "MIDI Aftertouch", "", 0, 0.0, ParameterInfo::kIsReadOnly},
        {kPresetId, "Preset", "", 1, 0.0, ParameterInfo::kIsProgramChange},
        {kBypassId, "Bypass", "", 1, 0.0, kAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass},
        {kAttackTime, "attack time", "ms", 0, 0.20913, kAutomate},
        {kDecayTime, "decay time", "ms", 0, 0.39811, kAutomate},
        {kSustainLevel, "sustain level", "%", 0, 0.9, kAutomate},
        {kReleaseTime, "release time", "ms", 0, 0.50363, kAutomate},
        {kVelocity, "velocity", "", 1, 0.0, kAutomate},
        {kAttackShape, "attack shape", "", 2, 0.5, kAutomate},
        {kReleaseShape, "release shape", "", 2, 0.0, kAutomate},
        {kBottomLevel, "bottom level", "dB", 0, 0.0, kAutomate},
        {kInverse, "inverse", "", 1, 0.0, kAutomate},
        {kAftertouch, "aftertouch", "", 1, 0.0, kAutomate},
        {kTrigger, "trigger", "", 1, 0.0, kAutomate},
        {kReset, "reset", "", 1, 0.0, kAutomate},
        {kAttackTimeX10, "attack time x 10", "", 1, 0.0, kAutomate},
        {kDecayTimeX10, "decay time x 10", "", 1, 0.0, kAutomate},
        {kReleaseTimeX10, "release time x 10", "", 1, 0.0, kAutomate},
    };
    IEditController* controller = session.Controller();
    // A mismatch has to end the test here: the loop runs up to the controller's own count and
    // would read past the end of the table if the controller listed more.
    ASSERT_EQ(controller->getParameterCount(), static_cast<int32>(std::size(expected)));
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE(std::string("parameter ") + std::to_string(i) + " " + e.title);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(Narrow(info.title), e.title);
        EXPECT_EQ(Narrow(info.shortTitle), "");
        EXPECT_EQ(Narrow(info.units), e.units);
        EXPECT_EQ(info.stepCount, e.stepCount);
        // The table rounds to five decimals, hence the tolerance: 20 ms is 0.2091279 but stands as
        // 0.20913, about 2e-6 apart.
        EXPECT_NEAR(info.defaultNormalizedValue, e.defaultNormalised, 1e-5);
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_EQ(info.flags, e.flags);
        // A fresh instance holds every default.
        EXPECT_NEAR(controller->getParamNormalized(e.id), e.defaultNormalised, 1e-5);
    }
}

TEST_F(ModuleParameters, ValueTextsShowCaptionsAndNumbers)
{
    // The texts are asked for by normalised value and no parameter is changed, so the current
    // values stay at their defaults. The attack at 0.5 is 1000 * 0.5^2.5 = 176.78 ms and reads
    // "177".
    const struct
    {
        ParamID id;
        double normalised;
        const char* text;
    } cases[] = {
        {kAttackTime, 0.0, "0.0"},          {kAttackTime, 0.2091279, "20"},
        {kAttackTime, 0.5, "177"},          {kReleaseTime, 1.0, "1000"},
        {kSustainLevel, 0.0, "0"},          {kSustainLevel, 0.9, "90.0"},
        {kSustainLevel, 1.0, "100"},        {kBottomLevel, 0.0, "-Inf "},
        {kBottomLevel, 0.9015025, "-6.0"},  {kAttackShape, 0.0, "[analog 1]"},
        {kAttackShape, 0.5, "[analog 2]"},  {kAttackShape, 1.0, "[digital]"},
        {kReleaseShape, 0.0, "[analog 1]"}, {kReleaseShape, 0.5, "[analog 2]"},
        {kReleaseShape, 1.0, "[digital]"},  {kVelocity, 0.0, "off"},
        {kReleaseTimeX10, 1.0, "on"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("parameter " + std::to_string(c.id) + " at " + std::to_string(c.normalised));
        // Zeroed on each pass, so a call that writes nothing compares as an empty text and not as
        // the one before.
        String128 text{};
        ASSERT_EQ(session.Controller()->getParamStringByValue(c.id, c.normalised, text), kResultOk);
        EXPECT_EQ(Narrow(text), c.text);
    }

    // For bypass the call answers kResultFalse and leaves the buffer alone, which the marker
    // character proves.
    String128 untouched{};
    untouched[0] = 'x';
    EXPECT_EQ(session.Controller()->getParamStringByValue(kBypassId, 1.0, untouched), kResultFalse);
    EXPECT_EQ(untouched[0], 'x');
}

// The text depends on the value the parameter holds, not only on the value asked for: the same 5
// ms reads "5" while the attack stands at 20 ms and "5.0" once it stands at 5 ms.
TEST_F(ModuleParameters, TimeTextsGainADecimalWhenTheTimeIsShort)
{
    IEditController* controller = session.Controller();
    const double fiveMs = controller->plainParamToNormalized(kAttackTime, 5.0);
    String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(kAttackTime, fiveMs, text), kResultOk);
    EXPECT_EQ(Narrow(text), "5");

    // Automation sets the attack to 5 ms: its texts show one decimal from then on.
    session.Change(kAttackTime, fiveMs);
    // The change travels with this block, so the text is asked for again only afterwards.
    ASSERT_EQ(session.Process(), kResultOk);
    ASSERT_EQ(controller->getParamStringByValue(kAttackTime, fiveMs, text), kResultOk);
    EXPECT_EQ(Narrow(text), "5.0");
    // The other time parameters keep theirs.
    ASSERT_EQ(controller->getParamStringByValue(kDecayTime, fiveMs, text), kResultOk);
    EXPECT_EQ(Narrow(text), "5");
}

TEST_F(ModuleParameters, ChannelAftertouchOfEveryChannelMapsToItsParameter)
{
    // The interface is queried from the component; the pointer is null when it is not offered.
    FUnknownPtr<IMidiMapping> mapping(session.Component());
    ASSERT_TRUE(mapping);
    // The first, a middle and the last of the sixteen MIDI channels.
    for (int16 channel : {0, 5, 15})
    {
        // A marker value, set anew on each pass, so that an id the call never wrote cannot pass
        // for the right one.
        ParamID id = 12345;
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, channel, kAfterTouch, id), kResultOk);
        EXPECT_EQ(id, kAftertouchId);
    }
    ParamID id = 12345;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, kCtrlModWheel, id), kResultFalse);
    id = 12345;
    // Bus 1 has no mapping even for aftertouch, and the refused request must leave the caller's id
    // as it was.
    EXPECT_EQ(mapping->getMidiControllerAssignment(1, 0, kAfterTouch, id), kResultFalse);
    EXPECT_EQ(id, 12345u);
}

}  // namespace
}  // namespace module_test
