#pragma once

#include "tools/host/LiveSchedule.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace host
{

// The audio engine of the editor command: while the editor's window is open, a thread of its own
// calls the plug-in's process block after block at real-time pace, as a DAW's audio thread does,
// each block filled from a schedule (notes, automation, input) that goes on from block to block.
//
// Owned by the UI thread, which starts and stops it; the audio thread calls nothing but process
// (no controller, view or window call). Blocks are paced by the steady clock: block k is handed
// over no earlier than k block lengths after the start; an engine that falls more than a few blocks
// behind (a stall) goes on from the present instead of catching up in a burst. Stop, and the
// destructor, wake the thread and join it, so the plug-in may be stopped and released once either
// returns; destroy the player before the plug-in goes.
class LivePlay
{
public:
    // The processor must be set up and processing, with the layout's blocks at sampleRate; it and
    // the schedule must outlive the player.
    LivePlay(Steinberg::Vst::IAudioProcessor& processor, const ProcessBlock::Layout& layout, double sampleRate,
             const LiveSchedule& schedule);
    ~LivePlay();

    LivePlay(const LivePlay&) = delete;
    LivePlay& operator=(const LivePlay&) = delete;

    // Processes the blocks of the schedule from where it stands up to the sample given at once, on
    // the calling thread, without pacing: how the editor command plays a timeline before its window
    // opens, so that a screenshot shows the same every time. False when process refused a block.
    // UI thread, before Start.
    bool PlayAhead(int64_t until);
    // Starts the audio thread, which goes on from where the schedule stands. UI thread; once.
    void Start();
    // Ends the audio thread after the block it is processing, and joins it. UI thread; does nothing
    // when it is not running.
    void Stop();

    // The blocks processed so far. Any thread.
    int64_t Blocks() const { return blocks.load(std::memory_order_acquire); }
    // True once process answered anything but kResultOk; the audio thread stopped there. Any thread.
    bool Refused() const { return refused.load(std::memory_order_acquire); }
    // Events and changes that did not fit into the room of a block. Any thread.
    int64_t Dropped() const { return dropped.load(std::memory_order_acquire); }

private:
    // The audio thread's loop.
    void Run();
    // Processes the block at the position and moves the position past it; false when process
    // refused it. On the one thread that plays at the time.
    bool ProcessNext();
    // Waits on the audio thread until the time given or until Stop; false when stopped.
    bool WaitUntil(std::chrono::steady_clock::time_point due);

    Steinberg::Vst::IAudioProcessor& processor;
    const LiveSchedule& schedule;
    const double sampleRate;
    // Touched only by the audio thread while it runs.
    ProcessBlock block;
    TestEventList events;
    TestParameterChanges changes;
    Steinberg::Vst::ProcessContext timing{};
    // The timeline's sample at which the next block starts.
    int64_t position = 0;

    std::mutex stopLock;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::thread thread;
    std::atomic<int64_t> blocks{0};
    std::atomic<int64_t> dropped{0};
    std::atomic<bool> refused{false};
};

}  // namespace host
