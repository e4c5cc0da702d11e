// Text through GDI. Wine has no Verdana and draws DejaVu Sans in its place, and glyphs differ
// from Windows' anyway: the checks compare regions and colours, never glyph shapes.
#include "raster/RasterCachedFont.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::unique_ptr<RasterCachedFont> Verdana(RasterFontQuality quality, int32_t height = 16)
{
    return RasterCachedFont::Create("Verdana", height, 0, false, false, quality);
}

RasterRect Measured(RasterCachedFont& font, const char* text)
{
    RasterRect rect{5, 7, 5, 7};
    EXPECT_TRUE(font.DrawUtf8(nullptr, text, -1, rect, RasterCachedFont::kMeasureOnly)) << text;
    return rect;
}

int32_t Width(const RasterRect& rect)
{
    return rect.right - rect.left;
}

int32_t Height(const RasterRect& rect)
{
    return rect.bottom - rect.top;
}

TEST(RasterCachedFontWin32, MeasuresPlausiblyAndGrowsWithTheText)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kAntialiased);
    ASSERT_NE(font, nullptr);
    const RasterRect word = Measured(*font, "Hello");
    EXPECT_EQ(word.left, 5);
    EXPECT_EQ(word.top, 7);
    EXPECT_GT(Width(word), 20);
    EXPECT_LT(Width(word), 80);
    EXPECT_GE(Height(word), 12);
    EXPECT_LE(Height(word), 24);

    const RasterRect longer = Measured(*font, "Hello, World");
    EXPECT_GT(Width(longer), Width(word));
    EXPECT_EQ(Height(longer), Height(word));

    const RasterRect lines = Measured(*font, "Hello\nHello, World");
    EXPECT_EQ(Width(lines), Width(longer));
    EXPECT_EQ(Height(lines), 2 * Height(word));

    const std::unique_ptr<RasterCachedFont> larger = Verdana(RasterFontQuality::kAntialiased, 32);
    ASSERT_NE(larger, nullptr);
    EXPECT_GT(Width(Measured(*larger, "Hello")), Width(word));
}

// The text arrives as UTF-8 and '&' is an ordinary character.
TEST(RasterCachedFontWin32, MeasuresUtf8AndAmpersandsAsTheyAre)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kAntialiased);
    ASSERT_NE(font, nullptr);
    // é and e have the same advance; read as two ANSI characters "Ã©" it would be wider.
    EXPECT_EQ(Width(Measured(*font, "\xC3\xA9")), Width(Measured(*font, "e")));
    EXPECT_GT(Width(Measured(*font, "a&b")), Width(Measured(*font, "ab")));
}

struct Inked
{
    RasterRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};  // around every changed pixel
    int32_t count = 0;
    int32_t exact = 0;  // pixels exactly in the colour
};

Inked InkOf(const RasterBitmap& bitmap, uint32_t background, uint32_t colour)
{
    Inked inked;
    for (const auto& [x, y] : ChangedPixels(bitmap, background))
    {
        ++inked.count;
        if (bitmap.PixelAt(x, y) == colour) ++inked.exact;
        inked.box.left = std::min(inked.box.left, x);
        inked.box.top = std::min(inked.box.top, y);
        inked.box.right = std::max(inked.box.right, x + 1);
        inked.box.bottom = std::max(inked.box.bottom, y + 1);
    }
    return inked;
}

void ExpectInside(const RasterRect& inner, const RasterRect& outer)
{
    EXPECT_GE(inner.left, outer.left);
    EXPECT_GE(inner.top, outer.top);
    EXPECT_LE(inner.right, outer.right);
    EXPECT_LE(inner.bottom, outer.bottom);
}

