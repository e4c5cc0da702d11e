/*
 * Multiplies both channels by one gain; a zero or negative frame count writes nothing.
 */
#include "tests/module/GainLoopFloor.h"

void GainLoopFloor(const double* inLeft, const double* inRight, double* outLeft, double* outRight, double gain,
                   int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        outLeft[i] = inLeft[i] * gain;
        outRight[i] = inRight[i] * gain;
    }
}
