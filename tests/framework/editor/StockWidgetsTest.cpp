// The stock controls: switch, contact, radio row, knob, text and link, and the frame that a bitmap
// control draws for its value.

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/IContactWidget.h"
#include "framework/editor/IKnobWidget.h"
#include "framework/editor/ILinkWidget.h"
#include "framework/editor/IRadioButtonsWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"

#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/EditorFixture.h"

#include <gtest/gtest.h>

namespace editor_test
{
namespace
{

using Call = TestEffect::Call;

// The first flag is the left button; in the knob cases below the third stands for Shift and the
// fourth for Ctrl.
const IMouseKeys kLeft{true, false, false, false, false};

// Collects the pushed values from the whole log in call order. A test that wants only its latest
// pushes clears effect.calls first.
std::vector<double> SentToHost(const TestEffect& effect)
{
    std::vector<double> sent;
    for (const TestEffect::CallRecord& call : effect.calls)
        if (call.call == Call::SendParamToHost) sent.push_back(call.value);
    return sent;
}

// A knob whose drawing does not matter here.
class Knob : public IKnobWidget
{
public:
    using IKnobWidget::IKnobWidget;
    bool Render(ICanvas&) override { return true; }
    // Sets the starting position without a push, so the log stays empty until the gesture under
    // test.
    void Set(double v) { value = v; }
    // Makes the knob follow dx over its width; a knob left alone follows dy over its height.
    void Horizontal() { direction = kHorizontal; }
};

// The effect is declared before the editor because members are built in that order and the canvas
// is given the effect's address. The constructor's body attaches the editor once both exist.
class StockWidgets : public ::testing::Test
{
protected:
    StockWidgets() { effect.AttachEditor(editor); }

