#pragma once

#include "raster/RasterPngFromResource.h"

#include <cstddef>
#include <cstdint>

// The seam to the system's module resources (raster/win32/, raster/native/): the bytes of the
// resource of type "PNG" with `id`, which stay valid while the module is loaded. False when there
// is none.
bool RasterResourceBytes(RasterModuleHandle module, int32_t id, const unsigned char*& bytes, size_t& size);
