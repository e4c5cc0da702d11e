/*
 * Loads PNG resources by number from the test module and checks the decoded pixels, or a null
 * result where the id or the contents give no PNG.
 */
#include "raster/RasterPngFromResource.h"

#include "tests/raster/TestResourceModule.h"

#include <gtest/gtest.h>

namespace
{
TEST(RasterPngFromResource, DecodesTheModulesResource)
{
    const RasterModuleHandle module = TestResourceModule();
#if defined(_WIN32)
    ASSERT_NE(module, nullptr) << "the test resource DLL did not load";
#endif
    const std::unique_ptr<RasterMemBitmap> image = RasterPngFromResource(module, kRgbaResource);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->PixelWidth(), 3);
    ASSERT_EQ(image->PixelHeight(), 2);
    // Row by row with straight alpha: the third pixel keeps its blue although its alpha is 0.
    const uint32_t expected[] = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF102030u, 0x40808080u, 0xFFFAFBFCu};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(image->Pixels()[i], expected[i]) << "pixel " << i;
}

TEST(RasterPngFromResource, AnswersNullForWhatIsNoPng)
{
    const RasterModuleHandle module = TestResourceModule();
    struct Case
    {
        const char* name;
        int32_t id;
    };
    // The last id has the same low 16 bits as the valid one, so cutting it to 16 bits would
    // wrongly find the PNG; the negative id would do so if its sign were dropped.
    const Case cases[] = {
        {"text under a PNG name", kNotPngResource},
        {"shorter than the signature", kShortResource},
        {"no such resource", kMissingResource},
        {"id 0", 0},
        {"negative id", -kRgbaResource},
        {"id beyond 16 bits", 0x10000 + kRgbaResource},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RasterPngFromResource(module, c.id), nullptr);
    }
}
}  // namespace
