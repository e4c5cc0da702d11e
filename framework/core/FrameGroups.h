#pragma once

#include <type_traits>

// Frames of a block, handled in groups of kFrameGroup consecutive frames and then one by one for
// the frames left over. The compiler turns a group whose loops have a fixed length into vector
// operations (SSE2 on x86-64 at -O2); a plain loop over the whole block it leaves scalar, since it
// cannot rule out that an output buffer overlaps an input one.
//
// The body is called as body(first, width), width being std::integral_constant<int, N>: N frames
// from `first` on. A body that writes buffers it also reads (audio rendered in place) reads all
// of its group before it writes any of it.
//
// Any thread; allocates nothing.
constexpr int kFrameGroup = 4;

template <typename Body>
inline void ForEachFrameGroup(int frames, Body&& body)
{
    int first = 0;
    for (; first + kFrameGroup <= frames; first += kFrameGroup) body(first, std::integral_constant<int, kFrameGroup>());
    for (; first < frames; ++first) body(first, std::integral_constant<int, 1>());
}
