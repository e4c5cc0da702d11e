#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if QUORVITAN_COUNTS_NEW

namespace
{
std::atomic<int> newCalls{0};

// Out of line, so that the compiler does not pair an inlined free with the operator new that
// it sees inlined elsewhere and call them mismatched.
__attribute__((noinline)) void* CountedAllocate(std::size_t size) noexcept
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

__attribute__((noinline)) void Release(void* block) noexcept
{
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

#else

int NewCalls()
{
    return 0;
}

#endif
