// A segment drawing on its own: where its points land in pixels, what two and three points draw,
// and a curve made empty.

#include "product/editor/CurveDisplay.h"

#include "framework/editor/ICanvas.h"
#include "raster/RasterSysBitmap.h"

#include <gtest/gtest.h>

namespace
{

constexpr IBounds kBounds{43, 51, 105, 113};
constexpr uint32_t kTrace = 0xFF404040u;

class CurveDisplayTest : public ::testing::Test
{
protected:
    CurveDisplayTest() { canvas.PrepareBackBuffers(); }

    // Paints the display alone onto a clean buffer.
    void Paint(CurveDisplay* display)
    {
        display->SetColour(IArgb{255, 64, 64, 64});
        ASSERT_TRUE(canvas.AppendControl(display));
        canvas.RenderArea(IBounds{0, 0, 120, 120});
    }
    uint32_t Pixel(int32_t x, int32_t y) const { return canvas.BackBuffer()->PixelAt(x, y); }
    int Traced(int32_t top, int32_t bottom, int32_t left, int32_t right) const
    {
        int n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) n += Pixel(x, y) != 0;
        return n;
    }

    ICanvas canvas{nullptr, 120, 120, 40};
};

TEST_F(CurveDisplayTest, UnitSquareMapsOntoTheBoundsInclusiveOfTheLastPixel)
{
    const CurvePoint none[1] = {};
    CurveDisplay display(nullptr, kBounds, none, 0);
    EXPECT_EQ(display.PixelX(0.0f), 43.0f);
    EXPECT_EQ(display.PixelY(0.0f), 51.0f);
    EXPECT_EQ(display.PixelX(1.0f), 104.0f);
    EXPECT_EQ(display.PixelY(1.0f), 112.0f);
    EXPECT_EQ(display.PixelX(0.5f), 73.5f);
    EXPECT_EQ(display.PixelY(0.5f), 81.5f);
}

TEST_F(CurveDisplayTest, TwoPointsDrawAOnePixelLineWithBothEndsTruncated)
{
    const CurvePoint line[] = {{0.5f, 0.5f}, {1.0f, 1.0f}};
    Paint(new CurveDisplay(nullptr, kBounds, line, 2));
    EXPECT_EQ(Pixel(73, 81), kTrace);
    EXPECT_EQ(Pixel(104, 112), kTrace);
    EXPECT_EQ(Pixel(105, 113), 0u) << "nothing outside the bounds";
    EXPECT_EQ(Pixel(72, 80), 0u);
}

TEST_F(CurveDisplayTest, ThreePointsDrawABezierFromTheFirstToTheLastBentByTheMiddle)
{
    // From the bottom left to the top right, pulled toward the bottom right.
    const CurvePoint curve[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    Paint(new CurveDisplay(nullptr, kBounds, curve, 3));
    EXPECT_NE(Pixel(43, 112), 0u);
    EXPECT_NE(Pixel(104, 51), 0u);
    // The bend: the lower right quarter holds most of the trace, the upper left none.
    EXPECT_GT(Traced(82, 113, 74, 105), 20);
    EXPECT_EQ(Traced(51, 75, 43, 70), 0);
}

TEST_F(CurveDisplayTest, FewerThanTwoPointsDrawNothingAndSetPointAppendsPastTheEnd)
{
    const CurvePoint none[1] = {};
    auto* display = new CurveDisplay(nullptr, kBounds, none, 0);
    display->SetPoint(5, CurvePoint{0.0f, 0.0f});
    EXPECT_EQ(display->PointCount(), 1);
    EXPECT_TRUE(display->RedrawRequested());
    Paint(display);
    EXPECT_EQ(Traced(51, 113, 43, 105), 0);
    display->SetPoint(1, CurvePoint{1.0f, 0.0f});
    display->SetPoint(0, CurvePoint{0.0f, 1.0f});
    EXPECT_EQ(display->PointCount(), 2);
    EXPECT_EQ(display->Point(0).y, 1.0f);
}

}  // namespace
