// The product's editor: its layout, built while the instance is constructed, and what the
// plug-in side hands to it (the segment drawings' points, the selectors' labels, the trigger
// button's activity and the history's values).
#include "product/Quorvitan.h"

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/IContactWidget.h"
#include "framework/editor/IImageCache.h"
#include "framework/editor/ILinkWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"
#include "product/editor/CurveDisplay.h"
#include "product/editor/EnvelopeCurves.h"
#include "product/editor/HidingOverlayWidget.h"
#include "product/editor/IKnobMultiWidgetText.h"
#include "product/editor/ProductStyles.h"
#include "product/editor/RadioButtonsWidgetText.h"
#include "product/editor/SignalDisplay.h"
#include "product/editor/ThreeStatesBitmapWidget.h"
#include "raster/RasterMemBitmap.h"

#include <cstring>
#include <new>

#ifndef QUORVITAN_VENDOR_URL
#error "QUORVITAN_VENDOR_URL is a build setting"
#endif
#ifndef QUORVITAN_VENDOR_EMAIL
#error "QUORVITAN_VENDOR_EMAIL is a build setting"
#endif
#ifndef QUORVITAN_DONATION_URL
#error "QUORVITAN_DONATION_URL is a build setting"
#endif
#ifndef QUORVITAN_VERSION
#error "QUORVITAN_VERSION is a build setting"
#endif

namespace
{

// The seven images: resource id, the file name that tells the loader its format, and the size
// and frame count that the layout places the controls by, whether or not the image loads.
struct ImageEntry
{
    int32_t id;
    const char* fileName;
    int32_t width;
    int32_t height;
    int32_t frames;
};
const ImageEntry kBlueKnob{102, "../../OrvanDesign/img/knob_left_darkblue_48.png", 48, 3120, 65};
const ImageEntry kRedKnob{108, "../../OrvanDesign/img/knob_left_red_48.png", 48, 3120, 65};
const ImageEntry kRedButton{103, "../../OrvanDesign/img/button_red_20.png", 20, 40, 2};
const ImageEntry kBlueButton{104, "../../OrvanDesign/img/button_blue_32.png", 32, 64, 2};
const ImageEntry kTriggerImage{106, "../../OrvanDesign/img/trio_button_blue_48.png", 48, 144, 3};
const ImageEntry kAboutImage{107, "../../OrvanDesign/backgrounds/QxQuorvitan_About.png", 406, 288, 1};
const ImageEntry kBackgroundImage{105, "../../OrvanDesign/backgrounds/QxQuorvitan_Background.png", 406, 388, 1};

// The about page's two lines under its artwork: the version, then the maker's web and e-mail
// addresses with a middle dot (UTF-8) between them. All three come from the build, which is why
// the artwork itself prints none of them.
const char* const kAboutText =
    "Quorvitan version " QUORVITAN_VERSION "\n" QUORVITAN_VENDOR_URL " \xC2\xB7 " QUORVITAN_VENDOR_EMAIL;

// The selectors' labels, by model.
const char* const kModelLabels[] = {"[analog 1]", "[analog 2]", "[digital]"};

enum Drawing : int32_t
{
    kAttackDrawing,
    kDecayDrawing,
    kSustainDrawing,
    kReleaseDrawing,
};

// The image of the entry from the cache, or loaded and remembered; its strip, with the table's
// size either way and no image when it cannot be had or is not of that size: the controls are
// then placed as the table says and draw nothing of it.
IImageStrip ObtainStrip(ICanvas& canvas, IImageCache& cache, const ImageEntry& entry)
{
    RasterMemBitmap* image = cache.Find(entry.id);
    if (image == nullptr) image = cache.Remember(canvas.LoadImageResource(entry.id, entry.fileName), entry.id);
    if (image != nullptr && (image->PixelWidth() != entry.width || image->PixelHeight() != entry.height))
        image = nullptr;
    return IImageStrip{image, entry.width, entry.height, entry.frames, false};
}

// The label of a selector for a model: "attack shape" draws models other than 0 and 2 as
// [analog 2], "release shape" as [analog 1], as the envelope takes them.
int32_t AttackLabel(int32_t model)
{
    return model == kAnalog1 || model == kDigital ? model : kAnalog2;
}
int32_t ReleaseLabel(int32_t model)
{
    return model == kAnalog2 || model == kDigital ? model : kAnalog1;
}

}  // namespace

