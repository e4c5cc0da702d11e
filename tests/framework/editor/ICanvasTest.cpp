// The graphics object: the control list and background, pushes from the plug-in, dirty collection
// and painting, the drawing operations, text, and the value editor.

#include "framework/editor/ICanvas.h"

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/IImageCache.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace editor_test
{
namespace
{

using Call = TestEffect::Call;

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();

// An image whose every pixel tells its own position: 0xFF000000 | x << 8 | y.
std::unique_ptr<RasterMemBitmap> PositionImage(int32_t width, int32_t height)
{
    // Each coordinate has one byte, so neither side may exceed 256 pixels. The alpha is 255, so an
    // ordinary blit replaces what was there.
    auto image = RasterMemBitmap::Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) *image->PixelAddress(x, y) = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    return image;
}

// The pixel that PositionImage puts at (x, y), used as the expected value: At(5, 2) is 0xFF000502.
uint32_t At(int32_t x, int32_t y)
{
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}

// Collects the values in the order they were sent. An empty result is how the tests show that a
// value pushed to the controls was not echoed back.
std::vector<double> SentToHost(const TestEffect& effect)
{
    std::vector<double> sent;
    for (const TestEffect::CallRecord& call : effect.calls)
        if (call.call == Call::SendParamToHost) sent.push_back(call.value);
    return sent;
}

// A white background, a red patch and a green patch.
class Painting : public ::testing::Test
{
protected:
    Painting()
    {
        // The list order is the paint order, so the background must come first or it would cover
        // the patches.
        editor->AppendControl(background);
        editor->AppendControl(red);
        editor->AppendControl(green);
        // Paints everything once, so the tests start with known pixels and clean controls. The
        // recorded area is then dropped, which lets them count presented areas from zero.
        editor->RenderArea(IBounds{0, 0, 100, 80});
        editor->presented.clear();
    }

    FourParamEffect effect;
    RecordingCanvas* editor = new RecordingCanvas(&effect);
    Patch* background = new Patch(&effect, IBounds{0, 0, 100, 80}, kWhite);
    // The only patch with a parameter, so a value pushed for kFloor reaches this one alone.
    Patch* red = new Patch(&effect, IBounds{10, 10, 30, 30}, kRed, FourParamEffect::kFloor);
    Patch* green = new Patch(&effect, IBounds{50, 10, 70, 30}, kGreen);

    void SetUp() override { effect.AttachEditor(editor); }
};

TEST_F(Painting, OnlyTheDirtyAreaIsRenderedAndAHiddenControlsPlaceIsPaintedOver)
{
    // The setup has already rendered each patch, so the render counts are compared with a starting
    // value, not with zero.
    const int redBefore = red->renders;
    // Hiding marks the control's place, otherwise its old pixels would stay on screen. That place,
    // (50, 10) to (70, 30), overlaps the background but not the red patch, which ends at 30.
    green->SetHidden(true);
    IBounds area;
    ASSERT_TRUE(editor->CollectDirtyArea(&area));
    EXPECT_EQ(area, green->Bounds()) << "the hidden control's place is collected";

    const int greenBefore = green->renders;
    EXPECT_TRUE(editor->RenderArea(area));
    EXPECT_EQ(green->renders, greenBefore) << "a hidden control was rendered";
    EXPECT_EQ(red->renders, redBefore) << "a control outside the area was rendered";
    EXPECT_EQ(editor->Pixel(55, 15), kWhite) << "the background was not painted over the hidden control";
    // Exactly one area is presented, and it is the collected one, not the whole canvas.
    EXPECT_EQ(editor->presented, std::vector<IBounds>{area});
}

TEST_F(Painting, AControlTouchingTheAreasRightEdgeIsRenderedButDrawsNothing)
{
    const int before = green->renders;
    // The area ends at 50, where the green patch starts. Such a touch counts as an intersection,
    // so Render is called, but the clip stops before column 50.
    editor->RenderArea(IBounds{0, 0, 50, 40});
    EXPECT_EQ(green->renders, before + 1);
    EXPECT_EQ(editor->Pixel(50, 15), kGreen) << "unchanged from the first paint";
    // Green pixels from the first paint could hide a wrong draw. On black, anything drawn at
    // column 50 would show.
    editor->Fill(kBlack);
    editor->RenderArea(IBounds{0, 0, 50, 40});
    EXPECT_EQ(editor->Pixel(50, 15), kBlack) << "drawn outside the paint clip";
    EXPECT_EQ(editor->Pixel(49, 15), kWhite);
    EXPECT_EQ(editor->Pixel(20, 20), kRed);
}

TEST_F(Painting, AValueFromThePlugInIsPaintedInTwoFramesAndThenNothingMore)
{
    IBounds area;
    // The first paint has left nothing dirty, so whatever is collected below comes from the push.
    EXPECT_FALSE(editor->CollectDirtyArea(&area));
    editor->PushParamToControls(FourParamEffect::kFloor, 0.25, true);
    // A pushed value keeps its control dirty for two frames. Each frame renders the patch once and
    // presents just its bounds; the tick after them must do nothing.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        const int before = red->renders;
        EXPECT_TRUE(editor->PaintFrame());
        EXPECT_EQ(red->renders, before + 1);
        ASSERT_EQ(editor->presented.size(), static_cast<size_t>(frame + 1));
        EXPECT_EQ(editor->presented.back(), red->Bounds());
    }
    // The black fill makes any drawing by the idle tick visible, even one that would repeat the
    // old pixels.
    editor->Fill(kBlack);
    EXPECT_FALSE(editor->PaintFrame()) << "a tick with nothing dirty";
    EXPECT_EQ(editor->presented.size(), 2u) << "a tick with nothing dirty presented something";
    EXPECT_EQ(editor->Pixel(20, 20), kBlack) << "a tick with nothing dirty drew";
    EXPECT_EQ(editor->Pixel(0, 0), kBlack);
}

