// What the editor command writes as its screenshot: the pixels as a PNG file, and an old file
// kept whole when the new one cannot be written.
#include "tools/host/EditorShow.h"
#include "tools/host/Files.h"
#include "tools/host/MidiFile.h"

#include "raster/RasterDecodePng.h"
#include "raster/RasterMemBitmap.h"
#include "tests/tools/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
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

using EditorTimeline = host_test::TestFolder;

// What the editor command plays is checked before the editor is asked for: a timeline it cannot
// play is refused with its reason, one it can gets as far as the fake effect, which has no editor.
TEST_F(EditorTimeline, RefusesWhatItCannotPlay)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // 480 ticks a beat at 120 bpm: a note from 0 to 1 s.
    ASSERT_TRUE(host::MidiFile::EncodeFormat0(480, {}, {{0, 0x90, 60, 100}, {960, 0x80, 60, 0}}, bytes, error));
    const std::string notes = Path("notes.mid");
    ASSERT_TRUE(host::WriteBytes(notes, bytes, error)) << error;
    const struct
    {
        const char* what;
        double loop;
        std::vector<host::ParamSetting> automation;
        std::string error;
    } cases[] = {
        {"a loop as long as the notes",
         1.0,
         {},
         "a loop of 1.000 s is not longer than the notes and changes, the last of which comes at 1.000 s"},
        {"a loop shorter than the changes",
         1.5,
         {{2.0, "gain", 0.5}},
         "a loop of 1.500 s is not longer than the notes and changes, the last of which comes at 2.000 s"},
        {"a change after an hour",
         0.0,
         {{3600.5, "gain", 0.5}},
         "the change of parameter gain at 3600.500 s lies outside 0 .. 3600 seconds"},
        {"a change of no parameter", 0.0, {{0.5, "loudness", 0.5}}, "loudness"},
        {"a loop shorter than one sample", 1e-9, {}, " is shorter than one sample"},
        {"a loop longer than the notes", 1.1, {{0.5, "gain", 0.5}}, "has no editor"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        host::EditorSettings settings;
        settings.module = std::string(QUORVITAN_HOST_TEST_MODULES) + "/FakeEffect.vst3";
        settings.midi = notes;
        settings.loop = c.loop;
        settings.automation = c.automation;
        std::ostringstream out;
        EXPECT_FALSE(host::ShowEditor(settings, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
