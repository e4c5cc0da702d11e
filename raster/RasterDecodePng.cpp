#include "raster/RasterDecodePng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

// libpng reports errors by longjmp back to the setjmp of the function that called it. The two
// functions below that call setjmp (ReadHeader, ReadPixels) therefore hold nothing with a
// destructor, and keep every value that must survive a jump in memory that their caller owns;
// the caller (RasterDecodePng) owns the C++ objects and frees libpng's structures on every path.

namespace
{
// The bytes that libpng may read, and how far it has read.
struct MemoryReader
{
    const unsigned char* bytes;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->offset) png_error(png, "read past the end of the data");
    std::memcpy(out, reader->bytes + reader->offset, count);
    reader->offset += count;
}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transformations to 8-bit RGBA. False on any libpng error.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_user_limits(png, RasterBitmap::kMaxSide, RasterBitmap::kMaxSide);
    png_read_info(png, info);

    const png_byte colourType = png_get_color_type(png, info);
    const png_byte depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where the image has no alpha yet
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4;
}

// Reads every row into the row pointers, then the rest of the file up to its end chunk.
bool ReadPixels(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Turns rows of R, G, B, A bytes into 0xAARRGGBB words, in place.
void PackPixels(RasterMemBitmap& bitmap)
{
    const size_t count = static_cast<size_t>(bitmap.PixelWidth()) * static_cast<size_t>(bitmap.PixelHeight());
    uint32_t* pixels = bitmap.Pixels();
    for (size_t i = 0; i < count; ++i)
    {
        unsigned char rgba[4];
        std::memcpy(rgba, &pixels[i], 4);
        pixels[i] = uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
    }
}

// Frees libpng's structures whatever happens to the decoding.
struct PngReadStructs
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngReadStructs() = default;
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;
    ~PngReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};
}  // namespace

std::unique_ptr<RasterMemBitmap> RasterDecodePng(const void* bytes, size_t size)
{
    constexpr size_t kSignatureSize = 8;
    if (bytes == nullptr || size < kSignatureSize) return nullptr;
    if (png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, kSignatureSize) != 0) return nullptr;

    PngReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (structs.png == nullptr) return nullptr;
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) return nullptr;
    MemoryReader reader{static_cast<const unsigned char*>(bytes), size, 0};
    png_set_read_fn(structs.png, &reader, ReadFromMemory);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(structs.png, structs.info, &width, &height)) return nullptr;
    // Within kMaxSide on both sides, width × height × 4 cannot overflow (RasterBitmap).
    if (width > RasterBitmap::kMaxSide || height > RasterBitmap::kMaxSide) return nullptr;
    std::unique_ptr<RasterMemBitmap> bitmap =
        RasterMemBitmap::Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (bitmap == nullptr) return nullptr;

    std::vector<png_bytep> rows;
    try
    {
        rows.resize(height);
    }
    catch (...)
    {
        return nullptr;
    }
    for (png_uint_32 y = 0; y < height; ++y)
    {
        rows[y] = reinterpret_cast<png_bytep>(bitmap->PixelAddress(0, static_cast<int32_t>(y)));
    }
    if (!ReadPixels(structs.png, structs.info, rows.data())) return nullptr;
    PackPixels(*bitmap);
    return bitmap;
}
