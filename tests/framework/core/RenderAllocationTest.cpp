// Rendering a block on the audio thread must not touch the heap once the plug-in is set up.
//
// Two counters watch it: the framework's heap seam (every growable container of the framework
// takes its memory there), and, where the program counts them (AllocationCounter.h), the calls
// of the global operator new.

#include "framework/core/IEffectBase.h"

#include "framework/core/GrowBuffer.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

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

        auto renderBlock = [&]
        {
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
