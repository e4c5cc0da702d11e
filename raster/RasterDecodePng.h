#pragma once

#include "raster/RasterMemBitmap.h"

#include <cstddef>
#include <memory>

// Decodes the PNG file held in `size` bytes at `bytes` into a new bitmap of 0xAARRGGBB pixels
// with straight (not premultiplied) alpha. Every colour type and bit depth becomes 8-bit RGBA:
// palettes and grey are expanded, a tRNS chunk becomes alpha, 16-bit samples are scaled to 8 bits
// (rounded), images without alpha are opaque; interlaced images are assembled. No gamma or colour
// correction is applied.
//
// Null on any failure: fewer than 8 bytes, no PNG signature, any error that the decoder reports
// (truncated or corrupt data, a bad checksum of a critical chunk, a missing end), or a side longer
// than RasterBitmap::kMaxSide. It never reads outside the given bytes, and a failure frees all it
// allocated. Callable from any thread (it keeps no state of its own).
std::unique_ptr<RasterMemBitmap> RasterDecodePng(const void* bytes, size_t size);
