#pragma once

#include "product/editor/CurveDisplay.h"

#include <cstdint>

// The points of the four segment drawings, from the parameters: times as normalised positions
// 0 .. 1 (without the x 10 multipliers), the sustain level 0 .. 1 and the segment's model (a
// ShapeModel; any other value draws as the model that the envelope takes for it). Full level lies
// on the top row, or on the bottom row with "inverse". Points are in drawing order: start,
// control, end (sustain: start, end). Computed in double precision, stored in single. Pure
// functions: any thread.
struct EnvelopeCurves
{
    struct Points
    {
        CurvePoint point[3];
        int32_t count;
    };

    // The attack ends at the right edge and starts at 1 - x.
    static Points Attack(double x, int32_t model, bool inverse);
    // The decay starts at the left edge at full level and ends at x = a on the sustain level.
    static Points Decay(double a, double s, int32_t model, bool inverse);
    // A horizontal line across the whole width on the sustain level.
    static Points Sustain(double s, bool inverse);
    // The release starts at the left edge on the sustain level and ends at x = a at level 0.
    static Points Release(double a, double s, int32_t model, bool inverse);
};
