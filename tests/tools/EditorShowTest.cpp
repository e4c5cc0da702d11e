// What the editor command writes as its screenshot: the pixels as a PNG file, and an old file
// kept whole when the new one cannot be written.
#include "tools/host/EditorShow.h"

#include "raster/RasterDecodePng.h"
#include "raster/RasterMemBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace
{
namespace fs = std::filesystem;

std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class Screenshot : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) /
                 (std::string("quorvitan-screenshot-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "shot.png").string();
        std::ofstream(path, std::ios::binary) << "the old picture";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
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
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = host::WritePng(path, Noise(200, 200), 200, 200, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path);
    EXPECT_EQ(FileText(path), "the old picture");
    EXPECT_EQ(Names(), std::set<std::string>{"shot.png"});
}
#endif

}  // namespace