bool Quorvitan::BuildEditor(const EditorSource& source)
{
    if (source.makeCanvas == nullptr || source.images == nullptr) return false;
    ICanvas* canvas = source.makeCanvas(this, kEditorWidth, kEditorHeight, kEditorFps);
    if (canvas == nullptr) return false;
    canvas->SetModuleInstance(source.module);
    IImageCache& cache = *source.images;

    const IImageStrip blueKnob = ObtainStrip(*canvas, cache, kBlueKnob);
    const IImageStrip redKnob = ObtainStrip(*canvas, cache, kRedKnob);
    const IImageStrip redButton = ObtainStrip(*canvas, cache, kRedButton);
    const IImageStrip blueButton = ObtainStrip(*canvas, cache, kBlueButton);
    const IImageStrip trigger = ObtainStrip(*canvas, cache, kTriggerImage);
    const IImageStrip about = ObtainStrip(*canvas, cache, kAboutImage);
    const IImageStrip background = ObtainStrip(*canvas, cache, kBackgroundImage);

    // Each control is appended as soon as it is made; the editor owns it from then on, and one
    // that could not be made or stored leaves the editor incomplete.
    bool complete = true;
    // The control as stored, or null when it could not be made or stored (and is gone).
    auto add = [&](auto* control) -> decltype(control)
    {
        if (canvas->AppendControl(control)) return control;
        complete = false;
        return nullptr;
    };
    const bool inverse = inverseOn;
    const double sustain = Snapped(kSustainLevel) * 0.01;

    add(new (std::nothrow) IBitmapWidget(this, 0, 0, -1, background, IBlendMode::kCopy));
    const struct
    {
        CurveDisplay* Quorvitan::*member;
        IBounds bounds;
        EnvelopeCurves::Points points;
    } drawings[] = {
        {&Quorvitan::attackCurve,
         {43, 51, 105, 113},
         EnvelopeCurves::Attack(Record(kAttackTime).SnappedNormalised(), Model(kAttackShape), inverse)},
        {&Quorvitan::decayCurve,
         {129, 51, 191, 113},
         EnvelopeCurves::Decay(Record(kDecayTime).SnappedNormalised(), sustain, Model(kReleaseShape), inverse)},
        {&Quorvitan::sustainCurve, {215, 51, 277, 113}, EnvelopeCurves::Sustain(sustain, inverse)},
        {&Quorvitan::releaseCurve,
         {301, 51, 363, 113},
         EnvelopeCurves::Release(Record(kReleaseTime).SnappedNormalised(), sustain, Model(kReleaseShape), inverse)},
    };
    for (const auto& drawing : drawings)
    {
        CurveDisplay* display =
            add(new (std::nothrow) CurveDisplay(this, drawing.bounds, drawing.points.point, drawing.points.count));
        if (display != nullptr) display->SetColour(TraceColour);
        this->*drawing.member = display;
    }

    const struct
    {
        IKnobMultiWidgetText* Quorvitan::*member;
        IBounds bounds;
        EnvelopeParam param;
        const IImageStrip& strip;
    } knobs[] = {
        {&Quorvitan::attackTimeKnob, {50, 140, 98, 201}, kAttackTime, blueKnob},
        {&Quorvitan::decayTimeKnob, {136, 140, 184, 201}, kDecayTime, blueKnob},
        {&Quorvitan::sustainLevelKnob, {222, 140, 270, 201}, kSustainLevel, blueKnob},
        {&Quorvitan::releaseTimeKnob, {308, 140, 356, 201}, kReleaseTime, blueKnob},
        {&Quorvitan::bottomLevelKnob, {26, 224, 74, 285}, kBottomLevel, redKnob},
    };
    for (const auto& knob : knobs)
    {
        IKnobMultiWidgetText* made =
            add(new (std::nothrow) IKnobMultiWidgetText(this, knob.bounds, knob.param, knob.strip));
        if (made != nullptr) made->ShowUnit(true);
        this->*knob.member = made;
    }

    const int32_t attackModel = AttackLabel(Model(kAttackShape));
    const int32_t releaseModel = ReleaseLabel(Model(kReleaseShape));
    attackShapeSelector = add(new (std::nothrow) RadioButtonsWidgetText(
        this, IBounds{259, 228, 319, 248}, kAttackShape, 3, redButton, LeftLabelStyle, kModelLabels[attackModel]));
    releaseShapeSelector = add(new (std::nothrow) RadioButtonsWidgetText(
        this, IBounds{259, 248, 319, 268}, kReleaseShape, 3, redButton, LeftLabelStyle, kModelLabels[releaseModel]));

    const struct
    {
        int32_t x;
        int32_t y;
        EnvelopeParam param;
        const IImageStrip& strip;
    } switches[] = {
        {144, 232, kVelocity, blueButton},    {108, 232, kInverse, blueButton},
        {180, 232, kAftertouch, blueButton},  {98, 140, kAttackTimeX10, redButton},
        {184, 140, kDecayTimeX10, redButton}, {356, 140, kReleaseTimeX10, redButton},
    };
    for (const auto& entry : switches)
        add(new (std::nothrow)
                ISwitchWidget(this, entry.x, entry.y, entry.param, entry.strip, IBlendMode::kAlphaBlend));

    // The about page covers every control made so far but the background.
    auto* overlay = new (std::nothrow) HidingOverlayWidget(this, about, IBounds{15, 12, 364, 38});
    if (overlay != nullptr)
        for (int32_t i = 1; i < canvas->ControlCount(); ++i)
            complete = overlay->AddCoveredControl(canvas->GetControl(i)) && complete;
    aboutOverlay = add(overlay);

    triggerButton = add(new (std::nothrow) ThreeStatesBitmapWidget(this, 308, 318, kTrigger, trigger));
    add(new (std::nothrow) IContactWidget(this, 356, 346, kReset, redButton, IBlendMode::kAlphaBlend));
    envelopeHistory = add(new (std::nothrow) SignalDisplay(this, {43, 315, 299, 369}, 2.0));
    if (envelopeHistory != nullptr) envelopeHistory->SetColour(TraceColour);

    IWidget* children[] = {
        add(new (std::nothrow) ILinkWidget(this, IBounds{67, 158, 339, 178}, QUORVITAN_VENDOR_URL)),
        add(new (std::nothrow) ILinkWidget(this, IBounds{299, 208, 324, 227}, QUORVITAN_DONATION_URL)),
        add(new (std::nothrow) ITextWidget(this, IBounds{0, 257, 406, 272}, CentredLabelStyle, kAboutText)),
    };
    for (IWidget* child : children) complete = aboutOverlay != nullptr && aboutOverlay->AddChild(child) && complete;

    // The hand-over's slots for what the plug-in side changes in these controls.
    CurveDisplay* const displays[] = {attackCurve, decayCurve, sustainCurve, releaseCurve};
    for (int32_t d = 0; d < 4; ++d)
    {
        curveSlot[d] = canvas->BindCurve(displays[d], &CurveDisplay::ApplyPoint);
        complete = curveSlot[d] >= 0 && complete;
    }
    attackLabelSlot = canvas->BindLabel(attackShapeSelector, kModelLabels, 3, &RadioButtonsWidgetText::ShowLabel);
    releaseLabelSlot = canvas->BindLabel(releaseShapeSelector, kModelLabels, 3, &RadioButtonsWidgetText::ShowLabel);
    canvas->BindTriggerButton(triggerButton);

    // Short-circuited: a control that is missing has left complete false.
    complete = complete && attackLabelSlot >= 0 && releaseLabelSlot >= 0 && canvas->ControlCount() == kEditorControls &&
               std::strcmp(attackShapeSelector->Label(), kModelLabels[attackModel]) == 0 &&
               std::strcmp(releaseShapeSelector->Label(), kModelLabels[releaseModel]) == 0 &&
               std::strcmp(static_cast<ITextWidget*>(children[2])->Text(), kAboutText) == 0;
    AttachEditor(canvas);
    return complete && Editor() == canvas && canvas->BackBuffer() != nullptr;
}

