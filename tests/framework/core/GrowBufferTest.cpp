#include "framework/core/GrowBuffer.h"

#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Fills the used bytes with a pattern that depends on the position.
void FillPattern(GrowBuffer& buffer)
{
    auto* bytes = static_cast<unsigned char*>(buffer.Data());
    for (int32_t i = 0; i < buffer.Used(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
}

// True when the first `count` bytes still hold the pattern.
bool HoldsPattern(const GrowBuffer& buffer, int32_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer.Data());
    for (int32_t i = 0; i < count; ++i)
    {
        if (bytes[i] != static_cast<unsigned char>(i * 7 + 3)) return false;
    }
    return true;
}

struct GrowthCase
{
    int32_t granularity;
    int32_t newSize;
    int32_t expectedAllocated;
};

TEST(GrowBufferResize, GrowsEmptyBufferByTheGrowthRule)
{
    const GrowthCase cases[] = {
        {4096, 8, 4000},            // the first pointer of a list
        {4096, 4000, 8096},         // a page-sized block at its limit gets another page
        {4096, 4001, 8096},         // two pages less 96 bytes
        {4096, 20000, 24480},       // spare of half the size, rounded down to pages
        {4096, 9000000, 13193120},  // spare capped at 4 MiB
        {8192, 8, 8096},            // a larger granularity is the least spare
        {128, 10, 138},             // text: granularity as the least spare
        {128, 300, 450},            // text: half the size as spare
        {128, 1, 129},
    };
    for (const GrowthCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "granularity " << c.granularity << ", size " << c.newSize);
        GrowBuffer buffer(c.granularity);
        void* block = buffer.Resize(c.newSize, false);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(buffer.Data(), block);
        EXPECT_EQ(buffer.Used(), c.newSize);
        EXPECT_EQ(buffer.Allocated(), c.expectedAllocated);
        if (c.granularity >= 4096)
        {
            EXPECT_EQ((buffer.Allocated() + 96) % 4096, 0);
        }
    }
}

TEST(GrowBufferResize, ZeroAndNegativeSizes)
{
    struct Case
    {
        int32_t newSize;
        bool allowShrink;
        bool keepsBlock;
    };
    const Case cases[] = {
        {-5, false, true},
        {-5, true, false},
        {0, false, true},
        {0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.newSize << ", shrink " << c.allowShrink);
        GrowBuffer buffer;
        buffer.Resize(100, false);
        EXPECT_EQ(buffer.Resize(c.newSize, c.allowShrink), nullptr);
        EXPECT_EQ(buffer.Used(), 0);
        EXPECT_EQ(buffer.Data(), nullptr);
        EXPECT_EQ(buffer.Allocated(), c.keepsBlock ? 4000 : 0);
    }
}

TEST(GrowBufferResize, ShrinksOnlyWhenAskedAndFarBelowTheBlock)
{
    struct Case
    {
        int32_t granularity;
        int32_t grownTo;
        int32_t shrunkTo;
        bool allowShrink;
        int32_t expectedAllocated;
    };
    const Case cases[] = {
        {4096, 4001, 100, true, 8096},      // not larger than four quanta: the threshold is 1
        {4096, 29000, 100, true, 4000},     // ten pages less 96 bytes
        {4096, 29000, 100, false, 40864},   // never without allowShrink
        {4096, 29000, 20432, true, 40864},  // half the block is not below the threshold
        {4096, 29000, 20431, true, 28576}, {128, 300, 10, true, 450},  // not larger than four quanta
        {128, 2000, 10, true, 138},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "granularity " << c.granularity << ", " << c.grownTo << " to " << c.shrunkTo
                                        << ", shrink " << c.allowShrink);
        GrowBuffer buffer(c.granularity);
        buffer.Resize(c.grownTo, false);
        FillPattern(buffer);
        EXPECT_NE(buffer.Resize(c.shrunkTo, c.allowShrink), nullptr);
        EXPECT_EQ(buffer.Used(), c.shrunkTo);
        EXPECT_EQ(buffer.Allocated(), c.expectedAllocated);
        EXPECT_TRUE(HoldsPattern(buffer, c.shrunkTo));
    }
}

