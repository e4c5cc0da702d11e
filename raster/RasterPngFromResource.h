#pragma once

#include "raster/RasterMemBitmap.h"

#include <cstdint>
#include <memory>

// The module whose resources are read: an HMODULE (HINSTANCE) in the Windows build.
using RasterModuleHandle = void*;

// The resource of type "PNG" with the integer id `id` (1 .. 65535) of `module`, decoded by
// RasterDecodePng. Null on any failure: no such resource, fewer than 8 bytes, no PNG signature,
// a decoding error.
//
// In the Windows build the resource is the module's own (FindResourceA). Natively a binary's
// resources are the tables that raster_png_resources() (cmake/RasterPngResources.cmake) embedded
// into it, and `module` is not used: the native build has no handle that could name them.
// Called on the UI thread or while a plug-in instance is constructed.
std::unique_ptr<RasterMemBitmap> RasterPngFromResource(RasterModuleHandle module, int32_t id);
