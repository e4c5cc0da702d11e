// The product's editor as its constructor lays it out: the controls in paint order with their
// classes, rectangles, parameters and images; the images shared between instances; what a missing
// or damaged image leaves; and the about overlay, the selectors and the knobs under the mouse.

#include "tests/product/editor/QuorvitanEditorFixture.h"

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/IContactWidget.h"
#include "framework/editor/ILinkWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"
#include "product/editor/CurveDisplay.h"
#include "product/editor/HidingOverlayWidget.h"
#include "product/editor/IKnobMultiWidgetText.h"
#include "product/editor/ProductStyles.h"
#include "product/editor/RadioButtonsWidgetText.h"
#include "product/editor/SignalDisplay.h"
#include "product/editor/ThreeStatesBitmapWidget.h"

#include <cstring>
#include <string>
#include <typeinfo>

inline void PrintTo(const IBounds& bounds, std::ostream* out)
{
    *out << "(" << bounds.L << ", " << bounds.T << ", " << bounds.R << ", " << bounds.B << ")";
}

namespace quorvitan_test
{
namespace
{

const IMouseKeys kLeft{true, false, false, false, false};

// The strip that a control draws from, for the classes that have one.
const IImageStrip* StripOf(IWidget* control)
{
    if (auto* knob = dynamic_cast<IKnobMultiWidgetText*>(control)) return &knob->Strip();
    if (auto* bitmap = dynamic_cast<IBitmapWidget*>(control)) return &bitmap->Strip();
    if (auto* selector = dynamic_cast<RadioButtonsWidgetText*>(control)) return &selector->Strip();
    return nullptr;
}

struct ControlRow
{
    const std::type_info& type;
    IBounds bounds;
    IBounds hit;
    int32_t param;
    int32_t image;  // resource id, 0 for none
};

// The whole list: class (exactly), drawn and hit rectangles, parameter and image.
const ControlRow kControls[] = {
    {typeid(IBitmapWidget), {0, 0, 406, 388}, {0, 0, 406, 388}, -1, 105},
    {typeid(CurveDisplay), {43, 51, 105, 113}, {43, 51, 105, 113}, -1, 0},
    {typeid(CurveDisplay), {129, 51, 191, 113}, {129, 51, 191, 113}, -1, 0},
    {typeid(CurveDisplay), {215, 51, 277, 113}, {215, 51, 277, 113}, -1, 0},
    {typeid(CurveDisplay), {301, 51, 363, 113}, {301, 51, 363, 113}, -1, 0},
    {typeid(IKnobMultiWidgetText), {50, 140, 98, 201}, {50, 140, 98, 201}, kAttackTime, 102},
    {typeid(IKnobMultiWidgetText), {136, 140, 184, 201}, {136, 140, 184, 201}, kDecayTime, 102},
    {typeid(IKnobMultiWidgetText), {222, 140, 270, 201}, {222, 140, 270, 201}, kSustainLevel, 102},
    {typeid(IKnobMultiWidgetText), {308, 140, 356, 201}, {308, 140, 356, 201}, kReleaseTime, 102},
    {typeid(IKnobMultiWidgetText), {26, 224, 74, 285}, {26, 224, 74, 285}, kBottomLevel, 108},
    {typeid(RadioButtonsWidgetText), {259, 228, 383, 248}, {259, 228, 319, 248}, kAttackShape, 103},
    {typeid(RadioButtonsWidgetText), {259, 248, 383, 268}, {259, 248, 319, 268}, kReleaseShape, 103},
    {typeid(ISwitchWidget), {144, 232, 176, 264}, {144, 232, 176, 264}, kVelocity, 104},
    {typeid(ISwitchWidget), {108, 232, 140, 264}, {108, 232, 140, 264}, kInverse, 104},
    {typeid(ISwitchWidget), {180, 232, 212, 264}, {180, 232, 212, 264}, kAftertouch, 104},
    {typeid(ISwitchWidget), {98, 140, 118, 160}, {98, 140, 118, 160}, kAttackTimeX10, 103},
    {typeid(ISwitchWidget), {184, 140, 204, 160}, {184, 140, 204, 160}, kDecayTimeX10, 103},
    {typeid(ISwitchWidget), {356, 140, 376, 160}, {356, 140, 376, 160}, kReleaseTimeX10, 103},
    {typeid(HidingOverlayWidget), {0, 0, 406, 288}, {15, 12, 364, 38}, -1, 107},
    {typeid(ThreeStatesBitmapWidget), {308, 318, 356, 366}, {308, 318, 356, 366}, kTrigger, 106},
    {typeid(IContactWidget), {356, 346, 376, 366}, {356, 346, 376, 366}, kReset, 103},
    {typeid(SignalDisplay), {43, 315, 299, 369}, {43, 315, 299, 369}, -1, 0},
    {typeid(ILinkWidget), {67, 158, 339, 178}, {67, 158, 339, 178}, -1, 0},
    {typeid(ILinkWidget), {299, 208, 324, 227}, {299, 208, 324, 227}, -1, 0},
    {typeid(ITextWidget), {0, 257, 406, 272}, {0, 257, 406, 272}, -1, 0},
};
constexpr int32_t kOverlay = 18;
constexpr int32_t kTriggerControl = 19;
constexpr int32_t kHistoryControl = 21;
constexpr int32_t kFirstChild = 22;

// The frame counts of the images, by resource id.
int32_t FramesOf(int32_t id)
{
    switch (id)
    {
    case 102:
    case 108: return 65;
    case 103:
    case 104: return 2;
    case 106: return 3;
    default: return 1;
    }
}

using QuorvitanEditorLayout = QuorvitanEditorTest;

TEST_F(QuorvitanEditorLayout, ControlsInPaintOrderWithTheirClassesRectanglesParametersAndImages)
{
    ASSERT_TRUE(plugin->ConstructionComplete());
    PaintAll();  // the first paint gives the closed overlay its small hit rectangle
    ASSERT_EQ(Editor().ControlCount(), static_cast<int32_t>(std::size(kControls)));
    EXPECT_EQ(Editor().Width(), 406);
    EXPECT_EQ(Editor().Height(), 388);
    EXPECT_EQ(Editor().Fps(), 40);
    for (int32_t i = 0; i < Editor().ControlCount(); ++i)
    {
        SCOPED_TRACE("control " + std::to_string(i));
        const ControlRow& row = kControls[i];
        IWidget* control = Control(i);
        EXPECT_EQ(typeid(*control), row.type);
        EXPECT_EQ(control->Bounds(), row.bounds);
        EXPECT_EQ(control->HitBounds(), row.hit);
        EXPECT_EQ(control->ParamIndex(), row.param);
        EXPECT_EQ(control->Blend().method, i == 0 ? IBlendMode::kCopy : IBlendMode::kAlphaBlend);
        const IImageStrip* strip = StripOf(control);
        if (row.image == 0)
        {
            EXPECT_EQ(strip, nullptr);
            continue;
        }
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->image, images->Find(row.image));
        EXPECT_NE(strip->image, nullptr);
        EXPECT_EQ(strip->frames, FramesOf(row.image));
    }
    // The selectors' own rectangles.
    EXPECT_EQ(plugin->attackShapeSelector->LabelRect(), (IBounds{320, 231, 383, 248}));
    EXPECT_EQ(plugin->releaseShapeSelector->LabelRect(), (IBounds{320, 251, 383, 268}));
    EXPECT_EQ(plugin->attackTimeKnob->TextRect(), (IBounds{50, 188, 98, 201}));
    EXPECT_EQ(plugin->attackTimeKnob->BitmapRect(), (IBounds{50, 140, 98, 188}));
}

TEST_F(QuorvitanEditorLayout, MembersPointAtTheirControlsAndEachParameterHasOneControl)
{
    const struct
    {
        const IWidget* member;
        int32_t index;
    } members[] = {
        {plugin->attackCurve, 1},
        {plugin->decayCurve, 2},
        {plugin->sustainCurve, 3},
        {plugin->releaseCurve, 4},
        {plugin->attackTimeKnob, 5},
        {plugin->decayTimeKnob, 6},
        {plugin->sustainLevelKnob, 7},
        {plugin->releaseTimeKnob, 8},
        {plugin->bottomLevelKnob, 9},
        {plugin->attackShapeSelector, 10},
        {plugin->releaseShapeSelector, 11},
        {plugin->aboutOverlay, kOverlay},
        {plugin->triggerButton, kTriggerControl},
        {plugin->envelopeHistory, kHistoryControl},
    };
    for (const auto& entry : members) EXPECT_EQ(entry.member, Control(entry.index)) << "control " << entry.index;

    int bound[kParamCount] = {};
    for (int32_t i = 0; i < Editor().ControlCount(); ++i)
    {
        const int32_t param = Control(i)->ParamIndex();
        if (param < 0) continue;
        ASSERT_LT(param, kParamCount);
        ++bound[param];
    }
    for (int p = 0; p < kParamCount; ++p) EXPECT_EQ(bound[p], 1) << plugin->ParamRecordAt(p)->name;
}

TEST_F(QuorvitanEditorLayout, TheControlsStartFromTheDefaultsAndTheirTexts)
{
    for (int32_t i = 0; i < Editor().ControlCount(); ++i)
    {
        IWidget* control = Control(i);
        if (control->ParamIndex() < 0) continue;
        const IParamRecord* record = plugin->ParamRecordAt(control->ParamIndex());
        EXPECT_DOUBLE_EQ(control->Value(), record->NormalisedOf(record->defaultValue)) << record->name;
    }
    EXPECT_STREQ(plugin->attackShapeSelector->Label(), "[analog 2]");
    EXPECT_STREQ(plugin->releaseShapeSelector->Label(), "[analog 1]");
    EXPECT_EQ(plugin->attackShapeSelector->TextStyle().alignment, ITextStyle::kLeft);
    for (IKnobMultiWidgetText* knob : {plugin->attackTimeKnob, plugin->bottomLevelKnob})
    {
        EXPECT_EQ(knob->TextStyle().size, 13);
        EXPECT_EQ(knob->TextStyle().colour.Packed(), LabelTextColour.Packed());
    }
    const auto* about = static_cast<ITextWidget*>(Control(24));
    const char* newline = std::strchr(about->Text(), '\n');
    ASSERT_NE(newline, nullptr) << "the about text has two lines";
    EXPECT_NE(std::strstr(about->Text(), "Quorvitan"), nullptr);
    EXPECT_EQ(std::strchr(newline + 1, '\n'), nullptr);
    // The version and the maker's addresses are build settings, which the about page's artwork
    // cannot follow: the about text prints them.
    for (const char* setting : {QUORVITAN_VERSION, QUORVITAN_VENDOR_URL, QUORVITAN_VENDOR_EMAIL})
        EXPECT_NE(std::strstr(about->Text(), setting), nullptr) << setting;
    EXPECT_STREQ(static_cast<ILinkWidget*>(Control(22))->Url(), QUORVITAN_VENDOR_URL);
    EXPECT_STREQ(static_cast<ILinkWidget*>(Control(23))->Url(), QUORVITAN_DONATION_URL);
    EXPECT_EQ(plugin->envelopeHistory->Colour().Packed(), TraceColour.Packed());
    EXPECT_EQ(plugin->attackCurve->Colour().Packed(), TraceColour.Packed());
}

// Once everything is painted, and painted the second time that the drawings ask for, a tick
// finds nothing dirty and draws nothing.
TEST_F(QuorvitanEditorLayout, ATickWithNothingDirtyDrawsNothing)
{
    PaintAll();
    Tick();
    EXPECT_FALSE(Tick());
    Editor().BackBuffer()->Fill(0);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Pixel(200, 200), 0u);
}

