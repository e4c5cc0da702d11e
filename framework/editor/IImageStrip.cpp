#include "framework/editor/IImageStrip.h"

int32_t IImageStrip::FrameFor(int32_t frames, double value)
{
    if (frames < 2) return 1;
    const double position = (frames - 1) * value + 0.5;
    // Held to the range before the conversion: a position outside int's range (or not a number)
    // would make the conversion undefined.
    if (!(position >= 1.0)) return 1;
    if (position >= frames - 1) return frames;
    return static_cast<int32_t>(position) + 1;
}

int32_t IImageStrip::FrameStart(int32_t k) const
{
    if (frames < 2 || k < 2) return 0;
    const double size = horizontal ? width : height;
    return static_cast<int32_t>(size * (k - 1) / frames + 0.5);
}
