/*
 * Keeps a pointer array inside a byte buffer whose used size is its only length, so the methods
 * read the count before they resize.
 */
#include "framework/core/PointerList.h"

#include "framework/core/GrowString.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool PointerList::Add(void* item)
{
    const int32_t count = Count();
    if (!GrowByOne()) return false;
    Items()[count] = item;
    return true;
}

void* PointerList::InsertAt(int32_t index, void* item)
{
    const int32_t count = Count();
    if (!GrowByOne()) return nullptr;
    const int32_t at = std::clamp(index, 0, count);
    // Fetched after the growth, which may have replaced the block.
    void** const items = Items();
    // With 5 items and index 2, slots 2 to 4 move to 3 to 5; the ranges overlap, hence memmove.
    std::memmove(items + at + 1, items + at, static_cast<size_t>(count - at) * sizeof(void*));
    items[at] = item;
    return item;
}

void PointerList::DeleteAt(int32_t index)
{
    const int32_t count = Count();
    if (index < 0 || index >= count) return;
    void** const items = Items();
    delete static_cast<GrowString*>(items[index]);
    std::memmove(items + index, items + index + 1, static_cast<size_t>(count - 1 - index) * sizeof(void*));
    RemoveLast();
}

bool PointerList::GrowByOne()
{
    // Multiplied in 64 bits, so an oversized list is refused instead of wrapping.
    const int64_t newUsed = int64_t{Count() + 1} * kPointerSize;
    if (newUsed > std::numeric_limits<int32_t>::max()) return false;
    buffer.Resize(static_cast<int32_t>(newUsed), false);
    return buffer.Used() == newUsed;
}

void PointerList::RemoveLast()
{
    buffer.Resize(buffer.Used() - kPointerSize, false);
}
