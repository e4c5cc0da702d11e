/*
 * Turns the mode and the weight into a blend operation and a level, then hands the line to one of
 * two stroke routines, which do the clipping.
 */
#include "raster/RasterPixelLine.h"

#include "raster/RasterStroke.h"

namespace
{
RasterBlendOp OpOfLineMode(int32_t mode)
{
    // 0x10001 adds just as 1 does, because the mask drops the higher bits.
    switch (mode & 0xFF)
    {
    case 1: return RasterBlendOp::kAdd;
    case 2: return RasterBlendOp::kDodge;
    default: return RasterBlendOp::kBlend;
    }
}
}  // namespace

void RasterPixelLine(RasterBitmap* dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, double weight,
                     int32_t mode, bool antialias)
{
    if (dest == nullptr) return;
    const uint32_t level = WeightLevel(weight);
    if (level == 0 || (colour >> 24) == 0) return;
    const RasterBlendOp op = OpOfLineMode(mode);
    if (antialias)
    {
        // The `true` draws the end point, which a smooth segment otherwise leaves out.
        StrokeSmoothSegment(*dest, x1, y1, x2, y2, true, colour, level, op);
    }
    else
    {
        StrokeExactLine(*dest, x1, y1, x2, y2, colour, level, op);
    }
}
