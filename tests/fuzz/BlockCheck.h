#pragma once

#include "tools/host/ProcessBlock.h"

#include <vector>

namespace fuzz
{

// What one stereo block must show after process. Capture takes the inputs and what the outputs
// hold before the call; Verify then checks that the plug-in wrote nothing outside the block and,
// sample by sample and channel by channel:
//   - where it renders: a finite input gives a finite output no louder than it (the effect only
//     attenuates);
//   - where it must leave the host's outputs alone (an inactive output bus): every output sample
//     is what it was.
//
// Used on the fuzzer's one thread, between the calls of process.
class BlockCheck
{
public:
    enum class Expect
    {
        kRendered,   // the outputs carry the shaped input
        kUntouched,  // the outputs keep what they held
        kGuardsOnly  // a block the plug-in need not render (no set-up yet, another sample size)
    };

    void Capture(host::ProcessBlock& block);
    void Verify(host::ProcessBlock& block, Expect expect, int blockNumber) const;

private:
    static constexpr int kChannels = 2;

    std::vector<double> inputs[kChannels];
    std::vector<double> outputs[kChannels];
};

}  // namespace fuzz
