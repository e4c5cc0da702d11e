#pragma once

#include "raster/RasterBitmap.h"

#include <memory>

// The editor's back buffer: every control draws on it and the window copies from it.
//
// In the Windows build it is a 32-bit top-down device-independent bitmap (a DIB section) selected
// into a memory device context of its own, so GDI can draw on it and copy from it and the kit
// writes its pixels directly. Natively its pixels are on the heap and it has no device context.
//
// Made, drawn on and deleted on the UI thread.
class RasterSysBitmap : public RasterBitmap
{
public:
    // A new bitmap with every pixel 0, or null when the size is outside 1 .. kMaxSide on either
    // side or the system cannot make it (no memory, no GDI resources).
    static std::unique_ptr<RasterSysBitmap> Create(int32_t width, int32_t height);

    // Frees the pixels; in the Windows build the DC's original bitmap is selected back first, so
    // that both the DIB section and the DC are really deleted.
    ~RasterSysBitmap();

    // The HDC of the Windows build, as an opaque handle; null natively.
    void* DeviceContext() const { return handles.deviceContext; }

private:
    // The Windows build's GDI objects; all null natively.
    struct Handles
    {
        void* deviceContext = nullptr;
        void* dibSection = nullptr;
        void* originalBitmap = nullptr;
    };

    RasterSysBitmap(int32_t width, int32_t height, uint32_t* pixels, const Handles& handles)
        : RasterBitmap(width, height, pixels), handles(handles)
    {
    }

    Handles handles;
};
