/*
 * Copies both channels of a block as doubles before process, then compares the outputs with those
 * copies afterwards and ends the run through Fail at the first sample that breaks the expectation.
 * Capture has to run on the same block before Verify, because Verify indexes the captured outputs
 * by the samples it finds after the call.
 */
#include "tests/fuzz/BlockCheck.h"

#include "tests/fuzz/Fail.h"

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace fuzz
{
namespace
{

// The samples of the block's channel in double precision (exact for 32-bit samples); empty when the
// block has no such channel.
std::vector<double> Samples(host::ProcessBlock& block, bool output, int32 channel)
{
    const int32 frames = block.Frames();
    std::vector<double> samples;
    if (Sample64* wide = output ? block.Output64(0, channel) : block.Input64(0, channel))
        samples.assign(wide, wide + frames);
    else if (Sample32* narrow = output ? block.Output32(0, channel) : block.Input32(0, channel))
        samples.assign(narrow, narrow + frames);
    return samples;
}

bool Same(double a, double b)
{
    // NaN never equals itself, so without the second test an output still holding its NaN fill
    // would count as changed.
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

void BlockCheck::Capture(host::ProcessBlock& block)
{
    for (int32 c = 0; c < kChannels; ++c)
    {
        // Copied, not referenced, since in-place processing writes over the input.
        inputs[c] = Samples(block, false, c);
        outputs[c] = Samples(block, true, c);
    }
}

void BlockCheck::Verify(host::ProcessBlock& block, Expect expect, int blockNumber) const
{
    if (!block.GuardsIntact()) Fail("block %d: a sample outside the block was written", blockNumber);
    for (int32 c = 0; c < kChannels; ++c)
    {
        const std::vector<double> after = Samples(block, true, c);
        for (size_t i = 0; i < after.size(); ++i)
        {
            const double in = i < inputs[c].size() ? inputs[c][i] : 0.0;
            const double out = after[i];
            switch (expect)
            {
            case Expect::kRendered:
                // The negated form also catches a NaN output, which fails isfinite. An input of
                // -0.5 allows outputs from -0.5 to 0.5; a NaN or infinite input allows any output.
                if (std::isfinite(in) && !(std::isfinite(out) && std::fabs(out) <= std::fabs(in)))
                    Fail("block %d, channel %d, sample %zu of %zu: input %.17g gave output %.17g", blockNumber,
                         static_cast<int>(c), i, after.size(), in, out);
                break;
            case Expect::kUntouched:
                if (!Same(out, outputs[c][i]))
                    Fail("block %d, channel %d, sample %zu: the host's output %.17g became %.17g", blockNumber,
                         static_cast<int>(c), i, outputs[c][i], out);
                break;
            case Expect::kGuardsOnly: break;
            }
        }
    }
}

}  // namespace fuzz
