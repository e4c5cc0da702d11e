#include "framework/editor/IFontCache.h"

#include "framework/core/TextField.h"
#include "raster/RasterCachedFont.h"

#include <cstring>
#include <new>

struct IFontCache::Entry
{
    int32_t size;
    int32_t orientation;
    int32_t style;
    char face[ITextStyle::kFaceSize];
    std::unique_ptr<RasterCachedFont> font;

    bool Matches(const ITextStyle& key) const
    {
        return size == key.size && orientation == key.orientation && style == key.style &&
               std::strncmp(face, key.face, sizeof face) == 0;
    }
};

namespace
{
// Built while the module loads and destroyed when it unloads (see ProcessImageCache).
IFontCache processFontCache;

RasterFontQuality KitQuality(int32_t quality)
{
    if (quality == ITextStyle::kSystemDefault) return RasterFontQuality::kDefault;
    if (quality == ITextStyle::kAntialiased) return RasterFontQuality::kAntialiased;
    if (quality == ITextStyle::kClearType) return RasterFontQuality::kClearType;
    return RasterFontQuality::kNonAntialiased;
}
}  // namespace

IFontCache& ProcessFontCache()
{
    return processFontCache;
}

IFontCache::~IFontCache()
{
    entries.DeleteAllOwned<Entry>();
}

RasterCachedFont* IFontCache::Find(const ITextStyle& style)
{
    ILockGuard guard(&lock);
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        const Entry* entry = static_cast<const Entry*>(entries.Get(i));
        if (entry->Matches(style)) return entry->font.get();
    }
    return nullptr;
}

RasterCachedFont* IFontCache::Remember(std::unique_ptr<RasterCachedFont> font, const ITextStyle& style)
{
    if (font == nullptr) return nullptr;
    Entry* entry = new (std::nothrow) Entry{style.size, style.orientation, style.style, {}, std::move(font)};
    if (entry == nullptr) return nullptr;
    CopyTextField(entry->face, style.face);
    RasterCachedFont* stored = entry->font.get();
    ILockGuard guard(&lock);
    return entries.AddOwned(entry) ? stored : nullptr;
}

int32_t IFontCache::Count()
{
    ILockGuard guard(&lock);
    return entries.Count();
}

RasterCachedFont* ObtainFont(ITextStyle& style, IFontCache& cache)
{
    if (style.cachedFont != nullptr) return style.cachedFont;
    RasterCachedFont* font = cache.Find(style);
    if (font == nullptr)
    {
        // Made outside the cache's lock; two callers that miss at once both make one, and both
        // entries stay.
        font = cache.Remember(RasterCachedFont::Create(style.face, style.size, style.orientation,
                                                       style.style == ITextStyle::kBold,
                                                       style.style == ITextStyle::kItalic, KitQuality(style.quality)),
                              style);
    }
    style.cachedFont = font;
    return font;
}
