#include "tests/raster/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace
{
void AppendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Holds nothing with a destructor: libpng's errors jump back to its setjmp.
bool Encode(png_structp png, png_infop info, const PngPicture* picture, png_bytepp rows, png_colorp palette,
            png_color_16p transparent)
{
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, picture->width, picture->height, picture->bitDepth, picture->colourType,
                 picture->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture->palette.empty()) png_set_PLTE(png, info, palette, static_cast<int>(picture->palette.size() / 3));
    if (!picture->paletteAlpha.empty())
    {
        png_set_tRNS(png, info, picture->paletteAlpha.data(), static_cast<int>(picture->paletteAlpha.size()), nullptr);
    }
    if (!picture->transparent.empty()) png_set_tRNS(png, info, nullptr, 0, transparent);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}
}  // namespace

std::vector<uint8_t> WritePng(const PngPicture& picture)
{
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, AppendBytes, Flush);

    const size_t rowBytes = picture.height == 0 ? 0 : picture.samples.size() / picture.height;
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < picture.height; ++y)
    {
        rows.push_back(const_cast<png_bytep>(picture.samples.data()) + y * rowBytes);
    }
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
    {
        palette.push_back(png_color{picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    }
    png_color_16 transparent{};
    if (picture.transparent.size() == 1) transparent.gray = picture.transparent[0];
    if (picture.transparent.size() == 3)
    {
        transparent.red = picture.transparent[0];
        transparent.green = picture.transparent[1];
        transparent.blue = picture.transparent[2];
    }

    const bool written = Encode(png, info, &picture, rows.data(), palette.data(), &transparent);
    png_destroy_write_struct(&png, &info);
    if (!written) file.clear();
    return file;
}

void FixChunkChecksum(std::vector<uint8_t>& file, size_t offset)
{
    const uint32_t length = uint32_t{file[offset]} << 24 | uint32_t{file[offset + 1]} << 16 |
                            uint32_t{file[offset + 2]} << 8 | file[offset + 3];
    const uLong crc = crc32(0, file.data() + offset + 4, static_cast<uInt>(length + 4));
    const size_t at = offset + 8 + length;
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}
