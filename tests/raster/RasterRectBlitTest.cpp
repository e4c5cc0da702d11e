/*
 * Checks RasterRectBlit in two separate respects: how it combines pixel values, and which pixels
 * it touches. The first test blits single pixels, so geometry plays no part and each result is
 * pure channel arithmetic. The second uses a plain copy at full weight, so each destination pixel
 * is either an unchanged source pixel or the background, and compares it with a simple per-pixel
 * model of the clipping. The last test covers null bitmaps.
 */
#include "raster/RasterRectBlit.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr uint32_t kBackground = 0xFF123456u;

struct BlendCase
{
    const char* name;
    int32_t mode;
    // Values above 1 count as 1; zero, negative values and NaN draw nothing.
    double weight;
    uint32_t dest;
    uint32_t source;
    // For dodge, a channel d under source s becomes d × 255 / (255 − s), rounded and capped at
    // 255: 0x40 under 0x80 gives 64 × 255 / 127 = 128.5, so 129 (0x81). A white source saturates,
    // but a channel of 0 stays 0. At alpha 128 the result is mixed with the old value: (129 × 128
    // + 64 × 127 + 127) / 255 = 97 (0x61).
    uint32_t expected;
};

// One pixel onto one pixel. The expected values follow the arithmetic that RasterComposite.h
// states: k = coverage, channels (s × k + d × (255 − k) + 127) / 255.
TEST(RasterRectBlit, CombinesPixelsByMode)
{
    // NaN compares false with every number, so a check written as weight <= 0 would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Weight 0.5 and alpha 128 both give k = 128. Copy mixes the alpha channel like the others:
    // from 255 towards 0 it gives (255 × 127 + 127) / 255 = 127 (0x7F). Blend moves the
    // destination's alpha towards 255, not towards the source's alpha: onto a transparent pixel,
    // alpha 128 gives 0x80, where mixing in 128 itself would give 0x40. Add scales the source
    // first: 0x20 at alpha 128 adds 0x10.
    const BlendCase cases[] = {
        {"copy takes the source, alpha too", kRasterBlitCopy, 1.0, 0xFF102030u, 0x40A0B0C0u, 0x40A0B0C0u},
        {"copy at half weight mixes all channels", kRasterBlitCopy, 0.5, 0xFF000000u, 0x00FFFFFFu, 0x7F808080u},
        {"blend of alpha 255 at weight 1 is exact", kRasterBlitBlend, 1.0, 0xFF102030u, 0xFFA1B2C3u, 0xFFA1B2C3u},
        {"blend of alpha 0 leaves the destination", kRasterBlitBlend, 1.0, 0xFF102030u, 0x00A1B2C3u, 0xFF102030u},
        {"blend of alpha 128", kRasterBlitBlend, 1.0, 0xFF000000u, 0x80FF00FFu, 0xFF800080u},
        {"blend of alpha 255 at weight 0.5", kRasterBlitBlend, 0.5, 0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu},
        {"blend onto a transparent destination", kRasterBlitBlend, 1.0, 0x00000000u, 0x80FFFFFFu, 0x80808080u},
        {"blend at weight above 1 is weight 1", kRasterBlitBlend, 7.0, 0xFF000000u, 0x80FF00FFu, 0xFF800080u},
        {"any other mode blends", 0x12345, 1.0, 0xFF000000u, 0x80FF00FFu, 0xFF800080u},
        {"add saturates each channel", kRasterBlitAdd, 1.0, 0xFF80F010u, 0xFFA02020u, 0xFFFFFF30u},
        {"add scales by alpha", kRasterBlitAdd, 1.0, 0xFF101010u, 0x80204080u, 0xFF203050u},
        {"add of alpha 0 leaves the destination", kRasterBlitAdd, 1.0, 0xFF101010u, 0x00FFFFFFu, 0xFF101010u},
        {"dodge brightens by the source", kRasterBlitDodge, 1.0, 0xFF404000u, 0xFF80FFFFu, 0xFF81FF00u},
        {"dodge of a white source saturates", kRasterBlitDodge, 1.0, 0xFF010101u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"dodge at alpha 128 goes half way", kRasterBlitDodge, 1.0, 0xFF404040u, 0x80808080u, 0xFF616161u},
        {"weight 0 copies nothing", kRasterBlitCopy, 0.0, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
        {"weight 0 blends nothing", kRasterBlitBlend, 0.0, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
        {"weight 0 adds nothing", kRasterBlitAdd, 0.0, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
        {"weight 0 dodges nothing", kRasterBlitDodge, 0.0, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
        {"a negative weight draws nothing", kRasterBlitCopy, -1.0, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
        {"a NaN weight draws nothing", kRasterBlitCopy, nan, 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
    };
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterMemBitmap> dest = FilledBitmap(1, 1, c.dest);
        const std::unique_ptr<RasterMemBitmap> source = FilledBitmap(1, 1, c.source);
        RasterRectBlit(dest.get(), source.get(), 0, 0, 0, 0, 1, 1, c.weight, c.mode);
        EXPECT_EQ(dest->PixelAt(0, 0), c.expected) << std::hex << dest->PixelAt(0, 0);
    }
}

// The source pixel (left, top) lands on (x, y) of the destination; right and bottom are exclusive.
struct ClipCase
{
    const char* name;
    int32_t x, y, left, top, right, bottom;
};

// A 4 × 3 source whose pixels name their position onto a 6 × 5 destination: every destination
// pixel is either the source pixel that lands there or the background, so a pixel taken from a
// wrong place, or written where nothing should land, shows. The sanitizer build catches any
// access outside the two bitmaps.
TEST(RasterRectBlit, ClipsToBothBitmaps)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // At x = −2 the destination columns 0 and 1 take the source columns 2 and 3. A rectangle
    // starting at −2, −1 still puts its own corner on (x, y), so source pixel (0, 0) lands on (2,
    // 1). With x and left both at kMin the two cancel out and the whole source lands at (0, 0);
    // with left alone at kMin, the part inside the source lands far beyond the destination.
    const ClipCase cases[] = {
        {"inside", 1, 1, 0, 0, 4, 3},
        {"part of the source", 2, 2, 1, 1, 3, 2},
        {"past the left edge", -2, 1, 0, 0, 4, 3},
        {"past the right edge", 4, 0, 0, 0, 4, 3},
        {"past the top edge", 1, -2, 0, 0, 4, 3},
        {"past the bottom edge", 0, 4, 0, 0, 4, 3},
        {"past the top-left corner", -3, -2, 0, 0, 4, 3},
        {"past the bottom-right corner", 5, 4, 0, 0, 4, 3},
        {"fully left", -4, 0, 0, 0, 4, 3},
        {"fully right", 6, 0, 0, 0, 4, 3},
        {"fully above", 0, -3, 0, 0, 4, 3},
        {"fully below", 0, 5, 0, 0, 4, 3},
        {"source rectangle larger than the source", 0, 0, -2, -1, 6, 5},
        {"source rectangle beyond the source", 0, 0, 4, 0, 8, 3},
        {"source rectangle above the source", 0, 0, 0, -5, 4, -1},
        {"inverted source rectangle", 0, 0, 3, 2, 1, 0},
        {"empty source rectangle", 0, 0, 2, 2, 2, 3},
        {"extreme destination", kMax, kMin, 0, 0, 4, 3},
        {"extreme source rectangle", kMin, kMin, kMin, kMin, kMax, kMax},
        {"extreme source rectangle ending inside", 0, 0, kMin, kMin, 2, 2},
    };
    const std::unique_ptr<RasterMemBitmap> source = PositionBitmap(4, 3);
    for (const ClipCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh destination for each case, so that nothing drawn by an earlier one remains.
        const std::unique_ptr<RasterMemBitmap> dest = FilledBitmap(6, 5, kBackground);
        RasterRectBlit(dest.get(), source.get(), c.x, c.y, c.left, c.top, c.right, c.bottom, 1.0, kRasterBlitCopy);
        for (int32_t dy = 0; dy < 5; ++dy)
        {
            for (int32_t dx = 0; dx < 6; ++dx)
            {
                // The source pixel that the unclipped rectangle puts here, if it is one.
                const int64_t sx = int64_t{dx} - c.x + c.left;
                // Widening the first operand makes the whole sum 64-bit. With y at kMin, row 0
                // gives 2^31, which does not fit in int32_t.
                const int64_t sy = int64_t{dy} - c.y + c.top;
                // The pixel must lie in the requested rectangle and in the 4 × 3 source. An
                // inverted or empty rectangle satisfies the first condition nowhere, so only
                // background is expected.
                const bool lands = sx >= c.left && sx < c.right && sy >= c.top && sy < c.bottom && sx >= 0 && sx < 4 &&
                                   sy >= 0 && sy < 3;
                // The casts are reached only when the pixel lands, so both values are then within
                // the source.
                const uint32_t expected =
                    lands ? source->PixelAt(static_cast<int32_t>(sx), static_cast<int32_t>(sy)) : kBackground;
                ASSERT_EQ(dest->PixelAt(dx, dy), expected) << "at " << dx << ", " << dy;
            }
        }
    }
}

TEST(RasterRectBlit, MissingBitmapsDrawNothing)
{
    const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(2, 2, kBackground);
    RasterRectBlit(bitmap.get(), nullptr, 0, 0, 0, 0, 2, 2, 1.0, kRasterBlitCopy);
    RasterRectBlit(nullptr, bitmap.get(), 0, 0, 0, 0, 2, 2, 1.0, kRasterBlitCopy);
    // The same bitmap was destination in the first call and source in the second; neither may
    // change it.
    EXPECT_TRUE(ChangedPixels(*bitmap, kBackground).empty());
}
}  // namespace
