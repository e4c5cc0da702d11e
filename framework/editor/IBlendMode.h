#pragma once

#include <cstdint>

// How a control's image or line goes onto the back buffer: a method and an opacity weight (1.0
// normal, 0.25 while greyed). A plain value, for any thread.
struct IBlendMode
{
    enum Method : int32_t
    {
        kAlphaBlend = 0,  // by the source's alpha; also every unknown method
        kCopy = 1,
        kAdditive = 2,
        kDodge = 3,
    };

    int32_t method = kAlphaBlend;
    float weight = 1.0f;

    // The drawing kit's mode for a blend; no blend at all draws as an alpha blend at weight 1.
    static int32_t KitMode(const IBlendMode* blend)
    {
        const int32_t method = blend != nullptr ? blend->method : kAlphaBlend;
        if (method == kCopy) return 0;
        if (method == kAdditive) return 0x10001;
        if (method == kDodge) return 0x10002;
        return 0x10000;
    }
    static double KitWeight(const IBlendMode* blend) { return blend == nullptr ? 1.0 : blend->weight; }
};
