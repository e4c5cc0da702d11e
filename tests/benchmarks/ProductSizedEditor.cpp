/*
 * Builds an editor out of synthetic images and fixed coordinates, so that a repaint costs about
 * what real artwork would without any file being loaded. The constructor sets up the effect's
 * parameters, generates the images, wraps them as strips, appends the controls and finally
 * attaches the canvas to the effect. The images stay in a member container because the strips hold
 * only raw pointers to them. The local widgets stand in for custom drawing: a labelled selector, a
 * curve, a polyline and an overlay that paints nothing.
 */
#include "tests/benchmarks/ProductSizedEditor.h"

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/IContactWidget.h"
#include "framework/editor/ILinkWidget.h"
#include "framework/editor/IRadioButtonsWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"
#include "raster/RasterMemBitmap.h"
#include "raster/RasterQuadCurve.h"
#include "raster/RasterSysBitmap.h"
#include "tests/framework/editor/TextKnob.h"

#include <memory>
#include <vector>

namespace
{

// An image with a soft pattern and partly transparent pixels, so that
// blending does real work.
std::unique_ptr<RasterMemBitmap> Image(int32_t width, int32_t height)
{
    auto image = RasterMemBitmap::Create(width, height);
    // Alpha changes by 7 per column and 1 per row, so neighbouring pixels blend differently: (10,
    // 5) gets alpha 75, red 10, green 5, blue 64. The masks wrap each value at 256, which keeps it
    // inside its own byte on wider or taller images.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            *image->PixelAddress(x, y) =
                uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40u;
    return image;
}

// The height given is that of the whole strip, not of one frame: 3120 rows with 65 frames make
// frames of 48. The bitmap is borrowed and must outlive every control using the strip.
IImageStrip Strip(RasterMemBitmap* image, int32_t frames)
{
    return IImageStrip{image, image->PixelWidth(), image->PixelHeight(), frames, false};
}

class Selector : public IRadioButtonsWidget
{
public:
    Selector(IEffectBase* plug, const IBounds& buttons, int32_t paramIndex, const IImageStrip& strip, const char* text)
        : IRadioButtonsWidget(plug, buttons, paramIndex, 3, strip), label(text)
    {
        // Worked out from the buttons alone, before the bounds grow: buttons ending at 319 put the
        // label at 320 to 383. Widening the bounds by the same 64 then keeps the label inside the
        // control's rectangle.
        labelBounds = IBounds{buttons.R + 1, buttons.T + 3, buttons.R + 64, buttons.B};
        bounds.R += 64;
        textStyle.alignment = ITextStyle::kLeft;
        textStyle.size = 13;
    }
    bool Render(ICanvas& graphics) override
    {
        graphics.RenderText(&textStyle, label, &labelBounds, false);
        return IRadioButtonsWidget::Render(graphics);
    }

private:
    const char* label;
    IBounds labelBounds;
};

class Curve : public IWidget
{
public:
    Curve(IEffectBase* plug, const IBounds& bounds) : IWidget(plug, bounds, -1, IBlendMode{}) {}
    bool Render(ICanvas& graphics) override
    {
        // Right and bottom are exclusive, so the 62-pixel square spans 61 and the curve's last
        // point falls on its last column, at its top row.
        const float w = static_cast<float>(bounds.R - bounds.L - 1);
        const float h = static_cast<float>(bounds.B - bounds.T - 1);
        RasterQuadCurve(graphics.BackBuffer(), bounds.L + 0.79f * w, bounds.T + h, bounds.L + 0.87f * w,
                        bounds.T + 0.26f * h, bounds.L + w, static_cast<float>(bounds.T), 0xFF404040u, 1.0, 0x10000,
                        false, 0.0f);
        return true;
    }
};

class History : public IWidget
{
public:
    History(IEffectBase* plug, const IBounds& bounds) : IWidget(plug, bounds, -1, IBlendMode{}) {}
    bool Render(ICanvas& graphics) override
    {
        const IArgb trace{255, 64, 64, 64};
        const int32_t columns = bounds.R - bounds.L;
        // Stopping one short keeps each segment's end inside the bounds: 256 columns give 255
        // segments. The remainder by 54 matches the 54 rows of the rectangle, giving a steep
        // sawtooth, such as row 52 at x 4 and row 11 at x 5.
        for (int32_t x = 0; x + 1 < columns; ++x)
            graphics.StrokeLine(&trace, static_cast<float>(bounds.L + x), static_cast<float>(bounds.T + (x * 13) % 54),
                                static_cast<float>(bounds.L + x + 1),
                                static_cast<float>(bounds.T + ((x + 1) * 13) % 54), nullptr, false);
        return true;
    }
};

class Overlay : public IBitmapWidget
{
public:
    using IBitmapWidget::IBitmapWidget;
    // Closed: it draws nothing.
    bool Render(ICanvas&) override { return true; }
};

}  // namespace

