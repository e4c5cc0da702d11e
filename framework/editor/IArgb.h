#pragma once

#include <cstdint>

// A colour: alpha, red, green and blue, each 0 .. 255. A plain value, for any thread.
struct IArgb
{
    int32_t alpha = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;

    // The drawing kit's word 0xAARRGGBB. Unsigned all the way: an alpha of 255 shifted into the top
    // byte of a signed word would overflow it. A component outside 0 .. 255 gives its low byte.
    constexpr uint32_t Packed() const
    {
        return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | (static_cast<uint32_t>(red) & 0xFFu) << 16 |
               (static_cast<uint32_t>(green) & 0xFFu) << 8 | (static_cast<uint32_t>(blue) & 0xFFu);
    }
};
