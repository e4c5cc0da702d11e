/*
 * Pins down the edge rules of IBounds with small integer rectangles. A point on the left or top
 * edge is inside and one on the right or bottom edge is not, while the intersection test accepts a
 * touch on one side only, so its answer depends on the order of the operands. The empty rectangle
 * contains no point, meets nothing and leaves a union unchanged.
 */
#include "framework/editor/IBounds.h"

#include <gtest/gtest.h>

namespace
{

TEST(IBounds, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    const IBounds box{10, 10, 20, 20};
    struct Case
    {
        int32_t x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 10, true}, Case{19, 19, true}, Case{20, 15, false}, Case{15, 20, false},
                          Case{9, 15, false}, Case{15, 9, false}})
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(box.Contains(c.x, c.y), c.inside);
    }
    EXPECT_FALSE(IBounds{}.Contains(0, 0)) << "the empty rectangle contains no point";
}

TEST(IBounds, IntersectsWhenTheRightEdgeTouchesTheOthersLeftButNotTheOtherWayRound)
{
    const IBounds left{0, 0, 10, 10};
    const IBounds right{10, 0, 20, 10};
    EXPECT_TRUE(left.Intersects(right));
    EXPECT_EQ(left.Overlap(right), (IBounds{10, 0, 10, 10})) << "an overlap of zero width";
    EXPECT_FALSE(right.Intersects(left));
    EXPECT_EQ(right.Overlap(left), IBounds{});

    const IBounds below{0, 10, 10, 20};
    EXPECT_TRUE(left.Intersects(below));
    EXPECT_FALSE(below.Intersects(left));
    EXPECT_FALSE(left.Intersects(IBounds{})) << "nothing intersects the empty rectangle";
    EXPECT_FALSE(IBounds{}.Intersects(left));
    // Each edge is settled on its own: 30 is cut to 10 on the right, while 2 and 8 stay.
    EXPECT_EQ((IBounds{0, 0, 10, 10}.Overlap(IBounds{5, 2, 30, 8})), (IBounds{5, 2, 10, 8}));
}

TEST(IBounds, UnionGrowsOverBothAndTheEmptyRectangleAddsNothing)
{
    IBounds area;
    area.Union(IBounds{5, 5, 8, 8});
    EXPECT_EQ(area, (IBounds{5, 5, 8, 8}));
    area.Union(IBounds{});
    EXPECT_EQ(area, (IBounds{5, 5, 8, 8}));

    IBounds grown{0, 0, 4, 4};
    // Left stays 0, right becomes 9, bottom becomes 6.
    grown.Union(IBounds{2, 3, 9, 6});
    EXPECT_EQ(grown, (IBounds{0, 0, 9, 6}));
}

}  // namespace