TEST_F(Painting, OpeningTheWindowMarksEveryControlForTheFirstPaint)
{
    // The setup's paint left all controls clean, so the full area collected here can only come
    // from opening the window.
    editor->OpenEditorWindow(nullptr);
    IBounds area;
    ASSERT_TRUE(editor->CollectFrame(&area));
    EXPECT_EQ(area, (IBounds{0, 0, 100, 80}));
    editor->CloseEditorWindow();
}

TEST_F(Painting, WithoutTheClipToTheUpdateAreaADirtyControlRepaintsAloneAndADirtyBackgroundEverything)
{
    // In this mode a paint goes by each control's own dirty mark, with the clip set to that
    // control, instead of by the whole update area.
    editor->SetClipToUpdateArea(false);
    // The green patch is covered in part by a blue one above it.
    auto* blue = new Patch(&effect, IBounds{60, 20, 90, 40}, kBlue);
    // Blue covers green from (60, 20) to (70, 30). Point (65, 25) lies in both, and blue must win
    // there because it was appended last.
    editor->AppendControl(blue);
    editor->RenderArea(IBounds{0, 0, 100, 80});
    EXPECT_EQ(editor->Pixel(65, 25), kBlue);

    editor->Fill(kBlack);
    const int redBefore = red->renders;
    green->MarkDirty(false);
    IBounds area;
    ASSERT_TRUE(editor->CollectDirtyArea(&area));
    // Within the green rectangle the controls are painted in list order, so blue covers green
    // again at (65, 25). The rest of blue, such as (85, 35), keeps the black.
    EXPECT_TRUE(editor->RenderArea(area));
    EXPECT_EQ(editor->Pixel(55, 15), kGreen) << "the dirty control was not painted";
    EXPECT_EQ(editor->Pixel(65, 25), kBlue) << "the control over it was not painted over it";
    EXPECT_EQ(editor->Pixel(85, 35), kBlack) << "drawn outside the dirty control";
    EXPECT_EQ(editor->Pixel(20, 20), kBlack) << "another control was painted";
    EXPECT_EQ(editor->Pixel(5, 5), kBlack) << "the background was painted outside the dirty control";
    EXPECT_EQ(red->renders, redBefore);
    EXPECT_FALSE(green->NeedsRedraw());
    EXPECT_EQ(editor->presented.back(), area);

    // A dirty background repaints everything, and cleans every control.
    editor->Fill(kBlack);
    background->MarkDirty(false);
    // Red is dirty as well, to show that painting it along with the background also cleans it.
    // Otherwise it would be rendered a second time, and the collection at the end would find it.
    red->MarkDirty(false);
    area = IBounds{};
    ASSERT_TRUE(editor->CollectDirtyArea(&area));
    editor->RenderArea(area);
    EXPECT_EQ(editor->Pixel(5, 5), kWhite);
    EXPECT_EQ(editor->Pixel(20, 20), kRed);
    EXPECT_EQ(editor->Pixel(55, 15), kGreen);
    EXPECT_EQ(editor->Pixel(85, 35), kBlue);
    EXPECT_EQ(red->renders, redBefore + 1) << "a dirty control is painted once with the background";
    area = IBounds{};
    EXPECT_FALSE(editor->CollectDirtyArea(&area));
}

