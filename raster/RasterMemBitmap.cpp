/*
 * Allocates the pixels and the object in two steps that can each fail without throwing, and pairs
 * the calloc here with the free in the destructor.
 */
#include "raster/RasterMemBitmap.h"

#include <cstdlib>
#include <new>

std::unique_ptr<RasterMemBitmap> RasterMemBitmap::Create(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height)) return nullptr;
    auto* pixels =
        static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(uint32_t)));
    if (pixels == nullptr) return nullptr;
    auto* bitmap = new (std::nothrow) RasterMemBitmap(width, height, pixels);
    // No destructor runs in this case, so the pixels must be freed by hand.
    if (bitmap == nullptr) std::free(pixels);
    return std::unique_ptr<RasterMemBitmap>(bitmap);
}

RasterMemBitmap::~RasterMemBitmap()
{
    std::free(Pixels());
}
