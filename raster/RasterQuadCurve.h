#pragma once

#include "raster/RasterBitmap.h"

#include <cstdint>

// Draws the quadratic Bézier curve from (x0, y0) to (x1, y1) with (xc, yc) as control point on
// `dest` in `colour`, antialiased and blended by the colour's alpha × the weight (clamped to
// 0 .. 1), as RasterQuadCurveSegments straight segments between points evenly spaced in the
// curve's parameter. Clipped to the bitmap on both axes; a point outside the bitmap, however far,
// only clips. Any point that is not finite, weight 0 or a null bitmap draws nothing. `mode` and
// `antialias` are not used: a curve is always a smooth blend.
//
// Each segment draws the pixels at the whole-numbered steps of its longer axis from its start up
// to (not including) its end, and the last one its end as well, so that neighbouring segments do
// not draw over each other where they meet. UI thread only.
void RasterQuadCurve(RasterBitmap* dest, float x0, float y0, float xc, float yc, float x1, float y1, uint32_t colour,
                     double weight, int32_t mode, bool antialias, float tolerance);

// The number of straight segments of a curve: (|P0 Pc| + |Pc P1|) / tolerance truncated, at least 1
// and at most kRasterCurveMaxSegments. A tolerance of 0 or less, or NaN, counts as 1. Points that
// are not finite give 0 (nothing is drawn).
int32_t RasterQuadCurveSegments(float x0, float y0, float xc, float yc, float x1, float y1, float tolerance);

constexpr int32_t kRasterCurveMaxSegments = 4096;