TEST(ICanvasPainting, WithoutControlsOrBackBufferNothingIsDrawnAndThePaintStillEnds)
{
    FourParamEffect effect;
    RecordingCanvas empty(&effect);
    // With an empty control list there is nothing to paint. The call still answers true but
    // presents no area.
    EXPECT_TRUE(empty.RenderArea(IBounds{0, 0, 10, 10}));
    EXPECT_TRUE(empty.presented.empty()) << "an editor without controls presented";

    // Drawing before the plug-in base handed over a back buffer, or after it could not be made.
    RecordingCanvas bare(&effect, 100, 80, false);
    ASSERT_EQ(bare.BackBuffer(), nullptr);
    auto* patch = new Patch(&effect, IBounds{0, 0, 10, 10}, kRed);
    bare.AppendControl(patch);
    // The patch is not rendered, yet the frame is presented and the patch is cleaned. If it stayed
    // dirty, every later tick would paint and present again, which the next PaintFrame rules out.
    EXPECT_TRUE(bare.PaintFrame());
    EXPECT_EQ(patch->renders, 0);
    EXPECT_EQ(bare.presented.size(), 1u) << "the paint cycle must end";
    EXPECT_FALSE(bare.PaintFrame()) << "the controls stay dirty without a back buffer";

    auto image = StripImage(4, 4, {kRed});
    const IImageStrip strip = StripOf(image.get(), 1);
    const IBounds dest{0, 0, 4, 4};
    const IArgb colour{255, 255, 0, 0};
    ITextStyle style;
    IBounds box{0, 0, 10, 10};
    // Without a back buffer blits and lines answer true and do nothing. Text is the exception and
    // answers false.
    EXPECT_TRUE(bare.BlitImage(&strip, &dest, 0, 0, nullptr));
    EXPECT_TRUE(bare.BlitFrame(&strip, &dest, 1, nullptr));
    EXPECT_TRUE(bare.StrokeLine(&colour, 0, 0, 5, 5, nullptr, true));
    EXPECT_FALSE(bare.RenderText(&style, "text", &box, false));
}

TEST(ICanvasDrawing, BlitsCopyOnlyInsideThePaintClipFromTheGivenSourcePoint)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    auto image = PositionImage(10, 10);
    const IImageStrip strip = StripOf(image.get(), 1);
    // A canvas without controls skips the paint, so one is needed for RenderArea to set its clip.
    // This patch lies outside the area rendered below and draws nothing there.
    editor.AppendControl(new Patch(&effect, IBounds{0, 0, 1, 1}, kBlack));
    editor.Fill(kBlack);
    // The clip set here stays in force after the call and bounds the direct blits that follow.
    editor.RenderArea(IBounds{25, 22, 40, 40});

    const IBounds dest{20, 20, 30, 30};
    // The destination starts at (20, 20), so the clip's corner (25, 22) shows source pixel (5, 2).
    // Clipping must not shift the image: only columns 25 to 29 and rows 22 to 29 are written.
    EXPECT_TRUE(editor.BlitImage(&strip, &dest, 0, 0, nullptr));
    EXPECT_EQ(editor.Pixel(25, 22), At(5, 2));
    EXPECT_EQ(editor.Pixel(29, 29), At(9, 9));
    EXPECT_EQ(editor.Pixel(24, 25), kBlack) << "left of the clip";
    EXPECT_EQ(editor.Pixel(25, 21), kBlack) << "above the clip";
    EXPECT_EQ(editor.Pixel(30, 25), kBlack) << "past the destination";

    editor.Fill(kBlack);
    const IBounds small{30, 30, 33, 33};
    // Only 3 by 3 pixels are taken, starting at source (4, 6), so the last one at (32, 32) is
    // source (6, 8).
    EXPECT_TRUE(editor.BlitImage(&strip, &small, 4, 6, nullptr));
    EXPECT_EQ(editor.Pixel(30, 30), At(4, 6)) << "(srcX, srcY) lands on the destination's corner";
    EXPECT_EQ(editor.Pixel(32, 32), At(6, 8));

    editor.Fill(kBlack);
    const IBounds outside{0, 0, 10, 10};
    // A destination outside the clip, a strip without an image and a null strip all answer true
    // and leave every pixel black.
    EXPECT_TRUE(editor.BlitImage(&strip, &outside, 0, 0, nullptr));
    IImageStrip missing = strip;
    missing.image = nullptr;
    EXPECT_TRUE(editor.BlitImage(&missing, &dest, 0, 0, nullptr));
    EXPECT_TRUE(editor.BlitImage(nullptr, &dest, 0, 0, nullptr));
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(editor.Pixel(x, y), kBlack) << x << ", " << y;
}

