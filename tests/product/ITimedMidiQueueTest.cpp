/*
 * Checks a queue of timed MIDI messages that stays sorted by offset while it compacts, grows, is
 * resized or is refused memory. A message carries its arrival number as a tag in its data bytes,
 * so the tags read back from the buffer show both the order and any loss. Entries from front to
 * end - 1 are still to be applied, and tests set front by hand to play the consumer that has
 * applied the earlier ones. Heap scopes count or refuse requests while they are alive, so where a
 * scope opens and closes decides which queue calls it affects.
 */
#include "product/ITimedMidiQueue.h"

#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kProductCapacity = 1024;
constexpr int32_t kProductGrowStep = 1024;

// A note-on whose two data bytes carry `tag`, the message's number in the
// order of arrival.
ITimedMidiMessage Message(int32_t offset, int tag)
{
    // Tag 1024 becomes data1 = 0 and data2 = 4, which TagOf joins again to 0 | (4 << 8) = 1024.
    // The bytes use all eight bits, beyond MIDI's data range of 0 to 127, so tags from 0 to 65535
    // survive the round trip.
    return ITimedMidiMessage{offset, 0x90, static_cast<uint8_t>(tag & 0xFF), static_cast<uint8_t>((tag >> 8) & 0xFF)};
}

int TagOf(const ITimedMidiMessage& message)
{
    return message.data1 | (message.data2 << 8);
}

// The tags of the entries from `first` to end - 1.
std::vector<int> Tags(const ITimedMidiQueue& queue, int32_t first)
{
    std::vector<int> tags;
    // Reads the buffer directly instead of starting at front, so a caller passing 0 also sees the
    // applied entries.
    for (int32_t i = first; i < queue.end; ++i) tags.push_back(TagOf(queue.buffer[i]));
    return tags;
}

std::vector<int> UnappliedTags(const ITimedMidiQueue& queue)
{
    return Tags(queue, queue.front);
}

// Adds `count` messages with offsets and tags firstTag, firstTag + 1, ...
void AddAscending(ITimedMidiQueue& queue, int count, int firstTag = 0)
{
    // Offset and tag are the same number, so a correctly sorted queue filled by this helper reads
    // back as a plain Range.
    for (int i = 0; i < count; ++i) queue.Add(Message(firstTag + i, firstTag + i));
}

// Both ends are included: Range(0, 3) is 0, 1, 2, 3. A last below first gives an empty vector.
std::vector<int> Range(int first, int last)
{
    std::vector<int> values;
    for (int i = first; i <= last; ++i) values.push_back(i);
    return values;
}

struct OrderCase
{
    const char* label;
    std::vector<int32_t> offsets;  // in the order of arrival
    std::vector<int> expected;     // arrival numbers in queue order
};

class TimedMidiQueueOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(TimedMidiQueueOrder, SortsByOffsetKeepingArrivalOrderAmongEquals)
{
    ITimedMidiQueue queue(kProductCapacity, kProductGrowStep);
    for (size_t i = 0; i < GetParam().offsets.size(); ++i)
        queue.Add(Message(GetParam().offsets[i], static_cast<int>(i)));

    EXPECT_EQ(queue.front, 0);
    EXPECT_EQ(UnappliedTags(queue), GetParam().expected);
    // The tag leads back to the offset the message arrived with, which shows that entries were
    // moved whole when a later message was inserted before them.
    for (int32_t i = 0; i < queue.end; ++i)
        EXPECT_EQ(queue.buffer[i].offset, GetParam().offsets[static_cast<size_t>(TagOf(queue.buffer[i]))]);
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// InsertedBetweenEquals, step by step: offsets 2, 4, 4 arrive in order as 0, 1, 2; offset 3 goes
// before both fours, giving 0, 3, 1, 2; the second offset 2 goes behind the first, giving 0, 4, 3,
// 1, 2. ExtremeOffsets would expose a comparison by subtraction, because kMax - kMin does not fit
// in int32_t.
INSTANTIATE_TEST_SUITE_P(Offsets, TimedMidiQueueOrder,
                         testing::Values(OrderCase{"LaterEqualOffsetGoesBehind", {5, 3, 5, 0}, {3, 1, 0, 2}},
                                         OrderCase{"InOrder", {0, 1, 1, 2}, {0, 1, 2, 3}},
                                         OrderCase{"Reversed", {3, 2, 1, 0}, {3, 2, 1, 0}},
                                         OrderCase{"AllEqual", {7, 7, 7}, {0, 1, 2}},
                                         OrderCase{"EarlierOffsetPassesARunOfEquals", {5, 5, 3, 5}, {2, 0, 1, 3}},
                                         OrderCase{"InsertedBetweenEquals", {2, 4, 4, 3, 2}, {0, 4, 3, 1, 2}},
                                         OrderCase{"SignedOffsets", {0, -1, 2, -5}, {3, 1, 0, 2}},
                                         OrderCase{"ExtremeOffsets", {kMax, 0, kMin, -1}, {2, 3, 1, 0}}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.label; });

class ITimedMidiQueueTest : public testing::Test
{
protected:
    // Fills the queue of the product's size to the brim, offsets and tags
    // 0 to 1023.
    void Fill() { AddAscending(queue, kProductCapacity); }

