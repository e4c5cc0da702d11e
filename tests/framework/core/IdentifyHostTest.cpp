#include "framework/core/IdentifyHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct HostCase
{
    const char* name;
    HostKind expected;
};

class IdentifyHostNames : public testing::TestWithParam<HostCase>
{
};

// The case's number and the letters and digits of its name.
std::string CaseName(const testing::TestParamInfo<HostCase>& info)
{
    std::string caseName = std::to_string(info.index);
    for (const char* c = info.param.name; *c != '\0'; ++c)
    {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) caseName += *c;
    }
    return caseName;
}

TEST_P(IdentifyHostNames, GiveTheCodeOfTheFirstWordInTableOrder)
{
    EXPECT_EQ(IdentifyHost(GetParam().name), GetParam().expected) << '"' << GetParam().name << '"';
}

// Every word, in a name that holds no earlier word: catches a misspelt word or
// a wrong code.
INSTANTIATE_TEST_SUITE_P(EachWord, IdentifyHostNames,
                         testing::Values(HostCase{"Cubase 10", 3}, HostCase{"REAPER64", 1}, HostCase{"Nuendo 12", 4},
                                         HostCase{"Cakewalk by Band", 5}, HostCase{"Samplitude Pro X", 8},
                                         HostCase{"FRUITY wrapper", 7}, HostCase{"Ableton Live 11", 9},
                                         HostCase{"Melodyne", 12}, HostCase{"VstManLib", 13}, HostCase{"AULab", 14},
                                         HostCase{"GarageBand", 22}, HostCase{"Forte 4", 15}, HostCase{"Chainer", 16},
                                         HostCase{"Adobe Audition", 17}, HostCase{"Orion", 18},
                                         HostCase{"SawStudio", 20}, HostCase{"Logic Pro", 21},
                                         HostCase{"Digital Performer", 23}, HostCase{"AudioMulch", 25},
                                         HostCase{"PreSonus Studio One", 26}, HostCase{"VST3PluginTestHost", 27},
                                         HostCase{"ProTools", 2}, HostCase{"Ardour", 28}, HostCase{"OpenMPT", 30},
                                         HostCase{"Renoise", 29}, HostCase{"Standalone", 24}),
                         CaseName);

// The order of the table decides, not the position in the name nor the code.
INSTANTIATE_TEST_SUITE_P(TableOrder, IdentifyHostNames,
                         testing::Values(HostCase{"Nuendo and Cubase", 3}, HostCase{"renoise via openmpt", 30},
                                         HostCase{"ProTools Live", 9}, HostCase{"Olive", 9},
                                         HostCase{"standalone reaper", 1}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(NoWord, IdentifyHostNames,
                         testing::Values(HostCase{"", 0}, HostCase{"Pro Tools", 0}, HostCase{"Cu base", 0},
                                         HostCase{"Some Other Host", 0}),
                         CaseName);

// Only A to Z are lowered; bytes above 127 pass unchanged and match nothing.
INSTANTIATE_TEST_SUITE_P(NonAscii, IdentifyHostNames,
                         testing::Values(HostCase{"\xC4LIVE\xFF", 9}, HostCase{"L\xC9VE", 0}), CaseName);

TEST(IdentifyHost, NullNameGivesOther)
{
    EXPECT_EQ(IdentifyHost(nullptr), kHostOther);
}

// The first 255 characters take part; a word that reaches beyond them is not
// seen, and a name of any length is read without harm.
TEST(IdentifyHost, LongNamesAreCutAfter255Characters)
{
    const std::string endsAtLimit = std::string(249, 'x') + "Cubase";
    const std::string crossesLimit = std::string(250, 'x') + "Cubase";
    const std::string farBeyond = std::string(100000, 'x') + "Cubase";
    const std::string earlyWordInLongName = "Reaper" + std::string(100000, 'x');

    EXPECT_EQ(IdentifyHost(endsAtLimit.c_str()), 3);
    EXPECT_EQ(IdentifyHost(crossesLimit.c_str()), kHostOther);
    EXPECT_EQ(IdentifyHost(farBeyond.c_str()), kHostOther);
    EXPECT_EQ(IdentifyHost(earlyWordInLongName.c_str()), 1);
}
}  // namespace
