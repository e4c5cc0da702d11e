// The editor's seven images as they are committed: each decodes with the kit's decoder at its size
// and frame count in 8-bit RGBA, and each carries what the editor relies on: knob pointers that
// sweep in frame order, lit frames that look lit, opaque backgrounds, and light ground wherever the
// code draws its traces and texts over the artwork.
#include "raster/RasterDecodePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
struct Image
{
    std::vector<unsigned char> bytes;
    std::unique_ptr<RasterMemBitmap> pixels;
};

// The committed file, read whole and decoded; the test fails when either step does.
Image LoadImage(const std::string& file)
{
    Image image;
    std::ifstream in(std::string(QUORVITAN_SOURCE_DIR) + "/OrvanDesign/" + file, std::ios::binary);
    image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_FALSE(image.bytes.empty()) << file << " is missing or empty";
    image.pixels = RasterDecodePng(image.bytes.data(), image.bytes.size());
    EXPECT_NE(image.pixels, nullptr) << file << " does not decode";
    return image;
}

uint32_t BigEndian32(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

uint32_t Alpha(uint32_t argb)
{
    return argb >> 24;
}

// Perceived brightness 0 .. 255 of a pixel's colour.
double Luminance(uint32_t argb)
{
    return 0.299 * (argb >> 16 & 0xFF) + 0.587 * (argb >> 8 & 0xFF) + 0.114 * (argb & 0xFF);
}

// How far a pixel's colour is from grey: 0 for grey, up to 255 for a pure hue.
int Saturation(uint32_t argb)
{
    const int r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b});
}

struct ImageCase
{
    const char* file;
    int32_t width;
    int32_t frameHeight;
    int32_t frames;
    bool opaque;  // a background, drawn as a plain copy: nothing under it may show through
};

const ImageCase kImages[] = {
    {"img/knob_left_darkblue_48.png", 48, 48, 65, false},
    {"img/knob_left_red_48.png", 48, 48, 65, false},
    {"img/button_red_20.png", 20, 20, 2, false},
    {"img/button_blue_32.png", 32, 32, 2, false},
    {"img/trio_button_blue_48.png", 48, 48, 3, false},
    {"backgrounds/QxQuorvitan_About.png", 406, 288, 1, true},
    {"backgrounds/QxQuorvitan_Background.png", 406, 388, 1, true},
};

// Failures name the file rather than the bytes of the case.
void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << c.file;
}

class EditorImageTest : public ::testing::TestWithParam<ImageCase>
{
};

