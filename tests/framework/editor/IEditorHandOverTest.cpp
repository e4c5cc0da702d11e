// The hand-over from the plug-in side to the editor: what another thread posts waits until the
// editor's thread applies it, the latest post wins, the trigger button's step runs against the
// button's own value, a user's change beats what waits for the same control, and the editor's own
// thread sees its writes at once.

#include "framework/editor/IEditorHandOver.h"

#include "framework/core/IEffectBase.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/ITextWidget.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace editor_test
{
namespace
{

// Runs `work` on a thread of its own, as the audio thread would, and waits for it.
void OnOtherThread(const std::function<void()>& work)
{
    std::thread other(work);
    other.join();
}

// A button with three looks (off 0.0, lit 0.4, pressed 1.0) bound to a parameter, as a trigger
// button is.
class TriggerButton : public ThreeStates<Patch>
{
public:
    TriggerButton(IEffectBase* plug, int32_t paramIndex)
        : ThreeStates<Patch>(plug, IBounds{0, 0, 10, 10}, kRed, paramIndex)
    {
    }
};

// A display whose points come from the plug-in side.
class PointDisplay : public Patch
{
public:
    PointDisplay(IEffectBase* plug) : Patch(plug, IBounds{20, 0, 30, 10}, kBlue) {}
    static void Set(IWidget* control, int32_t point, float x, float y)
    {
        static_cast<PointDisplay*>(control)->points[point] = IEditorHandOver::Point{x, y};
    }
    IEditorHandOver::Point points[IEditorHandOver::kCurvePoints] = {};
};

const char* const kModelTexts[] = {"[analog 1]", "[analog 2]", "[digital]"};

void ShowLabel(IWidget* control, const char* text)
{
    static_cast<ITextWidget*>(control)->ShowText(text);
}

class HandOver : public ::testing::Test
{
protected:
    HandOver()
    {
        editor->AppendControl(knob);
        editor->AppendControl(trigger);
        editor->AppendControl(label);
        editor->AppendControl(display);
        editor->AppendControl(meter);
        editor->BindTriggerButton(trigger);
        labelSlot = editor->BindLabel(label, kModelTexts, 3, &ShowLabel);
        curveSlot = editor->BindCurve(display, &PointDisplay::Set);
        meterSlot = editor->BindRepaint(meter);
        effect.AttachEditor(editor);
        editor->RenderArea(IBounds{0, 0, 100, 80});
        editor->RenderArea(IBounds{0, 0, 100, 80});
    }

    FourParamEffect effect;
    RecordingCanvas* editor = new RecordingCanvas(&effect);
    Patch* knob = new Patch(&effect, IBounds{40, 0, 50, 10}, kGreen, FourParamEffect::kLevel);
    TriggerButton* trigger = new TriggerButton(&effect, FourParamEffect::kHold);
    ITextWidget* label = new ITextWidget(&effect, IBounds{0, 20, 60, 32}, ITextStyle{}, "[analog 2]");
    PointDisplay* display = new PointDisplay(&effect);
    Patch* meter = new Patch(&effect, IBounds{60, 0, 70, 10}, kWhite);
    int32_t labelSlot = -1;
    int32_t curveSlot = -1;
    int32_t meterSlot = -1;
};

TEST_F(HandOver, WhatAnotherThreadPostsWaitsForTheEditorsThreadAndTheLatestWins)
{
    ASSERT_EQ(labelSlot, 0);
    ASSERT_EQ(curveSlot, 0);
    ASSERT_EQ(meterSlot, 0);
    OnOtherThread(
        [&]
        {
            editor->PushParamToControls(FourParamEffect::kLevel, 0.2, true);
            editor->PushParamToControls(FourParamEffect::kLevel, 0.6, true);
            editor->PostLabel(labelSlot, 0);
            editor->PostLabel(labelSlot, 2);
            editor->PostCurvePoint(curveSlot, 1, 0.25f, 0.5f);
            editor->PostCurvePoint(curveSlot, 1, 0.75f, 0.125f);
            editor->PostRepaint(meterSlot);
        });
    EXPECT_NE(knob->Value(), 0.6) << "a control was written on another thread";
    EXPECT_STREQ(label->Text(), "[analog 2]");
    EXPECT_EQ(display->points[1].x, 0.0f);
    EXPECT_FALSE(meter->NeedsRedraw());

    IBounds area;
    ASSERT_TRUE(editor->CollectFrame(&area));
    EXPECT_EQ(knob->Value(), 0.6);
    EXPECT_STREQ(label->Text(), "[digital]");
    EXPECT_EQ(display->points[1].x, 0.75f);
    EXPECT_EQ(display->points[1].y, 0.125f);
    EXPECT_EQ(display->points[0].x, 0.0f) << "a point that was not posted changed";
    EXPECT_TRUE(meter->NeedsRedraw());
    EXPECT_EQ(area, (IBounds{0, 0, 70, 32}));
}

TEST_F(HandOver, WhatTheTableCannotHoldIsDropped)
{
    OnOtherThread(
        [&]
        {
            editor->PushParamToControls(IEditorHandOver::kParamSlots, 0.5, true);
            editor->PushParamToControls(FourParamEffect::kLevel, std::numeric_limits<double>::quiet_NaN(), true);
            editor->PostLabel(labelSlot, 3);
            editor->PostLabel(IEditorHandOver::kLabelSlots, 0);
            editor->PostCurvePoint(curveSlot, IEditorHandOver::kCurvePoints, 1.0f, 1.0f);
            editor->PostCurvePoint(curveSlot, 0, std::numeric_limits<float>::infinity(), 1.0f);
            editor->PostRepaint(-1);
        });
    const double before = knob->Value();
    EXPECT_FALSE(editor->PaintFrame());
    EXPECT_EQ(knob->Value(), before);
    EXPECT_STREQ(label->Text(), "[analog 2]");

    for (int i = 1; i < IEditorHandOver::kRepaintSlots; ++i) EXPECT_EQ(editor->BindRepaint(meter), i);
    EXPECT_EQ(editor->BindRepaint(meter), -1) << "a slot past the table";
    EXPECT_EQ(editor->BindRepaint(nullptr), -1);
}

TEST_F(HandOver, TheTriggerButtonsStepRunsAgainstItsOwnValueWhenTheTableIsApplied)
{
    struct Case
    {
        bool active;
        double before;
        double after;
        bool painted;
    };
    const Case cases[] = {
        {true, 0.0, 0.4, true},  {true, 0.19, 0.4, true},  {true, 0.4, 0.4, false}, {true, 1.0, 1.0, false},
        {false, 0.4, 0.0, true}, {false, 0.79, 0.0, true}, {false, 0.0, 0.0, true}, {false, 1.0, 1.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.active ? "active" : "idle") << " at " << c.before);
        trigger->ShowValue(c.before);
        trigger->MarkClean();
        OnOtherThread([&] { editor->PostEnvelopeActivity(c.active); });
        EXPECT_EQ(trigger->Value(), c.before);
        editor->ApplyPendingState();
        EXPECT_EQ(trigger->Value(), c.after);
        EXPECT_EQ(trigger->NeedsRedraw(), c.painted);
    }
    trigger->ShowValue(0.4);
    editor->ApplyPendingState();
    EXPECT_EQ(trigger->Value(), 0.4) << "a step without a block";
}

TEST_F(HandOver, APressOrReleaseAfterTheBlockWinsOverWhatTheBlockLeft)
{
    // The block lit the button; the user pressed it before the next frame.
    OnOtherThread([&] { editor->PostEnvelopeActivity(true); });
    editor->DispatchMouseDown(5, 5, IMouseKeys{true});
    editor->ApplyPendingState();
    EXPECT_EQ(trigger->Value(), 1.0);

    // The block saw the envelope idle before the press and release; the release lights the button
    // and the envelope runs again: the stale "idle" must not put it out.
    OnOtherThread([&] { editor->PostEnvelopeActivity(false); });
    editor->DispatchMouseUp(5, 5, IMouseKeys{true});
    editor->ApplyPendingState();
    EXPECT_EQ(trigger->Value(), 0.4);
}

TEST_F(HandOver, AUserEditBeatsAValueOfTheSameParameterThatStillWaits)
{
    OnOtherThread(
        [&]
        {
            editor->PushParamToControls(FourParamEffect::kLevel, 0.9, true);
            editor->PushParamToControls(FourParamEffect::kFloor, 0.9, true);
        });
    knob->ReceiveUserValue(0.25);
    editor->ApplyPendingState();
    EXPECT_EQ(knob->Value(), 0.25) << "an older automation value overwrote the user's";
    EXPECT_DOUBLE_EQ(effect.ParamRecordAt(FourParamEffect::kLevel)->value, std::pow(0.25, 2.5) * 1000.0);
}

TEST_F(HandOver, ValueTextsShowTheRecordAsTheLastFrameCopiedIt)
{
    IParamRecord* floor = effect.ParamRecordAt(FourParamEffect::kFloor);
    char text[kValueTextSize];
    editor->FormatParamValueText(FourParamEffect::kFloor, text);
    EXPECT_STREQ(text, "-60.0");
    OnOtherThread(
        [&]
        {
            ILockGuard guard(&effect.Lock());
            floor->value = -12.34;
            floor->displayPrecision = 2;
        });
    editor->FormatParamValueText(FourParamEffect::kFloor, text);
    EXPECT_STREQ(text, "-60.0") << "read from the record the other thread writes";
    editor->ApplyPendingState();
    editor->FormatParamValueText(FourParamEffect::kFloor, text);
    EXPECT_STREQ(text, "-12.34");
    editor->FormatParamValueText(FourParamEffect::kModel, text);
    EXPECT_STREQ(text, "[analog 2]");
    editor->FormatParamValueText(FourParamEffect::kCount, text);
    EXPECT_STREQ(text, "");
}

TEST_F(HandOver, TheEditorsOwnThreadSeesItsWritesAtOnceAndOpeningTheWindowElsewhereMovesIt)
{
    editor->PushParamToControls(FourParamEffect::kLevel, 0.5, true);
    editor->PostLabel(labelSlot, 0);
    EXPECT_EQ(knob->Value(), 0.5);
    EXPECT_STREQ(label->Text(), "[analog 1]");

    OnOtherThread([&] { editor->OpenEditorWindow(nullptr); });
    editor->PushParamToControls(FourParamEffect::kLevel, 0.7, true);
    EXPECT_EQ(knob->Value(), 0.5) << "the thread that opened the window is the editor's now";
    OnOtherThread([&] { editor->ApplyPendingState(); });
    EXPECT_EQ(knob->Value(), 0.7);
}

}  // namespace
}  // namespace editor_test
