// The envelope history on its own: what a new display draws, when a pushed value shows, inverse,
// the ring's order once it has gone round, and the repaint that a push asks for.

#include "product/editor/SignalDisplay.h"

#include "framework/editor/ICanvas.h"
#include "raster/RasterSysBitmap.h"

#include <gtest/gtest.h>

namespace
{

constexpr IBounds kBounds{43, 315, 299, 369};

class SignalDisplayTest : public ::testing::Test
{
protected:
    SignalDisplayTest()
    {
        canvas.PrepareBackBuffers();
        display->SetColour(IArgb{255, 64, 64, 64});
        canvas.AppendControl(display);
    }

    void Paint()
    {
        canvas.BackBuffer()->Fill(0);
        canvas.RenderArea(kBounds);
    }
    bool Traced(int32_t x, int32_t y) const { return canvas.BackBuffer()->PixelAt(x, y) != 0; }
    // Whether any pixel of the column is traced in the rows top .. bottom - 1.
    bool ColumnTraced(int32_t x, int32_t top, int32_t bottom) const
    {
        for (int32_t y = top; y < bottom; ++y)
            if (Traced(x, y)) return true;
        return false;
    }

    ICanvas canvas{nullptr, 320, 400, 40};
    SignalDisplay* display = new SignalDisplay(nullptr, kBounds, 2.0);
};

TEST_F(SignalDisplayTest, ANewDisplayDrawsAFlatLineOnItsBottomRow)
{
    EXPECT_EQ(display->Columns(), 256);
    EXPECT_EQ(display->HistoryLength(), 258);
    EXPECT_DOUBLE_EQ(display->ColumnsPerSecond(), 128.0);
    Paint();
    for (int32_t i = 0; i < display->HistoryLength(); ++i) EXPECT_EQ(display->Snapshot()[i], 0.0);
    for (int32_t x : {43, 170, 298})
    {
        EXPECT_TRUE(Traced(x, 368)) << x;
        EXPECT_FALSE(ColumnTraced(x, 315, 367)) << x;
    }
}

TEST_F(SignalDisplayTest, APushedValueShowsAtTheRightEndOnceTheNextArrives)
{
    display->PushValue(1.0, false);
    Paint();
    EXPECT_EQ(display->Snapshot()[257], 1.0);
    EXPECT_FALSE(ColumnTraced(298, 315, 360)) << "the newest value is not drawn";
    display->PushValue(0.0, false);
    Paint();
    EXPECT_EQ(display->Snapshot()[256], 1.0);
    EXPECT_TRUE(Traced(298, 315)) << "on the top row at the right end";
    EXPECT_FALSE(ColumnTraced(200, 315, 367));
}

TEST_F(SignalDisplayTest, InverseStoresOneMinusTheValue)
{
    display->PushValue(1.0, true);
    display->PushValue(0.25, true);
    Paint();
    EXPECT_EQ(display->Snapshot()[256], 0.0);
    EXPECT_EQ(display->Snapshot()[257], 0.75);
    EXPECT_FALSE(ColumnTraced(298, 315, 367)) << "a peak of 1.0 lies on the bottom row";
}

TEST_F(SignalDisplayTest, TheHistoryKeepsTheLastValuesOldestFirstOnceTheRingHasGoneRound)
{
    for (int i = 1; i <= 300; ++i) display->PushValue(i / 1000.0, false);
    Paint();
    for (int32_t k = 0; k < 258; ++k) EXPECT_DOUBLE_EQ(display->Snapshot()[k], (300 - 257 + k) / 1000.0) << k;
}

TEST_F(SignalDisplayTest, APushAsksForOnePaintAtTheNextTick)
{
    canvas.PaintFrame();
    EXPECT_FALSE(canvas.PaintFrame()) << "nothing dirty, nothing drawn";
    display->PushValue(0.5, false);
    EXPECT_TRUE(canvas.PaintFrame());
    EXPECT_FALSE(canvas.PaintFrame());
}

}  // namespace
