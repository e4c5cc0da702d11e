/*
 * Encodes small pictures with WritePng, feeds the bytes to RasterDecodePng and compares the
 * resulting 0xAARRGGBB pixels with values worked out by hand. The refusal tests start from a valid
 * file and shorten it or overwrite bytes at fixed chunk offsets, and expect a null bitmap. Where
 * the damage lies inside a chunk, FixChunkChecksum can repair the checksum afterwards, so that the
 * decoder has to refuse the contents themselves.
 */
#include "raster/RasterDecodePng.h"

#include "tests/raster/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace
{
// Copies the pixels out in row order; this relies on the bitmap having no padding between rows.
std::vector<uint32_t> PixelsOf(const RasterMemBitmap& bitmap)
{
    const uint32_t* pixels = bitmap.Pixels();
    return std::vector<uint32_t>(pixels, pixels + bitmap.PixelWidth() * bitmap.PixelHeight());
}

// An 8-bit RGBA picture whose pixel i has v = i × 37 mod 256 and the channels v, v + 1, v + 2 and
// 255 − v. Pixel 1, for example, is 37, 38, 39, 218, which decodes to 0xDA252627. Since 37 is odd,
// v repeats only after 256 pixels, so a misplaced pixel shows in the small pictures used here.
PngPicture Rgba(uint32_t width, uint32_t height)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (uint32_t i = 0; i < width * height; ++i)
    {
        const auto v = static_cast<uint8_t>(i * 37);
        picture.samples.insert(picture.samples.end(), {v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 2),
                                                       static_cast<uint8_t>(255 - v)});
    }
    return picture;
}

struct ColourTypeCase
{
    const char* name;
    PngPicture picture;
    std::vector<uint32_t> expected;  // 0xAARRGGBB, row by row
};

// The samples must already be packed as the file stores them: below 8 bits per sample, several
// pixels share a byte, the leftmost in the highest bits, and each row starts on a new byte.
PngPicture Picture(uint32_t width, uint32_t height, int colourType, int depth, std::vector<uint8_t> samples)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = colourType;
    picture.bitDepth = depth;
    picture.samples = std::move(samples);
    return picture;
}

