#pragma once

#include "raster/RasterBitmap.h"
#include "raster/RasterComposite.h"

#include <cstdint>

// The pixel plotting that lines and curves share. `level` is the weight level (WeightLevel) at
// which `colour` goes onto each pixel by `op`; every pixel is checked against the bitmap, and the
// range of steps walked is first cut to the bitmap, so the work is bounded by the bitmap's size
// however far outside the end points lie.

// The exact one-pixel line between two integer points, both drawn (RasterPixelLine without
// antialiasing).
void StrokeExactLine(RasterBitmap& dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                     uint32_t level, RasterBlendOp op);

// The smoothed segment from (ax, ay) to (bx, by) (finite coordinates): at each whole-numbered
// step k of its longer axis from the start up to the end (the end itself only with `includeEnd`)
// the exact position on the other axis is shared between the two pixels around it.
void StrokeSmoothSegment(RasterBitmap& dest, double ax, double ay, double bx, double by, bool includeEnd,
                         uint32_t colour, uint32_t level, RasterBlendOp op);
