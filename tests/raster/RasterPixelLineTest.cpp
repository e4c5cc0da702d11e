#include "raster/RasterPixelLine.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF000000u;
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Segment
{
    int32_t x1, y1, x2, y2;
};

// Lines in every octant, both directions, and the degenerate ones.
const Segment kInsideLines[] = {
    {2, 3, 17, 9}, {17, 9, 2, 3},  {3, 2, 9, 17},  {9, 17, 3, 2}, {2, 17, 17, 3}, {17, 3, 2, 17}, {3, 17, 9, 2},
    {9, 2, 3, 17}, {0, 0, 19, 19}, {19, 0, 0, 19}, {0, 5, 19, 5}, {5, 19, 5, 0},  {7, 7, 7, 7},   {1, 1, 2, 4},
};

// Without antialiasing: both ends drawn, one pixel per step of the longer axis, each the nearest
// pixel to the exact line, nothing else.
TEST(RasterPixelLine, DrawsBothEndsAndOnePixelPerStep)
{
    for (const Segment& s : kInsideLines)
    {
        SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << " to " << s.x2 << "," << s.y2);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(20, 20, kWhite);
        RasterPixelLine(bitmap.get(), s.x1, s.y1, s.x2, s.y2, kInk, 1.0, 0, false);
        EXPECT_EQ(bitmap->PixelAt(s.x1, s.y1), kInk);
        EXPECT_EQ(bitmap->PixelAt(s.x2, s.y2), kInk);

        const int32_t dx = s.x2 - s.x1;
        const int32_t dy = s.y2 - s.y1;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const auto changed = ChangedPixels(*bitmap, kWhite);
        EXPECT_EQ(static_cast<int32_t>(changed.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
        for (const auto& [x, y] : changed)
        {
            EXPECT_EQ(bitmap->PixelAt(x, y), kInk);
            if (dx == 0 && dy == 0) continue;  // a single point
            // Distance along the shorter axis from the exact line at this step.
            const double along = xMajor ? x - s.x1 : y - s.y1;
            const double exact = (xMajor ? s.y1 : s.x1) + (xMajor ? dy : dx) * along / (xMajor ? dx : dy);
            EXPECT_LE(std::fabs((xMajor ? y : x) - exact), 0.5) << "pixel " << x << ", " << y;
        }
    }
}

// A step that lies exactly half way between two pixels takes the one farther from the start.
TEST(RasterPixelLine, HalfWayStepsRoundAwayFromTheStart)
{
    struct Case
    {
        Segment line;
        std::vector<std::pair<int32_t, int32_t>> drawn;  // in row order
    };
    const Case cases[] = {
        {{0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{4, 2, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 0, 2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.line.x1 << "," << c.line.y1 << " to " << c.line.x2 << "," << c.line.y2);
        const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(5, 5, kWhite);
        RasterPixelLine(bitmap.get(), c.line.x1, c.line.y1, c.line.x2, c.line.y2, kInk, 1.0, 0, false);
        EXPECT_EQ(ChangedPixels(*bitmap, kWhite), c.drawn);
    }
}

// A line partly or wholly outside a 10 × 8 bitmap draws exactly the pixels that the same line
// draws inside a bitmap large enough to hold it.
TEST(RasterPixelLine, ClipsToTheBitmapOnBothAxes)
{
    const Segment lines[] = {
        {-5, 2, 14, 6},  {14, 6, -5, 2},     {3, -6, 7, 12},   {7, 12, 3, -6}, {-20, -30, 25, 40},
        {-3, 9, 12, -4}, {12, -4, -3, 9},    {-50, 3, -1, 3},  {10, 0, 60, 7}, {0, -1, 9, -1},
        {0, 8, 9, 8},    {-40, -39, 40, 41}, {-2, -2, -2, -2}, {9, 7, 30, 30}, {-7, 15, 3, 1},
    };
    constexpr int32_t kOffset = 100;
    for (const Segment& s : lines)
    {
        for (const bool antialias : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << s.x1 << "," << s.y1 << " to " << s.x2 << "," << s.y2 << (antialias ? " smoothed" : ""));
            const std::unique_ptr<RasterMemBitmap> small = FilledBitmap(10, 8, kWhite);
            const std::unique_ptr<RasterMemBitmap> large = FilledBitmap(210, 210, kWhite);
            RasterPixelLine(small.get(), s.x1, s.y1, s.x2, s.y2, kInk, 1.0, 0, antialias);
            RasterPixelLine(large.get(), s.x1 + kOffset, s.y1 + kOffset, s.x2 + kOffset, s.y2 + kOffset, kInk, 1.0, 0,
                            antialias);
            for (int32_t y = 0; y < 8; ++y)
            {
                for (int32_t x = 0; x < 10; ++x)
                {
                    ASSERT_EQ(small->PixelAt(x, y), large->PixelAt(x + kOffset, y + kOffset))
                        << "at " << x << ", " << y;
                }
            }
        }
    }
}

// End points at the far ends of the coordinate range: the steps inside the bitmap are still
// found exactly, without overflow and without walking the whole line.
TEST(RasterPixelLine, HandlesEndPointsFarOutside)
{
    struct Case
    {
        const char* name;
        Segment line;
        std::vector<std::pair<int32_t, int32_t>> drawn;  // in row order
    };
    const Case cases[] = {
        {"the main diagonal", {kMin, kMin, kMax, kMax}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a row", {kMin, 2, kMax, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {"a column", {1, kMax, 1, kMin}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        // x = 0 is step 2^31 of 2^32 − 1 steps that rise by 1: just past the half, so row 1.
        {"a rise of one over the whole range", {kMin, 0, kMax, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"passing above", {kMin, -1, kMax, -1}, {}},
        {"passing the corner", {kMin, kMax, kMax, kMin}, {}},
    };
    for (const Case& c : cases)
    {
        for (const bool antialias : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (antialias ? " smoothed" : ""));
            const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(4, 4, kWhite);
            RasterPixelLine(bitmap.get(), c.line.x1, c.line.y1, c.line.x2, c.line.y2, kInk, 1.0, 0, antialias);
            if (antialias)
            {
                // The smoothed line shares each step between two pixels; its strongest share
                // lies on the same pixels.
                for (const auto& [x, y] : c.drawn) EXPECT_LT(bitmap->PixelAt(x, y) & 0xFFu, 0x80u) << x << "," << y;
            }
            else
            {
                EXPECT_EQ(ChangedPixels(*bitmap, kWhite), c.drawn);
            }
        }
    }
}

// The smoothed line shares each step between the two pixels around the exact position, in
// proportion to their closeness; whole-numbered positions, the end points among them, are drawn
// in full.
TEST(RasterPixelLine, SmoothedLineSharesEachStep)
{
    const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(12, 8, kWhite);
    RasterPixelLine(bitmap.get(), 1, 1, 9, 5, kInk, 1.0, 0, true);  // y = 1 + (x − 1) / 2
    for (int32_t x = 1; x <= 9; ++x)
    {
        SCOPED_TRACE(testing::Message() << "column " << x);
        uint32_t coverage = 0;
        for (int32_t y = 0; y < 8; ++y) coverage += 255 - (bitmap->PixelAt(x, y) & 0xFFu);
        EXPECT_NEAR(coverage, 255u, 1u);
        const int32_t row = 1 + (x - 1) / 2;
        if ((x - 1) % 2 == 0)
        {
            EXPECT_EQ(bitmap->PixelAt(x, row), kInk);
        }
        else
        {
            EXPECT_NEAR(bitmap->PixelAt(x, row) & 0xFFu, 0x80u, 1u);
            EXPECT_NEAR(bitmap->PixelAt(x, row + 1) & 0xFFu, 0x80u, 1u);
        }
    }
    EXPECT_EQ(bitmap->PixelAt(0, 1), kWhite);
    EXPECT_EQ(bitmap->PixelAt(10, 5), kWhite);
}

// Only the low byte of the mode counts: 0 and 0x10000 both blend the colour at the weight.
TEST(RasterPixelLine, ModeByItsLowByte)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        uint32_t colour;
        double weight;
        uint32_t expected;
    };
    const Case cases[] = {
        {"0 blends", 0, 0xFF000000u, 1.0, 0xFF000000u},
        {"0x10000 blends", 0x10000, 0xFF000000u, 1.0, 0xFF000000u},
        {"blend at half weight", 0x10000, 0xFF000000u, 0.5, 0xFF404040u},
        {"blend by the colour's alpha", 0, 0x80000000u, 1.0, 0xFF404040u},
        {"1 adds", 1, 0xFF101010u, 1.0, 0xFF909090u},
        {"0x10001 adds", 0x10001, 0xFF101010u, 1.0, 0xFF909090u},
        {"2 dodges", 0x10002, 0xFF808080u, 1.0, 0xFFFFFFFFu},
        {"weight 0 draws nothing", 0, 0xFF000000u, 0.0, 0xFF808080u},
        {"alpha 0 draws nothing", 0, 0x00000000u, 1.0, 0xFF808080u},
    };
    for (const Case& c : cases)
    {
        for (const bool antialias : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (antialias ? " smoothed" : ""));
            const std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(3, 1, 0xFF808080u);
            RasterPixelLine(bitmap.get(), 0, 0, 2, 0, c.colour, c.weight, c.mode, antialias);
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap->PixelAt(x, 0), c.expected) << std::hex << bitmap->PixelAt(x, 0);
        }
    }
    RasterPixelLine(nullptr, 0, 0, 2, 0, kInk, 1.0, 0, false);
}
}  // namespace