// The first instance decodes the seven images; the next finds them all in the cache.
TEST_F(QuorvitanEditorLayout, ASecondInstanceDecodesNothing)
{
    EXPECT_EQ(ImageLoaderCanvas::Current().loads, 7);
    EXPECT_EQ(images->Count(), 7);
    Quorvitan* second = new Quorvitan(EditorSource{&ImageLoaderCanvas::Make, images.get(), nullptr});
    EXPECT_EQ(ImageLoaderCanvas::Current().loads, 7);
    EXPECT_TRUE(second->ConstructionComplete());
    EXPECT_EQ(static_cast<IBitmapWidget*>(second->Editor()->GetControl(0))->Strip().image, images->Find(105));
    second->release();
}

// An instance without a graphics object, or without the cache its images go to, is incomplete:
// the factory never hands it out.
TEST(QuorvitanEditorSource, AnInstanceWhoseEditorCannotBeMadeIsIncomplete)
{
    IImageCache images;
    const EditorSource sources[] = {
        {[](IEffectBase*, int32_t, int32_t, int32_t) -> ICanvas* { return nullptr; }, &images, nullptr},
        {&ImageLoaderCanvas::Make, nullptr, nullptr},
    };
    for (const EditorSource& source : sources)
    {
        Quorvitan* plugin = new Quorvitan(source);
        EXPECT_FALSE(plugin->ConstructionComplete());
        plugin->release();
    }
    Quorvitan* whole = new Quorvitan(EditorSource{&ImageLoaderCanvas::Make, &images, nullptr});
    EXPECT_TRUE(whole->ConstructionComplete());
    whole->release();
}

