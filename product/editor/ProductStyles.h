#pragma once

#include "framework/editor/IArgb.h"
#include "framework/editor/ITextStyle.h"

// The product's colours and text styles. All are constants, fixed before any code of the module
// runs, so that a style copied into a control while an instance is made never sees an unset
// colour. Each control copies the style it draws with; the copy caches its own font.

// Every text of the product: value texts, labels and the about text.
inline constexpr IArgb LabelTextColour{255, 85, 85, 85};
// The lines of the four segment drawings and of the envelope history.
inline constexpr IArgb TraceColour{255, 64, 64, 64};
// A knob's value text while the knob is greyed.
inline constexpr IArgb GreyedKnobTextColour{255, 200, 200, 200};

namespace ProductStyles
{
// The product's 13-pixel label style with the given alignment.
constexpr ITextStyle LabelStyle(int32_t alignment)
{
    ITextStyle style;
    style.size = 13;
    style.colour = LabelTextColour;
    style.alignment = alignment;
    style.quality = ITextStyle::kClearType;
    return style;
}
}  // namespace ProductStyles

// The knobs' value texts and the about text.
inline constexpr ITextStyle CentredLabelStyle = ProductStyles::LabelStyle(ITextStyle::kCentre);
// The model selectors' labels.
inline constexpr ITextStyle LeftLabelStyle = ProductStyles::LabelStyle(ITextStyle::kLeft);