// Glyphs without smoothing: every pixel drawn is exactly the colour, opaque, and all of them lie
// inside the measured box; the box is mostly used.
TEST(RasterCachedFontWin32, DrawsInsideTheMeasuredBoxInTheColour)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kNonAntialiased);
    ASSERT_NE(font, nullptr);
    constexpr uint32_t kColour = 0xFF2050A0u;
    font->SetForeground(kColour);
    for (const uint32_t background : {kWhite, 0x00000000u})
    {
        SCOPED_TRACE(testing::Message() << "background " << std::hex << background);
        const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(200, 60);
        ASSERT_NE(bitmap, nullptr);
        bitmap->Fill(background);
        RasterRect box{10, 12, 10, 12};
        ASSERT_TRUE(font->DrawUtf8(bitmap.get(), "Hello, World", -1, box, RasterCachedFont::kMeasureOnly));
        RasterRect rect{10, 12, 10, 12};
        ASSERT_TRUE(font->DrawUtf8(bitmap.get(), "Hello, World", -1, rect, RasterCachedFont::kNoClip));
        const Inked inked = InkOf(*bitmap, background, kColour);
        EXPECT_GT(inked.count, 40);
        EXPECT_EQ(inked.exact, inked.count);
        ExpectInside(inked.box, box);
        EXPECT_GT(Width(inked.box), Width(box) * 3 / 4);
        EXPECT_GT(Height(inked.box), Height(box) / 2);
    }
}

TEST(RasterCachedFontWin32, AlignsAndClipsLikeTheNativeFace)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kNonAntialiased);
    ASSERT_NE(font, nullptr);
    const RasterRect measured = Measured(*font, "Hello");
    const int32_t w = Width(measured);
    const int32_t h = Height(measured);
    struct Case
    {
        const char* name;
        RasterRect rect;
        uint32_t flags;
        RasterRect box;  // where the ink must lie
    };
    const Case cases[] = {
        {"right", {0, 4, 190, 4}, RasterCachedFont::kRight | RasterCachedFont::kNoClip, {190 - w, 4, 190, 4 + h}},
        {"centred",
         {0, 4, 200, 4},
         RasterCachedFont::kCentre | RasterCachedFont::kNoClip,
         {(200 - w) / 2, 4, (200 - w) / 2 + w, 4 + h}},
        {"clipped to the rectangle", {20, 4, 20 + w / 2, 4 + h}, 0, {20, 4, 20 + w / 2, 4 + h}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(200, 40);
        ASSERT_NE(bitmap, nullptr);
        bitmap->Fill(kWhite);
        RasterRect rect = c.rect;
        ASSERT_TRUE(font->DrawUtf8(bitmap.get(), "Hello", -1, rect, c.flags));
        const Inked inked = InkOf(*bitmap, kWhite, 0xFF000000u);
        EXPECT_GT(inked.count, 10);
        ExpectInside(inked.box, c.box);
    }
}

// With the flag, the colour's alpha blends the text: a half-transparent black over white gives
// mid grey where a glyph covers fully.
TEST(RasterCachedFontWin32, BlendsByTheColoursAlphaWithTheFlag)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kNonAntialiased);
    ASSERT_NE(font, nullptr);
    font->SetForeground(0x80000000u);
    const std::unique_ptr<RasterSysBitmap> blended = RasterSysBitmap::Create(100, 30);
    const std::unique_ptr<RasterSysBitmap> opaque = RasterSysBitmap::Create(100, 30);
    ASSERT_NE(blended, nullptr);
    ASSERT_NE(opaque, nullptr);
    blended->Fill(kWhite);
    opaque->Fill(kWhite);
    RasterRect rect{2, 2, 2, 2};
    ASSERT_TRUE(
        font->DrawUtf8(blended.get(), "Hello", -1, rect, RasterCachedFont::kBlendByAlpha | RasterCachedFont::kNoClip));
    rect = RasterRect{2, 2, 2, 2};
    ASSERT_TRUE(font->DrawUtf8(opaque.get(), "Hello", -1, rect, RasterCachedFont::kNoClip));
    const Inked half = InkOf(*blended, kWhite, 0xFF7F7F7Fu);
    const Inked full = InkOf(*opaque, kWhite, 0xFF000000u);
    EXPECT_GT(half.count, 10);
    EXPECT_EQ(half.exact, half.count);
    EXPECT_EQ(full.exact, full.count);
    EXPECT_EQ(half.count, full.count);
}

