#include "product/editor/CurveDisplay.h"

#include "framework/editor/ICanvas.h"
#include "raster/RasterQuadCurve.h"
#include "raster/RasterSysBitmap.h"

CurveDisplay::CurveDisplay(IEffectBase* plug, const IBounds& bounds, const CurvePoint* initial, int32_t n)
    : IWidget(plug, bounds, -1, IBlendMode{IBlendMode::kAlphaBlend, 1.0f})
{
    for (int32_t i = 0; i < n && count < kMaxPoints; ++i) points[count++] = initial[i];
}

void CurveDisplay::SetPoint(int32_t index, const CurvePoint& point)
{
    if (index >= 0 && index < count)
        points[index] = point;
    else if (index >= 0 && count < kMaxPoints)
        points[count++] = point;
    redrawRequested = true;
}

void CurveDisplay::ApplyPoint(IWidget* control, int32_t index, float x, float y)
{
    static_cast<CurveDisplay*>(control)->SetPoint(index, CurvePoint{x, y});
}

float CurveDisplay::PixelX(float x) const
{
    return static_cast<float>(bounds.L) + static_cast<float>(bounds.R - bounds.L - 1) * x;
}

float CurveDisplay::PixelY(float y) const
{
    return static_cast<float>(bounds.T) + static_cast<float>(bounds.B - bounds.T - 1) * y;
}

bool CurveDisplay::Render(ICanvas& graphics)
{
    if (count < 2) return true;
    const float x0 = PixelX(points[0].x);
    const float y0 = PixelY(points[0].y);
    const float x1 = PixelX(points[1].x);
    const float y1 = PixelY(points[1].y);
    if (count == 2) return graphics.StrokeLine(&colour, x0, y0, x1, y1, &blend, false);
    // The tolerance of 0 takes the kit's default segment length.
    RasterQuadCurve(graphics.BackBuffer(), x0, y0, x1, y1, PixelX(points[2].x), PixelY(points[2].y), colour.Packed(),
                    1.0, IBlendMode::KitMode(&blend), false, 0.0f);
    return true;
}
