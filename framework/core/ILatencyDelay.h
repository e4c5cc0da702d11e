#pragma once

#include "framework/core/GrowBuffer.h"

#include <cstdint>

// The delay line of the bypass render while the plug-in reports a latency: the output is the
// input delayed by exactly `length` frames, also when input and output are one buffer.
// ProcessBlock runs on the audio thread and allocates nothing; SetLength sizes the ring outside
// processing.
class ILatencyDelay
{
public:
    ILatencyDelay(int32_t inputChannels, int32_t outputChannels);

    ILatencyDelay(const ILatencyDelay&) = delete;
    ILatencyDelay& operator=(const ILatencyDelay&) = delete;

    // New length in frames (0 or more): the ring is resized to input channels x length doubles
    // (storage may be released when it shrinks), filled with zeros, and the write position
    // becomes 0. When the ring cannot be had, the length becomes 0.
    void SetLength(int32_t frames);

    // Delays frames frames of every channel below both channel counts. Output channels at or
    // beyond the input channel count are not written. With a length of 0 the input is copied.
    void ProcessBlock(double* const* inputs, double* const* outputs, int32_t frames);

    int32_t Length() const { return length; }

private:
    double* Ring() const { return static_cast<double*>(ring.Data()); }

    GrowBuffer ring{GrowBuffer::kPageGranularity};  // channel-major: channel c at c x length
    uint32_t writePosition = 0;
    int32_t inputChannels;
    int32_t outputChannels;
    int32_t length = 0;
};