// Smoothed glyphs: edge pixels lie between the background and the colour, the cores reach it.
TEST(RasterCachedFontWin32, SmoothedTextStaysBetweenBackgroundAndColour)
{
    const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kAntialiased, 24);
    ASSERT_NE(font, nullptr);
    font->SetForeground(0xFF0000FFu);
    const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(150, 40);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Fill(kWhite);
    RasterRect box{4, 4, 4, 4};
    ASSERT_TRUE(font->DrawUtf8(nullptr, "Hello", -1, box, RasterCachedFont::kMeasureOnly));
    RasterRect rect{4, 4, 4, 4};
    ASSERT_TRUE(font->DrawUtf8(bitmap.get(), "Hello", -1, rect, RasterCachedFont::kNoClip));
    const Inked inked = InkOf(*bitmap, kWhite, 0xFF0000FFu);
    ASSERT_GT(inked.count, 40);
    ExpectInside(inked.box, box);
    uint32_t darkest = 255;
    for (const auto& [x, y] : ChangedPixels(*bitmap, kWhite))
    {
        const uint32_t pixel = bitmap->PixelAt(x, y);
        EXPECT_EQ(pixel >> 24, 0xFFu);
        EXPECT_EQ(pixel & 0xFFu, 0xFFu);  // blue stays full: only red and green fall
        darkest = std::min(darkest, (pixel >> 8) & 0xFFu);
    }
    EXPECT_LT(darkest, 0x20u);
}

// The font deletes the GDI font it owns, and leaves alone one that it was only lent.
TEST(RasterCachedFontWin32, DeletesTheGdiFontItOwns)
{
    HFONT owned = nullptr;
    {
        const std::unique_ptr<RasterCachedFont> font = Verdana(RasterFontQuality::kDefault);
        ASSERT_NE(font, nullptr);
        owned = static_cast<HFONT>(font->Handle());
        EXPECT_EQ(GetObjectType(owned), static_cast<DWORD>(OBJ_FONT));
        const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(50, 20);
        ASSERT_NE(bitmap, nullptr);
        RasterRect rect{0, 0, 50, 20};
        EXPECT_TRUE(font->DrawUtf8(bitmap.get(), "Hi", -1, rect, 0));
    }
    EXPECT_EQ(GetObjectType(owned), 0u);

    const RasterFontHandle lent = RasterCreateFontHandle("Verdana", 12, 0, true, true, RasterFontQuality::kClearType);
    ASSERT_NE(lent, nullptr);
    {
        RasterCachedFont font;
        font.AttachHandle(lent, RasterCachedFont::kPreferSystemText);
        RasterRect rect{0, 0, 0, 0};
        EXPECT_TRUE(font.DrawUtf8(nullptr, "Hi", -1, rect, RasterCachedFont::kMeasureOnly));
    }
    EXPECT_EQ(GetObjectType(static_cast<HFONT>(lent)), static_cast<DWORD>(OBJ_FONT));
    RasterDeleteFontHandle(lent);
}

// After drawing, the font is selected into no DC of the kit: its owner can delete it at once,
// while the kit's font (and its scratch DC) still lives.
TEST(RasterCachedFontWin32, LeavesNoFontSelectedAfterDrawing)
{
    const RasterFontHandle lent = RasterCreateFontHandle("Verdana", 14, 0, false, false, RasterFontQuality::kDefault);
    ASSERT_NE(lent, nullptr);
    RasterCachedFont font;
    font.AttachHandle(lent, 0);
    const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(60, 20);
    ASSERT_NE(bitmap, nullptr);
    RasterRect rect{0, 0, 60, 20};
    ASSERT_TRUE(font.DrawUtf8(bitmap.get(), "Hi", -1, rect, 0));
    RasterDeleteFontHandle(lent);
    EXPECT_EQ(GetObjectType(static_cast<HFONT>(lent)), 0u);
    font.AttachHandle(nullptr, 0);
}
}  // namespace