TEST(ICanvasDrawing, FramesStartWhereTheStripSaysAndTheBlendWeightCounts)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    editor.AppendControl(new Patch(&effect, IBounds{0, 0, 1, 1}, kBlack));
    editor.RenderArea(IBounds{0, 0, 100, 80});
    auto image = PositionImage(2, 100);
    // Frames start at rounded fractions of the height: 100 / 3 gives row 33 for frame 2, and 200 /
    // 3 = 66.67 gives row 67 for frame 3. Frame numbers begin at 1, and lower ones show the first
    // frame. A strip of one frame ignores the number.
    const IImageStrip three = StripOf(image.get(), 3);
    const IImageStrip one = StripOf(image.get(), 1);
    struct Case
    {
        const IImageStrip* strip;
        int32_t frame;
        int32_t row;
    };
    // A single pixel, so that it shows the first row of the chosen frame.
    const IBounds dest{5, 5, 6, 6};
    for (const Case& c : {Case{&three, 2, 33}, Case{&three, 3, 67}, Case{&three, 1, 0}, Case{&three, 0, 0},
                          Case{&three, -1, 0}, Case{&one, 3, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.strip->frames << " frames, frame " << c.frame);
        editor.BlitFrame(c.strip, &dest, c.frame, nullptr);
        EXPECT_EQ(editor.Pixel(5, 5), At(0, c.row));
    }

    auto red = StripImage(1, 1, {kRed});
    const IImageStrip redStrip = StripOf(red.get(), 1);
    editor.Fill(kBlack);
    const IBlendMode invisible{IBlendMode::kAlphaBlend, 0.0f};
    editor.BlitImage(&redStrip, &dest, 0, 0, &invisible);
    EXPECT_EQ(editor.Pixel(5, 5), kBlack) << "weight 0 drew";
    const IBlendMode greyed{IBlendMode::kAlphaBlend, 0.25f};
    // 255 * 0.25 = 63.75, which is rounded to 64, or 0x40.
    editor.BlitImage(&redStrip, &dest, 0, 0, &greyed);
    EXPECT_EQ(editor.Pixel(5, 5), 0xFF400000u) << "a quarter of the red over black";
}

TEST(ICanvasDrawing, LinesDrawBothEndsAndAreClippedToTheBackBufferOnly)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    editor.AppendControl(new Patch(&effect, IBounds{0, 0, 1, 1}, kBlack));
    editor.Fill(kBlack);
    editor.RenderArea(IBounds{0, 0, 1, 1});  // a paint clip that the lines ignore
    const IArgb red{255, 255, 0, 0};

    // The coordinates lose their fractions: (2.9, 3.5) becomes (2, 3) and (8.2, 3.0) becomes (8,
    // 3). Both end pixels are drawn, so columns 2 to 8 are red and 1 and 9 stay black.
    EXPECT_TRUE(editor.StrokeLine(&red, 2.9f, 3.5f, 8.2f, 3.0f, nullptr, false));
    for (int32_t x = 1; x <= 9; ++x) EXPECT_EQ(editor.Pixel(x, 3), x >= 2 && x <= 8 ? kRed : kBlack) << x;

    // Far outside on both ends, and not a number.
    EXPECT_TRUE(editor.StrokeLine(&red, -5.0f, 40.0f, 1e9f, 40.0f, nullptr, false));
    // The line runs from -5 to a thousand million, so it must be cut to columns 0 to 99 before it
    // is drawn pixel by pixel.
    EXPECT_EQ(editor.Pixel(0, 40), kRed);
    EXPECT_EQ(editor.Pixel(99, 40), kRed);
    editor.Fill(kBlack);
    // A coordinate that is not finite, or a null colour, drops the whole line, and the call still
    // answers true.
    EXPECT_TRUE(editor.StrokeLine(&red, kFloatNaN, 0.0f, 50.0f, 50.0f, nullptr, false));
    EXPECT_TRUE(editor.StrokeLine(&red, 0.0f, 0.0f, INFINITY, 50.0f, nullptr, true));
    EXPECT_TRUE(editor.StrokeLine(nullptr, 0.0f, 0.0f, 50.0f, 50.0f, nullptr, true));
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(editor.Pixel(x, y), kBlack) << x << ", " << y;
}

// The text's size as the system measures it; the native build's fixed metrics make every
// character ceil(size / 2) wide and size high, the Windows build's are the real glyphs'.
IBounds Measured(RecordingCanvas& editor, const char* text)
{
    ITextStyle style;
    // With left alignment and bounds that start at (0, 0), the right and bottom edges that come
    // back are the text's width and height.
    style.alignment = ITextStyle::kLeft;
    IBounds bounds;
    EXPECT_TRUE(editor.MeasureText(&style, text, &bounds));
    return bounds;
}

TEST(ICanvasText, MeasuringFitsTheBoundsToTheTextByItsAlignment)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    const IBounds size = Measured(editor, "abcde");
    const int32_t w = size.R;
    const int32_t h = size.B;
