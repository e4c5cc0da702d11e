#include "product/ITimedMidiQueue.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t kBlockFrames = 512;

// One block's events spread evenly over its frames, in offset order or in
// reverse (the worst case of the backward search).
std::vector<ITimedMidiMessage> BlockEvents(int count, bool reversed)
{
    std::vector<ITimedMidiMessage> events;
    for (int i = 0; i < count; ++i)
    {
        const int slot = reversed ? count - 1 - i : i;
        events.push_back(ITimedMidiMessage{slot * kBlockFrames / count, 0x90, static_cast<uint8_t>(i & 0x7F), 100});
    }
    return events;
}

// Queues one block's events the way the host hands them over, then empties
// the queue the way the block processing does: every entry applied, then
// Compact. The queue has the product's construction-time size, so no
// iteration allocates.
void AddBlock(benchmark::State& state, bool reversed)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<ITimedMidiMessage> events = BlockEvents(count, reversed);
    ITimedMidiQueue queue(1024, 1024);

    for (auto _ : state)
    {
        for (const ITimedMidiMessage& event : events) queue.Add(event);
        benchmark::DoNotOptimize(queue.buffer);
        benchmark::ClobberMemory();
        queue.front = queue.end;
        queue.Compact();
    }
    state.counters["per_message"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TimedMidiQueueAddInOrder(benchmark::State& state)
{
    AddBlock(state, false);
}

void BM_TimedMidiQueueAddReversed(benchmark::State& state)
{
    AddBlock(state, true);
}
}  // namespace

BENCHMARK(BM_TimedMidiQueueAddInOrder)->Arg(64)->Arg(256);
BENCHMARK(BM_TimedMidiQueueAddReversed)->Arg(64)->Arg(256);
