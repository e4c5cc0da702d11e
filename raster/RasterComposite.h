#pragma once

#include <cstdint>

// How the kit puts one source pixel onto one destination pixel. Every drawing operation (blits,
// lines, curves) goes through CompositePixel, so they all share one arithmetic:
//
// - The weight becomes an integer w in 0 .. 255 (WeightLevel).
// - kCopy mixes all four channels, alpha included, at k = w: each channel becomes
//   (s × k + d × (255 − k) + 127) / 255, so at w = 255 the source is copied exactly.
// - The other operations take k = (source alpha × w + 127) / 255 as the source's coverage; k = 0
//   leaves the destination as it is, and the result's alpha is the "over" of k on the
//   destination's alpha: k + (dest alpha × (255 − k) + 127) / 255 (an opaque destination stays
//   opaque). Colour channels, as if the destination were opaque:
//   - kBlend: (s × k + d × (255 − k) + 127) / 255, so alpha 255 at w = 255 copies exactly;
//   - kAdd: min(255, d + (s × k + 127) / 255), saturating per channel;
//   - kDodge: the colour dodge r = d × 255 / (255 − s), rounded to nearest and capped at 255
//     (r = 0 when d = 0, r = 255 when s = 255 and d > 0), then mixed with d at k as in kBlend.
// All divisions are integer divisions of non-negative values.
enum class RasterBlendOp
{
    kCopy,
    kBlend,
    kAdd,
    kDodge,
};

// The weight as an integer level 0 .. 255: round(weight × 255), with weights below 0 (and NaN)
// giving 0 and weights above 1 giving 255.
inline uint32_t WeightLevel(double weight)
{
    if (!(weight > 0.0)) return 0;
    if (weight >= 1.0) return 255;
    return static_cast<uint32_t>(weight * 255.0 + 0.5);
}

// Scales a level by another: (a × b + 127) / 255.
inline uint32_t ScaleLevel(uint32_t a, uint32_t b)
{
    return (a * b + 127) / 255;
}

namespace raster_detail
{
inline uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFFu;
}

inline uint32_t Mix(uint32_t s, uint32_t d, uint32_t k)
{
    return (s * k + d * (255 - k) + 127) / 255;
}

inline uint32_t Dodge(uint32_t s, uint32_t d)
{
    if (d == 0) return 0;
    if (s == 255) return 255;
    const uint32_t room = 255 - s;
    const uint32_t r = (d * 255 + room / 2) / room;
    return r > 255 ? 255 : r;
}

template <RasterBlendOp op>
uint32_t CombineChannel(uint32_t s, uint32_t d, uint32_t k)
{
    switch (op)
    {
    case RasterBlendOp::kCopy:
    case RasterBlendOp::kBlend: return Mix(s, d, k);
    case RasterBlendOp::kAdd:
    {
        const uint32_t sum = d + ScaleLevel(s, k);
        return sum > 255 ? 255 : sum;
    }
    case RasterBlendOp::kDodge: return Mix(Dodge(s, d), d, k);
    }
    return d;
}
}  // namespace raster_detail

// `source` put onto `dest` by `op` at weight level `w` (see above).
template <RasterBlendOp op>
uint32_t CompositePixel(uint32_t dest, uint32_t source, uint32_t w)
{
    using namespace raster_detail;
    const uint32_t k = op == RasterBlendOp::kCopy ? w : ScaleLevel(Channel(source, 24), w);
    if (k == 0) return dest;
    const uint32_t alpha = op == RasterBlendOp::kCopy ? Mix(Channel(source, 24), Channel(dest, 24), k)
                                                      : k + ScaleLevel(Channel(dest, 24), 255 - k);
    return alpha << 24 | CombineChannel<op>(Channel(source, 16), Channel(dest, 16), k) << 16 |
           CombineChannel<op>(Channel(source, 8), Channel(dest, 8), k) << 8 |
           CombineChannel<op>(Channel(source, 0), Channel(dest, 0), k);
}

// CompositePixel with the operation chosen at run time, for drawing that goes pixel by pixel.
inline uint32_t CompositePixelBy(RasterBlendOp op, uint32_t dest, uint32_t source, uint32_t w)
{
    switch (op)
    {
    case RasterBlendOp::kCopy: return CompositePixel<RasterBlendOp::kCopy>(dest, source, w);
    case RasterBlendOp::kBlend: return CompositePixel<RasterBlendOp::kBlend>(dest, source, w);
    case RasterBlendOp::kAdd: return CompositePixel<RasterBlendOp::kAdd>(dest, source, w);
    case RasterBlendOp::kDodge: return CompositePixel<RasterBlendOp::kDodge>(dest, source, w);
    }
    return dest;
}
