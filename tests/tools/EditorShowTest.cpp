// What the editor command writes as its screenshot: the pixels as a PNG file, and an old file
// kept whole when the new one cannot be written.
#include "tools/host/EditorShow.h"

#include "raster/RasterDecodePng.h"
#include "raster/RasterMemBitmap.h"
#include "tests/tools/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using host_test::FileText;

// An old picture where the new one goes.
class Screenshot : public host_test::TestFolder
{
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        path = Write("shot.png", "the old picture");
    }

    std::string path;
};

// Pixels that compress badly, so that the file is far larger than its header.
std::vector<uint32_t> Noise(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    uint32_t state = 12345;
    for (uint32_t& pixel : pixels)
    {
        state = state * 1664525u + 1013904223u;
        pixel = state >> 8;
    }
    return pixels;
}

TEST_F(Screenshot, ReplacesTheFileWithThePixelsAsAPng)
{
    const std::vector<uint32_t> pixels = Noise(7, 3);
    std::string error;
    ASSERT_TRUE(host::WritePng(path, pixels, 7, 3, error)) << error;
    const std::string bytes = FileText(path);
    const std::unique_ptr<RasterMemBitmap> image = RasterDecodePng(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->PixelWidth(), 7);
    ASSERT_EQ(image->PixelHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(*image->PixelAddress(x, y), 0xFF000000u | pixels[static_cast<size_t>(y * 7 + x)])
                << x << ", " << y;
    EXPECT_EQ(Names(), std::set<std::string>{"shot.png"});
}

TEST_F(Screenshot, RefusesPixelsThatDoNotFillTheSizeAndKeepsTheOldFile)
{
    std::string error;
    EXPECT_FALSE(host::WritePng(path, Noise(7, 3), 7, 4, error));
    EXPECT_EQ(error, "cannot write " + path);
    EXPECT_EQ(FileText(path), "the old picture");
}

#ifndef _WIN32
// A disk that fills up part of the way through, played by the limit on the size of the files
// this process writes: the old picture stays as it was and nothing is left beside it.
TEST_F(Screenshot, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    std::string error;
    bool written = false;
    {
        const host_test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        written = host::WritePng(path, Noise(200, 200), 200, 200, error);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path);
    EXPECT_EQ(FileText(path), "the old picture");
    EXPECT_EQ(Names(), std::set<std::string>{"shot.png"});
}
#endif

}  // namespace
