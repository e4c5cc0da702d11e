/*
 * Checks GrowString through the text and length it shows after construction, Write and
 * SetFormatted. Table tests build a fresh string per case, so no text carries over to the next.
 * Writes and formats that read the string's own text are tested apart, since its block may move or
 * be overwritten meanwhile. HeapFailureScope counts heap requests or fails them while it lives, so
 * its place in a test matters.
 */
#include "framework/core/GrowString.h"

#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(GrowString, ConstructionStoresTheTextCutToMaxLength)
{
    struct Case
    {
        const char* text;
        int32_t maxLength;
        const char* expected;
    };
    // A maximum of 0 or below means no limit here, so "hello" stays whole for 0 and -1, and 10
    // adds no padding.
    const Case cases[] = {
        {"hello", 0, "hello"}, {"hello", -1, "hello"}, {"hello", 3, "hel"},
        {"hello", 5, "hello"}, {"hello", 10, "hello"}, {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" cut to " << c.maxLength);
        const GrowString text(c.text, c.maxLength);
        EXPECT_STREQ(text.Text(), c.expected);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(std::strlen(c.expected)));
    }
}

TEST(GrowString, NullTextTakesNoBlock)
{
    // Opened before the string is constructed, or a block taken by the constructor would go
    // uncounted.
    auto heap = HeapFailureScope::CountOnly();
    const GrowString text;
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(heap.Requests(), 0);
}

TEST(GrowStringWrite, ReplacesAppendsAndCutsAtTheEndOfTheWrite)
{
    GrowString text;
    text.Write(0, "abc", 3);
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_EQ(text.Length(), 3);
    text.Write(3, "de", 2);
    EXPECT_STREQ(text.Text(), "abcde");
    EXPECT_EQ(text.Length(), 5);
    // One source character is taken and the text ends right after it, at 1 + 1 = 2, so "bcde" is
    // gone.
    text.Write(1, "xyz", 1);
    EXPECT_STREQ(text.Text(), "ax");
    EXPECT_EQ(text.Length(), 2);
}

TEST(GrowStringWrite, IgnoresWritesOutsideTheText)
{
    struct Case
    {
        int32_t position;
        const char* source;
        int32_t length;
        const char* expected;
    };
    // Position 3, the end of "abc", is still valid and 4 is not. Adding 2 to 2147483647 overflows
    // int32_t, so a range check must not rest on that sum.
    const Case cases[] = {
        {0, "", 0, ""},       // length 0 at position 0 empties the string
        {2, "xy", 0, "abc"},  // length 0 elsewhere changes nothing
        {-1, "xy", 1, "abc"},  {1, "xy", -1, "abc"},
        {4, "xy", 2, "abc"},  // past the end there is no text to continue
        {3, "xy", 2, "abcxy"}, {2147483647, "xy", 2, "abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", length " << c.length);
        GrowString text("abc");
        text.Write(c.position, c.source, c.length);
        EXPECT_STREQ(text.Text(), c.expected);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(std::strlen(c.expected)));
    }
}

TEST(GrowStringWrite, LengthZeroEmptiesAStringWithoutBlock)
{
    GrowString text;
    text.Write(0, nullptr, 0);
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(text.Length(), 0);
}

TEST(GrowStringWrite, NullTextLeavesNoUnsetCharacters)
{
    GrowString text("abc");
    text.Write(1, nullptr, 4);
    ASSERT_EQ(text.Length(), 5);
    // The length is 1 + 4 = 5: "bc" stays and the two added characters are zero. A string
    // comparison would stop at the first zero, hence memcmp.
    EXPECT_EQ(std::memcmp(text.Text(), "abc\0\0\0", 6), 0);
}