#if !defined(_WIN32)
    // Five characters of 6 pixels each, at the style's default size of 12.
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 12);
#endif
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GT(Measured(editor, "abcdeabcde").R, w) << "a longer text measures wider";

    struct Case
    {
        int32_t alignment;
        IBounds before;
        IBounds after;
    };
    // With the native metrics: (10, 20, 40, 32), (35, 0, 65, 12) and (70, 5, 100, 17).
    const Case cases[] = {
        {ITextStyle::kLeft, {10, 20, 10, 20}, {10, 20, 10 + w, 20 + h}},
        {ITextStyle::kCentre, {0, 0, 101, 0}, {50 - w / 2, 0, 50 - w / 2 + w, h}},
        {ITextStyle::kRight, {0, 5, 100, 5}, {100 - w, 5, 100, 5 + h}},
    };
    // The centred case works in whole numbers: the middle of 0 to 101 is 50, and half the width is
    // taken off it. The right edge is then the left plus the full width, so an odd width loses no
    // pixel: 31 would give 35 to 66.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        ITextStyle style;
        style.alignment = c.alignment;
        IBounds bounds = c.before;
        ASSERT_TRUE(editor.MeasureText(&style, "abcde", &bounds));
        EXPECT_EQ(bounds, c.after);
    }

    ITextStyle unused;
    unused.size = 77;
    IBounds bounds{1, 2, 3, 4};
    // Empty and null text answer true before a font is made and leave the bounds as they were.
    EXPECT_TRUE(editor.RenderText(&unused, "", &bounds, true));
    EXPECT_TRUE(editor.RenderText(&unused, nullptr, &bounds, false));
    EXPECT_EQ(bounds, (IBounds{1, 2, 3, 4}));
    EXPECT_EQ(unused.cachedFont, nullptr) << "a font was made for no text";
}

TEST(ICanvasText, TextIsDrawnInItsColourLaidIntoTheBoundsAndBlendedByItsAlpha)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    editor.Fill(kWhite);
    ITextStyle style;
    style.alignment = ITextStyle::kLeft;
    style.colour = IArgb{255, 0, 0, 255};
    // Bounds of one pixel: the text is laid from their corner and not clipped to them.
    IBounds bounds{10, 20, 11, 21};
    ASSERT_TRUE(editor.RenderText(&style, "ab", &bounds, false));
    EXPECT_NE(style.cachedFont, nullptr) << "the style keeps its font";
    const IBounds size = Measured(editor, "ab");
    // The text's real extent, from the corner of the one-pixel bounds. With the native metrics it
    // is 12 by 12, so (21, 31) is its last pixel.
    const IBounds box{10, 20, 10 + size.R, 20 + size.B};
    int inColour = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x)
        {
            const uint32_t pixel = editor.Pixel(x, y);
            if (pixel == kBlue) ++inColour;
            if (!box.Contains(x, y))
            {
                ASSERT_EQ(pixel, kWhite) << "drawn outside the text's box at " << x << ", " << y;
            }
        }
    // Only a low count is asked for, because the shape of the characters depends on the system.
    EXPECT_GT(inColour, 4) << "the text is not in its colour";
#if !defined(_WIN32)
    EXPECT_EQ(editor.Pixel(10, 20), kBlue);
    EXPECT_EQ(editor.Pixel(21, 31), kBlue);
#endif

    // Half the alpha: no pixel comes out in the full colour.
    editor.Fill(kWhite);
    // The style still holds the font from the first draw, so the new alpha has to take effect on a
    // cached font.
    style.colour = IArgb{128, 0, 0, 255};
    ASSERT_TRUE(editor.RenderText(&style, "ab", &bounds, false));
    int changed = 0;
    for (int32_t y = box.T; y < box.B; ++y)
        for (int32_t x = box.L; x < box.R; ++x)
        {
            const uint32_t pixel = editor.Pixel(x, y);
            EXPECT_NE(pixel, kBlue) << "the colour's alpha was not applied at " << x << ", " << y;
            if (pixel != kWhite) ++changed;
        }
    EXPECT_GT(changed, 4);
}

