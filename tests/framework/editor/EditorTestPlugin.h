#pragma once

// A plug-in over the VST 3 adapter with a small editor of real controls, for the tests of the
// hand-over between the audio thread and the editor: a knob (level), a switch (hold), a trigger
// button with three looks (trigger), a radio row (model) with a label that shows the model's name,
// a curve display whose points follow the level, and a meter repainted after every block.
//
// Its audio side behaves like an envelope that is active while the trigger is on or a note is
// held; after every block it posts whether it ended active or idle, the meter's repaint and, from
// ParamChanged, the curve's points and the label: all the kinds of state that a product's audio
// thread hands to its editor. Everything it writes goes through the editor's hand-over table.

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/IRadioButtonsWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"
#include "framework/vst3/IEffectVST3.h"
#include "raster/RasterMemBitmap.h"
#include "tests/framework/editor/EditorFixture.h"
#include "tests/framework/editor/TextKnob.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace editor_test
{

class EditorTestPlugin : public IEffectVST3
{
public:
    enum Param
    {
        kLevel,    // number 0 .. 1
        kHold,     // switch
        kTrigger,  // switch: the envelope runs while it is on
        kModel,    // list of three
        kCount,
    };

    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 100;
    static constexpr int32_t kKnobFrames = 5;
    static constexpr const char* kModelTexts[3] = {"[analog 1]", "[analog 2]", "[digital]"};

    // The frame colours of the controls' images.
    static constexpr uint32_t kKnobColours[kKnobFrames] = {0xFF100000u, 0xFF200000u, 0xFF300000u, 0xFF400000u,
                                                           0xFF500000u};
    static constexpr uint32_t kSwitchColours[2] = {0xFF001000u, 0xFF002000u};
    static constexpr uint32_t kTriggerColours[3] = {0xFF000010u, 0xFF000020u, 0xFF000030u};
    static constexpr uint32_t kBackground = 0xFF808080u;
    static constexpr uint32_t kTrace = 0xFFFFFF00u;

    // The controls' places.
    static constexpr IBounds kKnobBounds{10, 10, 30, 40};
    static constexpr IBounds kRadioBounds{40, 60, 100, 70};
    static constexpr IBounds kCurveBounds{110, 10, 150, 50};

    EditorTestPlugin() : IEffectVST3(Config())
    {
        ParamRecordAt(kLevel)->InitAsNumber("level", 0.5, 0.0, 1.0, 0.01, "", 1.0);
        ParamRecordAt(kHold)->InitAsSwitch("hold");
        ParamRecordAt(kTrigger)->InitAsSwitch("trigger");
        IParamRecord* model = ParamRecordAt(kModel);
        model->type = kParamList;
        model->InitAsNumber("model", 1.0, 0.0, 2.0, 1.0, "", 1.0);
        for (int i = 0; i < 3; ++i) model->AddCaption(i, kModelTexts[i], 0.0);
        MakeEditor();
    }

    // --- The audio side (audio thread, under the plug-in lock; no allocation) ---

    void ParamChanged(int index) override
    {
        IEffectVST3::ParamChanged(index);
        ICanvas* canvas = Editor();
        if (canvas == nullptr) return;
        if (index == kLevel)
        {
            const float level = static_cast<float>(ParamRecordAt(kLevel)->value);
            for (int point = 0; point < 3; ++point)
            {
                const CurvePoint p = CurveOf(level, point);
                canvas->PostCurvePoint(curveSlot, point, p.x, p.y);
            }
        }
        if (index == kModel) canvas->PostLabel(labelSlot, static_cast<int32_t>(ParamRecordAt(kModel)->value));
    }
    bool HandleMidiMessage(ITimedMidiMessage* message) override
    {
        const int kind = message->status & 0xF0;
        if (kind == 0x90 && message->data2 > 0) ++heldNotes;
        if ((kind == 0x80 || (kind == 0x90 && message->data2 == 0)) && heldNotes > 0) --heldNotes;
        return true;
    }
    void ProcessAudioBlock(double* const* inputs, double* const* outputs, int frames) override
    {
        const bool active = heldNotes > 0 || ParamRecordAt(kTrigger)->value > 0.5;
        const double gain = active ? ParamRecordAt(kLevel)->value : 0.0;
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < frames; ++j) outputs[c][j] = inputs[c][j] * gain;
        if (ICanvas* canvas = Editor())
        {
            canvas->PostEnvelopeActivity(active);
            canvas->PostRepaint(meterSlot);
        }
    }

    // --- What the tests reach ---

    struct CurvePoint
    {
        float x;
        float y;
    };
    // The curve of a level: from the bottom left through the middle at the level to the right edge.
    static CurvePoint CurveOf(float level, int point)
    {
        const CurvePoint points[3] = {{0.0f, 1.0f}, {0.5f, 1.0f - level}, {1.0f, 1.0f - level}};
        return points[point];
    }

    class TriggerButton;
    class CurveDisplay;

    ICanvas* Canvas() const { return Editor(); }
    TextKnob* knob = nullptr;
    ISwitchWidget* hold = nullptr;
    TriggerButton* trigger = nullptr;
    IRadioButtonsWidget* radio = nullptr;
    ITextWidget* label = nullptr;
    CurveDisplay* curve = nullptr;
    IWidget* meter = nullptr;

private:
    static IEffectConfig Config()
    {
        IEffectConfig config;
        config.paramCount = kCount;
        config.presetCount = 2;
        config.effectName = "EditorTestPlugin";
        return config;
    }

    void MakeEditor();

    std::unique_ptr<RasterMemBitmap> backgroundImage;
    std::unique_ptr<RasterMemBitmap> knobImage;
    std::unique_ptr<RasterMemBitmap> switchImage;
    std::unique_ptr<RasterMemBitmap> triggerImage;
    int32_t heldNotes = 0;
    int32_t curveSlot = -1;
    int32_t labelSlot = -1;
    int32_t meterSlot = -1;
};