// Appending a string's own text to itself: the text doubles until the block
// has to move, and the source must then be read from the block's new place.
TEST(GrowStringWrite, AppendsItsOwnTextWhenTheBlockMoves)
{
    for (const bool heapResizeFails : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "heap resize fails " << heapResizeFails);
        GrowString text("0123456789");
        std::string expected = "0123456789";
        // 10, 20, 40 and 80 characters fit the first block of 138 bytes.
        for (int doubling = 0; doubling < 3; ++doubling)
        {
            text.Write(text.Length(), text.Text(), text.Length());
            expected += expected;
        }
        const char* const before = text.Text();
        // With the heap's own resize failing, the string takes a fresh block
        // and frees the old one, so the block surely moves.
        auto heap = heapResizeFails ? HeapFailureScope::NthRequest(1) : HeapFailureScope::CountOnly();
        text.Write(text.Length(), text.Text(), text.Length());
        expected += expected;
        // A failed resize is followed by a request for a fresh block, which makes two; a
        // successful resize is one.
        EXPECT_EQ(heap.Requests(), heapResizeFails ? 2 : 1);
        if (heapResizeFails)
        {
            EXPECT_NE(text.Text(), before);
        }
        EXPECT_EQ(std::string(text.Text()), expected);
        EXPECT_EQ(text.Length(), 160);
    }
}

TEST(GrowStringWrite, OverlappingSourceInsideItsOwnText)
{
    struct Case
    {
        int32_t position;
        int32_t sourceOffset;
        int32_t length;
        const char* expected;
    };
    // In the first case "bcd" moves one place right; copied front to back it would overwrite its
    // own source and give "abbbb". In the last, offset 1 plus 6 characters reaches 7, past the 6
    // that exist.
    const Case cases[] = {
        {2, 1, 3, "abbcd"},       // destination after the source
        {1, 2, 3, "acde"},        // destination before the source
        {4, 0, 6, "abcdabcdef"},  // grows while the source is read
        {3, 1, 6, "abcdef"},      // the source would reach past the text: refused
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", source " << c.sourceOffset);
        GrowString text("abcdef");
        text.Write(c.position, text.Text() + c.sourceOffset, c.length);
        EXPECT_STREQ(text.Text(), c.expected);
    }
}

TEST(GrowStringWrite, FailedGrowthWritesNothing)
{
    GrowString text("abc");
    {
        auto heap = HeapFailureScope::AllRequests();
        text.Write(3, std::string(200, 'x').c_str(), 200);
        // Shows that the write did ask the heap, so the unchanged text below comes from a failed
        // growth.
        EXPECT_GT(heap.Failures(), 0);
    }
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_EQ(text.Length(), 3);

    // A write that fits the block needs no heap at all.
    auto heap = HeapFailureScope::AllRequests();
    text.Write(3, "defg", 4);
    EXPECT_STREQ(text.Text(), "abcdefg");
    EXPECT_EQ(heap.Requests(), 0);
}

TEST(GrowStringSetFormatted, CutsTheResultToMaxLength)
{
    struct Case
    {
        int32_t maxLength;
        int number;
        const char* expected;
    };
    // Unlike in the constructor, a maximum of 0 leaves nothing. The longer previous text shows
    // that no tail of it survives.
    const Case cases[] = {
        {2, 345, "34"},
        {3, 345, "345"},
        {10, -345, "-345"},
        {0, 345, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "max length " << c.maxLength);
        GrowString text("previous text");
        text.SetFormatted(c.maxLength, "%d", c.number);
        EXPECT_STREQ(text.Text(), c.expected);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(std::strlen(c.expected)));
    }
}

TEST(GrowStringSetFormatted, ArgumentsMayBeItsOwnText)
{
    GrowString text("abc");
    // The arguments point into the text being replaced, so the result must be complete before the
    // old characters are overwritten or their block is freed.
    text.SetFormatted(300, "%s-%s-%s", text.Text(), text.Text(), text.Text());
    EXPECT_STREQ(text.Text(), "abc-abc-abc");

    std::string longText(120, 'q');
    GrowString grown(longText.c_str());
    grown.SetFormatted(1000, "%s%s", grown.Text(), grown.Text());
    EXPECT_EQ(std::string(grown.Text()), longText + longText);
}

TEST(GrowStringSetFormatted, ChangesNothingWithoutABlockOrWithNegativeMaxLength)
{
    GrowString text("abc");
    text.SetFormatted(-1, "%d", 1);
    EXPECT_STREQ(text.Text(), "abc");

    auto heap = HeapFailureScope::AllRequests();
    text.SetFormatted(10, "%d", 12345);
    // Even five characters take a heap request here, and it comes before the old text is touched,
    // so a failure leaves text and length alone.
    EXPECT_GT(heap.Failures(), 0);
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_EQ(text.Length(), 3);
}

}  // namespace