TEST(ICanvasPush, PlainValuesAreNormalisedAndEveryBoundControlGetsThem)
{
    FourParamEffect effect;
    auto* editor = new RecordingCanvas(&effect);
    auto* first = new Patch(&effect, IBounds{0, 0, 5, 5}, kRed, FourParamEffect::kFloor);
    auto* second = new Patch(&effect, IBounds{5, 0, 10, 5}, kRed, FourParamEffect::kFloor);
    auto* other = new Patch(&effect, IBounds{10, 0, 15, 5}, kRed, FourParamEffect::kLevel);
    editor->AppendControl(first);
    editor->AppendControl(second);
    editor->AppendControl(other);
    effect.AttachEditor(editor);
    EXPECT_EQ(first->Value(), 0.0);
    EXPECT_EQ(second->DefaultValue(), 0.0);

    struct Case
    {
        double value;
        bool normalised;
        double shown;
    };
    // A plain value is mapped to 0..1 and held there: -30.05 gives 0.5 and -99 gives 0. The value
    // marked as normalised, 0.75, is passed on as it is.
    for (const Case& c :
         {Case{-30.05, false, 0.5}, Case{10.0, false, 1.0}, Case{-99.0, false, 0.0}, Case{0.75, true, 0.75}})
    {
        SCOPED_TRACE(c.value);
        editor->PushParamToControls(FourParamEffect::kFloor, c.value, c.normalised);
        EXPECT_DOUBLE_EQ(first->Value(), c.shown);
        EXPECT_DOUBLE_EQ(second->Value(), c.shown);
    }
    // 0.02 to the power 0.4, about 0.209, is the value this control had before the pushes.
    EXPECT_NEAR(other->Value(), std::pow(0.02, 0.4), 1e-12) << "a control of another parameter changed";
    // One past the last parameter and -1 are both ignored. The plain form is tried too, since it
    // would have to look up the parameter before it could normalise the value.
    editor->PushParamToControls(FourParamEffect::kCount, 0.5, true);
    editor->PushParamToControls(-1, 0.5, true);
    editor->PushParamToControls(FourParamEffect::kCount, 0.5, false);
    EXPECT_TRUE(SentToHost(effect).empty()) << "a pushed value went back to the host";
}

TEST(ICanvasPush, AnAuxLinkFollowsItsParameterAndOnlyTheFirstLinkOfAParameterDoes)
{
    FourParamEffect effect;
    auto* editor = new RecordingCanvas(&effect);
    auto* control = new Patch(&effect, IBounds{0, 0, 5, 5}, kRed, FourParamEffect::kLevel);
    // kFloor is linked twice, as links 0 and 2, to show that the search stops at the first match.
    ASSERT_TRUE(control->AddAuxLink(FourParamEffect::kFloor));
    ASSERT_TRUE(control->AddAuxLink(FourParamEffect::kHold));
    ASSERT_TRUE(control->AddAuxLink(FourParamEffect::kFloor));
    editor->AppendControl(control);
    effect.AttachEditor(editor);
    // One call is not enough, because a dirty mark lasts for two frames. Without the second the
    // redraw check below would pass even if the push did nothing.
    control->MarkClean();
    control->MarkClean();
    const double level = control->Value();

    editor->PushParamToControls(FourParamEffect::kFloor, 0.25, true);
    EXPECT_EQ(control->AuxLinkAt(0)->value, 0.25);
    EXPECT_EQ(control->AuxLinkAt(1)->value, 0.0);
    EXPECT_EQ(control->AuxLinkAt(2)->value, 0.0) << "a later link of the same parameter";
    EXPECT_EQ(control->Value(), level) << "the control's own value followed another parameter";
    EXPECT_TRUE(control->NeedsRedraw());
    EXPECT_TRUE(control->RedrawRequested());

    // The same value again paints nothing; a plain value is normalised first.
    control->MarkClean();
    control->MarkClean();
    editor->PushParamToControls(FourParamEffect::kFloor, 0.25, true);
    EXPECT_FALSE(control->NeedsRedraw());
    editor->PushParamToControls(FourParamEffect::kHold, 1.0, false);
    EXPECT_EQ(control->AuxLinkAt(1)->value, 1.0);
    // There are three links, so index 3 is past the end and gives null.
    EXPECT_EQ(control->AuxLinkAt(3), nullptr);
    EXPECT_TRUE(SentToHost(effect).empty()) << "a linked value went back to the host";
}

