#pragma once

#include "framework/core/PluginLock.h"
#include "framework/core/PointerList.h"

#include <cstdint>
#include <memory>

class RasterMemBitmap;

// Decoded images by resource id, shared by every editor in the process: each image is decoded
// once, however many plug-in instances open their editors. The cache owns its images from the
// moment they are remembered until it is destroyed (for the process's cache: when the module
// unloads, after every instance is gone).
//
// Threads: any; each lookup and each append holds the cache's own lock for that step only, never
// while an image is decoded. Instances are constructed one at a time (under the creation lock),
// and that is where images are looked up and remembered.
class IImageCache
{
public:
    IImageCache() = default;
    ~IImageCache();

    IImageCache(const IImageCache&) = delete;
    IImageCache& operator=(const IImageCache&) = delete;

    // The first image remembered for the id, or null.
    RasterMemBitmap* Find(int32_t id);

    // Adds an entry {id, image} at the end; a second entry for an id is kept, but lookups go on
    // answering the first. Answers the image, now the cache's, or null when there was no image or
    // the entry could not be stored: then the image is deleted, and the caller treats the image as
    // not loaded. An image that the cache holds already is not stored a second time (it would be
    // deleted twice); its pointer is answered.
    RasterMemBitmap* Remember(std::unique_ptr<RasterMemBitmap> image, int32_t id);

    int32_t Count();

private:
    struct Entry;

    PluginLock lock;
    PointerList entries;
};

// The process's image cache, made while the module loads.
IImageCache& ProcessImageCache();
