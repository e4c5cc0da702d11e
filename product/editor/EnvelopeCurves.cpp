#include "product/editor/EnvelopeCurves.h"

#include "product/EnvelopeParam.h"

namespace
{

CurvePoint At(double x, double y)
{
    return CurvePoint{static_cast<float>(x), static_cast<float>(y)};
}

// The attack control point's height for full level at the top, in single precision as the
// drawings store it.
constexpr float kAnalogOneAttackBend = 0.952f;
constexpr float kAnalogTwoAttackBend = 0.738f;

}  // namespace

EnvelopeCurves::Points EnvelopeCurves::Attack(double x, int32_t model, bool inverse)
{
    CurvePoint control;
    if (model == kAnalog1)
        control = CurvePoint{static_cast<float>(1.0 - 0.758 * x),
                             inverse ? kAnalogOneAttackBend : 1.0f - kAnalogOneAttackBend};
    else if (model == kDigital)
        control = At(1.0 - 0.5 * x, 0.5);
    else
        control = CurvePoint{static_cast<float>(1.0 - 0.623 * x),
                             inverse ? kAnalogTwoAttackBend : 1.0f - kAnalogTwoAttackBend};
    return Points{{At(1.0 - x, inverse ? 0.0 : 1.0), control, At(1.0, inverse ? 1.0 : 0.0)}, 3};
}

EnvelopeCurves::Points EnvelopeCurves::Decay(double a, double s, int32_t model, bool inverse)
{
    const double level = inverse ? s : 1.0 - s;
    CurvePoint control;
    if (model == kAnalog2)
        control = At(0.4 * a, inverse ? 0.95 * s + 0.05 : 0.95 * (1.0 - s));
    else if (model == kDigital)
        control = At(0.5 * a, (inverse ? s + 1.0 : 1.0 - s) * 0.5);
    else
        control = At(0.1 * a, level);
    return Points{{At(0.0, inverse ? 1.0 : 0.0), control, At(a, level)}, 3};
}

EnvelopeCurves::Points EnvelopeCurves::Sustain(double s, bool inverse)
{
    const double level = inverse ? s : 1.0 - s;
    return Points{{At(0.0, level), At(1.0, level), CurvePoint{}}, 2};
}

EnvelopeCurves::Points EnvelopeCurves::Release(double a, double s, int32_t model, bool inverse)
{
    CurvePoint control;
    if (model == kAnalog2)
        control = At(0.4 * a, inverse ? 0.05 * s : 1.0 - 0.05 * s);
    else if (model == kDigital)
        control = At(0.5 * a, inverse ? 0.5 * s : 1.0 - 0.5 * s);
    else
        control = At(0.1 * a, inverse ? 0.0 : 1.0);
    return Points{{At(0.0, inverse ? s : 1.0 - s), control, At(a, inverse ? 0.0 : 1.0)}, 3};
}