TEST(ICanvasResize, TheControlsGoTheBackBufferTakesTheSizeAndThePlugInAsksTheHost)
{
    FourParamEffect effect;
    auto* editor = new RecordingCanvas(&effect);
    editor->AppendControl(new Patch(&effect, IBounds{0, 0, 100, 80}, kWhite));
    editor->AppendControl(new Patch(&effect, IBounds{10, 10, 30, 30}, kRed, FourParamEffect::kLevel));
    effect.AttachEditor(editor);
    const IMouseKeys left{true, false, false, false, false};
    // The red patch lies on top at (15, 15), so the press opens a gesture on its parameter that is
    // still open when the resize deletes the control.
    editor->DispatchMouseDown(15, 15, left);
    ASSERT_EQ(editor->GestureParam(), FourParamEffect::kLevel);
    // Drops the gesture's begin, so the single call counted at the end is its end.
    effect.calls.clear();

    // The open gesture has to be ended here, because its control will not be there to receive the
    // release. The capture is dropped for the same reason.
    editor->ResizeEditor(120, 90);
    EXPECT_EQ(editor->ControlCount(), 0);
    EXPECT_EQ(editor->Width(), 120);
    EXPECT_EQ(editor->Height(), 90);
    ASSERT_NE(editor->BackBuffer(), nullptr);
    EXPECT_EQ(editor->BackBuffer()->PixelWidth(), 120);
    EXPECT_EQ(editor->BackBuffer()->PixelHeight(), 90);
    EXPECT_EQ(editor->CaptureIndex(), -1);
    EXPECT_EQ(editor->GestureParam(), -1) << "the gesture of a deleted control stays open";
    EXPECT_EQ(effect.viewResizes, (std::vector<std::pair<int, int>>{{120, 90}}));
    // The release that follows reaches no control.
    editor->DispatchMouseUp(15, 15, left);
    EXPECT_EQ(effect.calls.size(), 1u) << "only the open gesture's end";
}

TEST(ICanvasBackground, TheBackgroundIsTheCachedResourceImageInFrontOfEveryControl)
{
    FourParamEffect effect;
    RecordingCanvas editor(&effect);
    // Appended before the background, to show that AddBackground puts its control at index 0 and
    // moves this one to 1 instead of adding at the end.
    editor.AppendControl(new Patch(&effect, IBounds{0, 0, 1, 1}, kRed));
    // The folders in the name and the capitals of its ending do not matter. The image is cached
    // under the number 201.
    ASSERT_TRUE(editor.AddBackground(201, "../../img/background.PNG"));
    ASSERT_EQ(editor.ControlCount(), 2);
    const IWidget* background = editor.GetControl(0);
    EXPECT_EQ(background->Bounds(), (IBounds{0, 0, 3, 2})) << "the image's own size";
    EXPECT_EQ(background->ParamIndex(), -1);
    EXPECT_EQ(background->Blend().method, IBlendMode::kCopy);
    RasterMemBitmap* cached = ProcessImageCache().Find(201);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(static_cast<const IBitmapWidget*>(background)->Strip().image, cached);

    editor.Fill(kBlack);
    editor.RenderArea(IBounds{0, 0, 100, 80});
    EXPECT_EQ(editor.Pixel(0, 1), 0xFF102030u) << "a plain copy of the image";
    // This pixel of the image has alpha 0. Blended over the opaque black it would have come out
    // opaque; a copy writes the alpha as well.
    EXPECT_EQ(editor.Pixel(2, 0), 0x000000FFu) << "a plain copy keeps the image's alpha";

    // Another editor takes the cached image; a name that is no PNG's loads nothing.
    RecordingCanvas second(&effect);
    ASSERT_TRUE(second.AddBackground(201, "background.png"));
    EXPECT_EQ(static_cast<const IBitmapWidget*>(second.GetControl(0))->Strip().image, cached);
    // The names have the ending in the middle, no dot, a cut ending, no characters, or are null.
    // Each must fail without adding a control. The cast is needed because a list that mixes string
    // literals with a bare nullptr has no common element type.
    for (const char* name : {"knob.png.bak", "knobpng", "knob.pn", "", static_cast<const char*>(nullptr)})
    {
        RecordingCanvas third(&effect);
        // The number differs from the cached 201, so the cache cannot supply an image and hide a
        // wrongly accepted name.
        EXPECT_FALSE(third.AddBackground(9201, name)) << (name != nullptr ? name : "null");
        EXPECT_EQ(third.ControlCount(), 0);
    }
    RecordingCanvas fourth(&effect);
    EXPECT_FALSE(fourth.AddBackground(9202, "missing.png")) << "a resource that does not exist";
}

// The value editor starts from the record's value as the last frame saw it.
class ValueEditor : public ::testing::Test
{
protected:
    ValueEditor()
    {
        editor->AppendControl(control);
        effect.AttachEditor(editor);
    }

    void Open(int index)
    {
        // The value editor reads the state taken over by the last frame, not the live record. This
        // call stands in for that frame; without it a value just written to the record would not
        // show.
        editor->ApplyPendingState();
        editor->OpenValueEditor(control, effect.ParamRecordAt(index), &box);
    }

    FourParamEffect effect;
    RecordingCanvas* editor = new RecordingCanvas(&effect);
    Patch* control = new Patch(&effect, IBounds{0, 0, 10, 10}, kRed, FourParamEffect::kModel);
    const IBounds box{1, 2, 3, 4};
};

