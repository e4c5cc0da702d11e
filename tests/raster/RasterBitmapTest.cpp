/*
 * Holds RasterMemBitmap and RasterSysBitmap to one contract for size limits, initial contents and
 * pixel addressing. Each entry of kKinds wraps a class's Create in a function that answers a
 * RasterBitmap pointer, and the tests loop over that table. A null pointer there means that the
 * factory refused the size.
 */
#include "raster/RasterMemBitmap.h"
#include "raster/RasterSysBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Each kind of bitmap, made through its factory and seen as the common part.
struct Kind
{
    const char* name;
    std::function<std::unique_ptr<RasterBitmap, void (*)(RasterBitmap*)>(int32_t, int32_t)> make;
};

// Moves the object out of the pointer that Create returns and pairs it with a deleter that casts
// back to T, so that T's own destructor runs. A null from Create stays null, and the deleter is
// then not called.
template <typename T>
std::unique_ptr<RasterBitmap, void (*)(RasterBitmap*)> Made(int32_t width, int32_t height)
{
    return {T::Create(width, height).release(), [](RasterBitmap* bitmap) { delete static_cast<T*>(bitmap); }};
}

const Kind kKinds[] = {{"memory bitmap", Made<RasterMemBitmap>}, {"system bitmap", Made<RasterSysBitmap>}};

TEST(RasterBitmap, RefusesSizesOutsideTheLimits)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        bool made;
    };
    const Case cases[] = {{1, 1, true},
                          {16384, 1, true},
                          {1, 16384, true},
                          {0, 1, false},
                          {1, 0, false},
                          {-1, 5, false},
                          {5, -1, false},
                          {16385, 1, false},
                          {1, 16385, false},
                          {INT32_MIN, 1, false},
                          {INT32_MAX, INT32_MAX, false}};
    for (const Kind& kind : kKinds)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kind.name << " " << c.width << " x " << c.height);
            const auto bitmap = kind.make(c.width, c.height);
            ASSERT_EQ(bitmap != nullptr, c.made);
            if (bitmap == nullptr) continue;
            EXPECT_EQ(bitmap->PixelWidth(), c.width);
            EXPECT_EQ(bitmap->PixelHeight(), c.height);
        }
    }
}

TEST(RasterBitmap, StartsTransparentAndAnswersItsPixels)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        const auto bitmap = kind.make(3, 2);
        ASSERT_NE(bitmap, nullptr);
        for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(bitmap->Pixels()[i], 0u);
        bitmap->Fill(0xFF445566u);
        *bitmap->PixelAddress(2, 1) = 0x80010203u;
        // Pixel (2, 1) of a bitmap 3 wide is index 1 × 3 + 2 = 5.
        EXPECT_EQ(bitmap->Pixels()[5], 0x80010203u);  // rows from the top, no padding
        EXPECT_EQ(bitmap->PixelAt(2, 1), 0x80010203u);
        EXPECT_EQ(bitmap->PixelAt(0, 0), 0xFF445566u);
        // After Fill no pixel holds 0, so an answer of 0 cannot come from a neighbouring pixel.
        for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT32_MIN, INT32_MAX}})
        {
            EXPECT_EQ(bitmap->PixelAt(x, y), 0u) << x << ", " << y;
        }
    }
}
}  // namespace
