// The Windows build's text output: GDI. The UTF-8 text is converted to UTF-16 and drawn with the
// W text functions, so that every character reaches the font whatever the ANSI code page is.
#include "raster/RasterFontFace.h"

#include <vector>
#include <windows.h>

namespace
{
// The text in UTF-16; short texts stay in the object itself. Invalid UTF-8 becomes U+FFFD.
class WideText
{
public:
    WideText(const char* text, int32_t length)
    {
        count = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
        if (count <= 0) return;
        if (count > static_cast<int>(sizeof local / sizeof local[0]))
        {
            heap.resize(static_cast<size_t>(count));
            units = heap.data();
        }
        if (MultiByteToWideChar(CP_UTF8, 0, text, length, units, count) != count) count = 0;
    }

    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    const wchar_t* Units() const { return units; }
    int Count() const { return count; }

private:
    wchar_t local[256];
    std::vector<wchar_t> heap;
    wchar_t* units = local;
    int count = 0;
};

// The font selected into a DC for the scope of one call, and deselected again: a font that is
// still selected into a DC cannot be deleted.
class SelectedFont
{
public:
    SelectedFont(HDC dc, RasterFontHandle font) : dc(dc), previous(SelectObject(dc, static_cast<HFONT>(font))) {}
    ~SelectedFont()
    {
        if (Selected()) SelectObject(dc, previous);
    }

    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    bool Selected() const { return previous != nullptr && previous != HGDI_ERROR; }

private:
    HDC dc;
    HGDIOBJ previous;
};

// DrawText flags for our text: lines broken only at line breaks, '&' drawn as it is.
constexpr UINT kLayoutFlags = DT_NOPREFIX | DT_NOCLIP;

int QualityOf(RasterFontQuality quality)
{
    switch (quality)
    {
    case RasterFontQuality::kDefault: return DEFAULT_QUALITY;
    case RasterFontQuality::kNonAntialiased: return NONANTIALIASED_QUALITY;
    case RasterFontQuality::kAntialiased: return ANTIALIASED_QUALITY;
    case RasterFontQuality::kClearType: return CLEARTYPE_QUALITY;
    }
    return DEFAULT_QUALITY;
}
}  // namespace

RasterFontHandle RasterCreateFontHandle(const char* face, int32_t heightPx, int32_t orientationDeg, bool bold,
                                        bool italic, RasterFontQuality quality)
{
    const int tenths = (orientationDeg % 360) * 10;  // escapement and orientation in tenths of a degree
    return CreateFontA(heightPx, 0, tenths, tenths, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, QualityOf(quality),
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

void RasterDeleteFontHandle(RasterFontHandle handle)
{
    if (handle != nullptr) DeleteObject(static_cast<HFONT>(handle));
}

bool RasterFaceMeasure(RasterFontHandle face, RasterSysBitmap& scratch, const char* text, int32_t length,
                       RasterTextExtent& extent)
{
    const WideText wide(text, length);
    if (wide.Count() <= 0) return false;
    HDC dc = static_cast<HDC>(scratch.DeviceContext());
    const SelectedFont selected(dc, face);
    if (!selected.Selected()) return false;
    RECT box = {0, 0, 0, 0};
    if (DrawTextW(dc, wide.Units(), wide.Count(), &box, kLayoutFlags | DT_CALCRECT) == 0) return false;
    extent = RasterTextExtent{box.right - box.left, box.bottom - box.top};
    return true;
}

bool RasterFaceRender(RasterFontHandle face, RasterSysBitmap& scratch, const char* text, int32_t length, uint32_t align,
                      const RasterTextExtent& extent)
{
    const WideText wide(text, length);
    if (wide.Count() <= 0) return false;
    HDC dc = static_cast<HDC>(scratch.DeviceContext());
    const SelectedFont selected(dc, face);
    if (!selected.Selected()) return false;
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const UINT alignment = (align & RasterCachedFont::kCentre) != 0  ? DT_CENTER
                           : (align & RasterCachedFont::kRight) != 0 ? DT_RIGHT
                                                                     : DT_LEFT;
    RECT box = {0, 0, extent.width, extent.height};
    const bool drawn = DrawTextW(dc, wide.Units(), wide.Count(), &box, kLayoutFlags | alignment) != 0;
    // The kit reads the pixels next: GDI must have written them all.
    GdiFlush();
    return drawn;
}
