#include "product/ITimedMidiQueue.h"

#include "framework/core/Heap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace
{
// Capacities are whole pages of messages.
constexpr int64_t kPageMessages = 4096 / static_cast<int64_t>(sizeof(ITimedMidiMessage));
// The largest capacity of whole pages that the signed 32-bit count can hold.
constexpr int32_t kMaxPagedCapacity =
    static_cast<int32_t>(std::numeric_limits<int32_t>::max() / kPageMessages * kPageMessages);

static_assert(std::numeric_limits<size_t>::max() / sizeof(ITimedMidiMessage) >=
                  static_cast<size_t>(std::numeric_limits<int32_t>::max()),
              "the byte size of every capacity fits size_t");

// `messages` rounded up to whole pages, at least one page, and no more than
// the count can hold.
int32_t RoundUpToPages(int32_t messages)
{
    const int64_t pages = (std::max<int64_t>(messages, 1) + kPageMessages - 1) / kPageMessages;
    return static_cast<int32_t>(std::min<int64_t>(pages * kPageMessages, kMaxPagedCapacity));
}
}  // namespace

ITimedMidiQueue::ITimedMidiQueue(int32_t capacity, int32_t growStep) : growStep(growStep)
{
    if (capacity > 0) Reallocate(capacity);
}

ITimedMidiQueue::~ITimedMidiQueue()
{
    HeapRelease(buffer);
}

void ITimedMidiQueue::Add(const ITimedMidiMessage& message)
{
    if (end >= capacity)
    {
        if (front > 0)
            Compact();
        else if (!Grow())
            return;
    }

    // Host events arrive mostly in offset order, so the place is searched
    // backwards from the last entry.
    int32_t position = end;
    while (position > front && buffer[position - 1].offset > message.offset) --position;

    if (position < end)
    {
        std::memmove(buffer + position + 1, buffer + position,
                     static_cast<size_t>(end - position) * sizeof(ITimedMidiMessage));
    }
    buffer[position] = message;
    ++end;
}

void ITimedMidiQueue::Resize(int32_t blockLength)
{
    Compact();

    growStep = RoundUpToPages(blockLength);
    int32_t newCapacity = growStep;
    if (end > newCapacity) newCapacity = std::max(RoundUpToPages(end), end);

    if (newCapacity != capacity) Reallocate(newCapacity);
}

bool ITimedMidiQueue::Grow()
{
    if (growStep <= 0) return false;
    const int64_t newCapacity = int64_t{growStep} * (capacity / growStep + 1);
    if (newCapacity > std::numeric_limits<int32_t>::max()) return false;
    return Reallocate(static_cast<int32_t>(newCapacity));
}

void ITimedMidiQueue::Compact()
{
    if (front == 0) return;
    std::memmove(buffer, buffer + front, static_cast<size_t>(end - front) * sizeof(ITimedMidiMessage));
    end -= front;
    front = 0;
}

bool ITimedMidiQueue::Reallocate(int32_t newCapacity)
{
    void* block = HeapReallocate(buffer, static_cast<size_t>(newCapacity) * sizeof(ITimedMidiMessage));
    if (block == nullptr) return false;
    buffer = static_cast<ITimedMidiMessage*>(block);
    capacity = newCapacity;
    return true;
}
