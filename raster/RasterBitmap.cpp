/*
 * Gives checked pixel reads, filling and the size test for bitmaps.
 */
#include "raster/RasterBitmap.h"

uint32_t RasterBitmap::PixelAt(int32_t x, int32_t y) const
{
    // Offset checks nothing: in a bitmap 4 wide, (4, 0) would read (0, 1).
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[Offset(x, y)];
}

void RasterBitmap::Fill(uint32_t colour)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) pixels[i] = colour;
}

bool RasterBitmap::SizeAllowed(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}