std::vector<ColourTypeCase> ColourTypeCases()
{
    std::vector<ColourTypeCase> cases;
    // Straight alpha: the colour of a half-transparent pixel is kept as it is, not premultiplied.
    cases.push_back({"RGBA 8-bit",
                     Picture(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128, 1, 2, 3, 0, 250, 251, 252, 255}),
                     {0x80C86432u, 0x00010203u, 0xFFFAFBFCu}});
    // A type without an alpha channel and without tRNS decodes as opaque.
    cases.push_back(
        {"RGB 8-bit", Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}), {0xFF010203u, 0xFFFAFBFCu}});
    {
        PngPicture palette = Picture(4, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3});
        palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
        palette.paletteAlpha = {0x80, 0x00};  // entries 2 and 3 have none: opaque
        cases.push_back({"palette with tRNS", palette, {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu, 0xFF090807u}});
    }
    {
        // The first byte holds the indices 0, 1, 2, 3 from its top bits down; the fifth pixel is
        // the top two bits of the second byte, index 0 again.
        PngPicture palette = Picture(5, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011, 0b00000000});
        palette.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
        cases.push_back({"palette 2-bit", palette, {0xFF0A141Eu, 0xFF28323Cu, 0xFF46505Au, 0xFF646E78u, 0xFF0A141Eu}});
    }
    cases.push_back({"grey 8-bit",
                     Picture(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0x00, 0x7F, 0xFF}),
                     {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu}});
    // Only the top three bits are pixels (1, 0, 1); the other five fill up the byte.
    cases.push_back(
        {"grey 1-bit", Picture(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}), {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}});
    // The sample range is stretched to 0–255: nibble 1 becomes 1 × 17 = 0x11 and nibble 15 becomes
    // 0xFF.
    cases.push_back({"grey 4-bit", Picture(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x1F}), {0xFF111111u, 0xFFFFFFFFu}});
    {
        PngPicture grey = Picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x40, 0x41});
        // Only the exact sample 0x40 becomes transparent, and it keeps its grey under alpha 0; its
        // neighbour 0x41 stays opaque.
        grey.transparent = {0x40};
        cases.push_back({"grey with tRNS", grey, {0x00404040u, 0xFF414141u}});
    }
    cases.push_back({"grey and alpha 8-bit",
                     Picture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xF0, 0xFF}),
                     {0x80404040u, 0xFFF0F0F0u}});
    // 16-bit samples that are a byte repeated (v × 257) scale to that byte exactly.
    cases.push_back({"RGB 16-bit",
                     Picture(2, 1, PNG_COLOR_TYPE_RGB, 16,
                             {0xAB, 0xAB, 0x00, 0x00, 0xFF, 0xFF, 0x12, 0x12, 0x34, 0x34, 0x56, 0x56}),
                     {0xFFAB00FFu, 0xFF123456u}});
    cases.push_back({"RGBA 16-bit",
                     Picture(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x80, 0x80}),
                     {0x80112233u}});
    cases.push_back({"grey and alpha 16-bit",
                     Picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xC0, 0xC0, 0x40, 0x40}),
                     {0x40C0C0C0u}});
    {
        // Big-endian pairs: the first pixel is 5, 6, 7, which equals the tRNS colour in full
        // 16-bit samples. Scaled to 8 bits each of them is 0, so the expected pixel is zero in
        // colour as well as alpha.
        PngPicture rgb = Picture(2, 1, PNG_COLOR_TYPE_RGB, 16, {0, 5, 0, 6, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        rgb.transparent = {5, 6, 7};
        cases.push_back({"RGB 16-bit with tRNS", rgb, {0x00000000u, 0xFFFFFFFFu}});
    }
    return cases;
}

TEST(RasterDecodePng, ExpandsEveryColourTypeToStraightRgba)
{
    for (const ColourTypeCase& c : ColourTypeCases())
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = WritePng(c.picture);
        ASSERT_FALSE(file.empty());
        const std::unique_ptr<RasterMemBitmap> bitmap = RasterDecodePng(file.data(), file.size());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->PixelWidth(), static_cast<int32_t>(c.picture.width));
        EXPECT_EQ(bitmap->PixelHeight(), static_cast<int32_t>(c.picture.height));
        EXPECT_EQ(PixelsOf(*bitmap), c.expected);
    }
}

TEST(RasterDecodePng, AssemblesInterlacedImages)
{
    // 11 × 9 is no multiple of the 8 × 8 interlace pattern, so the passes also have to cope with
    // incomplete blocks at the right and bottom edges.
    PngPicture picture = Rgba(11, 9);
    const std::vector<uint8_t> plain = WritePng(picture);
    picture.interlaced = true;
    const std::vector<uint8_t> interlaced = WritePng(picture);
    // Without this, a writer that ignored the interlace flag would make the comparison below pass
    // trivially.
    ASSERT_NE(plain, interlaced);
    const std::unique_ptr<RasterMemBitmap> expected = RasterDecodePng(plain.data(), plain.size());
    const std::unique_ptr<RasterMemBitmap> decoded = RasterDecodePng(interlaced.data(), interlaced.size());
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(PixelsOf(*decoded), PixelsOf(*expected));
    // Pixel 98 of Rgba's pattern: v = 98 × 37 mod 256 = 42.
    EXPECT_EQ(decoded->PixelAt(10, 8), 0xD52A2B2Cu);
}

// Every prefix of a valid file is refused, down to the empty one; the sanitizer build checks that
// none of the failures leaks what the decoder had allocated.
TEST(RasterDecodePng, RefusesEveryTruncation)
{
    const std::vector<uint8_t> file = WritePng(Rgba(4, 3));
    // The whole file must decode, or the refusals below would prove nothing about truncation.
    ASSERT_NE(RasterDecodePng(file.data(), file.size()), nullptr);
    // The longest prefix lacks just the last byte of the IEND checksum: all the image data is
    // there, and the file is still refused.
    for (size_t size = 0; size < file.size(); ++size)
    {
        SCOPED_TRACE(testing::Message() << size << " of " << file.size() << " bytes");
        // A copy of exactly that size: a read past it is a read outside the buffer.
        const std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(RasterDecodePng(prefix.data(), prefix.size()), nullptr);
    }
}

