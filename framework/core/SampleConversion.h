#pragma once

#include "framework/core/FrameGroups.h"

#include <cstddef>
#include <cstring>

// The conversions between the host's single-precision channels and the plug-in's double-precision
// ones, kChannels channels in one pass over the frames (one at a time for lines that are wired one
// by one, two at a time for a stereo pair): a short block then pays the loop's set-up once, not
// once per channel. The channel pointers are read before any sample is written.
//
// Any thread; allocates nothing.

// From one sample type to the other: single to double precision is exact, double to single
// rounds to nearest.
template <int kChannels, typename From, typename To>
inline void ConvertChannels(const From* const* sources, To* const* destinations, int frames)
{
    const From* source[kChannels];
    To* destination[kChannels];
    for (int c = 0; c < kChannels; ++c)
    {
        source[c] = sources[c];
        destination[c] = destinations[c];
    }
    ForEachFrameGroup<4>(frames,
                         [&](int first, auto width)
                         {
                             for (int c = 0; c < kChannels; ++c)
                                 for (int k = 0; k < width; ++k)
                                     destination[c][first + k] = static_cast<To>(source[c][first + k]);
                         });
}

// One channel of a pass-through: the source's samples, or silence where there is no source. A
// channel that the host hands over in place keeps its samples.
template <typename Sample>
inline void CopyOrSilence(const Sample* source, Sample* destination, int frames)
{
    const size_t bytes = sizeof(Sample) * static_cast<size_t>(frames);
    if (source == nullptr)
        std::memset(destination, 0, bytes);
    else if (source != destination)
        std::memmove(destination, source, bytes);
}
