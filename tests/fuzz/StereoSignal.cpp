/*
 * Builds a sine and spreads one channel of samples over both inputs of a block, through a helper
 * that picks the buffer's sample width.
 */
#include "tests/fuzz/StereoSignal.h"

#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace fuzz
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeriod = 61.0;

void Put(host::ProcessBlock& block, int32 channel, int32 i, double value)
{
    // Converting a double beyond float's range is undefined, so infinity is set by hand; NaN fails
    // the comparison and is simply cast.
    if (Sample64* wide = block.Input64(0, channel))
        wide[i] = value;
    else if (Sample32* narrow = block.Input32(0, channel))
        narrow[i] = std::fabs(value) > std::numeric_limits<float>::max()
                        ? std::copysign(std::numeric_limits<float>::infinity(), value)
                        : static_cast<float>(value);
}

}  // namespace

std::vector<double> StereoSignal::Tone(int32 frames, double level)
{
    // A negative count would wrap to a huge size; here it gives an empty vector.
    std::vector<double> left(static_cast<size_t>(std::max(frames, 0)));
    for (size_t i = 0; i < left.size(); ++i) left[i] = level * std::sin(2.0 * kPi * static_cast<double>(i) / kPeriod);
    return left;
}

void StereoSignal::Write(host::ProcessBlock& block, const std::vector<double>& left)
{
    // A shorter signal leaves the block's later frames untouched.
    const int32 frames = std::min(block.Frames(), static_cast<int32>(left.size()));
    for (int32 i = 0; i < frames; ++i)
    {
        Put(block, 0, i, left[static_cast<size_t>(i)]);
        Put(block, 1, i, -0.5 * left[static_cast<size_t>(i)]);
    }
}

}  // namespace fuzz
