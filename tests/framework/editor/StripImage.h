#pragma once

// The images of the tests' controls: frames of one flat colour each.

#include "raster/RasterMemBitmap.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace editor_test
{

// A stacked strip of frames, each frameWidth × frameHeight and filled with its colour.
inline std::unique_ptr<RasterMemBitmap> StripImage(int32_t frameWidth, int32_t frameHeight,
                                                   std::initializer_list<uint32_t> frameColours)
{
    auto image = RasterMemBitmap::Create(frameWidth, frameHeight * static_cast<int32_t>(frameColours.size()));
    int32_t row = 0;
    for (uint32_t colour : frameColours)
        for (int32_t y = 0; y < frameHeight; ++y, ++row)
            for (int32_t x = 0; x < frameWidth; ++x) *image->PixelAddress(x, row) = colour;
    return image;
}

}  // namespace editor_test
