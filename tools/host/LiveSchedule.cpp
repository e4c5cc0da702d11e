/*
 * Turns a stretch of the timeline into one block's input samples, events and parameter changes.
 * The constructor sorts both lists once, and each Fill then searches them by binary search, so it
 * depends only on the start it is given and keeps no place between calls.
 */
#include "tools/host/LiveSchedule.h"

#include <algorithm>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{

// Calls deliver(item, offset) for every item whose sample, or a repeat of it every period
// (period 0: none), falls into the frames [start, start + frames), in the order of their offsets.
template <typename Timed, typename Deliver>
void ForEachIn(const std::vector<Timed>& timed, int64_t period, int64_t start, int64_t frames, Deliver deliver)
{
    const int64_t end = start + frames;
    // Starts at the round that holds start. With period 1000, start 900 and 300 frames, an item at
    // sample 50 is missed in round 0 and found in round 1, at offset 1000 + 50 - 900 = 150.
    for (int64_t round = period > 0 ? start / period : 0;; ++round)
    {
        const int64_t base = round * period;
        if (base >= end) return;
        const int64_t from = std::max<int64_t>(start - base, 0);
        auto item = std::lower_bound(timed.begin(), timed.end(), from,
                                     [](const Timed& t, int64_t sample) { return t.sample < sample; });
        for (; item != timed.end() && item->sample < end - base; ++item)
            deliver(*item, static_cast<int32>(base + item->sample - start));
        // Without a period every round has base 0, so the loop would never end.
        if (period == 0) return;
    }
}

}  // namespace

LiveSchedule::LiveSchedule(std::vector<TimedEvent> events, std::vector<TimedChange> changes,
                           std::vector<std::vector<double>> input, int64_t loopPeriod)
    : events(std::move(events)), changes(std::move(changes)), input(std::move(input)), loopPeriod(loopPeriod)
{
    // The parameters of the same names have been moved from, hence this->. The search in ForEachIn
    // and the back() calls below rely on the order.
    SortBySample(this->events);
    SortBySample(this->changes);
    if (!this->events.empty()) end = this->events.back().sample + 1;
    if (!this->changes.empty()) end = std::max(end, this->changes.back().sample + 1);
}

int64_t LiveSchedule::Fill(int64_t start, ProcessBlock& block, TestEventList& eventList,
                           TestParameterChanges& changeList) const
{
    FillInput(start, block);
    eventList.Clear();
    changeList.Clear();
    int64_t left = 0;
    ForEachIn(events, loopPeriod, start, block.Frames(),
              [&](const TimedEvent& timed, int32 offset)
              {
                  // A copy, as the stored event is const and gets another offset at each repeat.
                  Event event = timed.event;
                  event.sampleOffset = offset;
                  if (!eventList.Add(event)) ++left;
              });
    ForEachIn(changes, loopPeriod, start, block.Frames(),
              [&](const TimedChange& timed, int32 offset)
              {
                  if (!changeList.AddChange(timed.id, offset, timed.value)) ++left;
              });
    return left;
}

void LiveSchedule::FillInput(int64_t start, ProcessBlock& block) const
{
    // Silences first the channels that the input does not reach.
    block.FillInputs(0.0);
    const int32 frames = block.Frames();
    for (size_t c = 0; c < input.size(); ++c)
    {
        const std::vector<double>& source = input[c];
        // An empty channel would make the modulo below divide by zero.
        if (source.empty()) continue;
        const int64_t length = static_cast<int64_t>(source.size());
        const int32 channel = static_cast<int32>(c);
        Sample64* wide = block.Input64(0, channel);
        Sample32* narrow = block.Input32(0, channel);
        for (int32 i = 0; i < frames; ++i)
        {
            const double sample = source[static_cast<size_t>((start + i) % length)];
            if (wide != nullptr)
                wide[i] = sample;
            else if (narrow != nullptr)
                narrow[i] = static_cast<Sample32>(sample);
        }
    }
}

}  // namespace host
