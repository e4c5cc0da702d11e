#include "product/editor/PeakDetectingDownSampler.h"

#include <cmath>
#include <limits>

void PeakDetectingDownSampler::Configure(double rateIn, double rateOut)
{
    const double quotient = rateIn / rateOut;
    if (!(rateOut > 0.0) || !(quotient >= 1.0))
        blockLength = 1;
    else if (quotient >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        blockLength = std::numeric_limits<int32_t>::max();
    else
        blockLength = static_cast<int32_t>(std::trunc(quotient));
    count = 0;
    pendingPeak = 0.0;
}

bool PeakDetectingDownSampler::Push(double value, double& peak)
{
    bool completed = false;
    Push(&value, 1,
         [&](double blockPeak)
         {
             peak = blockPeak;
             completed = true;
         });
    return completed;
}
