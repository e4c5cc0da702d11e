/*
 * Exercises the base control on its own, without a window: values come in from the plug-in side,
 * from the user or by a direct write, and the tests read back the value, the dirty state and what
 * was pushed. The test effect logs its calls, and that log is the evidence for every claim about
 * pushes to the host. Direction is the main rule: a value from the plug-in must not go back to it,
 * while a user's change must reach it, provided the control has a parameter.
 */
#include "framework/editor/IWidget.h"

#include "framework/editor/ITextWidget.h"

#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace editor_test
{
namespace
{

using Call = TestEffect::Call;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The base control with its value and entry switch in reach of the test.
class Plain : public IWidget
{
public:
    Plain(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex)
        : IWidget(plug, bounds, paramIndex, IBlendMode{})
    {
    }
    bool Render(ICanvas&) override { return true; }
    // Writes the member directly, with no range check, no dirty mark and no push, so a test can
    // stage a raw value and then see what MarkDirty makes of it.
    void Set(double v) { value = v; }
    void AllowEntry() { entryDisabled = false; }
};

// The values that reached the host, in order.
std::vector<double> SentToHost(const TestEffect& effect)
{
    // Repeated values are kept, so comparing the result with a list checks the values, their
    // number and their order at once.
    std::vector<double> sent;
    for (const TestEffect::CallRecord& call : effect.calls)
        if (call.call == Call::SendParamToHost) sent.push_back(call.value);
    return sent;
}

TEST(IWidget, TheFirstValueFromThePlugInBecomesTheDefaultAndLaterOnesArePaintedTwice)
{
    FourParamEffect effect;
    Plain control(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kLevel);
    control.ReceivePlugValue(0.3);
    EXPECT_EQ(control.Value(), 0.3);
    EXPECT_EQ(control.DefaultValue(), 0.3);
    EXPECT_FALSE(control.RedrawRequested()) << "the first value only sets the default";
    EXPECT_TRUE(control.NeedsRedraw()) << "a new control is dirty";
    control.MarkClean();
    EXPECT_FALSE(control.NeedsRedraw());

    control.ReceivePlugValue(0.3);
    EXPECT_FALSE(control.NeedsRedraw()) << "the same value again changes nothing";

    for (double ignored : {kNaN, kInfinity, -kInfinity})
    {
        control.ReceivePlugValue(ignored);
        EXPECT_EQ(control.Value(), 0.3) << ignored;
        EXPECT_FALSE(control.NeedsRedraw()) << ignored;
    }

    control.ReceivePlugValue(0.7);
    EXPECT_EQ(control.Value(), 0.7);
    EXPECT_EQ(control.DefaultValue(), 0.3);
    EXPECT_TRUE(control.NeedsRedraw());
    // A change takes two MarkClean calls to settle, where the new control's first dirty state took
    // one.
    control.MarkClean();
    EXPECT_TRUE(control.NeedsRedraw()) << "painted in a second frame too";
    control.MarkClean();
    EXPECT_FALSE(control.NeedsRedraw());
    EXPECT_TRUE(SentToHost(effect).empty()) << "a value from the plug-in went back to it";
}

TEST(IWidget, NotAFirstValueThatIsNoNumberBecomesTheDefault)
{
    FourParamEffect effect;
    Plain control(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kLevel);
    control.ReceivePlugValue(kNaN);
    // A negative default stands for none. The NaN has to leave it so, and the double click then
    // finds nothing to restore.
    EXPECT_LT(control.DefaultValue(), 0.0);
    control.MouseDoubleClicked(1, 1, IMouseKeys{});
    EXPECT_TRUE(SentToHost(effect).empty());
}

TEST(IWidget, MarkDirtyHoldsTheValueToTheRangeAndNotANumberToTheLowEnd)
{
    struct Case
    {
        double value;
        double held;
    };
    // For 1.2 the raw value is pulled to 1.0 before it is pushed, so the control and the host
    // agree. NaN compares false with both limits, which is why it needs a case of its own.
    for (const Case& c : {Case{1.2, 1.0}, Case{-0.1, 0.0}, Case{0.25, 0.25}, Case{kNaN, 0.0}, Case{kInfinity, 1.0},
                          Case{-kInfinity, 0.0}})
    {
        SCOPED_TRACE(c.value);
        // A new effect for each case keeps its log down to the one push under test.
        FourParamEffect effect;
        Plain control(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kLevel);
        control.Set(c.value);
        control.MarkDirty(true);
        EXPECT_EQ(control.Value(), c.held);
        EXPECT_EQ(SentToHost(effect), std::vector<double>{c.held});
    }
}

TEST(IWidget, UserValuesReachThePlugInUnlessUnchangedAndUnboundControlsNeverPush)
{
    FourParamEffect effect;
    Plain bound(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kFloor);
    bound.ReceiveUserValue(0.5);
    bound.ReceiveUserValue(0.5);
    EXPECT_EQ(SentToHost(effect), std::vector<double>{0.5});
    // The record holds the parameter's own units while the push carries the normalised value: 0.5
    // goes to the host, -30.05 into the record.
    EXPECT_DOUBLE_EQ(effect.ParamRecordAt(FourParamEffect::kFloor)->value, -30.05);
    bound.MarkClean();
    EXPECT_TRUE(bound.NeedsRedraw()) << "a value from the value editor is painted twice";

    Plain unbound(&effect, IBounds{0, 0, 10, 10}, -1);
    unbound.ReceiveUserValue(0.9);
    unbound.Set(0.4);
    unbound.MarkDirty(true);
    unbound.MouseDoubleClicked(1, 1, IMouseKeys{});
    EXPECT_EQ(SentToHost(effect).size(), 1u) << "a control without a parameter pushed";
}

TEST(IWidget, DoubleClickRestoresTheDefaultOnceThereIsOne)
{
    FourParamEffect effect;
    Plain control(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kLevel);
    control.Set(0.6);
    control.MouseDoubleClicked(1, 1, IMouseKeys{});
    EXPECT_EQ(control.Value(), 0.6) << "no default yet";
    EXPECT_TRUE(SentToHost(effect).empty());

    // This replaces the 0.6 and sets the default in one step, so the double click that follows
    // finds the value already at its default.
    control.ReceivePlugValue(0.3);
    control.MouseDoubleClicked(1, 1, IMouseKeys{});
    EXPECT_EQ(control.Value(), 0.3);
    EXPECT_EQ(SentToHost(effect), std::vector<double>{0.3}) << "the default is pushed even when unchanged";
}

TEST(IWidget, ValueEntryIsOfferedOverACentredBoxOrTheBoundsOfACaptionedParameter)
{
    FourParamEffect effect;
    auto* editor = new RecordingCanvas(&effect);
    effect.AttachEditor(editor);

    Plain number(&effect, IBounds{100, 50, 148, 111}, FourParamEffect::kLevel);
    number.AllowEntry();
    number.RequestValueEntry();
    ASSERT_EQ(editor->entries.size(), 1u);
    // The middle of the bounds is (124, 80), with 80.5 cut to 80. A box of 40 by 16 around it runs
    // from 104 to 144 and from 72 to 88.
    EXPECT_EQ(editor->entries[0].box, (IBounds{104, 72, 144, 88}));
    EXPECT_TRUE(number.RedrawRequested());

    Plain captioned(&effect, IBounds{100, 50, 148, 111}, FourParamEffect::kModel);
    captioned.AllowEntry();
    // The second flag is the right button. This parameter is offered as a menu over the control's
    // full bounds, where the one above got a text entry in a small box.
    captioned.MousePressed(101, 51, IMouseKeys{false, true});
    EXPECT_EQ(editor->menus, 1);
    EXPECT_EQ(editor->menuBox, (IBounds{100, 50, 148, 111}));

    // Entry disabled (as a new control is), or no parameter: nothing, also for a right press.
    Plain disabled(&effect, IBounds{100, 50, 148, 111}, FourParamEffect::kLevel);
    disabled.MousePressed(101, 51, IMouseKeys{false, true});
    Plain unbound(&effect, IBounds{100, 50, 148, 111}, -1);
    unbound.AllowEntry();
    unbound.MousePressed(101, 51, IMouseKeys{false, true});
    unbound.RequestValueEntry();
    EXPECT_EQ(editor->entries.size(), 1u);
    EXPECT_EQ(editor->menus, 1);
    EXPECT_FALSE(unbound.RedrawRequested());
}

TEST(IWidget, LinkedTextControlsShowTheValueTextAndTheNameWheneverTheControlRepaints)
{
    FourParamEffect effect;
    ITextWidget valueText(&effect, IBounds{0, 20, 60, 32}, ITextStyle{}, nullptr);
    ITextWidget nameText(&effect, IBounds{0, 32, 60, 44}, ITextStyle{}, nullptr);
    Plain control(&effect, IBounds{0, 0, 10, 10}, FourParamEffect::kFloor);
    control.SetLinkedTextControls(&valueText, &nameText);
    // New controls start dirty. Cleaning both texts here means that the dirty state checked below
    // can come from the link alone.
    valueText.MarkClean();
    nameText.MarkClean();

    // A user's change: the record takes the value, and the texts show it with its unit.
    control.Set(1.0);
    control.MarkDirty(true);
    EXPECT_STREQ(valueText.Text(), "-0.1 dB");
    EXPECT_STREQ(nameText.Text(), "floor");
    EXPECT_TRUE(valueText.NeedsRedraw());
    EXPECT_TRUE(nameText.NeedsRedraw());

    // A value from the plug-in side repaints them too; an unchanged text is not painted again.
    valueText.MarkClean();
    nameText.MarkClean();
    control.ReceivePlugValue(1.0);  // the first one is the default, taken silently
    // Written straight into the record, and on purpose not what 0.5 stands for (-30.05): the text
    // must be formatted from the record and not from the value that arrives.
    effect.ParamRecordAt(FourParamEffect::kFloor)->value = -30.0;
    control.ReceivePlugValue(0.5);
    EXPECT_STREQ(valueText.Text(), "-30.0 dB");
    EXPECT_TRUE(valueText.NeedsRedraw());
    EXPECT_FALSE(nameText.NeedsRedraw()) << "the name, unchanged, was painted again";

    // Without a record the texts stay as they are.
    Plain unbound(&effect, IBounds{0, 0, 10, 10}, -1);
    unbound.SetLinkedTextControls(&valueText, nullptr);
    unbound.MarkDirty(false);
    EXPECT_STREQ(valueText.Text(), "-30.0 dB");
}

}  // namespace
}  // namespace editor_test