// Growth and shrinking keep the contents, whether the heap resizes the block
// itself or the buffer falls back to a fresh block and copies them over.
TEST(GrowBufferResize, KeepsContentsWhenTheBlockIsReplaced)
{
    struct Case
    {
        int32_t from;
        int32_t to;
        bool allowShrink;
        int32_t expectedAllocated;
    };
    const Case cases[] = {
        {100, 5000, false, 8096},
        {3000, 60000, false, 85920},
        {29000, 100, true, 4000},
    };
    for (const Case& c : cases)
    {
        for (const bool heapResizeFails : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", heap resize fails " << heapResizeFails);
            GrowBuffer buffer;
            buffer.Resize(c.from, false);
            FillPattern(buffer);
            auto heap = heapResizeFails ? HeapFailureScope::NthRequest(1) : HeapFailureScope::CountOnly();
            ASSERT_NE(buffer.Resize(c.to, c.allowShrink), nullptr);
            EXPECT_EQ(buffer.Used(), c.to);
            EXPECT_EQ(buffer.Allocated(), c.expectedAllocated);
            EXPECT_TRUE(HoldsPattern(buffer, c.from < c.to ? c.from : c.to));
            EXPECT_EQ(heap.Requests(), heapResizeFails ? 2 : 1);
        }
    }
}

TEST(GrowBufferResize, FailedBlockLeavesBufferAsItWas)
{
    struct Case
    {
        int32_t from;
        int32_t to;
        bool allowShrink;
    };
    const Case cases[] = {
        {0, 10, false},
        {100, 5000, false},
        {29000, 100, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        GrowBuffer buffer;
        buffer.Resize(c.from, false);
        FillPattern(buffer);
        void* const block = buffer.Data();
        const int32_t allocated = buffer.Allocated();

        auto heap = HeapFailureScope::AllRequests();
        EXPECT_EQ(buffer.Resize(c.to, c.allowShrink), block);
        EXPECT_EQ(heap.Failures(), 2);  // the heap's own resize and the fresh block
        EXPECT_EQ(buffer.Data(), block);
        EXPECT_EQ(buffer.Used(), c.from);
        EXPECT_EQ(buffer.Allocated(), allocated);
        EXPECT_TRUE(HoldsPattern(buffer, c.from));
    }
}

TEST(GrowBufferResize, SizeWithinTheBlockNeedsNoHeap)
{
    GrowBuffer buffer;
    buffer.Resize(10, false);
    void* const block = buffer.Data();

    auto heap = HeapFailureScope::AllRequests();
    for (const int32_t size : {4000, 1, 3999, 2000})
    {
        EXPECT_EQ(buffer.Resize(size, true), block);
        EXPECT_EQ(buffer.Used(), size);
    }
    EXPECT_EQ(heap.Requests(), 0);
    EXPECT_EQ(buffer.Allocated(), 4000);
}

TEST(GrowBufferResize, RefusesSizesWhoseBlockDoesNotFitTheCount)
{
    const int32_t largest = std::numeric_limits<int32_t>::max();
    struct Case
    {
        int32_t granularity;
        int32_t newSize;
    };
    const Case cases[] = {
        {4096, largest},
        {4096, largest - 4096},
        {128, largest},
        {128, 1500000000},  // the size fits, its spare does not
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "granularity " << c.granularity << ", size " << c.newSize);
        GrowBuffer buffer(c.granularity);
        buffer.Resize(10, false);
        void* const block = buffer.Data();
        const int32_t allocated = buffer.Allocated();

        auto heap = HeapFailureScope::CountOnly();
        EXPECT_EQ(buffer.Resize(c.newSize, false), block);
        EXPECT_EQ(heap.Requests(), 0);
        EXPECT_EQ(buffer.Used(), 10);
        EXPECT_EQ(buffer.Allocated(), allocated);
    }
}

}  // namespace