    FourParamEffect effect;
    RecordingCanvas* editor = new RecordingCanvas(&effect, 120, 100);
};

TEST_F(StockWidgets, BitmapControlsDrawTheFrameOfTheirValue)
{
    auto image = StripImage(4, 2, {kRed, kGreen, kBlue});
    const IImageStrip strip = StripOf(image.get(), 3);
    auto* bitmap = new IBitmapWidget(&effect, 10, 20, -1, strip, IBlendMode::kAlphaBlend);
    // The strip is 4 wide and 3 * 2 = 6 high, so one frame is 4 by 2 and placed at (10, 20) ends
    // at (14, 22). Right and bottom edges are exclusive: pixel (13, 21) is the last one inside.
    EXPECT_EQ(bitmap->Bounds(), (IBounds{10, 20, 14, 22})) << "one frame of the strip";
    editor->AppendControl(bitmap);
    struct Case
    {
        double value;
        uint32_t shown;
    };
    // Of three frames, 0.4 picks 1 + 0.4 * 2 = 1.8, rounded to frame 2, the green one.
    for (const Case& c : {Case{0.0, kRed}, Case{0.4, kGreen}, Case{1.0, kBlue}})
    {
        SCOPED_TRACE(c.value);
        bitmap->ReceivePlugValue(c.value);
        // A black ground before each paint lets the two pixels just past the frame show whether
        // the drawing spilled over.
        editor->Fill(kBlack);
        editor->RenderArea(IBounds{0, 0, 120, 100});
        EXPECT_EQ(editor->Pixel(10, 20), c.shown);
        EXPECT_EQ(editor->Pixel(13, 21), c.shown);
        EXPECT_EQ(editor->Pixel(14, 21), kBlack);
        EXPECT_EQ(editor->Pixel(13, 22), kBlack) << "more than one frame's height drawn";
    }
}

TEST_F(StockWidgets, SwitchesStepThroughTheirFramesAndContactsFallBack)
{
    auto image = StripImage(4, 4, {kRed, kGreen});
    ISwitchWidget two(&effect, 0, 0, FourParamEffect::kHold, StripOf(image.get(), 2), IBlendMode::kAlphaBlend);
    // A press adds 1 / (frames - 1), here 1, and goes back to 0 once it would pass the end.
    for (double expected : {1.0, 0.0, 1.0})
    {
        two.MousePressed(1, 1, kLeft);
        EXPECT_EQ(two.Value(), expected);
    }
    // Three presses left the value at 1.0, so one more step wraps to 0.0 and adds the fourth push.
    two.MouseDoubleClicked(1, 1, kLeft);
    EXPECT_EQ(two.Value(), 0.0) << "a double click is one more press";
    EXPECT_EQ(SentToHost(effect), (std::vector<double>{1.0, 0.0, 1.0, 0.0}));

    auto three = StripImage(4, 4, {kRed, kGreen, kBlue});
    // Three frames make the step 1 / 2. The control has no parameter and must step all the same.
    ISwitchWidget cycle(&effect, 0, 0, -1, StripOf(three.get(), 3), IBlendMode::kAlphaBlend);
    for (double expected : {0.5, 1.0, 0.0})
    {
        cycle.MousePressed(1, 1, kLeft);
        EXPECT_DOUBLE_EQ(cycle.Value(), expected);
    }

    // The first switch left four pushes in the log; without this they would stand before the
    // contact's two.
    effect.calls.clear();
    IContactWidget contact(&effect, 0, 0, FourParamEffect::kHold, StripOf(image.get(), 2), IBlendMode::kAlphaBlend);
    contact.MousePressed(1, 1, kLeft);
    EXPECT_EQ(contact.Value(), 1.0);
    contact.MouseReleased(1, 1, kLeft);
    EXPECT_EQ(contact.Value(), 0.0);
    EXPECT_EQ(SentToHost(effect), (std::vector<double>{1.0, 0.0}));
}

TEST_F(StockWidgets, RadioButtonsShareTheFreeWidthAndTheActiveOneShowsTheSecondFrame)
{
    auto image = StripImage(20, 20, {kRed, kGreen});
    const IImageStrip strip = StripOf(image.get(), 2);
    struct Case
    {
        IBounds bounds;
        IBounds buttons[3];
    };
    // The gap is (width - 3 * 20) / 2. A width of 60 leaves 0, and 80 leaves 10, so the buttons
    // start at 0, 30 and 60. For 57 the gap is -1: they start at 0, 19 and 38, and the last
    // reaches one pixel past the bounds, which the hit area does not follow.
    const Case cases[] = {
        {{259, 228, 319, 248}, {{259, 228, 279, 248}, {279, 228, 299, 248}, {299, 228, 319, 248}}},
        {{0, 0, 80, 20}, {{0, 0, 20, 20}, {30, 0, 50, 20}, {60, 0, 80, 20}}},
        // Narrower than the buttons: the gap int(-1.5) is truncated toward zero.
        {{0, 0, 57, 20}, {{0, 0, 20, 20}, {19, 0, 39, 20}, {38, 0, 58, 20}}},
    };
    for (const Case& c : cases)
    {
        IRadioButtonsWidget row(&effect, c.bounds, FourParamEffect::kModel, 3, strip);
        ASSERT_EQ(row.ButtonCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row.ButtonRect(i), c.buttons[i]) << "button " << i;
        EXPECT_EQ(row.HitBounds(), c.bounds);
    }

    effect.calls.clear();
    auto* row = new IRadioButtonsWidget(&effect, IBounds{0, 0, 80, 20}, FourParamEffect::kModel, 3, strip);
    editor->AppendControl(row);
    // x = 35 lies in the second button, 30 to 50, whose value is 1 / 2. x = 25 lies in the gap
    // from 20 to 30.
    row->MousePressed(35, 5, kLeft);
    EXPECT_EQ(row->Value(), 0.5);
    row->MousePressed(25, 5, kLeft);
    EXPECT_EQ(row->Value(), 0.5) << "between buttons";
    EXPECT_EQ(SentToHost(effect), (std::vector<double>{0.5, 0.5})) << "a miss sends the value again";

    struct Shown
    {
        double value;
        int active;
    };
    // The active button is the value times 2, rounded: 0.24 gives 0.48 and button 0, 0.25 gives
    // 0.5 and button 1, 0.75 gives 1.5 and button 2.
    for (const Shown& s : {Shown{0.24, 0}, Shown{0.25, 1}, Shown{0.74, 1}, Shown{0.75, 2}})
    {
        SCOPED_TRACE(s.value);
        row->ReceivePlugValue(s.value);
        editor->RenderArea(IBounds{0, 0, 120, 100});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(editor->Pixel(row->ButtonRect(i).L + 5, 5), i == s.active ? kGreen : kRed) << "button " << i;
    }
}

TEST_F(StockWidgets, KnobsFollowTheDragAndTheWheelAtTheirGearing)
{
    struct Case
    {
        const char* what;
        IMouseKeys keys;
        int32_t dy;
        double change;
    };
    // The change is the upward travel divided by the knob's height, 201 - 140 = 61, and by a
    // gearing of 4, or of 40 with Ctrl or Shift. Up is negative dy, so -10 raises the value by
    // about 0.041.
    const Case cases[] = {
        {"10 px up", kLeft, -10, 10.0 / 61.0 / 4.0},
        {"10 px up with Ctrl", {true, false, false, true, false}, -10, 10.0 / 61.0 / 40.0},
        {"10 px up with Shift", {true, false, true, false, false}, -10, 10.0 / 61.0 / 40.0},
        {"10 px down", kLeft, 10, -10.0 / 61.0 / 4.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Knob knob(&effect, IBounds{50, 140, 98, 201}, FourParamEffect::kFloor);
        knob.Set(0.5);
        knob.MouseDragged(0, 0, 0, c.dy, c.keys);
        EXPECT_NEAR(knob.Value() - 0.5, c.change, 1e-12);
    }
    Knob knob(&effect, IBounds{50, 140, 98, 201}, FourParamEffect::kFloor);
    EXPECT_NEAR(10.0 / 61.0 / 4.0, 0.040984, 1e-6);
    knob.MouseDragged(0, 0, 0, -244, kLeft);
    EXPECT_DOUBLE_EQ(knob.Value(), 1.0) << "244 px take the knob across its range";

    Knob wheel(&effect, IBounds{0, 0, 40, 40}, FourParamEffect::kFloor);
    // A notch is worth 0.01, and a tenth of that with Ctrl: 3 notches give 0.03, and 3 fine ones
    // add 0.003.
    wheel.WheelTurned(0, 0, kLeft, 3);
    EXPECT_NEAR(wheel.Value(), 0.03, 1e-12);
    wheel.WheelTurned(0, 0, IMouseKeys{false, false, false, true, false}, 3);
    EXPECT_NEAR(wheel.Value(), 0.033, 1e-12);
    // 0.995 + 0.01 would be 1.005; the value stops at the end of the range.
    wheel.Set(0.995);
    wheel.WheelTurned(0, 0, kLeft, 1);
    EXPECT_EQ(wheel.Value(), 1.0);

    Knob across(&effect, IBounds{0, 0, 40, 40}, FourParamEffect::kFloor);
    across.Horizontal();
    // 16 / 40 / 4 = 0.1. The large dy would add 0.625 if it counted.
    across.MouseDragged(0, 0, 16, -100, kLeft);
    EXPECT_DOUBLE_EQ(across.Value(), 0.1) << "a horizontal knob follows dx only";
}

TEST_F(StockWidgets, AKnobWithoutTravelIgnoresDrags)
{
    // Each case makes the travel zero, by which the drag is divided: -10 / 0 would be infinite,
    // and 0 / 0 for the sideways drag would be no number. The knob has to keep 0.5 and push
    // nothing.
    const struct
    {
        const char* what;
        IBounds bounds;
        bool horizontal;
        int32_t dx;
        int32_t dy;
    } cases[] = {
        {"no height, dragged up", IBounds{50, 140, 98, 140}, false, 0, -10},
        {"no height, dragged sideways", IBounds{50, 140, 98, 140}, false, 5, 0},
        {"horizontal, no width", IBounds{50, 140, 50, 201}, true, 16, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        effect.calls.clear();
        Knob knob(&effect, c.bounds, FourParamEffect::kFloor);
        if (c.horizontal) knob.Horizontal();
        knob.Set(0.5);
        knob.MouseDragged(0, 0, c.dx, c.dy, kLeft);
        EXPECT_EQ(knob.Value(), 0.5);
        EXPECT_TRUE(SentToHost(effect).empty());
    }
}

TEST_F(StockWidgets, TextIsReplacedAndPaintedOnlyWhenItChanges)
{
    ITextWidget text(&effect, IBounds{0, 0, 50, 12}, ITextStyle{}, nullptr);
    EXPECT_STREQ(text.Text(), "");
    text.MarkClean();
    text.ShowText("");
    EXPECT_FALSE(text.NeedsRedraw());
    text.ShowText("abc");
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_TRUE(text.NeedsRedraw());
    // One MarkClean is enough here: a changed text is painted once, unlike a value from the
    // plug-in.
    text.MarkClean();
    text.ShowText("abc");
    EXPECT_FALSE(text.NeedsRedraw()) << "the text already shown";
    EXPECT_FALSE(text.RedrawRequested());
}

TEST_F(StockWidgets, LinksOpenTheirAddressAndChangeNothing)
{
    ILinkWidget link(&effect, IBounds{0, 0, 10, 10}, "https://www.example.com/");
    link.MousePressed(1, 1, kLeft);
    EXPECT_EQ(editor->links, std::vector<std::string>{"https://www.example.com/"});
    EXPECT_EQ(link.Value(), 0.0);
    EXPECT_TRUE(SentToHost(effect).empty());

    // Neither an empty nor a null address may reach the canvas, so the count stays at the one link
    // opened above.
    ILinkWidget empty(&effect, IBounds{0, 0, 10, 10}, "");
    empty.MousePressed(1, 1, kLeft);
    ILinkWidget none(&effect, IBounds{0, 0, 10, 10}, nullptr);
    none.MousePressed(1, 1, kLeft);
    EXPECT_EQ(editor->links.size(), 1u);
}

TEST_F(StockWidgets, ALinkOpensItsBackupWhenItsOwnAddressIsEmptyOrFails)
{
    struct Case
    {
        const char* url;
        const char* backup;
        bool opens;
        std::vector<std::string> tried;
    };
    const char* const kMain = "https://www.example.com/";
    const char* const kBackup = "https://backup.example.com/";
    // The third field is the canvas's answer to an attempt. The backup is tried after the main
    // address fails, or at once when that is empty; with neither of them, nothing is tried.
    for (const Case& c : {Case{kMain, kBackup, true, {kMain}}, Case{kMain, kBackup, false, {kMain, kBackup}},
                          Case{"", kBackup, true, {kBackup}}, Case{"", kBackup, false, {kBackup}},
                          Case{kMain, "", false, {kMain}}, Case{"", nullptr, true, {}}})
    {
        SCOPED_TRACE(std::string(c.url) + " / " + (c.backup != nullptr ? c.backup : "(none)"));
        // All cases share the fixture's canvas, so its records are emptied before each.
        editor->links.clear();
        editor->linkErrorTexts.clear();
        editor->linksOpen = c.opens;
        ILinkWidget link(&effect, IBounds{0, 0, 10, 10}, c.url);
        link.SetBackup(c.backup, "no browser");
        link.MousePressed(1, 1, kLeft);
        EXPECT_EQ(editor->links, c.tried);
        for (const std::string& error : editor->linkErrorTexts) EXPECT_EQ(error, "no browser");
        EXPECT_EQ(link.Value(), 0.0);
    }
    EXPECT_TRUE(SentToHost(effect).empty());
}

}  // namespace
}  // namespace editor_test