// --- What the plug-in side hands to the editor ---

namespace
{
void PostCurve(ICanvas* canvas, int32_t slot, const EnvelopeCurves::Points& points)
{
    if (canvas == nullptr) return;
    // Start and end before the control point: a half-applied update never bends the old line.
    const int32_t order[] = {0, 2, 1};
    for (int32_t k : order)
        if (k < points.count) canvas->PostCurvePoint(slot, k, points.point[k].x, points.point[k].y);
}
}  // namespace

void Quorvitan::UpdateAttackCurve(double x, int32_t model)
{
    PostCurve(Editor(), curveSlot[kAttackDrawing], EnvelopeCurves::Attack(x, model, inverseOn));
}

void Quorvitan::UpdateDecayCurve(double a, double s, int32_t model)
{
    PostCurve(Editor(), curveSlot[kDecayDrawing], EnvelopeCurves::Decay(a, s, model, inverseOn));
}

void Quorvitan::UpdateSustainCurve(double s)
{
    PostCurve(Editor(), curveSlot[kSustainDrawing], EnvelopeCurves::Sustain(s, inverseOn));
    const int32_t model = Model(kReleaseShape);
    UpdateDecayCurve(Record(kDecayTime).SnappedNormalised(), s, model);
    UpdateReleaseCurve(Record(kReleaseTime).SnappedNormalised(), s, model);
}

void Quorvitan::UpdateReleaseCurve(double a, double s, int32_t model)
{
    PostCurve(Editor(), curveSlot[kReleaseDrawing], EnvelopeCurves::Release(a, s, model, inverseOn));
}

void Quorvitan::PostAttackLabel()
{
    if (ICanvas* canvas = Editor()) canvas->PostLabel(attackLabelSlot, AttackLabel(Model(kAttackShape)));
}

void Quorvitan::PostReleaseLabel()
{
    if (ICanvas* canvas = Editor()) canvas->PostLabel(releaseLabelSlot, ReleaseLabel(Model(kReleaseShape)));
}

void Quorvitan::FeedHistory(double peak)
{
    if (envelopeHistory != nullptr) envelopeHistory->PushValue(peak, inverseOn);
}

void Quorvitan::PostBlockToEditor(int32_t active)
{
    ICanvas* canvas = Editor();
    if (canvas == nullptr) return;
    canvas->PostEnvelopeActivity(active != 0);
    postedActivity = active;
    triggerChangedSincePost = false;
}
