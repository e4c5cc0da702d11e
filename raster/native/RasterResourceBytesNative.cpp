// The native build's module resources: the tables embedded into this binary.
#include "raster/RasterResourceBytes.h"
#include "raster/RasterResourceTable.h"

namespace
{
// The registered tables, first registered first. Constant-initialised (null) before any table's
// registration runs, whatever the order of the static objects.
RasterResourceTable* firstTable = nullptr;
RasterResourceTable* lastTable = nullptr;
}  // namespace

RasterResourceRegistration::RasterResourceRegistration(RasterResourceTable& table)
{
    table.next = nullptr;
    if (lastTable == nullptr)
    {
        firstTable = &table;
    }
    else
    {
        lastTable->next = &table;
    }
    lastTable = &table;
}

bool RasterResourceBytes(RasterModuleHandle, int32_t id, const unsigned char*& bytes, size_t& size)
{
    for (const RasterResourceTable* table = firstTable; table != nullptr; table = table->next)
    {
        for (size_t i = 0; i < table->count; ++i)
        {
            if (table->entries[i].id != id) continue;
            bytes = table->entries[i].bytes;
            size = table->entries[i].size;
            return true;
        }
    }
    return false;
}
