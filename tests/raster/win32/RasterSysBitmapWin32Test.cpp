// The back buffer of the Windows build is a DIB section in a DC of its own: the kit's pixels and
// GDI's view of them agree, and deleting the bitmap frees both GDI objects.
#include "raster/RasterRectBlit.h"
#include "raster/RasterSysBitmap.h"

#include "tests/raster/RasterTestBitmaps.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace
{
TEST(RasterSysBitmapWin32, IsATopDownDibSectionInItsOwnDc)
{
    const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(5, 3);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = static_cast<HDC>(bitmap->DeviceContext());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, bitmap->Pixels());
    EXPECT_EQ(section.dsBm.bmWidth, 5);
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
}

TEST(RasterSysBitmapWin32, GdiSeesTheBlittedPixels)
{
    const std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(4, 3);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = static_cast<HDC>(bitmap->DeviceContext());
    const std::unique_ptr<RasterMemBitmap> background = FilledBitmap(4, 3, 0xFF102030u);
    const std::unique_ptr<RasterMemBitmap> red = FilledBitmap(1, 1, 0xFFFF0000u);
    RasterRectBlit(bitmap.get(), background.get(), 0, 0, 0, 0, 4, 3, 1.0, kRasterBlitCopy);
    RasterRectBlit(bitmap.get(), red.get(), 2, 0, 0, 0, 1, 1, 1.0, kRasterBlitBlend);
    GdiFlush();
    // COLORREF is 0x00BBGGRR. Row 0 is the top row, for the kit and for GDI.
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x10, 0x20, 0x30));

    // And the other way: what GDI draws is in the kit's pixels.
    ASSERT_NE(SetPixelV(dc, 1, 2, RGB(0, 0, 255)), FALSE);
    GdiFlush();
    EXPECT_EQ(bitmap->PixelAt(1, 2) & 0x00FFFFFFu, 0x000000FFu);
    EXPECT_EQ(bitmap->PixelAt(1, 0) & 0x00FFFFFFu, 0x00102030u);
}

TEST(RasterSysBitmapWin32, DeletingFreesTheDcAndTheDibSection)
{
    std::unique_ptr<RasterSysBitmap> bitmap = RasterSysBitmap::Create(8, 8);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = static_cast<HDC>(bitmap->DeviceContext());
    HGDIOBJ dib = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_EQ(GetObjectType(dib), static_cast<DWORD>(OBJ_BITMAP));
    bitmap.reset();
    EXPECT_EQ(GetObjectType(dib), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
}
}  // namespace
