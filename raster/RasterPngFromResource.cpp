/*
 * Finds the resource's bytes and decodes them where they lie; a failed lookup and a failed decode
 * both give null.
 */
#include "raster/RasterPngFromResource.h"

#include "raster/RasterDecodePng.h"
#include "raster/RasterResourceBytes.h"

std::unique_ptr<RasterMemBitmap> RasterPngFromResource(RasterModuleHandle module, int32_t id)
{
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!RasterResourceBytes(module, id, bytes, size)) return nullptr;
    return RasterDecodePng(bytes, size);
}
