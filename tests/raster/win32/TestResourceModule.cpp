#include "tests/raster/TestResourceModule.h"

#include <windows.h>

RasterModuleHandle TestResourceModule()
{
    static HMODULE module = LoadLibraryA(RASTER_TEST_RESOURCE_DLL);
    return module;
}
