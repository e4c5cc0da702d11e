#pragma once

#include "framework/core/PluginLock.h"
#include "framework/core/PointerList.h"
#include "framework/editor/ITextStyle.h"

#include <cstdint>
#include <memory>

class RasterCachedFont;

// The drawing kit's fonts by size, orientation, style and face (compared byte for byte), shared
// by every editor in the process; quality, colour and alignment are not part of the key, so
// styles that differ only in those share the font of the first of them. The cache owns its fonts
// until it is destroyed (for the process's cache: when the module unloads).
//
// Threads: fonts are made and looked up on the UI thread while painting; each lookup and each
// append holds the cache's own lock for that step only, never while a font is made.
class IFontCache
{
public:
    IFontCache() = default;
    ~IFontCache();

    IFontCache(const IFontCache&) = delete;
    IFontCache& operator=(const IFontCache&) = delete;

    // The first font remembered for the style's key, or null.
    RasterCachedFont* Find(const ITextStyle& style);

    // Adds an entry for the style's key at the end. Answers the font, now the cache's, or null
    // when there was none or the entry could not be stored: then the font (with its system font)
    // is deleted.
    RasterCachedFont* Remember(std::unique_ptr<RasterCachedFont> font, const ITextStyle& style);

    int32_t Count();

private:
    struct Entry;

    PluginLock lock;
    PointerList entries;
};

// The process's font cache, made while the module loads.
IFontCache& ProcessFontCache();

// The font for a style: the style's own when it has one; else the cache's for its key; else a
// new one made from the style and remembered. The style keeps the font. Null when the system
// cannot make the font; the next drawing tries again. UI thread.
RasterCachedFont* ObtainFont(ITextStyle& style, IFontCache& cache = ProcessFontCache());