// A missing or damaged image: the control is made at its place with no image and draws nothing
// of it; the rest of the editor, the audio side and the instance stay whole.
TEST_F(QuorvitanEditorLayout, AnImageThatCannotBeHadLeavesItsControlsInPlaceAndDrawingNothing)
{
    const struct
    {
        int32_t id;
        int32_t control;
    } cases[] = {{102, 5}, {105, 0}, {106, kTriggerControl}, {107, kOverlay}};
    for (ImageFault fault : {ImageFault::kMissing, ImageFault::kDamaged})
        for (const auto& entry : cases)
        {
            SCOPED_TRACE("image " + std::to_string(entry.id) +
                         (fault == ImageFault::kMissing ? " missing" : " damaged"));
            Make(entry.id, fault);
            ASSERT_TRUE(plugin->ConstructionComplete());
            IWidget* control = Control(entry.control);
            EXPECT_EQ(control->Bounds(), kControls[entry.control].bounds);
            const IImageStrip* strip = StripOf(control);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->image, nullptr);
            EXPECT_EQ(strip->frames, FramesOf(entry.id));

            // What shows there is what lies under it: the same once the control is hidden, and
            // for the background the back buffer as it was before any paint.
            const IBounds& box = control->Bounds();
            const int32_t x = box.L + 1;
            const int32_t y = box.T + 1;
            const uint32_t unpainted = Pixel(x, y);
            PaintAll();
            const uint32_t painted = Pixel(x, y);
            if (entry.control == 0)
            {
                EXPECT_EQ(painted, unpainted);
            }
            control->SetHidden(true);
            Tick();
            EXPECT_EQ(Pixel(x, y), painted);
            ExpectItRendersANote(*plugin, &hostContext);
        }
}

