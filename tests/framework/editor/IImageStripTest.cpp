/*
 * Pins down two calculations of a frame strip: which frame, counted from 1, a normalised value
 * selects, and at which pixel a frame begins.
 */
#include "framework/editor/IImageStrip.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(IImageStrip, TheValuePicksTheNearestFrame)
{
    struct Case
    {
        int32_t frames;
        double value;
        int32_t frame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With 65 frames, 0.2 gives 1 + 0.2 * 64 = 13.8, so frame 14; with 3 frames, 0.25 gives
    // exactly 1.5 and goes up to 2.
    const Case cases[] = {
        {65, 0.0, 1},  {65, 0.5, 33}, {65, 1.0, 65}, {65, 0.2, 14},   {3, 0.0, 1},     {3, 0.4, 2},
        {3, 1.0, 3},   {3, 0.24, 1},  {3, 0.25, 2},  {3, 0.75, 3},    {1, 0.7, 1},     {0, 0.7, 1},
        {65, -3.0, 1}, {65, 7.0, 65}, {65, nan, 1},  {65, 1e300, 65}, {65, -1e300, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, value " << c.value);
        EXPECT_EQ(IImageStrip::FrameFor(c.frames, c.value), c.frame);
    }
}

TEST(IImageStrip, FramesStartAtTheRoundedShareOfTheStrip)
{
    // Frame 2 starts at 100 / 3 = 33.3, so 33, and frame 3 at 66.7, so 67.
    IImageStrip stacked{nullptr, 20, 100, 3, false};
    EXPECT_EQ(stacked.FrameStart(1), 0);
    EXPECT_EQ(stacked.FrameStart(2), 33);
    EXPECT_EQ(stacked.FrameStart(3), 67);
    EXPECT_EQ(stacked.FrameStart(0), 0);
    EXPECT_EQ(stacked.FrameStart(-5), 0);

    IImageStrip across{nullptr, 100, 20, 3, true};
    EXPECT_EQ(across.FrameStart(3), 67) << "side by side: along the width";
    IImageStrip single{nullptr, 100, 20, 1, false};
    EXPECT_EQ(single.FrameStart(2), 0);
}

}  // namespace
