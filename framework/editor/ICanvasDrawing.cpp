#include "framework/editor/ICanvas.h"

#include "framework/editor/IFontCache.h"
#include "raster/RasterCachedFont.h"
#include "raster/RasterMemBitmap.h"
#include "raster/RasterPixelLine.h"
#include "raster/RasterRectBlit.h"
#include "raster/RasterSysBitmap.h"

#include <algorithm>
#include <cmath>

// The graphics object's drawing for the controls: images and frames clipped to the paint clip,
// lines and text clipped to the back buffer only.

namespace
{
// Far enough outside any bitmap that the line through it keeps its course across the bitmap,
// and small enough that the kit's arithmetic on it cannot overflow.
constexpr float kLineCoordinateLimit = 1 << 24;

bool LineCoordinate(float v, int32_t& out)
{
    if (!std::isfinite(v)) return false;
    const float held = v < -kLineCoordinateLimit ? -kLineCoordinateLimit : std::min(v, kLineCoordinateLimit);
    out = static_cast<int32_t>(held);
    return true;
}
}  // namespace

bool ICanvas::BlitImage(const IImageStrip* strip, const IBounds* dest, int32_t srcX, int32_t srcY,
                        const IBlendMode* blend)
{
    if (strip == nullptr || strip->image == nullptr || dest == nullptr || backBuffer == nullptr) return true;
    const IBounds part = dest->Overlap(paintClip);
    if (part.IsEmpty()) return true;
    const int32_t sx = srcX + part.L - dest->L;
    const int32_t sy = srcY + part.T - dest->T;
    RasterRectBlit(backBuffer.get(), strip->image, part.L, part.T, sx, sy, sx + part.R - part.L, sy + part.B - part.T,
                   IBlendMode::KitWeight(blend), IBlendMode::KitMode(blend));
    return true;
}

bool ICanvas::BlitFrame(const IImageStrip* strip, const IBounds* dest, int32_t k, const IBlendMode* blend)
{
    if (strip == nullptr) return true;
    const int32_t start = strip->FrameStart(k);
    return BlitImage(strip, dest, strip->horizontal ? start : 0, strip->horizontal ? 0 : start, blend);
}

bool ICanvas::StrokeLine(const IArgb* colour, float x1, float y1, float x2, float y2, const IBlendMode* blend,
                         bool antialias)
{
    int32_t ix1 = 0;
    int32_t iy1 = 0;
    int32_t ix2 = 0;
    int32_t iy2 = 0;
    if (colour == nullptr || !LineCoordinate(x1, ix1) || !LineCoordinate(y1, iy1) || !LineCoordinate(x2, ix2) ||
        !LineCoordinate(y2, iy2))
        return true;
    RasterPixelLine(backBuffer.get(), ix1, iy1, ix2, iy2, colour->Packed(), IBlendMode::KitWeight(blend),
                    IBlendMode::KitMode(blend), antialias);
    return true;
}

bool ICanvas::RenderText(ITextStyle* style, const char* text, IBounds* bounds, bool measure)
{
    if (text == nullptr || text[0] == '\0') return true;
    if (style == nullptr || bounds == nullptr) return false;
    RasterCachedFont* font = ObtainFont(*style);
    if (font == nullptr) return false;
    const uint32_t colour = style->colour.Packed();
    font->SetForeground(colour);
    uint32_t flags = RasterCachedFont::kNoClip;
    if ((colour >> 24) != 0xFF) flags |= RasterCachedFont::kBlendByAlpha;
    if (style->alignment == ITextStyle::kCentre)
        flags |= RasterCachedFont::kCentre;
    else if (style->alignment != ITextStyle::kLeft)
        flags |= RasterCachedFont::kRight;
    if (!measure)
    {
        if (backBuffer == nullptr) return false;
        RasterRect rect{bounds->L, bounds->T, bounds->R, bounds->B};
        font->DrawUtf8(backBuffer.get(), text, -1, rect, flags);
        return true;
    }
    RasterRect size{0, 0, 0, 0};
    if (!font->DrawUtf8(backBuffer.get(), text, -1, size, flags | RasterCachedFont::kMeasureOnly)) return false;
    const int32_t w = size.right;
    const int32_t h = size.bottom;
    if (style->alignment == ITextStyle::kLeft)
    {
        bounds->R = bounds->L + w;
    }
    else if (style->alignment == ITextStyle::kCentre)
    {
        const int32_t centre = (bounds->L + bounds->R) / 2;
        bounds->L = centre - w / 2;
        bounds->R = bounds->L + w;
    }
    else
    {
        bounds->L = bounds->R - w;
    }
    bounds->B = bounds->T + h;
    return true;
}
