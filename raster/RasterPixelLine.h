#pragma once

#include "raster/RasterBitmap.h"

#include <cstdint>

// Draws a one-pixel line from (x1, y1) to (x2, y2) on `dest` in `colour` (0xAARRGGBB), both end
// points included, clipped to the bitmap on both axes: only the pixels of the whole line that lie
// inside the bitmap are drawn, the same pixels as if the bitmap were larger.
//
// Without antialiasing the line steps one pixel at a time along its longer axis (x when both are
// equally long) and takes on the other axis the pixel nearest to the exact line, a half rounding
// away from (x1, y1). With antialiasing it spreads each step over the two pixels nearest to the
// exact line, in proportion to their closeness (Wu's method), so the end points are drawn in full.
//
// Only the low byte of `mode` counts: 1 adds the colour, 2 dodges with it, and any other value
// (0 and 0x10000 alike) blends it by its alpha × the weight (clamped to 0 .. 1); the arithmetic is
// that of RasterComposite.h, with the antialiasing share scaling the weight. Weight 0, a colour
// of alpha 0 or a null bitmap draws nothing. UI thread only.
void RasterPixelLine(RasterBitmap* dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, double weight,
                     int32_t mode, bool antialias);
