#include "framework/editor/IFontCache.h"

#include "framework/core/TextField.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

namespace
{

TEST(IFontCache, StylesShareAFontByItsKeyAndDifferOnlyInWhatIsDrawnEachTime)
{
    IFontCache cache;
    ITextStyle base;
    RasterCachedFont* font = ObtainFont(base, cache);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(base.cachedFont, font) << "the style keeps its font";

    ITextStyle sameKey = ITextStyle();
    sameKey.quality = ITextStyle::kClearType;
    sameKey.colour = IArgb{255, 1, 2, 3};
    sameKey.alignment = ITextStyle::kRight;
    EXPECT_EQ(ObtainFont(sameKey, cache), font) << "quality, colour and alignment are not part of the key";
    EXPECT_EQ(cache.Count(), 1);

    struct Case
    {
        const char* what;
        void (*change)(ITextStyle&);
    };
    const Case cases[] = {
        {"size", [](ITextStyle& s) { s.size = 13; }},
        {"orientation", [](ITextStyle& s) { s.orientation = 90; }},
        {"bold", [](ITextStyle& s) { s.style = ITextStyle::kBold; }},
        {"italic", [](ITextStyle& s) { s.style = ITextStyle::kItalic; }},
        {"face in other letter case", [](ITextStyle& s) { CopyTextField(s.face, "verdana"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ITextStyle other;
        c.change(other);
        RasterCachedFont* made = ObtainFont(other, cache);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, font);
        ITextStyle again;
        c.change(again);
        EXPECT_EQ(ObtainFont(again, cache), made) << "a second style of the same key made another font";
    }
    EXPECT_EQ(cache.Count(), 6);
}

TEST(IFontCache, AFontThatCannotBeStoredIsDeletedAndTheNextDrawingTriesAgain)
{
    IFontCache cache;
    ITextStyle style;
    {
        auto failing = HeapFailureScope::AllRequests();
        EXPECT_EQ(ObtainFont(style, cache), nullptr);
        EXPECT_GT(failing.Failures(), 0);
    }
    EXPECT_EQ(style.cachedFont, nullptr);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_NE(ObtainFont(style, cache), nullptr);
    EXPECT_EQ(cache.Count(), 1);
}

}  // namespace