    // Constructed before the test body runs, so its buffer is requested before a heap scope in
    // that body can refuse it.
    ITimedMidiQueue queue{kProductCapacity, kProductGrowStep};
};

// Applied entries before front are history: a message due earlier than every
// unapplied one goes to front, not before them.
TEST_F(ITimedMidiQueueTest, InsertionStaysBehindAppliedEntries)
{
    AddAscending(queue, 4);
    queue.front = 2;

    // Offset -1 is below every stored offset but stops at index 2, where front is. Offset 1 then
    // lands between it and offset 2, so the unapplied part reads -1, 1, 2, 3.
    queue.Add(Message(-1, 4));
    queue.Add(Message(1, 5));

    EXPECT_EQ(Tags(queue, 0), (std::vector<int>{0, 1, 4, 5, 2, 3}));
    EXPECT_EQ(queue.front, 2);
}

TEST_F(ITimedMidiQueueTest, MessageBeyondCapacityGrowsByOneStepAndKeepsOrder)
{
    Fill();
    ASSERT_EQ(queue.capacity, 1024);

    // Offset 0 ties with tag 0, so the new message belongs at index 1. Growth therefore has to
    // keep the old entries and still leave the insertion in the middle correct.
    queue.Add(Message(0, 1024));

    EXPECT_EQ(queue.capacity, 2048);
    EXPECT_EQ(queue.end, 1025);
    std::vector<int> expected = Range(1, 1023);
    expected.insert(expected.begin(), {0, 1024});
    EXPECT_EQ(UnappliedTags(queue), expected);
}

TEST_F(ITimedMidiQueueTest, FullQueueWithAppliedEntriesCompactsInsteadOfGrowing)
{
    Fill();
    queue.front = 10;
    const auto heap = HeapFailureScope::CountOnly();

    // The 1014 unapplied entries move to the start of the buffer, which frees ten places. Offset 5
    // is earlier than the first of them, offset 10, so the new message comes first and end becomes
    // 1015.
    queue.Add(Message(5, 1024));

    // Read straight after Add, before the vectors of expected tags are built, so the count covers
    // the queue's work alone.
    EXPECT_EQ(heap.Requests(), 0);
    EXPECT_EQ(queue.capacity, 1024);
    EXPECT_EQ(queue.front, 0);
    EXPECT_EQ(queue.end, 1015);
    std::vector<int> expected = Range(10, 1023);
    expected.insert(expected.begin(), 1024);
    EXPECT_EQ(UnappliedTags(queue), expected);
}

TEST_F(ITimedMidiQueueTest, FailedGrowthDropsTheMessageAndLeavesTheQueueIntact)
{
    Fill();
    const ITimedMidiMessage* bufferBefore = queue.buffer;
    {
        const auto failing = HeapFailureScope::AllRequests();
        queue.Add(Message(0, 2000));
        // One failure means that Add asks for memory once and gives up without a second attempt.
        EXPECT_EQ(failing.Failures(), 1);
    }
    EXPECT_EQ(queue.buffer, bufferBefore);
    EXPECT_EQ(queue.capacity, 1024);
    EXPECT_EQ(queue.front, 0);
    EXPECT_EQ(UnappliedTags(queue), Range(0, 1023));

    // The failing scope has closed, so the same kind of Add now grows the queue. A refusal leaves
    // no lasting mark that would block later growth.
    queue.Add(Message(0, 2001));
    EXPECT_EQ(queue.capacity, 2048);
    EXPECT_EQ(queue.end, 1025);
}

TEST(ITimedMidiQueue, FullQueueWithoutGrowStepDropsTheMessage)
{
    ITimedMidiQueue queue(4, 0);
    AddAscending(queue, 5);
    EXPECT_EQ(queue.capacity, 4);
    EXPECT_EQ(UnappliedTags(queue), Range(0, 3));
}

TEST(ITimedMidiQueue, WithoutABufferFromConstructionTheFirstAddGrowsIt)
{
    std::unique_ptr<ITimedMidiQueue> queue;
    {
        const auto failing = HeapFailureScope::AllRequests();
        // The queue object itself must still be created here, since the next lines use it; the
        // request meant to fail is the one for its buffer. The pointer is declared outside the
        // block so that the queue outlives the scope.
        queue = std::make_unique<ITimedMidiQueue>(kProductCapacity, kProductGrowStep);
        EXPECT_EQ(queue->buffer, nullptr);
        EXPECT_EQ(queue->capacity, 0);

        queue->Add(Message(3, 0));
        EXPECT_EQ(queue->end, 0);
    }
    queue->Add(Message(3, 1));
    EXPECT_EQ(queue->capacity, 1024);
    EXPECT_EQ(UnappliedTags(*queue), (std::vector<int>{1}));
}

struct GrowCase
{
    int32_t capacity;
    int32_t growStep;
    int32_t grown;
};

class TimedMidiQueueGrow : public testing::TestWithParam<GrowCase>
{
};

TEST_P(TimedMidiQueueGrow, ReachesTheNextMultipleOfTheStep)
{
    ITimedMidiQueue queue(GetParam().capacity, GetParam().growStep);
    AddAscending(queue, 3);

    // Grow is called directly, although the queue may still have room. The three messages stored
    // before it must come through the change of buffer.
    ASSERT_TRUE(queue.Grow());
    EXPECT_EQ(queue.capacity, GetParam().grown);
    EXPECT_EQ(UnappliedTags(queue), Range(0, 2));
}

// The new capacity is (capacity / step + 1) * step in whole numbers: 1000 with step 512 gives 2 *
// 512 = 1024, and 1024 gives 3 * 512 = 1536. With capacity 0 the first Add already grows the queue
// to 1024, so the explicit Grow reaches 2048.
INSTANTIATE_TEST_SUITE_P(Steps, TimedMidiQueueGrow,
                         testing::Values(GrowCase{1000, 512, 1024}, GrowCase{1024, 512, 1536},
                                         GrowCase{1024, 1024, 2048}, GrowCase{0, 1024, 2048}, GrowCase{3, 1, 4}),
                         [](const testing::TestParamInfo<GrowCase>& info) {
                             return "Capacity" + std::to_string(info.param.capacity) + "Step" +
                                    std::to_string(info.param.growStep);
                         });

struct ResizeCase
{
    int32_t blockLength;
    int32_t capacity;
    int32_t growStep;
};

class TimedMidiQueueResize : public testing::TestWithParam<ResizeCase>
{
};

// Every block length, also none or a negative one, leaves a queue that takes
// messages and can grow.
TEST_P(TimedMidiQueueResize, RoundsToWholePagesOfMessages)
{
    ITimedMidiQueue queue(kProductCapacity, kProductGrowStep);
    queue.Resize(GetParam().blockLength);
    EXPECT_EQ(queue.capacity, GetParam().capacity);
    EXPECT_EQ(queue.growStep, GetParam().growStep);

    // The count is computed before the first Add, so the growth caused by the last message does
    // not move the goal.
    AddAscending(queue, queue.capacity + 1);
    EXPECT_EQ(queue.end, GetParam().capacity + 1);
    EXPECT_EQ(queue.capacity, GetParam().capacity + GetParam().growStep);
}

INSTANTIATE_TEST_SUITE_P(BlockLengths, TimedMidiQueueResize,
                         testing::Values(ResizeCase{1, 512, 512}, ResizeCase{512, 512, 512},
                                         ResizeCase{513, 1024, 1024}, ResizeCase{1000, 1024, 1024},
                                         ResizeCase{4096, 4096, 4096}, ResizeCase{0, 512, 512},
                                         ResizeCase{-1, 512, 512}, ResizeCase{kMin, 512, 512}),
                         [](const testing::TestParamInfo<ResizeCase>& info)
                         {
                             const int32_t length = info.param.blockLength;
                             // A test name may not contain a minus sign, hence the word. The
                             // negation is done in 64 bits because -kMin does not fit in int32_t.
                             return length < 0 ? "Minus" + std::to_string(-int64_t{length}) : std::to_string(length);
                         });

struct HeldCase
{
    int32_t applied;
    int32_t stored;
    int32_t blockLength;
    int32_t capacity;
    int32_t growStep;
};

class TimedMidiQueueResizeHeld : public testing::TestWithParam<HeldCase>
{
};

// Resize compacts first and never cuts off a held message.
TEST_P(TimedMidiQueueResizeHeld, KeepsTheUnappliedMessages)
{
    ITimedMidiQueue queue(kProductCapacity, kProductGrowStep);
    AddAscending(queue, GetParam().stored);
    queue.front = GetParam().applied;

    queue.Resize(GetParam().blockLength);

    EXPECT_EQ(queue.front, 0);
    EXPECT_EQ(queue.capacity, GetParam().capacity);
    EXPECT_EQ(queue.growStep, GetParam().growStep);
    EXPECT_EQ(UnappliedTags(queue), Range(GetParam().applied, GetParam().stored - 1));
}

// With 100 of 600 applied, the 500 left fit into one page of 512. With none applied, 600 need
// 1024, while the grow step still follows the block length and is 512.
INSTANTIATE_TEST_SUITE_P(Held, TimedMidiQueueResizeHeld,
                         testing::Values(HeldCase{100, 600, 1, 512, 512}, HeldCase{0, 600, 1, 1024, 512},
                                         HeldCase{0, 1024, 0, 1024, 512}, HeldCase{0, 1025, 4096, 4096, 4096}),
                         [](const testing::TestParamInfo<HeldCase>& info)
                         {
                             return "Applied" + std::to_string(info.param.applied) + "Stored" +
                                    std::to_string(info.param.stored) + "Block" +
                                    std::to_string(info.param.blockLength);
                         });

TEST_F(ITimedMidiQueueTest, FailedResizeKeepsBufferAndCapacity)
{
    AddAscending(queue, 3);
    const ITimedMidiMessage* bufferBefore = queue.buffer;
    {
        const auto failing = HeapFailureScope::AllRequests();
        queue.Resize(4096);
        EXPECT_EQ(failing.Failures(), 1);
    }
    EXPECT_EQ(queue.buffer, bufferBefore);
    EXPECT_EQ(queue.capacity, 1024);
    // The grow step is taken over even though the buffer could not be replaced, so later growth
    // goes by the new block length.
    EXPECT_EQ(queue.growStep, 4096);
    EXPECT_EQ(UnappliedTags(queue), Range(0, 2));
}

// Sizes at the limit of the 32-bit count: nothing overflows, and the heap's
// refusal leaves the queue as it was.
TEST_F(ITimedMidiQueueTest, HugeSizesStayWithinTheCount)
{
    const auto failing = HeapFailureScope::RequestsAbove(1 << 20);
    queue.Resize(kMax);
    EXPECT_EQ(queue.capacity, 1024);
    // Rounding up would pass kMax, so the step is the largest multiple of 512 below it: 4194303 *
    // 512 = 2147483136.
    EXPECT_EQ(queue.growStep, kMax / 512 * 512);

    Fill();
    queue.Add(Message(0, 5000));
    EXPECT_EQ(queue.capacity, 1024);
    EXPECT_EQ(UnappliedTags(queue), Range(0, 1023));

    // A capacity so large that the next step would pass the count.
    const int32_t realCapacity = queue.capacity;
    // The buffer still holds 1024 entries, so no Add may run until the real capacity is restored.
    // Grow has to refuse because the next multiple, 2 * 2147483136, exceeds kMax.
    queue.capacity = kMax - 1;
    EXPECT_FALSE(queue.Grow());
    EXPECT_EQ(queue.capacity, kMax - 1);
    queue.capacity = realCapacity;
}
}  // namespace
