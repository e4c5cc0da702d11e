#pragma once

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace host
{

// An event, or a change of a parameter, at a sample of what the host plays: a render's input, or
// the blocks of the editor command. Plain data.
struct TimedEvent
{
    int64_t sample;
    Steinberg::Vst::Event event;
};

struct TimedChange
{
    int64_t sample;
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;
};

// Sorts by sample, keeping the given order of those at one sample.
template <typename Timed>
void SortBySample(std::vector<Timed>& timed)
{
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.sample < b.sample; });
}

}  // namespace host
