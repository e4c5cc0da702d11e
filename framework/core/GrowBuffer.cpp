#include "framework/core/GrowBuffer.h"

#include "framework/core/Heap.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Page-granular blocks are sized so that the block plus this many bytes of
// heap bookkeeping fill whole pages.
constexpr int64_t kHeapOverhead = 96;
constexpr int64_t kPage = 4096;
constexpr int64_t kMaxPageSpare = 4194304;  // 4 MiB

int64_t RoundDownToPage(int64_t bytes)
{
    return bytes / kPage * kPage;
}
}  // namespace

GrowBuffer::GrowBuffer(int32_t granularity) : granularity(granularity) {}

GrowBuffer::~GrowBuffer()
{
    HeapRelease(data);
}

void* GrowBuffer::Resize(int32_t newSize, bool allowShrink)
{
    const int32_t n = std::max(newSize, 0);
    if (n == used) return Data();

    // A block shrinks only when asked to and when the new size falls below
    // both half the block and the block less four growth quanta.
    int64_t shrinkThreshold = 0;
    if (allowShrink && n < used)
    {
        shrinkThreshold = std::min<int64_t>(allocated / 2, int64_t{allocated} - 4 * int64_t{granularity});
        shrinkThreshold = std::max<int64_t>(shrinkThreshold, 1);
    }
    if (n <= allocated && n >= shrinkThreshold)
    {
        used = n;
        return Data();
    }

    if (n == 0)
    {
        Release();
        return nullptr;
    }

    const int32_t newAllocated = BlockSizeFor(n);
    if (newAllocated < 0) return Data();
    if (newAllocated != allocated && !Reallocate(newAllocated, std::min(used, n))) return Data();
    used = n;
    return Data();
}

int32_t GrowBuffer::BlockSizeFor(int32_t n) const
{
    const int64_t half = n / 2;
    int64_t blockSize;
    if (granularity < kPageGranularity)
    {
        blockSize = n + std::max<int64_t>(half, granularity);
    }
    else
    {
        int64_t spare = RoundDownToPage(std::max<int64_t>(half, granularity));
        spare = std::min(std::max(spare, kPage), kMaxPageSpare);
        blockSize = RoundDownToPage(n + kHeapOverhead + spare) - kHeapOverhead;
    }
    if (blockSize > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(blockSize);
}

bool GrowBuffer::Reallocate(int32_t newAllocated, int32_t keepBytes)
{
    void* block = HeapReallocate(data, static_cast<size_t>(newAllocated));
    if (block == nullptr)
    {
        // The heap could not resize in place or move the block itself: take a
        // fresh block and carry the contents over by hand.
        block = HeapAllocate(static_cast<size_t>(newAllocated));
        if (block == nullptr) return false;
        if (keepBytes > 0) std::memcpy(block, data, static_cast<size_t>(keepBytes));
        HeapRelease(data);
    }
    data = block;
    allocated = newAllocated;
    return true;
}

void GrowBuffer::Release()
{
    HeapRelease(data);
    data = nullptr;
    allocated = 0;
    used = 0;
}

void GrowBuffer::Swap(GrowBuffer& other)
{
    std::swap(data, other.data);
    std::swap(allocated, other.allocated);
    std::swap(used, other.used);
}
