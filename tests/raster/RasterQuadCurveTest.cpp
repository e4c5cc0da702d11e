#include "raster/RasterQuadCurve.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF000000u;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kHuge = 3.0e38f;

struct Curve
{
    float x0, y0, xc, yc, x1, y1;
};

TEST(RasterQuadCurve, SegmentCountFollowsTheControlPolygon)
{
    struct Case
    {
        const char* name;
        Curve curve;
        float tolerance;
        int32_t segments;
    };
    const Case cases[] = {
        {"length 10 at tolerance 1", {0, 0, 5, 0, 10, 0}, 1.0f, 10},
        {"length 10 at tolerance 2", {0, 0, 5, 0, 10, 0}, 2.0f, 5},
        {"length 10 at tolerance 3, truncated", {0, 0, 5, 0, 10, 0}, 3.0f, 3},
        {"bent: 5 + 5 along the control polygon", {0, 0, 3, 4, 6, 0}, 1.0f, 10},
        {"tolerance 0 counts as 1", {0, 0, 5, 0, 10, 0}, 0.0f, 10},
        {"a negative tolerance counts as 1", {0, 0, 5, 0, 10, 0}, -4.0f, 10},
        {"a NaN tolerance counts as 1", {0, 0, 5, 0, 10, 0}, kNaN, 10},
        {"an infinite tolerance gives the least", {0, 0, 5, 0, 10, 0}, kInfinity, 1},
        {"a curve shorter than the tolerance", {0, 0, 0.2f, 0, 0.4f, 0}, 1.0f, 1},
        {"a single point", {3, 3, 3, 3, 3, 3}, 1.0f, 1},
        {"capped", {0, 0, 5000, 0, 10000, 0}, 1.0f, kRasterCurveMaxSegments},
        {"capped at a tiny tolerance", {0, 0, 5, 0, 10, 0}, 1e-30f, kRasterCurveMaxSegments},
        {"capped at the largest lengths", {-kHuge, -kHuge, kHuge, kHuge, -kHuge, kHuge}, 1.0f, kRasterCurveMaxSegments},
        {"NaN point", {0, 0, kNaN, 0, 10, 0}, 1.0f, 0},
        {"infinite point", {0, 0, 5, 0, kInfinity, 0}, 1.0f, 0},
        {"negative infinite point", {-kInfinity, 0, 5, 0, 10, 0}, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Curve& p = c.curve;
        EXPECT_EQ(RasterQuadCurveSegments(p.x0, p.y0, p.xc, p.yc, p.x1, p.y1, c.tolerance), c.segments);
    }
}

// The segment count shows in the drawing: one segment is the straight chord between the end
// points, many follow the bend up to the curve's peak at y = 5 (t = 0.5).
TEST(RasterQuadCurve, DrawsItsSegments)
{
    const Curve bend{1, 1, 11, 9, 21, 1};  // peak (11, 5)
    const std::unique_ptr<RasterMemBitmap> chord = FilledBitmap(24, 12, kWhite);
    RasterQuadCurve(chord.get(), bend.x0, bend.y0, bend.xc, bend.yc, bend.x1, bend.y1, kInk, 1.0, 0, false, 1000.0f);
    for (int32_t x = 1; x <= 21; ++x) EXPECT_EQ(chord->PixelAt(x, 1), kInk) << "column " << x;
    for (const auto& [x, y] : ChangedPixels(*chord, kWhite)) EXPECT_EQ(y, 1) << "pixel " << x << ", " << y;

    const std::unique_ptr<RasterMemBitmap> smooth = FilledBitmap(24, 12, kWhite);
    RasterQuadCurve(smooth.get(), bend.x0, bend.y0, bend.xc, bend.yc, bend.x1, bend.y1, kInk, 1.0, 0, false, 0.0f);
    EXPECT_EQ(smooth->PixelAt(1, 1), kInk);
    EXPECT_EQ(smooth->PixelAt(21, 1), kInk);
    EXPECT_LT(smooth->PixelAt(11, 5) & 0xFFu, 0x10u);  // the peak lies between two segment ends
    for (const auto& [x, y] : ChangedPixels(*smooth, kWhite)) EXPECT_LE(y, 6) << "pixel " << x << ", " << y;
    // Every column from end to end is drawn: the segments meet without gaps.
    for (int32_t x = 1; x <= 21; ++x)
    {
        uint32_t coverage = 0;
        for (int32_t y = 0; y < 12; ++y) coverage += 255 - (smooth->PixelAt(x, y) & 0xFFu);
        EXPECT_GE(coverage, 250u) << "column " << x;
    }
}

// Points outside the bitmap, however far, only clip, on both axes; the sanitizer build catches a
// write outside the pixels, and the checks below one that lands on a wrong row or column.
TEST(RasterQuadCurve, ClipsOnBothAxes)
{
    struct Case
    {
        const char* name;
        Curve curve;
        std::vector<std::pair<int32_t, int32_t>> drawn;  // some of the pixels that must be drawn
    };
    const Case cases[] = {
        {"across at row 3", {-500, 3, 5, 3, 500, 3}, {{0, 3}, {4, 3}, {7, 3}}},
        {"down at column 6", {6, -500, 6, 5, 6, 500}, {{6, 0}, {6, 4}, {6, 7}}},
        {"diagonal from far outside", {-kHuge, -kHuge, 0, 0, kHuge, kHuge}, {{0, 0}, {3, 3}, {7, 7}}},
        {"above", {-5, -40, 4, -60, 20, -3}, {}},
        {"below", {-5, 30, 4, 8, 20, 9}, {}},
        {"left", {-9, -5, -3, 4, -2, 20}, {}},
        {"right", {8, -5, 30, 4, 12, 20}, {}},
        {"control point far outside", {0, 7, 3, -kHuge, 7, 7}, {{0, 7}, {7, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(8, 8, kWhite);
        const Curve& p = c.curve;
        RasterQuadCurve(bitmap.get(), p.x0, p.y0, p.xc, p.yc, p.x1, p.y1, kInk, 1.0, 0, false, 1.0f);
        for (const auto& [x, y] : c.drawn) EXPECT_EQ(bitmap->PixelAt(x, y), kInk) << "pixel " << x << ", " << y;
        if (c.drawn.empty())
        {
            EXPECT_TRUE(ChangedPixels(*bitmap, kWhite).empty());
        }
    }
}

// A curve less than a pixel outside an edge shares each step between the edge pixel and the
// one beyond it: only the edge pixel is drawn, with its share. A missing clip on either axis
// would write the other share into a neighbouring row or column (seen below) or outside the
// pixels (seen by the sanitizer build).
TEST(RasterQuadCurve, SharesOnlyWithPixelsInside)
{
    struct Case
    {
        const char* name;
        Curve curve;
        bool row;          // the edge is a row (else a column)
        int32_t index;     // of that row or column
        uint32_t edgeInk;  // black over white at the edge pixel's share
    };
    constexpr uint32_t kQuarter = 0xFFBFBFBFu;        // a quarter of a pixel inside: share 64
    constexpr uint32_t kThreeQuarters = 0xFF404040u;  // three quarters inside: share 191
    const Case cases[] = {
        {"above", {-5, -0.75f, 4, -0.75f, 20, -0.75f}, true, 0, kQuarter},
        {"below", {-5, 7.25f, 4, 7.25f, 20, 7.25f}, true, 7, kThreeQuarters},
        {"left", {-0.75f, -5, -0.75f, 4, -0.75f, 20}, false, 0, kQuarter},
        {"right", {7.25f, -5, 7.25f, 4, 7.25f, 20}, false, 7, kThreeQuarters},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(8, 8, kWhite);
        const Curve& p = c.curve;
        RasterQuadCurve(bitmap.get(), p.x0, p.y0, p.xc, p.yc, p.x1, p.y1, kInk, 1.0, 0, false, 1.0f);
        for (int32_t y = 0; y < 8; ++y)
        {
            for (int32_t x = 0; x < 8; ++x)
            {
                const bool edge = (c.row ? y : x) == c.index;
                ASSERT_EQ(bitmap->PixelAt(x, y), edge ? c.edgeInk : kWhite) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(RasterQuadCurve, DrawsNothingWithoutAFiniteCurveOrWeight)
{
    const Curve cases[] = {
        {kNaN, 1, 2, 2, 4, 4}, {1, kNaN, 2, 2, 4, 4}, {1, 1, kNaN, 2, 4, 4},      {1, 1, 2, kNaN, 4, 4},
        {1, 1, 2, 2, kNaN, 4}, {1, 1, 2, 2, 4, kNaN}, {1, 1, kInfinity, 2, 4, 4}, {1, 1, 2, -kInfinity, 4, 4},
    };
    for (const Curve& p : cases)
    {
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(8, 8, kWhite);
        RasterQuadCurve(bitmap.get(), p.x0, p.y0, p.xc, p.yc, p.x1, p.y1, kInk, 1.0, 0, false, 1.0f);
        EXPECT_TRUE(ChangedPixels(*bitmap, kWhite).empty());
    }
    const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(8, 8, kWhite);
    RasterQuadCurve(bitmap.get(), 1, 1, 2, 2, 4, 4, kInk, 0.0, 0, false, 1.0f);
    RasterQuadCurve(bitmap.get(), 1, 1, 2, 2, 4, 4, 0x00000000u, 1.0, 0, false, 1.0f);
    EXPECT_TRUE(ChangedPixels(*bitmap, kWhite).empty());
    RasterQuadCurve(nullptr, 1, 1, 2, 2, 4, 4, kInk, 1.0, 0, false, 1.0f);
}
}  // namespace