// Off (0.0), lit (0.4) and pressed (1.0); a double click is one more press.
class EditorTestPlugin::TriggerButton : public ThreeStates<IBitmapWidget>
{
public:
    TriggerButton(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex, const IImageStrip& strip)
        : ThreeStates<IBitmapWidget>(plug, x, y, paramIndex, strip, IBlendMode::kAlphaBlend)
    {
        clickOnDoubleClick = true;
    }
};

// Three points joined by lines in the trace colour.
class EditorTestPlugin::CurveDisplay : public IWidget
{
public:
    CurveDisplay(IEffectBase* plug, const IBounds& bounds) : IWidget(plug, bounds, -1, IBlendMode{}) {}
    static void SetPoint(IWidget* control, int32_t index, float x, float y)
    {
        auto* display = static_cast<CurveDisplay*>(control);
        display->points[index] = CurvePoint{x, y};
        display->redrawRequested = true;
    }
    bool Render(ICanvas& graphics) override
    {
        const IArgb trace{255, 255, 255, 0};
        for (int i = 0; i < 2; ++i)
            graphics.StrokeLine(&trace, X(points[i].x), Y(points[i].y), X(points[i + 1].x), Y(points[i + 1].y), nullptr,
                                false);
        return true;
    }
    float X(float x) const { return bounds.L + (bounds.R - bounds.L - 1) * x; }
    float Y(float y) const { return bounds.T + (bounds.B - bounds.T - 1) * y; }

    CurvePoint points[3] = {};
};

inline void EditorTestPlugin::MakeEditor()
{
    auto* canvas = new ICanvas(this, kWidth, kHeight, 40);
    backgroundImage = StripImage(kWidth, kHeight, {kBackground});
    knobImage =
        StripImage(20, 20, {kKnobColours[0], kKnobColours[1], kKnobColours[2], kKnobColours[3], kKnobColours[4]});
    switchImage = StripImage(10, 10, {kSwitchColours[0], kSwitchColours[1]});
    triggerImage = StripImage(12, 12, {kTriggerColours[0], kTriggerColours[1], kTriggerColours[2]});
    const IImageStrip background{backgroundImage.get(), kWidth, kHeight, 1, false};
    const IImageStrip knobStrip{knobImage.get(), 20, 20 * kKnobFrames, kKnobFrames, false};
    const IImageStrip switchStrip{switchImage.get(), 10, 20, 2, false};
    const IImageStrip triggerStrip{triggerImage.get(), 12, 36, 3, false};

    canvas->AppendControl(new IBitmapWidget(this, 0, 0, -1, background, IBlendMode::kCopy));
    canvas->AppendControl(knob = new TextKnob(this, kKnobBounds, kLevel, knobStrip, 10));
    canvas->AppendControl(hold = new ISwitchWidget(this, 40, 10, kHold, switchStrip, IBlendMode::kAlphaBlend));
    canvas->AppendControl(trigger = new TriggerButton(this, 60, 10, kTrigger, triggerStrip));
    canvas->AppendControl(radio = new IRadioButtonsWidget(this, kRadioBounds, kModel, 3, switchStrip));
    ITextStyle left;
    left.alignment = ITextStyle::kLeft;
    canvas->AppendControl(label = new ITextWidget(this, IBounds{40, 75, 100, 87}, left, kModelTexts[1]));
    canvas->AppendControl(curve = new CurveDisplay(this, kCurveBounds));
    canvas->AppendControl(meter = new ITextWidget(this, IBounds{110, 60, 150, 70}, left, "meter"));
    for (int point = 0; point < 3; ++point)
    {
        const CurvePoint p = CurveOf(0.5f, point);
        CurveDisplay::SetPoint(curve, point, p.x, p.y);
    }
    canvas->BindTriggerButton(trigger);
    curveSlot = canvas->BindCurve(curve, &CurveDisplay::SetPoint);
    labelSlot = canvas->BindLabel(label, kModelTexts, 3,
                                  [](IWidget* control, const char* text)
                                  { static_cast<ITextWidget*>(control)->ShowText(text); });
    meterSlot = canvas->BindRepaint(meter);
    AttachEditor(canvas);
}

}  // namespace editor_test
