#pragma once

#include "raster/RasterBitmap.h"

#include <memory>

// A bitmap whose pixels live on the heap; every decoded image is one. Made on the UI thread (or
// while a plug-in instance is constructed) and drawn from on the UI thread.
class RasterMemBitmap : public RasterBitmap
{
public:
    // A new bitmap with every pixel 0 (transparent black), or null when the size is outside
    // 1 .. kMaxSide on either side or the memory cannot be had.
    static std::unique_ptr<RasterMemBitmap> Create(int32_t width, int32_t height);

    ~RasterMemBitmap();

private:
    RasterMemBitmap(int32_t width, int32_t height, uint32_t* pixels) : RasterBitmap(width, height, pixels) {}
};
