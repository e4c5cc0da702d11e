/*
 * Plays a schedule into a processor one block at a time, either at once on the caller's thread or
 * paced on its own thread. Both ways go through ProcessNext and share the position, so the thread
 * goes on where playing ahead ended.
 */
#include "tools/host/LivePlay.h"

#include <chrono>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// How far the engine may fall behind before it goes on from the present.
constexpr int kLateBlocks = 4;
}  // namespace

LivePlay::LivePlay(IAudioProcessor& processor, const ProcessBlock::Layout& layout, double sampleRate,
                   const LiveSchedule& schedule)
    : processor(processor), schedule(schedule), sampleRate(sampleRate), block(layout), events(ProcessBlock::kEventRoom),
      changes(ProcessBlock::kQueueRoom, ProcessBlock::kPointRoom)
{
    block.SetEvents(&events);
    block.SetParameterChanges(&changes);
    timing.state = ProcessContext::kPlaying;
    timing.sampleRate = sampleRate;
}

LivePlay::~LivePlay()
{
    Stop();
}

void LivePlay::Start()
{
    if (thread.joinable()) return;
    thread = std::thread([this] { Run(); });
}

void LivePlay::Stop()
{
    if (!thread.joinable()) return;
    {
        // Set under the lock, so that the change cannot fall between WaitUntil's test and its
        // sleep and be missed.
        std::lock_guard<std::mutex> hold(stopLock);
        stopping = true;
    }
    stopSignal.notify_all();
    thread.join();
}

bool LivePlay::WaitUntil(std::chrono::steady_clock::time_point due)
{
    std::unique_lock<std::mutex> hold(stopLock);
    return !stopSignal.wait_until(hold, due, [this] { return stopping; });
}

bool LivePlay::ProcessNext()
{
    dropped.fetch_add(schedule.Fill(position, block, events, changes), std::memory_order_release);
    timing.projectTimeSamples = position;
    timing.continousTimeSamples = position;
    block.SetContext(timing);
    if (processor.process(block.Data()) != kResultOk)
    {
        refused.store(true, std::memory_order_release);
        return false;
    }
    position += block.Frames();
    blocks.fetch_add(1, std::memory_order_release);
    return true;
}

bool LivePlay::PlayAhead(int64_t until)
{
    // Whole blocks only: with 512 frames, until 1000 ends at 1024.
    while (position < until)
    {
        if (!ProcessNext()) return false;
    }
    return true;
}

void LivePlay::Run()
{
    using Clock = std::chrono::steady_clock;
    const auto blockLength =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(block.Frames() / sampleRate));
    Clock::time_point due = Clock::now();
    while (ProcessNext())
    {
        // Counted from the last due time, not from now, so late wake-ups do not add up.
        due += blockLength;
        const Clock::time_point now = Clock::now();
        // At 512 frames and 48000 Hz a block lasts 10.67 ms, so a lag above about 42.7 ms is
        // dropped.
        if (now - due > kLateBlocks * blockLength) due = now;
        if (!WaitUntil(due)) return;
    }
}

}  // namespace host
