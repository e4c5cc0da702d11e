// Rendering a block on the audio thread must not touch the heap once the plug-in is set up.
//
// Two counters watch it: the framework's heap seam (every growable container of the framework
// takes its memory there), and, where this program replaces the global operator new and
// delete, every C++ allocation. The sanitizer builds keep their own operator new, which checks
// that each block is freed by its matching form of delete; there only the seam is counted.

#include "framework/core/IEffectBase.h"

#include "framework/core/GrowBuffer.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVITAN_COUNTS_NEW 0
#else
#define QUORVITAN_COUNTS_NEW 1
#endif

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
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

#endif

namespace
{
int NewCalls()
{
#if QUORVITAN_COUNTS_NEW
    return newCalls.load(std::memory_order_relaxed);
#else
    return 0;
#endif
}

enum class Render
{
    Processed,
    Bypassed,
    BypassedWithLatency,
};

TEST(RenderAllocation, CountersSeeAllocations)
{
    // Without this the test below could not fail.
    auto heap = HeapFailureScope::CountOnly();
    const int before = NewCalls();
    int* volatile item = new int(1);
    delete item;
    const int newCallsDuring = NewCalls() - before;
    GrowBuffer buffer;
    buffer.Resize(16, false);
    EXPECT_EQ(heap.Requests(), 1);
    EXPECT_EQ(newCallsDuring, QUORVITAN_COUNTS_NEW);
}

TEST(RenderAllocation, WarmedUpBlockAllocatesNothing)
{
    constexpr int kFrames = 512;
    for (Render render : {Render::Processed, Render::Bypassed, Render::BypassedWithLatency})
    {
        SCOPED_TRACE(static_cast<int>(render));
        TestEffect effect;
        effect.MakeLatencyDelay();
        if (render == Render::BypassedWithLatency) effect.SetLatencySamples(64);
        effect.SetBlockLength(kFrames);
        std::vector<std::vector<float>> hostInputs(2, std::vector<float>(kFrames, 0.5f));
        std::vector<std::vector<float>> hostOutputs(2, std::vector<float>(kFrames));
        float* inputs[] = {hostInputs[0].data(), hostInputs[1].data()};
        float* outputs[] = {hostOutputs[0].data(), hostOutputs[1].data()};
        effect.ConnectAll(outputs);

        auto renderBlock = [&] {
            effect.ImportInputs(0, 2, inputs, kFrames);
            if (render == Render::Processed)
                effect.RenderFloat(kFrames);
            else
                effect.RenderFloatBypassed(kFrames);
        };
        renderBlock();

        auto heap = HeapFailureScope::CountOnly();
        const int before = NewCalls();
        for (int block = 0; block < 4; ++block) renderBlock();
        const int newCallsDuring = NewCalls() - before;
        const int heapRequestsDuring = heap.Requests();
        EXPECT_EQ(heapRequestsDuring, 0);
        EXPECT_EQ(newCallsDuring, 0);
        EXPECT_EQ(hostOutputs[1][kFrames - 1], 0.5f) << "the block was not rendered";
    }
}

}  // namespace
