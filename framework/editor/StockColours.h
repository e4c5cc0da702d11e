#pragma once

#include "framework/editor/IArgb.h"

// The framework's opaque colours, and the three default colours that new text styles take.
// All are constants, fixed before any code of the module runs: styles that other static values
// copy from them while the module loads never see an unset colour, whatever the order in which the
// module's static values are built. One instance of each for the whole module.
namespace StockColours
{
inline constexpr IArgb grey{255, 127, 127, 127};
inline constexpr IArgb black{255, 0, 0, 0};
inline constexpr IArgb orange{255, 255, 127, 0};
inline constexpr IArgb red{255, 255, 0, 0};
inline constexpr IArgb white{255, 255, 255, 255};
inline constexpr IArgb green{255, 0, 255, 0};
inline constexpr IArgb yellow{255, 255, 255, 0};
inline constexpr IArgb blue{255, 0, 0, 255};
}  // namespace StockColours

inline constexpr IArgb DefaultTextColour = StockColours::black;
inline constexpr IArgb TextEntryBackColour = StockColours::white;
inline constexpr IArgb TextEntryForeColour = StockColours::black;