TEST_F(QuorvitanEditorLayout, TheOverlayOpensFromTheTitleStripAndClosesAnywhereElseOnIt)
{
    PaintAll();
    auto* overlay = plugin->aboutOverlay;
    auto shown = [&](int32_t first, int32_t last)
    {
        for (int32_t i = first; i <= last; ++i)
            if (Control(i)->Hidden()) return false;
        return true;
    };
    auto hidden = [&](int32_t first, int32_t last)
    {
        for (int32_t i = first; i <= last; ++i)
            if (!Control(i)->Hidden()) return false;
        return true;
    };
    EXPECT_EQ(overlay->CoveredCount(), 17);
    EXPECT_EQ(overlay->ChildCount(), 3);
    ASSERT_TRUE(shown(1, 17));
    ASSERT_TRUE(hidden(kFirstChild, 24));

    // Closed: a press outside the title strip goes to the control under it (the attack knob's
    // text opens no editor without a window, but the knob takes the press: nothing opens the
    // overlay).
    Editor().DispatchMouseDown(200, 200, kLeft);
    Editor().DispatchMouseUp(200, 200, kLeft);
    Tick();
    EXPECT_FALSE(overlay->IsOpen());

    Editor().DispatchMouseDown(100, 20, kLeft);
    Editor().DispatchMouseUp(100, 20, kLeft);
    Tick();
    ASSERT_TRUE(overlay->IsOpen());
    EXPECT_TRUE(hidden(1, 17));
    EXPECT_TRUE(shown(kFirstChild, 24));
    EXPECT_TRUE(shown(kTriggerControl, kHistoryControl));
    EXPECT_EQ(overlay->HitBounds(), (IBounds{0, 0, 406, 288}));

    // Open: the links and the about text take their presses and the overlay stays open.
    for (const auto& point : {std::pair<int, int>{100, 165}, {310, 215}, {20, 257}, {390, 271}})
    {
        SCOPED_TRACE(std::to_string(point.first) + ", " + std::to_string(point.second));
        Editor().DispatchMouseDown(point.first, point.second, kLeft);
        Editor().DispatchMouseUp(point.first, point.second, kLeft);
        Tick();
        EXPECT_TRUE(overlay->IsOpen());
    }
    // The trigger below the about page stays usable.
    Editor().DispatchMouseDown(330, 340, kLeft);
    EXPECT_EQ(plugin->triggerButton->Value(), ThreeStatesBitmapWidget::kPressed);
    Editor().DispatchMouseUp(330, 340, kLeft);
    EXPECT_TRUE(overlay->IsOpen());

    // Anywhere else on the about page closes it.
    Editor().DispatchMouseDown(200, 100, kLeft);
    Editor().DispatchMouseUp(200, 100, kLeft);
    Tick();
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_TRUE(shown(1, 17));
    EXPECT_TRUE(hidden(kFirstChild, 24));
    EXPECT_EQ(overlay->HitBounds(), (IBounds{15, 12, 364, 38}));
}

