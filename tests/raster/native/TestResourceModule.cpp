#include "tests/raster/TestResourceModule.h"

RasterModuleHandle TestResourceModule()
{
    return nullptr;
}
