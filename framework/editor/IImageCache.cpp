#include "framework/editor/IImageCache.h"

#include "raster/RasterMemBitmap.h"

#include <new>

struct IImageCache::Entry
{
    int32_t id;
    std::unique_ptr<RasterMemBitmap> image;
};

namespace
{
// Built while the module loads and destroyed when it unloads: no function-local static, whose
// run-time guard would leave system objects behind at every unload of the Windows module.
IImageCache processImageCache;
}  // namespace

IImageCache& ProcessImageCache()
{
    return processImageCache;
}

IImageCache::~IImageCache()
{
    entries.DeleteAllOwned<Entry>();
}

RasterMemBitmap* IImageCache::Find(int32_t id)
{
    ILockGuard guard(&lock);
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        const Entry* entry = static_cast<const Entry*>(entries.Get(i));
        if (entry->id == id) return entry->image.get();
    }
    return nullptr;
}

RasterMemBitmap* IImageCache::Remember(std::unique_ptr<RasterMemBitmap> image, int32_t id)
{
    if (image == nullptr) return nullptr;
    ILockGuard guard(&lock);
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        const Entry* entry = static_cast<const Entry*>(entries.Get(i));
        if (entry->image.get() == image.get()) return image.release();
    }
    // When either the entry or the list's room cannot be had, the image goes with the entry (or
    // with `image`): nothing is left that no one owns.
    Entry* entry = new (std::nothrow) Entry{id, std::move(image)};
    if (entry == nullptr) return nullptr;
    RasterMemBitmap* stored = entry->image.get();
    return entries.AddOwned(entry) ? stored : nullptr;
}

int32_t IImageCache::Count()
{
    ILockGuard guard(&lock);
    return entries.Count();
}
