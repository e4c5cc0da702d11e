#pragma once

#include "raster/RasterBitmap.h"

#include <cstdint>

// The blit modes of RasterRectBlit.
constexpr int32_t kRasterBlitCopy = 0;         // the source's pixels, alpha included
constexpr int32_t kRasterBlitBlend = 0x10000;  // over the destination by source alpha × weight
constexpr int32_t kRasterBlitAdd = 0x10001;    // added, saturating, scaled by source alpha × weight
constexpr int32_t kRasterBlitDodge = 0x10002;  // colour dodge, by source alpha × weight

// Puts the source rectangle (srcLeft, srcTop) .. (srcRight, srcBottom), right and bottom
// exclusive, onto `dest` with its top-left corner at (x, y).
//
// The rectangle is clipped to both bitmaps: the parts of it outside `source` and the parts that
// would land outside `dest` (also left of or above it) are left out, and nothing outside either
// bitmap is read or written. An empty or inverted rectangle, a null bitmap or weight 0 draws
// nothing.
//
// Each pixel is combined as RasterComposite.h describes: mode kRasterBlitCopy mixes the source
// in at the weight (copies it exactly at weight 1); kRasterBlitBlend, kRasterBlitAdd and
// kRasterBlitDodge take source alpha × weight as the source's coverage, so alpha 255 at weight 1
// in kRasterBlitBlend copies the colour exactly and alpha 0 leaves the destination unchanged.
// Any other mode blends like kRasterBlitBlend. The weight is clamped to 0 .. 1.
//
// `dest` and `source` must not be the same bitmap with overlapping rectangles (the result is
// then unspecified, though still within both bitmaps). UI thread only.
void RasterRectBlit(RasterBitmap* dest, const RasterBitmap* source, int32_t x, int32_t y, int32_t srcLeft,
                    int32_t srcTop, int32_t srcRight, int32_t srcBottom, double weight, int32_t mode);
