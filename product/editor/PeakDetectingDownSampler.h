#pragma once

#include "product/editor/DownSamplerBase.h"

#include <cstdint>

// Reduces the per-sample envelope level to the history display's column rate:
// every blockLength values it yields the largest of them, the earliest one
// where several are equal (compared strictly greater, in arrival order).
//
// The values of the current block are not stored: the reduction needs only
// the largest of them so far and their count, so Push keeps those two and
// never touches the heap.
//
// Concurrency: no lock of its own. Push runs on the audio thread inside
// ProcessAudioBlock, Configure outside processing; both under the plug-in lock.
class PeakDetectingDownSampler : public DownSamplerBase
{
public:
    // blockLength := rateIn / rateOut truncated toward zero, and the current
    // block starts afresh. A quotient below 1, not a number, or from a rateOut
    // that is not positive gives 1 (every value is its own block); a quotient
    // beyond the 32-bit count gives the largest count.
    // Thread: outside processing, under the plug-in lock; allocates nothing.
    void Configure(double rateIn, double rateOut) override;

    // Adds one value to the current block. When that completes the block,
    // stores its peak in `peak`, starts the next block and answers true;
    // otherwise answers false and leaves `peak` alone.
    // Thread: audio thread, under the plug-in lock; allocates nothing.
    bool Push(double value, double& peak);

    int32_t BlockLength() const { return blockLength; }
    // Values received since the last completed block.
    int32_t Count() const { return count; }

private:
    double pendingPeak = 0.0;  // largest value of the current block; meaningless while count is 0
    int32_t count = 0;         // values received since the last completed block, below blockLength
    int32_t blockLength = 1;   // values per output value, at least 1
};