TEST_F(ValueEditor, ListsOfferTheirCaptionsWithTheCurrentOneCheckedAndTheChoiceReachesThePlugIn)
{
    // No choice is set yet, so the menu counts as dismissed. The second entry is checked because
    // the parameter starts at 1.
    Open(FourParamEffect::kModel);
    ASSERT_EQ(editor->menus, 1);
    ASSERT_EQ(editor->menuItems.size(), 3u);
    EXPECT_EQ(editor->menuItems[0].text, "[analog 1]");
    EXPECT_EQ(editor->menuItems[1].text, "[analog 2]");
    EXPECT_EQ(editor->menuItems[2].text, "[digital]");
    EXPECT_EQ(editor->menuItems[0].flags, 0);
    EXPECT_EQ(editor->menuItems[1].flags, IChoiceMenuItem::kChecked);
    EXPECT_EQ(editor->menuItems[2].flags, 0);
    EXPECT_EQ(editor->menuBox, box);
    EXPECT_TRUE(SentToHost(effect).empty()) << "a dismissed menu changed something";

    // The choice is an index: the record gets the plain value 2, while the control and the host
    // get it normalised, 2 / (3 - 1) = 1.0.
    editor->choice = 2;
    Open(FourParamEffect::kModel);
    EXPECT_EQ(control->Value(), 1.0);
    EXPECT_EQ(SentToHost(effect), std::vector<double>{1.0});
    EXPECT_EQ(effect.ParamRecordAt(FourParamEffect::kModel)->value, 2.0);

    // The menu follows the value as the last frame saw it.
    effect.ParamRecordAt(FourParamEffect::kModel)->value = 0.0;
    Open(FourParamEffect::kModel);
    EXPECT_EQ(editor->menuItems[0].flags, IChoiceMenuItem::kChecked);
    EXPECT_EQ(editor->menuItems[2].flags, 0);
}

TEST_F(ValueEditor, SwitchesWithCaptionsOfferAMenuAndAListWithoutCaptionsAnEmptyOne)
{
    Open(FourParamEffect::kHold);
    ASSERT_EQ(editor->menuItems.size(), 2u);
    EXPECT_EQ(editor->menuItems[0].text, "off");
    EXPECT_EQ(editor->menuItems[0].flags, IChoiceMenuItem::kChecked);

    // Turns a parameter that has no captions into a list. A menu is still opened, without items,
    // and there is no text entry in its place.
    effect.ParamRecordAt(FourParamEffect::kLevel)->type = kParamList;
    Open(FourParamEffect::kLevel);
    EXPECT_EQ(editor->menus, 2);
    EXPECT_TRUE(editor->menuItems.empty());
    EXPECT_TRUE(editor->entries.empty());
    // A null record, control or box each makes the call do nothing, so the menu count stays at 2.
    editor->OpenValueEditor(control, nullptr, &box);
    editor->OpenValueEditor(nullptr, effect.ParamRecordAt(FourParamEffect::kLevel), &box);
    editor->OpenValueEditor(control, effect.ParamRecordAt(FourParamEffect::kLevel), nullptr);
    EXPECT_EQ(editor->menus, 2);
}

TEST_F(ValueEditor, NumbersOpenATextEntryWithTheValueAtTheDisplayPrecision)
{
    struct Case
    {
        double value;
        int32_t precision;
        bool negate;
        const char* text;
    };
    // At precision 0 the results agree with adding 0.5 and dropping the fraction: 3.5 gives 4,
    // 2.49 gives 2, and -2.7 becomes -2.2 and then -2. Other precisions keep their decimals, so 12
    // at precision 1 is "12.0", and the negated display puts the minus before it.
    const Case cases[] = {
        {3.5, 0, false, "4"},     {2.49, 0, false, "2"},      {-2.7, 0, false, "-2"},
        {12.0, 1, true, "-12.0"}, {12.25, 2, false, "12.25"},
    };
    IParamRecord* record = effect.ParamRecordAt(FourParamEffect::kFloor);
    // Wide enough to hold each value in the table.
    record->min = -100.0;
    record->max = 100.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        record->value = c.value;
        record->displayPrecision = c.precision;
        record->negateDisplay = c.negate;
        // Cleared for each case, so that the one entry found belongs to it.
        editor->entries.clear();
        Open(FourParamEffect::kFloor);
        ASSERT_EQ(editor->entries.size(), 1u);
        EXPECT_EQ(editor->entries[0].text, c.text);
        EXPECT_EQ(editor->entries[0].control, control);
        EXPECT_EQ(editor->entries[0].record, record);
        EXPECT_EQ(editor->entries[0].box, box);
    }
    // A number is edited as text only; no case may have opened a menu as well.
    EXPECT_EQ(editor->menus, 0);
}

}  // namespace
}  // namespace editor_test
