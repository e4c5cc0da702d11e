// The back buffer of the Windows build: a top-down 32-bit DIB section in a memory DC of its own.
#include "raster/RasterSysBitmap.h"

#include <new>
#include <windows.h>

namespace
{
// Undoes what Create made, in the order that really frees both objects: a bitmap that is still
// selected into a DC cannot be deleted.
void Release(HDC dc, HBITMAP dib, HGDIOBJ original)
{
    if (dc != nullptr && original != nullptr) SelectObject(dc, original);
    if (dib != nullptr) DeleteObject(dib);
    if (dc != nullptr) DeleteDC(dc);
}
}  // namespace

std::unique_ptr<RasterSysBitmap> RasterSysBitmap::Create(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height)) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return nullptr;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr)
    {
        Release(dc, dib, nullptr);
        return nullptr;
    }
    HGDIOBJ original = SelectObject(dc, dib);
    if (original == nullptr || original == HGDI_ERROR)
    {
        Release(dc, dib, nullptr);
        return nullptr;
    }

    // A 32-bit DIB row is width words with no padding, and its bytes B, G, R, A read as one
    // little-endian word are 0xAARRGGBB: the kit's own pixel layout.
    Handles handles;
    handles.deviceContext = dc;
    handles.dibSection = dib;
    handles.originalBitmap = original;
    auto* bitmap = new (std::nothrow) RasterSysBitmap(width, height, static_cast<uint32_t*>(bits), handles);
    if (bitmap == nullptr) Release(dc, dib, original);
    return std::unique_ptr<RasterSysBitmap>(bitmap);
}

RasterSysBitmap::~RasterSysBitmap()
{
    // GDI may still be writing to the pixels through the DC; let it finish first.
    GdiFlush();
    Release(static_cast<HDC>(handles.deviceContext), static_cast<HBITMAP>(handles.dibSection),
            static_cast<HGDIOBJ>(handles.originalBitmap));
}