INSTANTIATE_TEST_SUITE_P(EditorImages, EditorImageTest, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase>& info)
                         {
                             std::string name = info.param.file;
                             name = name.substr(name.find('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// The layout takes the frame count and the frame size from its table, so the file must match
// both exactly; the loader expects 8-bit RGBA, which the file's header states.
TEST_P(EditorImageTest, IsAStripOfItsFramesIn8BitRgba)
{
    const ImageCase& c = GetParam();
    const Image image = LoadImage(c.file);
    ASSERT_GE(image.bytes.size(), 33u);
    ASSERT_EQ(std::string(image.bytes.begin() + 12, image.bytes.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(image.bytes, 16), static_cast<uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(image.bytes, 20), static_cast<uint32_t>(c.frameHeight * c.frames));
    EXPECT_EQ(image.bytes[24], 8) << "bit depth";
    EXPECT_EQ(image.bytes[25], 6) << "colour type (6 is RGB with alpha)";
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.pixels->PixelWidth(), c.width);
    EXPECT_EQ(image.pixels->PixelHeight() % c.frames, 0);
    EXPECT_EQ(image.pixels->PixelHeight() / c.frames, c.frameHeight);
}

// A background hides everything under it. A control's frame fades out before its edges: a body or
// a shadow cut off by the frame's border shows as a hard line on the panel.
TEST_P(EditorImageTest, BackgroundsAreOpaqueAndControlsFadeOutAtTheirFrameEdges)
{
    const ImageCase& c = GetParam();
    const Image image = LoadImage(c.file);
    ASSERT_NE(image.pixels, nullptr);
    const RasterMemBitmap& p = *image.pixels;
    for (int32_t y = 0; y < p.PixelHeight(); ++y)
    {
        const int32_t row = y % c.frameHeight;
        for (int32_t x = 0; x < p.PixelWidth(); ++x)
        {
            const uint32_t alpha = Alpha(p.PixelAt(x, y));
            if (c.opaque)
            {
                ASSERT_EQ(alpha, 255u) << "at (" << x << ", " << y << ")";
            }
            else if (x == 0 || x == c.width - 1 || row == 0 || row == c.frameHeight - 1)
            {
                ASSERT_LT(alpha, 32u) << "frame " << y / c.frameHeight + 1 << " at (" << x << ", " << row << ")";
            }
        }
    }
}

// The pointer of frame k (0-based) points at -135 + 270 k / 64 degrees, clockwise from straight up:
// the minimum at the lower left, the maximum at the lower right, in equal steps. The pointer is
// the only near-white part of a knob; its direction is that of its pixels' centre seen from the
// middle of the frame. A frame out of place by one step (4.2 degrees) is caught.
TEST(EditorKnobImages, PointerSweeps270DegreesInEqualStepsOverThe65Frames)
{
    for (const char* file : {"img/knob_left_darkblue_48.png", "img/knob_left_red_48.png"})
    {
        SCOPED_TRACE(file);
        const Image image = LoadImage(file);
        ASSERT_NE(image.pixels, nullptr);
        for (int32_t frame = 0; frame < 65; ++frame)
        {
            double sumX = 0, sumY = 0;
            int count = 0;
            for (int32_t y = 0; y < 48; ++y)
            {
                for (int32_t x = 0; x < 48; ++x)
                {
                    const uint32_t pixel = image.pixels->PixelAt(x, 48 * frame + y);
                    if (Alpha(pixel) >= 200 && Luminance(pixel) >= 200 && Saturation(pixel) < 24)
                    {
                        sumX += x + 0.5 - 24;
                        sumY += y + 0.5 - 24;
                        ++count;
                    }
                }
            }
            ASSERT_GT(count, 8) << "frame " << frame + 1 << " shows no pointer";
            const double degrees = std::atan2(sumX, -sumY) * 180 / 3.14159265358979;
            EXPECT_NEAR(degrees, -135 + 270.0 * frame / 64, 3.0) << "frame " << frame + 1;
        }
    }
}

// The colour at the middle of a frame: the cap of every button.
uint32_t FrameCentre(const RasterMemBitmap& strip, int32_t frameHeight, int32_t frame)
{
    return strip.PixelAt(strip.PixelWidth() / 2, frameHeight * frame + frameHeight / 2);
}

// Switches and selectors show value 0 in frame 1 and 1 in frame 2; the trigger shows off, lit and
// pressed. Off is matte, on and lit carry their colour; pressed is lit, and pushed in, so it is
// not the lit frame again.
TEST(EditorButtonImages, OffFramesAreMatteAndLitFramesCarryTheirColour)
{
    struct ButtonCase
    {
        const char* file;
        int32_t frameHeight;
        std::vector<bool> lit;
    };
    const ButtonCase cases[] = {
        {"img/button_red_20.png", 20, {false, true}},
        {"img/button_blue_32.png", 32, {false, true}},
        {"img/trio_button_blue_48.png", 48, {false, true, true}},
    };
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Image image = LoadImage(c.file);
        ASSERT_NE(image.pixels, nullptr);
        for (size_t frame = 0; frame < c.lit.size(); ++frame)
        {
            const uint32_t centre = FrameCentre(*image.pixels, c.frameHeight, static_cast<int32_t>(frame));
            EXPECT_EQ(Alpha(centre), 255u) << "frame " << frame + 1;
            if (c.lit[frame])
            {
                EXPECT_GT(Saturation(centre), 120) << "frame " << frame + 1 << " is not lit";
            }
            else
            {
                EXPECT_LT(Saturation(centre), 50) << "frame " << frame + 1 << " is not matte";
            }
        }
    }
    const Image trio = LoadImage("img/trio_button_blue_48.png");
    ASSERT_NE(trio.pixels, nullptr);
    int differing = 0;
    for (int32_t y = 0; y < 48; ++y)
    {
        for (int32_t x = 0; x < 48; ++x)
        {
            differing += trio.pixels->PixelAt(x, 48 + y) != trio.pixels->PixelAt(x, 96 + y);
        }
    }
    EXPECT_GT(differing, 200) << "the pressed frame looks like the lit one";
}

struct Region
{
    const char* what;
    int32_t left, top, right, bottom;
};

// Every pixel of the region is light enough for the code's dark traces (64, 64, 64) and grey
// texts (85, 85, 85) to read over it: no legend, rule or shading of the artwork falls there.
void ExpectLight(const RasterMemBitmap& image, const Region& r)
{
    for (int32_t y = r.top; y < r.bottom; ++y)
    {
        for (int32_t x = r.left; x < r.right; ++x)
        {
            const double luminance = Luminance(image.PixelAt(x, y));
            if (luminance < 200)
            {
                ADD_FAILURE() << r.what << ": a dark pixel (luminance " << luminance << ") at (" << x << ", " << y
                              << ")";
                return;
            }
        }
    }
}

// Where the code draws over the panel: the four curve drawings and the history, each knob's value
// text (the bottom 13 rows of its rectangle) and the labels right of the two selectors.
TEST(EditorBackgroundImage, IsLightWhereTheCodeDrawsTracesAndTexts)
{
    const Image image = LoadImage("backgrounds/QxQuorvitan_Background.png");
    ASSERT_NE(image.pixels, nullptr);
    const Region regions[] = {
        {"attack drawing", 43, 51, 105, 113},       {"decay drawing", 129, 51, 191, 113},
        {"sustain drawing", 215, 51, 277, 113},     {"release drawing", 301, 51, 363, 113},
        {"envelope history", 43, 315, 299, 369},    {"attack time value", 50, 188, 98, 201},
        {"decay time value", 136, 188, 184, 201},   {"sustain level value", 222, 188, 270, 201},
        {"release time value", 308, 188, 356, 201}, {"bottom level value", 26, 272, 74, 285},
        {"attack shape label", 320, 231, 383, 248}, {"release shape label", 320, 251, 383, 268},
    };
    for (const Region& r : regions)
    {
        ExpectLight(*image.pixels, r);
    }
}

// True when the region holds at least a few pixels dark or coloured enough to be a printed mark.
bool CarriesAMark(const RasterMemBitmap& image, const Region& r)
{
    int marked = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
    {
        for (int32_t x = r.left; x < r.right; ++x)
        {
            marked += Luminance(image.PixelAt(x, y)) < 150;
        }
    }
    return marked >= 10;
}

// The about page's two link areas are fixed places where a press opens a page: the maker's web
// address and the donation mark must be printed there, and the band of the about text stays light.
TEST(EditorAboutImage, ShowsItsLinksInTheirAreasAndIsLightUnderTheAboutText)
{
    const Image image = LoadImage("backgrounds/QxQuorvitan_About.png");
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_TRUE(CarriesAMark(*image.pixels, {"web address", 67, 158, 339, 178}));
    EXPECT_TRUE(CarriesAMark(*image.pixels, {"donation mark", 299, 208, 324, 227}));
    ExpectLight(*image.pixels, {"about text", 0, 257, 406, 288});
}

// The title strip opens the about page; it carries the product's name.
TEST(EditorBackgroundImage, CarriesTheTitleInTheTitleStrip)
{
    const Image image = LoadImage("backgrounds/QxQuorvitan_Background.png");
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_TRUE(CarriesAMark(*image.pixels, {"title strip", 15, 12, 364, 38}));
}

// The panel's ground is a vertical gradient: on any row, the colour of its left margin.
bool IsGround(const RasterMemBitmap& panel, int32_t x, int32_t y)
{
    const uint32_t pixel = panel.PixelAt(x, y), ground = panel.PixelAt(3, y);
    for (int shift : {0, 8, 16})
    {
        const int difference = static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(ground >> shift & 0xFF);
        if (difference > 3 || difference < -3) return false;
    }
    return true;
}

// Every pixel of the region is the panel's bare ground: not a trace of ink, not even an edge of it.
void ExpectBareGround(const RasterMemBitmap& panel, const Region& r)
{
    for (int32_t y = r.top; y < r.bottom; ++y)
    {
        for (int32_t x = r.left; x < r.right; ++x)
        {
            if (!IsGround(panel, x, y))
            {
                ADD_FAILURE() << r.what << ": ink at (" << x << ", " << y << ")";
                return;
            }
        }
    }
}

// A press on the title strip opens the about page, so whatever the title row prints (the name, the
// short line, the maker's name) lies wholly inside the strip: the row above the rule at y 42 is
// bare ground all round it (the panel's light and dark edge columns aside).
TEST(EditorBackgroundImage, PrintsTheTitleRowOnlyInsideTheTitleStrip)
{
    const Image image = LoadImage("backgrounds/QxQuorvitan_Background.png");
    ASSERT_NE(image.pixels, nullptr);
    const Region around[] = {
        {"left of the title strip", 1, 1, 15, 42},
        {"above the title strip", 15, 1, 364, 12},
        {"below the title strip", 15, 38, 364, 42},
        {"right of the title strip", 364, 1, 405, 42},
    };
    for (const Region& r : around)
    {
        ExpectBareGround(*image.pixels, r);
    }
}

// The three switches of the middle row carry their legends under them, each centred enough that
// the middle of its switch's width has ink below it, with nothing printed above the switch, and
// with a gap of bare ground between neighbouring legends, at least 4 columns (twice a space between
// words at that size), so that they do not read as one phrase.
TEST(EditorBackgroundImage, PrintsEachSwitchLegendUnderItsSwitch)
{
    const Image image = LoadImage("backgrounds/QxQuorvitan_Background.png");
    ASSERT_NE(image.pixels, nullptr);
    const RasterMemBitmap& panel = *image.pixels;
    struct Switch
    {
        const char* legend;
        int32_t left, right;  // the switch's columns; it spans rows 232 to 263
    };
    const Switch switches[] = {{"inverse", 108, 140}, {"velocity", 144, 176}, {"aftertouch", 180, 212}};
    const int32_t legendTop = 265, legendBottom = 285;
    for (const Switch& s : switches)
    {
        SCOPED_TRACE(s.legend);
        EXPECT_TRUE(CarriesAMark(panel, {"under the switch", s.left + 8, legendTop, s.right - 8, legendBottom}));
        ExpectBareGround(panel, {"above the switch", s.left, 202, s.right, 232});
    }
    for (size_t i = 0; i + 1 < std::size(switches); ++i)
    {
        const int32_t from = (switches[i].left + switches[i].right) / 2;
        const int32_t to = (switches[i + 1].left + switches[i + 1].right) / 2;
        int32_t bareColumns = 0, widestGap = 0;
        for (int32_t x = from; x < to; ++x)
        {
            bool bare = true;
            for (int32_t y = legendTop; y < legendBottom && bare; ++y) bare = IsGround(panel, x, y);
            bareColumns = bare ? bareColumns + 1 : 0;
            widestGap = std::max(widestGap, bareColumns);
        }
        EXPECT_GE(widestGap, 4) << "\"" << switches[i].legend << "\" runs into \"" << switches[i + 1].legend << "\"";
    }
}
}  // namespace
