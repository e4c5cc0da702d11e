#include "raster/RasterStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// One axis of a stroke as seen from the bitmap: the stroke runs along its major axis a, with the
// minor axis b following.
struct StrokeAxes
{
    bool xMajor;
    int32_t sizeA;  // the bitmap's extent along the major axis
    int32_t sizeB;  // and along the minor axis
};

StrokeAxes AxesFor(const RasterBitmap& dest, bool xMajor)
{
    return xMajor ? StrokeAxes{true, dest.PixelWidth(), dest.PixelHeight()}
                  : StrokeAxes{false, dest.PixelHeight(), dest.PixelWidth()};
}

// Puts the colour on the pixel at major a, minor b, when it lies in the bitmap.
void Plot(RasterBitmap& dest, const StrokeAxes& axes, int64_t a, int64_t b, uint32_t colour, uint32_t level,
          RasterBlendOp op)
{
    if (a < 0 || b < 0 || a >= axes.sizeA || b >= axes.sizeB || level == 0) return;
    const auto x = static_cast<int32_t>(axes.xMajor ? a : b);
    const auto y = static_cast<int32_t>(axes.xMajor ? b : a);
    uint32_t* pixel = dest.PixelAddress(x, y);
    *pixel = CompositePixelBy(op, *pixel, colour, level);
}

// Intersects [lo, hi] with the steps i whose real minor offset t = i × slope (slope = dm / DM)
// keeps b0 + sign × t within one pixel of the bitmap: the steps where the minor axis can show.
// Done in double precision with a step of slack on both sides; only narrows the range, never
// decides a pixel.
void NarrowByMinorAxis(double b0, int sign, double slope, int32_t sizeB, int64_t& lo, int64_t& hi)
{
    if (slope <= 0.0) return;
    const double tLo = sign > 0 ? -1.0 - b0 : b0 - sizeB;
    const double tHi = sign > 0 ? sizeB - b0 : b0 + 1.0;
    const double first = std::floor(tLo / slope) - 1.0;
    const double last = std::ceil(tHi / slope) + 1.0;
    if (first > static_cast<double>(lo)) lo = first > static_cast<double>(hi) ? hi + 1 : static_cast<int64_t>(first);
    if (last < static_cast<double>(hi)) hi = last < static_cast<double>(lo) ? lo - 1 : static_cast<int64_t>(last);
}
}  // namespace

void StrokeExactLine(RasterBitmap& dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                     uint32_t level, RasterBlendOp op)
{
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const StrokeAxes axes = AxesFor(dest, std::llabs(dx) >= std::llabs(dy));
    const int64_t a0 = axes.xMajor ? x1 : y1;
    const int64_t b0 = axes.xMajor ? y1 : x1;
    const int64_t da = axes.xMajor ? dx : dy;
    const int64_t db = axes.xMajor ? dy : dx;
    const int signA = da < 0 ? -1 : 1;
    const int signB = db < 0 ? -1 : 1;
    const auto major = static_cast<uint64_t>(std::llabs(da));  // DM: the number of steps
    const auto minor = static_cast<uint64_t>(std::llabs(db));  // dm <= DM

    // Step i draws major a0 + signA × i and minor b0 + signB × round(i × dm / DM), i = 0 .. DM.
    // Cut the steps to those inside the bitmap along the major axis, then along the minor one.
    int64_t lo = signA > 0 ? std::max<int64_t>(0, -a0) : std::max<int64_t>(0, a0 - (axes.sizeA - 1));
    int64_t hi = signA > 0 ? std::min<int64_t>(static_cast<int64_t>(major), axes.sizeA - 1 - a0)
                           : std::min<int64_t>(static_cast<int64_t>(major), a0);
    if (major > 0) NarrowByMinorAxis(static_cast<double>(b0), signB, double(minor) / double(major), axes.sizeB, lo, hi);
    if (lo > hi) return;
    if (major == 0)
    {
        Plot(dest, axes, a0, b0, colour, level, op);
        return;
    }

    // i × dm = q × DM + r, kept exactly from the first step on; each product fits 64 bits because
    // both factors are below 2^32.
    const uint64_t product = static_cast<uint64_t>(lo) * minor;
    uint64_t q = product / major;
    uint64_t r = product % major;
    for (int64_t i = lo; i <= hi; ++i)
    {
        const uint64_t nearest = q + (2 * r >= major ? 1 : 0);
        Plot(dest, axes, a0 + signA * i, b0 + signB * static_cast<int64_t>(nearest), colour, level, op);
        r += minor;
        if (r >= major)
        {
            r -= major;
            ++q;
        }
    }
}

void StrokeSmoothSegment(RasterBitmap& dest, double ax, double ay, double bx, double by, bool includeEnd,
                         uint32_t colour, uint32_t level, RasterBlendOp op)
{
    const StrokeAxes axes = AxesFor(dest, std::fabs(bx - ax) >= std::fabs(by - ay));
    const double a0 = axes.xMajor ? ax : ay;
    const double a1 = axes.xMajor ? bx : by;
    const double b0 = axes.xMajor ? ay : ax;
    const double b1 = axes.xMajor ? by : bx;

    // The whole-numbered steps from a0 towards a1: a0 included when whole, a1 only on request.
    double first = 0.0;
    double last = 0.0;
    if (a1 >= a0)
    {
        first = std::ceil(a0);
        last = includeEnd ? std::floor(a1) : std::ceil(a1) - 1.0;
    }
    else
    {
        first = includeEnd ? std::ceil(a1) : std::floor(a1) + 1.0;
        last = std::floor(a0);
    }
    first = std::max(first, 0.0);
    last = std::min(last, static_cast<double>(axes.sizeA) - 1.0);
    if (first > last) return;

    const double run = a1 - a0;
    const double rise = b1 - b0;
    for (auto k = static_cast<int64_t>(first); k <= static_cast<int64_t>(last); ++k)
    {
        const double b = run == 0.0 ? b0 : b0 + (static_cast<double>(k) - a0) * rise / run;
        const double below = std::floor(b);
        if (below < -1.0 || below >= static_cast<double>(axes.sizeB)) continue;
        const auto share = static_cast<uint32_t>((b - below) * 255.0 + 0.5);  // of the next pixel
        const auto pixel = static_cast<int64_t>(below);
        Plot(dest, axes, k, pixel, colour, ScaleLevel(level, 255 - share), op);
        Plot(dest, axes, k, pixel + 1, colour, ScaleLevel(level, share), op);
    }
}
