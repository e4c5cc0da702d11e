// The native build's text output: a face with fixed metrics, so that layout is exact in tests.
// Every character (UTF-8 code point) is a cell ceil(h / 2) wide and h high; drawing fills every
// cell but a blank's.
#include "raster/RasterFontFace.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// What a RasterFontHandle points to in this build; RasterCreateFontHandle makes it and
// RasterDeleteFontHandle must free it.
struct FixedFace
{
    int32_t height;
    int32_t cellWidth;
};

// Calls visit(line index, first byte, end byte) for each line of the text, broken at CR, LF and
// CR LF; answers the number of lines.
template <typename Visit>
int32_t ForEachLine(const char* text, int32_t length, Visit visit)
{
    int32_t line = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        if (text[i] != '\r' && text[i] != '\n') continue;
        visit(line++, start, i);
        // Skips the LF of a CR LF pair, which would otherwise count as a second break and add an
        // empty line.
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is a line even when it is empty, so "a\n" has two lines.
    visit(line++, start, length);
    return line;
}

bool StartsCharacter(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting all other bytes counts the
    // characters, so the two bytes C3 A9 count once. Malformed text is not rejected.
    return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
}

int32_t CharactersIn(const char* text, int32_t from, int32_t to)
{
    return static_cast<int32_t>(std::count_if(text + from, text + to, StartsCharacter));
}
}  // namespace

RasterFontHandle RasterCreateFontHandle(const char*, int32_t heightPx, int32_t, bool, bool, RasterFontQuality)
{
    // The sign of the height is dropped, so -16 and 16 give the same face, and 0 becomes 12. The
    // max is needed because the absolute value of INT32_MIN does not fit an int32_t.
    const int32_t height = heightPx == 0 ? 12 : std::abs(std::max(heightPx, -INT32_MAX));
    return new (std::nothrow) FixedFace{height, (height + 1) / 2};
}

void RasterDeleteFontHandle(RasterFontHandle handle)
{
    // The cast restores the type that was allocated, which delete needs; a null handle is
    // harmless.
    delete static_cast<FixedFace*>(handle);
}

bool RasterFaceMeasure(RasterFontHandle handle, RasterSysBitmap&, const char* text, int32_t length,
                       RasterTextExtent& extent)
{
    const auto& face = *static_cast<const FixedFace*>(handle);
    // Sizes are computed in 64 bits so that a product too large for the extent is detected, not
    // wrapped; `extent` is then left untouched. At height 12 the cells are 6 wide, so "ab\nc"
    // measures 12 × 24.
    int64_t widest = 0;
    const int32_t lines = ForEachLine(text, length,
                                      [&](int32_t, int32_t from, int32_t to)
                                      { widest = std::max<int64_t>(widest, CharactersIn(text, from, to)); });
    const int64_t width = widest * face.cellWidth;
    const int64_t height = int64_t{lines} * face.height;
    if (width > INT32_MAX || height > INT32_MAX) return false;
    extent = RasterTextExtent{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return true;
}

// Relies on `extent` being what RasterFaceMeasure gave for the same face and text: no line is then
// wider than the extent, `x` never starts below 0, and the 32-bit products here cannot overflow.
// Nothing is clipped in this function.
bool RasterFaceRender(RasterFontHandle handle, RasterSysBitmap& scratch, const char* text, int32_t length,
                      uint32_t align, const RasterTextExtent& extent)
{
    const auto& face = *static_cast<const FixedFace*>(handle);
    ForEachLine(text, length,
                [&](int32_t line, int32_t from, int32_t to)
                {
                    const int32_t lineWidth = CharactersIn(text, from, to) * face.cellWidth;
                    int32_t x = 0;
                    if ((align & RasterCachedFont::kCentre) != 0)
                    {
                        // Centring wins when both bits are set. An odd remainder puts the extra
                        // pixel on the right: a 5-pixel line in a width of 10 starts at 2.
                        x = (extent.width - lineWidth) / 2;
                    }
                    else if ((align & RasterCachedFont::kRight) != 0)
                    {
                        x = extent.width - lineWidth;
                    }
                    const int32_t top = line * face.height;
                    for (int32_t i = from; i < to; ++i)
                    {
                        // Continuation bytes neither draw nor advance, which keeps the cells in
                        // step with the measured count.
                        if (!StartsCharacter(text[i])) continue;
                        // Only a space counts as blank; a tab is filled like a letter. The blank
                        // still advances `x` below.
                        if (text[i] != ' ')
                        {
                            for (int32_t y = top; y < top + face.height; ++y)
                            {
                                std::fill_n(scratch.PixelAddress(x, y), face.cellWidth, 0x00FFFFFFu);
                            }
                        }
                        x += face.cellWidth;
                    }
                });
    return true;
}
