// The text helpers of the VST 3 boundary: what lands in a fixed field, to its last character.
#include <gtest/gtest.h>

#include "text/VstText.h"

#include <vector>

namespace
{

using Steinberg::char16;

// Room for five characters and the terminator.
constexpr size_t kField = 6;

// One text and the field it must give. Both helpers run on the same row, so the narrow and the
// wide result have to agree.
struct Case
{
    const char* what;
    const char* text;
    std::vector<int> field;  // every character of the field afterwards
};

const Case kCases[] = {
    {"short text, zeros after it", "ab", {'a', 'b', 0, 0, 0, 0}},
    {"longer than the field: cut before the terminator", "abcdefgh", {'a', 'b', 'c', 'd', 'e', 0}},
    {"exactly the characters that fit", "abcde", {'a', 'b', 'c', 'd', 'e', 0}},
    {"empty text", "", {0, 0, 0, 0, 0, 0}},
    {"null text", nullptr, {0, 0, 0, 0, 0, 0}},
};

TEST(VstText, CopyAndWidenFillTheWholeField)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        char copied[kField];
        char16 widened[kField];
        // The fields start full of 'X', so that a position the helper leaves unwritten, such as
        // the zeros after "ab", shows up as a mismatch.
        for (size_t i = 0; i < kField; ++i)
        {
            copied[i] = 'X';
            widened[i] = u'X';
        }
        CopyText(c.text, copied);
        WidenText(c.text, widened);
        for (size_t i = 0; i < kField; ++i)
        {
            EXPECT_EQ(static_cast<unsigned char>(copied[i]), c.field[i]) << "copied, character " << i;
            EXPECT_EQ(widened[i], c.field[i]) << "widened, character " << i;
        }
    }
}

TEST(VstText, WideningKeepsEachByteAndNarrowingEachLowByte)
{
    // The bytes 0xE9 and 0x80 are negative where char is signed; widened with their sign, 0xE9
    // would become 0xFFE9.
    const char bytes[] = {'\xE9', 'A', '\x80', 0};
    char16 wide[kField];
    WidenText(bytes, wide);
    EXPECT_EQ(std::vector<int>(wide, wide + kField), (std::vector<int>{0xE9, 'A', 0x80, 0, 0, 0}));

    // 0x1234 keeps 0x34. 0x0100 narrows to 0, yet copying goes on to 'C', which takes the fifth
    // place; 'D' and 'E' no longer fit.
    const char16 units[] = {0x1234, u'B', 0x00FF, 0x0100, u'C', u'D', u'E', 0};
    char narrow[kField];
    for (char& c : narrow) c = 'X';
    NarrowText(units, narrow);
    std::vector<int> field;
    // Through unsigned char, so that 0xFF compares as 255 and not as -1.
    for (char c : narrow) field.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(field, (std::vector<int>{0x34, 'B', 0xFF, 0, 'C', 0}))
        << "only a zero unit ends the text, and the last character of the field is the terminator";
}

TEST(VstText, FieldOfNoCharactersIsLeftAlone)
{
    // With a size of 0 there is no room even for a terminator, so the character must keep its
    // value.
    char untouched = 'X';
    CopyText("abc", &untouched, 0);
    EXPECT_EQ(untouched, 'X');
}

}  // namespace