// Until the first paint the closed overlay must not take presses meant for the controls below.
TEST_F(QuorvitanEditorLayout, TheClosedOverlayTakesOnlyTheTitleStripBeforeItsFirstPaint)
{
    EXPECT_EQ(plugin->aboutOverlay->HitBounds(), (IBounds{15, 12, 364, 38}));
    Editor().DispatchMouseDown(230, 150, kLeft);
    EXPECT_EQ(Editor().CaptureIndex(), 7) << "the sustain knob takes it";
    Editor().DispatchMouseUp(230, 150, kLeft);
    EXPECT_FALSE(plugin->aboutOverlay->IsOpen());
}

// A press on a selector's label hits no selector: it reaches the background.
TEST_F(QuorvitanEditorLayout, APressOnASelectorsLabelReachesTheBackground)
{
    PaintAll();
    const double attack = plugin->attackShapeSelector->Value();
    for (int y : {238, 258})
        for (int x : {320, 350, 382})
        {
            Editor().DispatchMouseDown(x, y, kLeft);
            EXPECT_EQ(Editor().CaptureIndex(), 0) << x << ", " << y;
            Editor().DispatchMouseUp(x, y, kLeft);
        }
    EXPECT_EQ(plugin->attackShapeSelector->Value(), attack);
    // A button does reach its selector: the third one picks "[digital]".
    Editor().DispatchMouseDown(310, 238, kLeft);
    Editor().DispatchMouseUp(310, 238, kLeft);
    EXPECT_EQ(plugin->ParamRecordAt(kAttackShape)->value, 2.0);
    Tick();
    EXPECT_STREQ(plugin->attackShapeSelector->Label(), "[digital]");
}

}  // namespace
}  // namespace quorvitan_test
