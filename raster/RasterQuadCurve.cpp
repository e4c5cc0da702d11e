/*
 * Flattens the curve into a chain of smooth straight segments. The segment count comes first and
 * doubles as the validity check, since 0 means that a point is not finite; the loop then walks the
 * curve's parameter and strokes from each point to the next.
 */
#include "raster/RasterQuadCurve.h"

#include "raster/RasterStroke.h"

#include <cmath>

namespace
{
bool AllFinite(float x0, float y0, float xc, float yc, float x1, float y1)
{
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(xc) && std::isfinite(yc) && std::isfinite(x1) &&
           std::isfinite(y1);
}
}  // namespace

int32_t RasterQuadCurveSegments(float x0, float y0, float xc, float yc, float x1, float y1, float tolerance)
{
    if (!AllFinite(x0, y0, xc, yc, x1, y1)) return 0;
    // In double precision the lengths of finite floats are finite too.
    const double length = std::hypot(double(xc) - x0, double(yc) - y0) + std::hypot(double(x1) - xc, double(y1) - yc);
    const double step = tolerance > 0.0f ? tolerance : 1.0;  // NaN too counts as 1
    // A length of 10.7 at tolerance 2 gives 5 segments.
    const double segments = std::floor(length / step);
    // A tiny tolerance can give a count far beyond int32_t, so the cap must come before the cast.
    if (!(segments < kRasterCurveMaxSegments)) return kRasterCurveMaxSegments;
    return segments < 1.0 ? 1 : static_cast<int32_t>(segments);
}

void RasterQuadCurve(RasterBitmap* dest, float x0, float y0, float xc, float yc, float x1, float y1, uint32_t colour,
                     double weight, int32_t, bool, float tolerance)
{
    if (dest == nullptr) return;
    const int32_t segments = RasterQuadCurveSegments(x0, y0, xc, yc, x1, y1, tolerance);
    const uint32_t level = WeightLevel(weight);
    if (segments == 0 || level == 0 || (colour >> 24) == 0) return;

    double fromX = x0;
    double fromY = y0;
    for (int32_t i = 1; i <= segments; ++i)
    {
        const double t = static_cast<double>(i) / segments;
        const double u = 1.0 - t;
        // At t = 0.5 the weights of the three points are 0.25, 0.5 and 0.25. The last point is
        // taken as given, so rounding cannot move the curve's end.
        const double toX = i == segments ? x1 : u * u * x0 + 2.0 * u * t * xc + t * t * x1;
        const double toY = i == segments ? y1 : u * u * y0 + 2.0 * u * t * yc + t * t * y1;
        StrokeSmoothSegment(*dest, fromX, fromY, toX, toY, i == segments, colour, level, RasterBlendOp::kBlend);
        fromX = toX;
        fromY = toY;
    }
}
