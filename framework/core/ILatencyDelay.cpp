#include "framework/core/ILatencyDelay.h"

#include <cstring>

ILatencyDelay::ILatencyDelay(int32_t inputChannels, int32_t outputChannels)
    : inputChannels(inputChannels), outputChannels(outputChannels)
{
}

void ILatencyDelay::SetLength(int32_t frames)
{
    if (frames < 0) frames = 0;
    const int64_t doubles = static_cast<int64_t>(inputChannels) * frames;
    const int64_t bytes = doubles * static_cast<int64_t>(sizeof(double));
    writePosition = 0;
    if (bytes > INT32_MAX)
    {
        ring.Resize(0, true);
        length = 0;
        return;
    }
    ring.Resize(static_cast<int32_t>(bytes), true);
    if (ring.Used() != static_cast<int32_t>(bytes))
    {
        ring.Resize(0, true);
        length = 0;
        return;
    }
    length = frames;
    if (bytes > 0) std::memset(Ring(), 0, static_cast<size_t>(bytes));
}

void ILatencyDelay::ProcessBlock(double* const* inputs, double* const* outputs, int32_t frames)
{
    const int32_t channels = inputChannels < outputChannels ? inputChannels : outputChannels;
    if (frames <= 0) return;
    if (length == 0)
    {
        for (int32_t c = 0; c < channels; ++c)
            if (outputs[c] != inputs[c])
                std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<size_t>(frames));
        return;
    }
    double* ringData = Ring();
    for (int32_t i = 0; i < frames; ++i)
    {
        for (int32_t c = 0; c < channels; ++c)
        {
            double& cell = ringData[static_cast<int64_t>(c) * length + writePosition];
            // Take the input first: in place, the output write would overwrite it.
            const double in = inputs[c][i];
            outputs[c][i] = cell;
            cell = in;
        }
        if (++writePosition == static_cast<uint32_t>(length)) writePosition = 0;
    }
}
