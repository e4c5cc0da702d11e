#pragma once

#include "tools/host/ProcessBlock.h"

#include <vector>

namespace fuzz
{

// The input the fuzzers hand to a block: a left channel given sample by sample and a right channel
// that is the left one times -0.5, so the two channels differ.
//
// Used on the fuzzer's one thread, before process.
class StereoSignal
{
public:
    // A sine of the level, 61 samples long per period.
    static std::vector<double> Tone(Steinberg::int32 frames, double level);
    // Writes left (and the right channel from it) into the block's main input, in the block's
    // sample size; values beyond single precision become infinities of their sign there.
    static void Write(host::ProcessBlock& block, const std::vector<double>& left);
};

}  // namespace fuzz
