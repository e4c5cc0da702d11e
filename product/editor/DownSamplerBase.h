#pragma once

// A reducer of a stream of values at one rate to a stream at a lower rate.
//
// Downsamplers sit on the signal path between the audio thread and a display;
// they know nothing of the editor, the host or the platform.
class DownSamplerBase
{
public:
    virtual ~DownSamplerBase() = default;

    // Prepares the reduction of `rateIn` values per second to `rateOut`,
    // dropping whatever was collected before.
    // Thread: outside processing (construction, or ResetProcessing on the UI
    // thread), under the plug-in lock; may not be called while values are
    // being pushed.
    virtual void Configure(double rateIn, double rateOut) = 0;
};
