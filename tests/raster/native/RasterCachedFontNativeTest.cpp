// Text through the native build's fixed-metrics face: every character a cell ceil(h / 2) wide
// and h high, filled unless it is a blank. The layout arithmetic of RasterCachedFont is exact
// here; the real glyphs are tested in the Windows build.
#include "raster/RasterCachedFont.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

std::unique_ptr<RasterCachedFont> FixedFont(int32_t height)
{
    return RasterCachedFont::Create("Verdana", height, 0, false, false, RasterFontQuality::kAntialiased);
}

TEST(RasterCachedFontNative, MeasuresByTheFixedMetrics)
{
    struct Case
    {
        const char* name;
        std::string text;
        int32_t length;
        int32_t height;
        RasterRect expected;  // measured from (10, 20, 10, 20)
    };
    const Case cases[] = {
        {"five characters of 6 × 12", "Hello", -1, 12, {10, 20, 40, 32}},
        {"a length shorter than the text", "Hello", 3, 12, {10, 20, 28, 32}},
        {"a blank is a character", "a b", -1, 10, {10, 20, 25, 30}},
        {"odd height: ceil(7 / 2) = 4", "ab", -1, 7, {10, 20, 18, 27}},
        {"a negative height is a character height", "ab", -1, -12, {10, 20, 22, 32}},
        {"height 0 is 12", "ab", -1, 0, {10, 20, 22, 32}},
        {"a code point of two bytes is one character", "\xC3\xA9t\xC3\xA9", -1, 12, {10, 20, 28, 32}},
        {"lines at LF: the widest counts", "ab\nabcd\nc", -1, 10, {10, 20, 30, 50}},
        {"CR LF is one break, CR another", "ab\r\nabc\rd", -1, 10, {10, 20, 25, 50}},
        {"a break at the end opens a last line", "ab\n", -1, 10, {10, 20, 20, 40}},
        {"empty text", "", -1, 12, {10, 20, 10, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterCachedFont> font = FixedFont(c.height);
        ASSERT_NE(font, nullptr);
        RasterRect rect{10, 20, 10, 20};
        // Measuring needs no destination and leaves alignment to the caller.
        EXPECT_TRUE(font->DrawUtf8(nullptr, c.text.c_str(), c.length, rect,
                                   RasterCachedFont::kMeasureOnly | RasterCachedFont::kCentre));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

struct DrawCase
{
    const char* name;
    const char* text;
    RasterRect rect;
    uint32_t flags;
    RasterRect inked;  // every pixel inside is red, every one outside white
};

// "Hi" at height 4 (cells 2 × 4) onto a 20 × 10 bitmap: the cells land where the alignment and
// the clip put them, and nothing is drawn anywhere else.
TEST(RasterCachedFontNative, DrawsCellsWhereTheFlagsPutThem)
{
    constexpr uint32_t kNoClip = RasterCachedFont::kNoClip;
    const DrawCase cases[] = {
        {"left", "Hi", {3, 2, 3, 2}, kNoClip, {3, 2, 7, 6}},
        {"centred", "Hi", {0, 1, 20, 1}, kNoClip | RasterCachedFont::kCentre, {8, 1, 12, 5}},
        {"centred, odd room rounds down", "Hi", {0, 1, 19, 1}, kNoClip | RasterCachedFont::kCentre, {7, 1, 11, 5}},
        {"right", "Hi", {0, 0, 20, 0}, kNoClip | RasterCachedFont::kRight, {16, 0, 20, 4}},
        {"clipped to the rectangle", "Hi", {3, 2, 6, 5}, 0, {3, 2, 6, 5}},
        {"not clipped with the flag", "Hi", {3, 2, 6, 5}, kNoClip, {3, 2, 7, 6}},
        {"clipped at the left edge", "Hi", {-3, 0, 0, 0}, kNoClip, {0, 0, 1, 4}},
        {"clipped at the bottom edge", "Hi", {0, 8, 0, 0}, kNoClip, {0, 8, 4, 10}},
        {"clipped at the right edge", "Hi", {0, 0, 22, 0}, kNoClip | RasterCachedFont::kRight, {18, 0, 20, 4}},
        {"wholly outside", "Hi", {25, 0, 25, 0}, kNoClip, {0, 0, 0, 0}},
        {"far outside", "Hi", {INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MIN}, kNoClip, {0, 0, 0, 0}},
        {"blanks draw nothing", "  ", {3, 2, 3, 2}, kNoClip, {0, 0, 0, 0}},
    };
    for (const DrawCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterCachedFont> font = FixedFont(4);
        ASSERT_NE(font, nullptr);
        font->SetForeground(kRed);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(20, 10, kWhite);
        RasterRect rect = c.rect;
        EXPECT_TRUE(font->DrawUtf8(bitmap.get(), c.text, -1, rect, c.flags));
        for (int32_t y = 0; y < 10; ++y)
        {
            for (int32_t x = 0; x < 20; ++x)
            {
                const bool inked = x >= c.inked.left && x < c.inked.right && y >= c.inked.top && y < c.inked.bottom;
                ASSERT_EQ(bitmap->PixelAt(x, y), inked ? kRed : kWhite) << "at " << x << ", " << y;
            }
        }
    }
}

// Lines of different lengths are aligned each on its own within the widest one's box.
TEST(RasterCachedFontNative, AlignsEachLine)
{
    const std::unique_ptr<RasterCachedFont> font = FixedFont(2);  // cells 1 × 2
    ASSERT_NE(font, nullptr);
    const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(6, 4, kWhite);
    RasterRect rect{1, 0, 5, 0};
    ASSERT_TRUE(
        font->DrawUtf8(bitmap.get(), "ab\nabcd", -1, rect, RasterCachedFont::kCentre | RasterCachedFont::kNoClip));
    const char* expected[] = {"..##..", "..##..", ".####.", ".####."};
    for (int32_t y = 0; y < 4; ++y)
    {
        std::string row;
        for (int32_t x = 0; x < 6; ++x) row += bitmap->PixelAt(x, y) == kWhite ? '.' : '#';
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

TEST(RasterCachedFontNative, TextIsOpaqueOrBlendedByTheColoursAlpha)
{
    struct Case
    {
        const char* name;
        uint32_t colour;
        uint32_t flags;
        uint32_t background;
        uint32_t expected;
    };
    const Case cases[] = {
        {"opaque colour", 0xFF204060u, 0, kWhite, 0xFF204060u},
        {"the colour's alpha counts only with the flag", 0x80204060u, 0, kWhite, 0xFF204060u},
        {"half alpha with the flag", 0x80FF0000u, RasterCachedFont::kBlendByAlpha, kWhite, 0xFFFF7F7Fu},
        {"alpha 0 with the flag", 0x00FF0000u, RasterCachedFont::kBlendByAlpha, kWhite, kWhite},
        {"opaque on a transparent destination", 0xFF204060u, 0, 0x00000000u, 0xFF204060u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterCachedFont> font = FixedFont(2);
        ASSERT_NE(font, nullptr);
        font->SetForeground(c.colour);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(1, 2, c.background);
        RasterRect rect{0, 0, 1, 2};
        ASSERT_TRUE(font->DrawUtf8(bitmap.get(), "x", -1, rect, c.flags));
        EXPECT_EQ(bitmap->PixelAt(0, 0), c.expected) << std::hex << bitmap->PixelAt(0, 0);
        EXPECT_EQ(bitmap->PixelAt(0, 1), c.expected) << std::hex << bitmap->PixelAt(0, 1);
    }
}

TEST(RasterCachedFontNative, NewFontHasNoHandleAndDrawsBlackOnceGivenOne)
{
    RasterCachedFont font;
    const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(2, 2, kWhite);
    RasterRect rect{0, 0, 2, 2};
    EXPECT_EQ(font.Handle(), nullptr);
    EXPECT_FALSE(font.DrawUtf8(bitmap.get(), "x", -1, rect, 0));
    EXPECT_FALSE(font.DrawUtf8(nullptr, "x", -1, rect, RasterCachedFont::kMeasureOnly));

    const RasterFontHandle handle = RasterCreateFontHandle("Verdana", 2, 0, false, false, RasterFontQuality::kDefault);
    ASSERT_NE(handle, nullptr);
    font.AttachHandle(handle, RasterCachedFont::kOwnsHandle);
    EXPECT_EQ(font.Handle(), handle);
    EXPECT_TRUE(font.DrawUtf8(bitmap.get(), "x", -1, rect, 0));
    EXPECT_EQ(bitmap->PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(bitmap->PixelAt(1, 0), kWhite);
    EXPECT_FALSE(font.DrawUtf8(bitmap.get(), nullptr, -1, rect, 0));
    EXPECT_FALSE(font.DrawUtf8(nullptr, "x", -1, rect, 0));
}

// Ownership of handles: the sanitizer build reports a handle that is never deleted, deleted
// twice or used after it was deleted.
TEST(RasterCachedFontNative, DeletesOnlyTheHandlesItOwns)
{
    const RasterFontHandle shared = RasterCreateFontHandle("Verdana", 4, 0, false, false, RasterFontQuality::kDefault);
    ASSERT_NE(shared, nullptr);
    {
        RasterCachedFont borrowing;
        borrowing.AttachHandle(shared, RasterCachedFont::kPreferSystemText);
    }
    RasterRect rect{0, 0, 0, 0};
    {
        RasterCachedFont owning;
        owning.AttachHandle(RasterCreateFontHandle("Verdana", 4, 0, false, false, RasterFontQuality::kDefault),
                            RasterCachedFont::kOwnsHandle);
        owning.AttachHandle(owning.Handle(), RasterCachedFont::kOwnsHandle);  // the same one: kept
        EXPECT_TRUE(owning.DrawUtf8(nullptr, "ab", -1, rect, RasterCachedFont::kMeasureOnly));
        owning.AttachHandle(shared, 0);  // the owned one is deleted, the shared one is not taken
        EXPECT_TRUE(owning.DrawUtf8(nullptr, "abc", -1, rect, RasterCachedFont::kMeasureOnly));
    }
    RasterCachedFont last;
    last.AttachHandle(shared, RasterCachedFont::kOwnsHandle);
    rect = RasterRect{0, 0, 0, 0};
    EXPECT_TRUE(last.DrawUtf8(nullptr, "abcd", -1, rect, RasterCachedFont::kMeasureOnly));
    EXPECT_EQ(rect.right, 8);
}
}  // namespace
