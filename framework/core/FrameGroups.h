#pragma once

#include <type_traits>

// Frames of a block, handled in groups of kWidth consecutive frames and then one by one for the
// frames left over. The compiler turns a group whose loops have a fixed length into vector
// operations (SSE2 on x86-64 at -O2); a plain loop over the whole block it leaves scalar, since it
// cannot rule out that an output buffer overlaps an input one. A group fills one vector register
// per channel: 4 floats (conversions) or 2 doubles; wider groups of doubles run out of registers.
//
// The body is called as body(first, width), width being std::integral_constant<int, N>: N frames
// from `first` on. A body that writes buffers it also reads (audio rendered in place) reads all
// of its group before it writes any of it.
//
// Any thread; allocates nothing.
template <int kWidth, typename Body>
inline void ForEachFrameGroup(int frames, Body&& body)
{
    // The groups are counted first: a loop bound that does not move lets the compiler keep a
    // single index, for a short block too.
    const int groups = frames > 0 ? frames / kWidth : 0;
    for (int group = 0; group < groups; ++group) body(group * kWidth, std::integral_constant<int, kWidth>());
    for (int first = groups * kWidth; first < frames; ++first) body(first, std::integral_constant<int, 1>());
}