TEST(RasterDecodePng, RefusesCorruptFiles)
{
    const std::vector<uint8_t> good = WritePng(Rgba(4, 3));
    constexpr size_t kHeaderChunk = 8;     // IHDR: length, type, 13 bytes, checksum
    constexpr size_t kDataChunk = 8 + 25;  // the first chunk after IHDR: IDAT
    // The offsets hold only while no other chunk stands between IHDR and IDAT.
    ASSERT_EQ(std::string(good.begin() + kDataChunk + 4, good.begin() + kDataChunk + 8), "IDAT");
    struct Case
    {
        const char* name;
        size_t offset;
        uint8_t value;
        // True where the refusal must come from the changed value; with a stale checksum the file
        // could be refused for that alone.
        bool fixChecksum;
    };
    // Chunk contents start 8 bytes into the chunk, after length and type. In IHDR, width and
    // height take 8 bytes, so the bit depth is at 16 and the colour type at 17. The first IDAT
    // byte is the zlib header, where 0xFF names a compression method that is not deflate.
    const Case cases[] = {
        {"signature", 1, 'Q', false},
        {"header checksum", kHeaderChunk + 8, 0x7F, false},
        {"bit depth 7", kHeaderChunk + 16, 7, true},
        {"colour type 5", kHeaderChunk + 17, 5, true},
        {"image data checksum", kDataChunk + 10, 0x55, false},
        {"image data that does not inflate", kDataChunk + 8, 0xFF, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = good;
        file[c.offset] = c.value;
        // The chunk to repair follows from the offset: the bit depth at 8 + 16 = 24 lies before 33
        // and so in IHDR.
        if (c.fixChecksum) FixChunkChecksum(file, c.offset < kDataChunk ? kHeaderChunk : kDataChunk);
        EXPECT_EQ(RasterDecodePng(file.data(), file.size()), nullptr);
    }
    // A null pointer is refused even when the size claims that there are bytes.
    EXPECT_EQ(RasterDecodePng(nullptr, good.size()), nullptr);
}

TEST(RasterDecodePng, LimitsBothSides)
{
    struct Case
    {
        uint32_t width;
        uint32_t height;
        bool decodes;
    };
    // 16384 is the largest side accepted; each side is tried at the limit and one past it.
    const Case cases[] = {{16384, 1, true}, {1, 16384, true}, {16385, 1, false}, {1, 16385, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> file =
            WritePng(Picture(c.width, c.height, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(c.width * c.height, 9)));
        const std::unique_ptr<RasterMemBitmap> bitmap = RasterDecodePng(file.data(), file.size());
        EXPECT_EQ(bitmap != nullptr, c.decodes);
        if (bitmap != nullptr)
        {
            // The last pixel of the first row, so a wide image must have been decoded to its right
            // end.
            EXPECT_EQ(bitmap->PixelAt(static_cast<int32_t>(c.width) - 1, 0), 0xFF090909u);
        }
    }
}

// A header that claims the largest size a PNG may have: refused before anything that size is
// allocated (the image data that follows is far too short anyway).
TEST(RasterDecodePng, RefusesAHugeClaimedSize)
{
    std::vector<uint8_t> file = WritePng(Rgba(2, 2));
    constexpr size_t kHeaderChunk = 8;
    // Overwrites width and height, four big-endian bytes each, with 7F FF FF FF, that is 2^31 − 1.
    for (size_t i = 0; i < 8; ++i) file[kHeaderChunk + 8 + i] = i % 4 == 0 ? 0x7F : 0xFF;
    // With a matching checksum the header reads as intact, and the claimed size itself has to
    // cause the refusal.
    FixChunkChecksum(file, kHeaderChunk);
    EXPECT_EQ(RasterDecodePng(file.data(), file.size()), nullptr);
}
}  // namespace
