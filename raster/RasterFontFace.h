#pragma once

#include "raster/RasterCachedFont.h"
#include "raster/RasterSysBitmap.h"

#include <cstdint>

// The seam between RasterCachedFont and the system's text output: GDI in the Windows build
// (raster/win32/), the fixed-metrics face natively (raster/native/). UI thread only.

// The size of a laid-out text: the widest line's width and the height of all lines.
struct RasterTextExtent
{
    int32_t width;
    int32_t height;
};

// Measures `length` (> 0) bytes of UTF-8 text in the face, with the scratch bitmap's device
// context where the system needs one. False when the system fails.
bool RasterFaceMeasure(RasterFontHandle face, RasterSysBitmap& scratch, const char* text, int32_t length,
                       RasterTextExtent& extent);

// Draws the text as white (0x00FFFFFF at full coverage) on the black top-left extent of the
// scratch bitmap, which is at least that large and already black; each line aligned by `align`
// (RasterCachedFont::kCentre, kRight or 0) within the extent's width. False when the system fails.
bool RasterFaceRender(RasterFontHandle face, RasterSysBitmap& scratch, const char* text, int32_t length, uint32_t align,
                      const RasterTextExtent& extent);
