#pragma once

#include <cstddef>
#include <cstdint>

// The native build's module resources: tables of PNG files that the build embeds into a binary
// (cmake/RasterPngResources.cmake generates one per target). Each table registers itself while
// the binary's static objects are made; RasterPngFromResource searches the tables in the order of
// registration and takes the first entry with the id. Nothing changes them afterwards, so reading
// them needs no lock.

struct RasterResourceEntry
{
    int32_t id;
    const unsigned char* bytes;
    size_t size;
};

struct RasterResourceTable
{
    const RasterResourceEntry* entries;
    size_t count;
    RasterResourceTable* next;  // set by the registration
};

// Registers `table` for good; made as a static object of the generated source.
class RasterResourceRegistration
{
public:
    explicit RasterResourceRegistration(RasterResourceTable& table);
};
