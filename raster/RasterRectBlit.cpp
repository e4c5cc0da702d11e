#include "raster/RasterRectBlit.h"

#include "raster/RasterComposite.h"

#include <algorithm>

namespace
{
// The visible part of a blit, after clipping: `width` × `height` pixels from (sx, sy) in the
// source to (dx, dy) in the destination.
struct BlitSpan
{
    int32_t sx, sy, dx, dy, width, height;
};

// Clips one axis: the source interval [s0, s1) of a bitmap `sourceSize` long lands at d in a
// destination `destSize` long. Gives the first source index, the first destination index and
// the length; false when nothing remains. Computed in 64 bits, so no sum overflows.
bool ClipAxis(int64_t s0, int64_t s1, int64_t d, int64_t sourceSize, int64_t destSize, int32_t& sourceStart,
              int32_t& destStart, int32_t& length)
{
    // Skip whatever lies before the start of either bitmap.
    const int64_t skip = std::max({int64_t{0}, -s0, -d});
    const int64_t source = s0 + skip;
    const int64_t target = d + skip;
    // Stop at the end of the rectangle, of the source and of the destination.
    const int64_t end = std::min({s1, sourceSize, source + (destSize - target)});
    if (end <= source) return false;
    sourceStart = static_cast<int32_t>(source);
    destStart = static_cast<int32_t>(target);
    length = static_cast<int32_t>(end - source);
    return true;
}

template <RasterBlendOp op>
void BlitRows(RasterBitmap& dest, const RasterBitmap& source, const BlitSpan& span, uint32_t w)
{
    for (int32_t row = 0; row < span.height; ++row)
    {
        uint32_t* out = dest.PixelAddress(span.dx, span.dy + row);
        const uint32_t* in = source.PixelAddress(span.sx, span.sy + row);
        for (int32_t i = 0; i < span.width; ++i) out[i] = CompositePixel<op>(out[i], in[i], w);
    }
}

void CopyRows(RasterBitmap& dest, const RasterBitmap& source, const BlitSpan& span)
{
    for (int32_t row = 0; row < span.height; ++row)
    {
        std::copy_n(source.PixelAddress(span.sx, span.sy + row), span.width, dest.PixelAddress(span.dx, span.dy + row));
    }
}

RasterBlendOp OpOfBlitMode(int32_t mode)
{
    switch (mode)
    {
    case kRasterBlitCopy: return RasterBlendOp::kCopy;
    case kRasterBlitAdd: return RasterBlendOp::kAdd;
    case kRasterBlitDodge: return RasterBlendOp::kDodge;
    default: return RasterBlendOp::kBlend;
    }
}
}  // namespace

void RasterRectBlit(RasterBitmap* dest, const RasterBitmap* source, int32_t x, int32_t y, int32_t srcLeft,
                    int32_t srcTop, int32_t srcRight, int32_t srcBottom, double weight, int32_t mode)
{
    if (dest == nullptr || source == nullptr) return;
    const uint32_t w = WeightLevel(weight);
    if (w == 0) return;

    BlitSpan span{};
    if (!ClipAxis(srcLeft, srcRight, x, source->PixelWidth(), dest->PixelWidth(), span.sx, span.dx, span.width) ||
        !ClipAxis(srcTop, srcBottom, y, source->PixelHeight(), dest->PixelHeight(), span.sy, span.dy, span.height))
    {
        return;
    }

    switch (OpOfBlitMode(mode))
    {
    case RasterBlendOp::kCopy:
        if (w == 255)
        {
            CopyRows(*dest, *source, span);
            return;
        }
        BlitRows<RasterBlendOp::kCopy>(*dest, *source, span, w);
        return;
    case RasterBlendOp::kBlend: BlitRows<RasterBlendOp::kBlend>(*dest, *source, span, w); return;
    case RasterBlendOp::kAdd: BlitRows<RasterBlendOp::kAdd>(*dest, *source, span, w); return;
    case RasterBlendOp::kDodge: BlitRows<RasterBlendOp::kDodge>(*dest, *source, span, w); return;
    }
}
