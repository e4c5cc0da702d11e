/*
 * Turns UTF-8 text into coloured pixels by way of a reusable scratch bitmap. DrawUtf8 measures the
 * text, leaves early when only the size is wanted or there is nothing to draw, has the glyphs
 * rendered into the scratch, and lets ComposeCoverage mix the colour into the destination.
 * EnsureScratch enlarges the scratch on demand, and its old content must be cleared before each
 * rendering. AttachHandle records whether the font owns its handle, which decides what the
 * destructor deletes.
 */
#include "raster/RasterCachedFont.h"

#include "raster/RasterComposite.h"
#include "raster/RasterFontFace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
// Where the extent's top-left corner lands for the flags' alignment.
int32_t AlignedLeft(const RasterRect& rect, int32_t width, uint32_t flags)
{
    const int64_t left = rect.left;
    const int64_t right = rect.right;
    int64_t x = left;
    if ((flags & RasterCachedFont::kCentre) != 0)
    {
        // Text wider than the rectangle sticks out on both sides: left 10, right 20 and width 30
        // give 10 + (10 - 30) / 2 = 0. With both flags set, centring wins.
        x = left + (right - left - width) / 2;
    }
    else if ((flags & RasterCachedFont::kRight) != 0)
    {
        x = right - width;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

// Puts `colour` onto `dest` through the coverage in the scratch's top-left extent placed at
// (x, y), inside `clip` (right and bottom exclusive) and `dest`. Each colour channel
// mixes by its own coverage (sub-pixel glyphs keep their fringes), scaled by `alphaLevel`; the
// result's alpha is the "over" of the strongest coverage.
void ComposeCoverage(RasterBitmap& dest, const RasterBitmap& coverage, const RasterTextExtent& extent, int32_t x,
                     int32_t y, const RasterRect& clip, uint32_t colour, uint32_t alphaLevel)
{
    // The visible part, counted from the extent's own corner: with x = -3 and clip.left = 0, the
    // first 3 columns are skipped. 64 bits are needed because the no-clip rectangle holds the
    // int32_t limits, from which subtracting x could overflow.
    const int64_t fromX = std::max<int64_t>({0, int64_t{clip.left} - x, -int64_t{x}});
    const int64_t fromY = std::max<int64_t>({0, int64_t{clip.top} - y, -int64_t{y}});
    const int64_t toX = std::min<int64_t>({extent.width, int64_t{clip.right} - x, int64_t{dest.PixelWidth()} - x});
    const int64_t toY = std::min<int64_t>({extent.height, int64_t{clip.bottom} - y, int64_t{dest.PixelHeight()} - y});
    // Without columns to draw, fromX may lie outside a bitmap, and PixelAddress must not be asked
    // for it. An empty row range needs no such test, as the loop is then never entered.
    if (fromX >= toX) return;
    for (int64_t j = fromY; j < toY; ++j)
    {
        const uint32_t* in = coverage.PixelAddress(static_cast<int32_t>(fromX), static_cast<int32_t>(j));
        uint32_t* out = dest.PixelAddress(static_cast<int32_t>(x + fromX), static_cast<int32_t>(y + j));
        for (int64_t i = 0; i < toX - fromX; ++i)
        {
            const uint32_t cover = in[i];
            if ((cover & 0x00FFFFFFu) == 0) continue;
            const uint32_t d = out[i];
            uint32_t result = 0;
            uint32_t strongest = 0;
            for (int shift = 0; shift <= 16; shift += 8)
            {
                // Coverage 128 at alphaLevel 128 gives k = (128 × 128 + 127) / 255 = 64.
                const uint32_t k = ScaleLevel((cover >> shift) & 0xFFu, alphaLevel);
                strongest = std::max(strongest, k);
                result |= raster_detail::Mix((colour >> shift) & 0xFFu, (d >> shift) & 0xFFu, k) << shift;
            }
            // An opaque destination stays opaque: strongest 100 gives 100 + 155 = 255.
            const uint32_t alpha = strongest + ScaleLevel(d >> 24, 255 - strongest);
            out[i] = alpha << 24 | result;
        }
    }
}

// a + b, kept within 32 bits.
int32_t SaturatedSum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}
}  // namespace

