#pragma once

#include "product/editor/DownSamplerBase.h"

#include <algorithm>
#include <cstdint>

// Reduces the per-sample envelope level to the history display's column rate:
// every blockLength values it yields the largest of them, the earliest one
// where several are equal (compared strictly greater, in arrival order).
//
// The values of the current block are not stored: the reduction needs only
// the largest of them so far and their count, so Push keeps those two and
// never touches the heap. Values come one at a time, as a run of them, or as
// a run of one value repeated; a repeated value costs the same however long
// its run, whatever blocks it completes.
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

    // Adds count values in order and calls completed(peak) for each block that
    // they complete, in order, as soon as it is complete.
    // Thread: audio thread, under the plug-in lock; allocates nothing.
    template <typename Completed>
    void Push(const double* values, int32_t count, Completed&& completed)
    {
        Collect(count, completed,
                [&values](int32_t n)
                {
                    double peak = values[0];
                    for (int32_t k = 1; k < n; ++k) peak = values[k] > peak ? values[k] : peak;
                    values += n;
                    return peak;
                });
    }

    // As Push of count copies of value, with work only per completed block.
    template <typename Completed>
    void PushRepeated(double value, int32_t count, Completed&& completed)
    {
        Collect(count, completed, [value](int32_t) { return value; });
    }

    int32_t BlockLength() const { return blockLength; }
    // Values received since the last completed block.
    int32_t Count() const { return count; }

private:
    // Takes count values in pieces that end at a block's end or at the last
    // value: peakOf(n) answers the peak of the next n values (the earliest of
    // equal ones), and an earlier value of the block wins a tie with it.
    template <typename Completed, typename PeakOf>
    void Collect(int32_t values, Completed& completed, PeakOf&& peakOf)
    {
        while (values > 0)
        {
            const int32_t n = std::min(values, blockLength - count);
            const double piece = peakOf(n);
            const double peak = count == 0 || piece > pendingPeak ? piece : pendingPeak;
            count += n;
            values -= n;
            if (count < blockLength)
            {
                pendingPeak = peak;
                continue;
            }
            count = 0;
            completed(peak);
        }
    }

    double pendingPeak = 0.0;  // largest value of the current block; meaningless while count is 0
    int32_t count = 0;         // values received since the last completed block, below blockLength
    int32_t blockLength = 1;   // values per output value, at least 1
};