ProductSizedEditor::ProductSizedEditor() : editor(new ICanvas(&effect, kWidth, kHeight, 40))
{
    // Indexes 0 to 14 are each used by exactly one control below, so adding a control with a new
    // index means raising this count.
    for (int i = 0; i < 15; ++i) effect.ParamRecordAt(i)->InitAsNumber("time", 20.0, 0.0, 1000.0, 0.1, "ms", 2.5);
    // The strip keeps the bitmap's own address, which stays valid when later additions make the
    // container move its smart pointers.
    const IImageStrip background = Strip(images.emplace_back(Image(406, 388)).get(), 1);
    const IImageStrip knob = Strip(images.emplace_back(Image(48, 3120)).get(), 65);
    const IImageStrip red = Strip(images.emplace_back(Image(20, 40)).get(), 2);
    const IImageStrip blue = Strip(images.emplace_back(Image(32, 64)).get(), 2);
    const IImageStrip trio = Strip(images.emplace_back(Image(48, 144)).get(), 3);
    const IImageStrip about = Strip(images.emplace_back(Image(406, 288)).get(), 1);

    Add(new IBitmapWidget(&effect, 0, 0, -1, background, IBlendMode::kCopy));
    for (int32_t left : {43, 129, 215, 301}) Add(new Curve(&effect, IBounds{left, 51, left + 62, 113}));
    int32_t param = 0;
    for (int32_t left : {50, 136, 222, 308})
        AddKnob(new TextKnob(&effect, IBounds{left, 140, left + 48, 201}, param++, knob, 13));
    AddKnob(new TextKnob(&effect, IBounds{26, 224, 74, 285}, 7, knob, 13));
    Add(new Selector(&effect, IBounds{259, 228, 319, 248}, 5, red, "[analog 2]"));
    Add(new Selector(&effect, IBounds{259, 248, 319, 268}, 6, red, "[analog 1]"));
    Add(new ISwitchWidget(&effect, 144, 232, 4, blue, IBlendMode::kAlphaBlend));
    Add(new ISwitchWidget(&effect, 108, 232, 8, blue, IBlendMode::kAlphaBlend));
    Add(new ISwitchWidget(&effect, 180, 232, 9, blue, IBlendMode::kAlphaBlend));
    Add(new ISwitchWidget(&effect, 98, 140, 12, red, IBlendMode::kAlphaBlend));
    Add(new ISwitchWidget(&effect, 184, 140, 13, red, IBlendMode::kAlphaBlend));
    Add(new ISwitchWidget(&effect, 356, 140, 14, red, IBlendMode::kAlphaBlend));
    Add(new Overlay(&effect, 0, 0, -1, about, IBlendMode::kAlphaBlend));
    Add(new IBitmapWidget(&effect, 308, 318, 10, trio, IBlendMode::kAlphaBlend));
    Add(new IContactWidget(&effect, 356, 346, 11, red, IBlendMode::kAlphaBlend));
    Add(new History(&effect, IBounds{43, 315, 299, 369}));
    ITextStyle centred;
    centred.size = 13;
    AddHidden(new ILinkWidget(&effect, IBounds{67, 158, 339, 178}, "https://www.example.com/"));
    AddHidden(new ILinkWidget(&effect, IBounds{299, 208, 324, 227}, "https://www.example.com/donate"));
    AddHidden(new ITextWidget(&effect, IBounds{0, 257, 406, 272}, centred, "about"));
    effect.AttachEditor(editor);
}

void ProductSizedEditor::Add(IWidget* control)
{
    editor->AppendControl(control);
}

void ProductSizedEditor::AddKnob(TextKnob* knob)
{
    knob->Style().size = 13;
    Add(knob);
}

void ProductSizedEditor::AddHidden(IWidget* control)
{
    // Hidden before it is appended, so the canvas never holds it in a visible state.
    control->SetHidden(true);
    Add(control);
}