std::unique_ptr<RasterCachedFont> RasterCachedFont::Create(const char* face, int32_t heightPx, int32_t orientationDeg,
                                                           bool bold, bool italic, RasterFontQuality quality)
{
    RasterFontHandle system = RasterCreateFontHandle(face, heightPx, orientationDeg, bold, italic, quality);
    if (system == nullptr) return nullptr;
    std::unique_ptr<RasterCachedFont> font(new (std::nothrow) RasterCachedFont);
    if (font == nullptr)
    {
        // No font owns the handle until AttachHandle has run, so it must be deleted here.
        RasterDeleteFontHandle(system);
        return nullptr;
    }
    font->AttachHandle(system, kOwnsHandle | kPreferSystemText);
    return font;
}

RasterCachedFont::~RasterCachedFont()
{
    // The scratch bitmap's DC goes first, so that the font is selected into nothing when deleted.
    scratch.reset();
    if (ownsHandle) RasterDeleteFontHandle(handle);
}

void RasterCachedFont::AttachHandle(RasterFontHandle newHandle, uint32_t flags)
{
    // Attaching the same handle again keeps it alive, and the new flags alone then decide who owns
    // it.
    if (ownsHandle && handle != newHandle) RasterDeleteFontHandle(handle);
    handle = newHandle;
    ownsHandle = newHandle != nullptr && (flags & kOwnsHandle) != 0;
}

bool RasterCachedFont::EnsureScratch(int32_t width, int32_t height)
{
    if (scratch != nullptr && scratch->PixelWidth() >= width && scratch->PixelHeight() >= height) return true;
    const int32_t oldWidth = scratch != nullptr ? scratch->PixelWidth() : 0;
    const int32_t oldHeight = scratch != nullptr ? scratch->PixelHeight() : 0;
    // Neither side ever shrinks: 100 × 20 asked for 50 × 30 becomes 100 × 30. The old pixels are
    // not carried over, and on failure the old scratch stays.
    std::unique_ptr<RasterSysBitmap> grown =
        RasterSysBitmap::Create(std::max(width, oldWidth), std::max(height, oldHeight));
    if (grown == nullptr) return false;
    scratch = std::move(grown);
    return true;
}

bool RasterCachedFont::DrawUtf8(RasterBitmap* dest, const char* text, int32_t length, RasterRect& rect, uint32_t flags)
{
    const bool measureOnly = (flags & kMeasureOnly) != 0;
    if (handle == nullptr || text == nullptr || (dest == nullptr && !measureOnly)) return false;
    const size_t bytes = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (bytes > INT32_MAX) return false;

    RasterTextExtent extent{0, 0};
    if (bytes > 0)
    {
        // Measuring takes a scratch by reference, so one must exist; a larger one is kept.
        if (!EnsureScratch(1, 1)) return false;
        if (!RasterFaceMeasure(handle, *scratch, text, static_cast<int32_t>(bytes), extent)) return false;
    }
    // Comes before the test for an empty extent, so that empty text still collapses the rectangle
    // onto its top-left corner.
    if (measureOnly)
    {
        rect.right = SaturatedSum(rect.left, extent.width);
        rect.bottom = SaturatedSum(rect.top, extent.height);
        return true;
    }
    if (extent.width <= 0 || extent.height <= 0) return true;

    // Coverage first, into the black scratch; then the colour through it onto the destination.
    if (!EnsureScratch(extent.width, extent.height)) return false;
    // Glyphs left from an earlier call would count as coverage. Only the extent is cleared, row by
    // row, since the scratch may be wider.
    for (int32_t j = 0; j < extent.height; ++j) std::fill_n(scratch->PixelAddress(0, j), extent.width, 0u);
    // Here the flags align the lines within the extent; AlignedLeft places the extent as a whole.
    const uint32_t align = flags & (kCentre | kRight);
    if (!RasterFaceRender(handle, *scratch, text, static_cast<int32_t>(bytes), align, extent)) return false;

    const RasterRect clip = (flags & kNoClip) != 0 ? RasterRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX} : rect;
    const uint32_t alphaLevel = (flags & kBlendByAlpha) != 0 ? foreground >> 24 : 255;
    ComposeCoverage(*dest, *scratch, extent, AlignedLeft(rect, extent.width, flags), rect.top, clip, foreground,
                    alphaLevel);
    return true;
}
