#pragma once

#include <cstddef>
#include <cstdint>

// The pixels every drawing operation of the kit reads and writes: `PixelWidth` × `PixelHeight`
// 32-bit words 0xAARRGGBB, row after row from the top, each row `PixelWidth` words long with no
// padding. The two kinds of bitmap (`RasterMemBitmap` for images, `RasterSysBitmap` for the
// editor's back buffer) own their pixels; this part only describes them.
//
// UI thread only, like all drawing: nothing here is synchronised.
class RasterBitmap
{
public:
    RasterBitmap(const RasterBitmap&) = delete;
    RasterBitmap& operator=(const RasterBitmap&) = delete;

    int32_t PixelWidth() const { return width; }
    int32_t PixelHeight() const { return height; }

    uint32_t* Pixels() { return pixels; }
    const uint32_t* Pixels() const { return pixels; }

    // The address of the pixel at (x, y), which must lie inside the bitmap.
    uint32_t* PixelAddress(int32_t x, int32_t y) { return pixels + Offset(x, y); }
    const uint32_t* PixelAddress(int32_t x, int32_t y) const { return pixels + Offset(x, y); }

    // The pixel at (x, y); 0 for a position outside the bitmap.
    uint32_t PixelAt(int32_t x, int32_t y) const;

    // Sets every pixel to `colour`.
    void Fill(uint32_t colour);

    // The largest width and height of a bitmap: the pixels of the largest one take 1 GiB, a size
    // that no multiplication of the two sides can overflow on any platform we build for.
    static constexpr int32_t kMaxSide = 16384;

    // True when a bitmap of width × height fits the limits above (both at least 1).
    static bool SizeAllowed(int32_t width, int32_t height);

protected:
    RasterBitmap(int32_t width, int32_t height, uint32_t* pixels) : width(width), height(height), pixels(pixels) {}
    ~RasterBitmap() = default;

private:
    size_t Offset(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    int32_t width;
    int32_t height;
    uint32_t* pixels;
};
