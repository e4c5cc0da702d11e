#pragma once

#include "raster/RasterMemBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Bitmaps for the kit's tests.

// A bitmap of width × height filled with `colour`; the test fails at once when it cannot be made.
inline std::unique_ptr<RasterMemBitmap> FilledBitmap(int32_t width, int32_t height, uint32_t colour)
{
    std::unique_ptr<RasterMemBitmap> bitmap = RasterMemBitmap::Create(width, height);
    if (bitmap == nullptr)
    {
        ADD_FAILURE() << "no bitmap of " << width << " x " << height;
        return nullptr;
    }
    bitmap->Fill(colour);
    return bitmap;
}

// An opaque bitmap whose every pixel tells where it lies: 0xFF, then x, y and 0x5A as bytes.
inline std::unique_ptr<RasterMemBitmap> PositionBitmap(int32_t width, int32_t height)
{
    std::unique_ptr<RasterMemBitmap> bitmap = FilledBitmap(width, height, 0);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            *bitmap->PixelAddress(x, y) = 0xFF00005Au | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8;
        }
    }
    return bitmap;
}

// The positions of the pixels that differ from `background`, as (x, y) pairs in row order.
inline std::vector<std::pair<int32_t, int32_t>> ChangedPixels(const RasterBitmap& bitmap, uint32_t background)
{
    std::vector<std::pair<int32_t, int32_t>> changed;
    for (int32_t y = 0; y < bitmap.PixelHeight(); ++y)
    {
        for (int32_t x = 0; x < bitmap.PixelWidth(); ++x)
        {
            if (bitmap.PixelAt(x, y) != background) changed.emplace_back(x, y);
        }
    }
    return changed;
}
