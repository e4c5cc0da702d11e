#pragma once

#include "framework/editor/IArgb.h"
#include "framework/editor/IWidget.h"

// A point in the unit square of a drawing: x from the left column (0) to the right one (1), y
// from the top row (0) to the bottom one (1).
struct CurvePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// A small drawing of one curve: two points make a straight line, three a quadratic Bézier from
// the first to the last with the middle one as control point. Not bound to a parameter; takes no
// mouse input. UI thread.
class CurveDisplay : public IWidget
{
public:
    // The most points a curve holds; a drawing uses the first three.
    static constexpr int32_t kMaxPoints = 4;

    // The curve of the first `count` points; points beyond kMaxPoints are dropped.
    CurveDisplay(IEffectBase* plug, const IBounds& bounds, const CurvePoint* initial, int32_t count);

    bool Render(ICanvas& graphics) override;

    // Replaces the point at index, or appends it when index is at or past the end (and there is
    // room); the drawing is painted again in the frame after the next.
    void SetPoint(int32_t index, const CurvePoint& point);
    // The editor's hand-over calls this with each new point.
    static void ApplyPoint(IWidget* control, int32_t index, float x, float y);

    void SetColour(const IArgb& c) { colour = c; }
    const IArgb& Colour() const { return colour; }
    int32_t PointCount() const { return count; }
    const CurvePoint& Point(int32_t index) const { return points[index]; }

    // Where a point of the unit square lands in editor pixels, computed in single precision:
    // (0, 0) on the top-left pixel of the bounds, (1, 1) on the bottom-right one inside them.
    float PixelX(float x) const;
    float PixelY(float y) const;

private:
    IArgb colour{255, 0, 0, 0};
    CurvePoint points[kMaxPoints];
    int32_t count = 0;
};
