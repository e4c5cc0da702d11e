/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count calls and live blocks and can fail on request. The forms of new all go through
 * CountedAllocate, which asks NextCallFails before it allocates; the forms of delete all go
 * through Release. The counters are atomics shared by all threads. Where QUORVITAN_COUNTS_NEW is
 * 0, only stubs with the same signatures remain.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if QUORVITAN_COUNTS_NEW

namespace
{
std::atomic<int> newCalls{0};
std::atomic<int> liveBlocks{0};
// The calls that fail, numbered from the call after SetNewFailures; none while first is 0.
std::atomic<int> failingFirst{0};
std::atomic<int> failingLast{0};
std::atomic<int> callsSinceSet{0};

// Calls are numbered only while a range is set. After SetNewFailures(2, 3), call 1 succeeds, 2 and
// 3 fail, and 4 succeeds again.
bool NextCallFails() noexcept
{
    const int first = failingFirst.load(std::memory_order_relaxed);
    if (first == 0) return false;
    const int call = callsSinceSet.fetch_add(1, std::memory_order_relaxed) + 1;
    return call >= first && call <= failingLast.load(std::memory_order_relaxed);
}

// Out of line, so that the compiler does not pair an inlined free with the operator new that
// it sees inlined elsewhere and call them mismatched.
__attribute__((noinline)) void* CountedAllocate(std::size_t size) noexcept
{
    // Counted before the failure check, so a call made to fail still adds to NewCalls() but never
    // to the live blocks.
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (NextCallFails()) return nullptr;
    // malloc(0) may answer null, which would pass for running out of memory.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block != nullptr) liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

__attribute__((noinline)) void Release(void* block) noexcept
{
    // Deleting null is legal and matches no counted block, so it must not lower the count.
    if (block != nullptr) liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size)
{
    void* block = CountedAllocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new[](std::size_t size)
{
    void* block = CountedAllocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
// The size is not needed, since free takes the pointer alone.
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

int NewCalls()
{
    return newCalls.load(std::memory_order_relaxed);
}

int LiveNewBlocks()
{
    return liveBlocks.load(std::memory_order_relaxed);
}

void SetNewFailures(int first, int last)
{
    // Numbering restarts with each call, so the next operator new is call 1 even if an earlier
    // range was still set.
    callsSinceSet.store(0, std::memory_order_relaxed);
    failingLast.store(last, std::memory_order_relaxed);
    failingFirst.store(first, std::memory_order_relaxed);
}

#else

int NewCalls()
{
    return 0;
}

int LiveNewBlocks()
{
    return 0;
}

void SetNewFailures(int, int) {}

#endif
