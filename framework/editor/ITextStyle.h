#pragma once

#include "framework/editor/IArgb.h"
#include "framework/editor/StockColours.h"

#include <cstdint>

class RasterCachedFont;

// How a text is drawn. A copy shares the cached font, which the process-wide font cache owns.
// UI thread.
struct ITextStyle
{
    enum Style : int32_t
    {
        kNormal = 0,
        kBold = 1,
        kItalic = 2,
    };
    enum Alignment : int32_t
    {
        kLeft = 0,
        kCentre = 1,
        kRight = 2,
    };
    enum Quality : int32_t
    {
        kSystemDefault = 0,
        kNotAntialiased = 1,
        kAntialiased = 2,
        kClearType = 3,
    };

    static constexpr int kFaceSize = 32;

    char face[kFaceSize] = "Verdana";
    int32_t size = 12;
    IArgb colour = DefaultTextColour;
    IArgb entryBackground = TextEntryBackColour;
    IArgb entryForeground = TextEntryForeColour;
    int32_t style = kNormal;
    int32_t alignment = kCentre;
    // The text's angle in whole degrees.
    int32_t orientation = 0;
    int32_t quality = kSystemDefault;
    // Null until the style is first drawn (ObtainFont).
    RasterCachedFont* cachedFont = nullptr;
};
