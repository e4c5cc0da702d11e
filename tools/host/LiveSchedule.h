#pragma once

#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/Timeline.h"

#include <cstdint>
#include <vector>

namespace host
{

// What the editor command plays into a plug-in, block by block: events (the notes of a MIDI file)
// and parameter changes (automation) at samples of a timeline that starts with the first block,
// played once or repeated every loop period, over an input signal that repeats on its own length
// (silence without one).
//
// Made on the UI thread before playing starts and not changed after; Fill then only reads it, on
// whichever thread processes (the audio thread of LivePlay, or the UI thread itself when the
// blocks are played before the window opens).
class LiveSchedule
{
public:
    // The events and changes in any order (each kind is sorted by sample, keeping the given order
    // of those at one sample), the input's channels (none for silence), and the loop period in
    // samples: 0 plays the timeline once; a period must be at least End().
    LiveSchedule(std::vector<TimedEvent> events, std::vector<TimedChange> changes,
                 std::vector<std::vector<double>> input, int64_t loopPeriod);

    // The sample after the last event or change; 0 for none.
    int64_t End() const { return end; }
    int64_t LoopPeriod() const { return loopPeriod; }

    // Fills the block for the frames of the timeline from start on, the block's frame count of
    // them: input channel c gets the input's channel c from its position start + i, modulo the
    // input's length (0 where the input has no such channel), the event list every event and the
    // change list every change that falls into those frames, with its offset in the block, every
    // repeat of it when looping. Both lists are cleared first; what does not fit into their room
    // is left out and counted in the answer. Allocates nothing: safe on the audio thread.
    int64_t Fill(int64_t start, ProcessBlock& block, TestEventList& events, TestParameterChanges& changes) const;

private:
    void FillInput(int64_t start, ProcessBlock& block) const;

    std::vector<TimedEvent> events;
    std::vector<TimedChange> changes;
    std::vector<std::vector<double>> input;
    int64_t loopPeriod;
    int64_t end = 0;
};

}  // namespace host
