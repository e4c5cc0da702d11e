// The Windows build's module resources: the module's own resources of type "PNG".
#include "raster/RasterResourceBytes.h"

#include <windows.h>

bool RasterResourceBytes(RasterModuleHandle module, int32_t id, const unsigned char*& bytes, size_t& size)
{
    // An integer resource id is a 16-bit number; 0 is none.
    if (id < 1 || id > 0xFFFF) return false;
    auto* instance = static_cast<HMODULE>(module);
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(id), "PNG");
    if (resource == nullptr) return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == nullptr) return false;
    const void* data = LockResource(loaded);
    if (data == nullptr) return false;
    bytes = static_cast<const unsigned char*>(data);
    size = SizeofResource(instance, resource);
    return true;
}
