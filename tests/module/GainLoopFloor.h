#pragma once

// The floor of the audio path's cost: a plain stereo gain, out = in x gain, over one block of
// doubles. It lives in a translation unit of its own, built with the flags of the build, so that
// it is measured alone and compiled as any plain loop of ours would be.
void GainLoopFloor(const double* inLeft, const double* inRight, double* outLeft, double* outRight, double gain,
                   int frames);
