// The back buffer of the native build: heap pixels, no device context.
#include "raster/RasterSysBitmap.h"

#include <cstdlib>
#include <new>

std::unique_ptr<RasterSysBitmap> RasterSysBitmap::Create(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height)) return nullptr;
    auto* pixels =
        static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(uint32_t)));
    if (pixels == nullptr) return nullptr;
    auto* bitmap = new (std::nothrow) RasterSysBitmap(width, height, pixels, Handles{});
    if (bitmap == nullptr) std::free(pixels);
    return std::unique_ptr<RasterSysBitmap>(bitmap);
}

RasterSysBitmap::~RasterSysBitmap()
{
    std::free(Pixels());
}
