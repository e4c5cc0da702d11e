#pragma once

#include "raster/RasterPngFromResource.h"

// The module that holds the test resources (tests/raster/fixtures): in the Windows build a small
// DLL built from a resource script, loaded once; natively the test program itself, whose embedded
// table answers for any handle. Null when the DLL cannot be loaded.
RasterModuleHandle TestResourceModule();

// The ids under which the build stores the fixtures (tests/CMakeLists.txt).
constexpr int32_t kRgbaResource = 201;     // resource-rgba.png, 3 × 2
constexpr int32_t kNotPngResource = 202;   // resource-not-png.png: text
constexpr int32_t kShortResource = 203;    // resource-short.png: 6 bytes of signature
constexpr int32_t kMissingResource = 299;  // stored nowhere
