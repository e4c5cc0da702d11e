#pragma once

#include <cstdint>

class RasterMemBitmap;

// An image cut into equal frames, stacked from the top or side by side from the left. The image
// belongs to the image cache; the strip only refers to it. UI thread.
struct IImageStrip
{
    RasterMemBitmap* image = nullptr;
    // The whole image, in pixels.
    int32_t width = 0;
    int32_t height = 0;
    int32_t frames = 1;
    bool horizontal = false;

    // The frame, counted from 1, that shows a normalised value: int((frames − 1) · value + 0.5) + 1
    // held to 1 .. frames (a value that is not a number shows frame 1). Every filmstrip control
    // picks its frame, and the radio row its active button, with this one function.
    static int32_t FrameFor(int32_t frames, double value);
    int32_t FrameFor(double value) const { return FrameFor(frames, value); }

    // Where frame k starts along the strip: int(size · (k − 1) / frames + 0.5), size being the
    // width of a horizontal strip and the height of a stacked one; 0 for frame 1 and below, and
    // for a strip of one frame.
    int32_t FrameStart(int32_t k) const;
};
