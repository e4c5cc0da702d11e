// Mouse and key dispatch: which control an event reaches, the capture, the host's parameter menu,
// and the rule that exactly one gesture is open from a press to its release.

#include "framework/editor/ICanvas.h"

#include "framework/editor/IKnobWidget.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/framework/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor_test
{
namespace
{

using Call = TestEffect::Call;

// A control that logs what reaches it as "<name>:<event>".
class Logger : public IWidget
{
public:
    // The log is kept by reference, so the vector must outlive every dispatch to this control.
    // With pressOnDoubleClick set, a double click arrives as MousePressed instead of
    // MouseDoubleClicked.
    Logger(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const char* name,
           std::vector<std::string>& log, bool pressOnDoubleClick = false)
        : IWidget(plug, bounds, paramIndex, IBlendMode{}), name(name), log(log)
    {
        clickOnDoubleClick = pressOnDoubleClick;
    }
    void MousePressed(int32_t, int32_t, const IMouseKeys& keys) override
    {
        log.push_back(name + (keys.right ? ":right press" : ":press"));
    }
    void MouseReleased(int32_t, int32_t, const IMouseKeys&) override { log.push_back(name + ":release"); }
    void MouseDragged(int32_t, int32_t, int32_t dx, int32_t dy, const IMouseKeys&) override
    {
        // The position is left out on purpose: the tests check the distances, which the canvas
        // works out from the previous mouse position.
        log.push_back(name + ":drag " + std::to_string(dx) + "," + std::to_string(dy));
    }
    void MouseDoubleClicked(int32_t, int32_t, const IMouseKeys&) override { log.push_back(name + ":double"); }
    void WheelTurned(int32_t, int32_t, const IMouseKeys&, int32_t notches) override
    {
        log.push_back(name + ":wheel " + std::to_string(notches));
    }
    bool KeyPressed(int32_t, int32_t, int32_t key) override
    {
        log.push_back(name + ":key " + std::to_string(key));
        // Answering true means the key was taken, which keeps it from the fallback control.
        return true;
    }
    void MouseHovered(int32_t, int32_t, const IMouseKeys&) override { log.push_back(name + ":hover"); }
    void MouseLeft() override { log.push_back(name + ":left"); }
    bool Render(ICanvas&) override { return true; }

    void Grey(bool grey, bool hoverToo = false)
    {
        // Sets both flags directly, so that a greyed control can be made with or without the wish
        // for hover events.
        greyed = grey;
        hoverWhenGreyed = hoverToo;
    }

private:
    std::string name;
    // One vector is shared by all the controls of a test, so the order of events across controls
    // can be checked, not just the order within one.
    std::vector<std::string>& log;
};

// A graphics object whose hover handling is on.
class HoveringCanvas : public RecordingCanvas
{
public:
    using RecordingCanvas::RecordingCanvas;
    // Hover handling is off in a new canvas, and no dispatch call turns it on.
    void EnableHover() { hoverEnabled = true; }
};

const IMouseKeys kLeft{true, false, false, false, false};
const IMouseKeys kRight{false, true, false, false, false};
// Neither the left nor the right flag is set. Such a press still takes the capture and opens a
// gesture; only the right flag leads to the host's menu.
const IMouseKeys kMiddle{};

// The background (no parameter), a control bound to kLevel, one bound to kFloor overlapping it, a
// trigger-like control bound to kHold that takes a double click as a press, and an unbound one.
class Dispatch : public ::testing::Test
{
protected:
    Dispatch()
    {
        // The order of these calls fixes both the stacking and the indices: background 0, level 1,
        // floor 2, hold 3, plain 4. Later controls lie on top. CaptureIndex and HoverIndex return
        // these positions, which are not parameter indices: the floor control is number 2 but its
        // parameter is 3.
        editor->AppendControl(background);
        editor->AppendControl(level);
        editor->AppendControl(floor);
        editor->AppendControl(hold);
        editor->AppendControl(plain);
        effect.AttachEditor(editor);
        // Drops whatever the setup recorded, so that each test sees only the calls its own events
        // caused.
        effect.calls.clear();
    }

    // The gesture and menu calls that reached the plug-in, as "begin 0", "end 3", "menu 0 at 15".
    std::vector<std::string> HostCalls() const
    {
        // Keeps gesture and menu calls in their order and skips all others, such as values sent to
        // the host. For a menu the record's value is the x of the press, so a press at (15, 16)
        // gives "menu 0 at 15".
        std::vector<std::string> calls;
        for (const TestEffect::CallRecord& call : effect.calls)
        {
            const std::string index = std::to_string(call.index);
            if (call.call == Call::BeginParamGesture) calls.push_back("begin " + index);
            if (call.call == Call::EndParamGesture) calls.push_back("end " + index);
            if (call.call == Call::ShowHostParamMenu)
                calls.push_back("menu " + index + " at " + std::to_string(static_cast<int>(call.value)));
        }
        return calls;
    }

    using Strings = std::vector<std::string>;

    // The effect and the log must be declared before the canvas and the controls, because members
    // are initialised in declaration order and the ones below take their addresses.
    FourParamEffect effect;
    std::vector<std::string> log;
    HoveringCanvas* editor = new HoveringCanvas(&effect);
    Logger* background = new Logger(&effect, IBounds{0, 0, 100, 80}, -1, "background", log);
    // Level and floor share the square from 20 to 30. So (25, 25) hits both, (15, 15) only level
    // and (35, 35) only floor; the tests pick their points by this.
    Logger* level = new Logger(&effect, IBounds{10, 10, 30, 30}, FourParamEffect::kLevel, "level", log);
    Logger* floor = new Logger(&effect, IBounds{20, 20, 40, 40}, FourParamEffect::kFloor, "floor", log);
    Logger* hold = new Logger(&effect, IBounds{50, 10, 60, 20}, FourParamEffect::kHold, "hold", log, true);
    Logger* plain = new Logger(&effect, IBounds{70, 10, 80, 20}, -1, "plain", log);
};

TEST_F(Dispatch, ThePressGoesToTheTopmostControlAndHiddenOrGreyedOnesLetItThrough)
{
    // Floor wins at (25, 25) because it was appended after level. Once it is hidden, and later
    // once it is greyed, the same point falls through to level.
    editor->DispatchMouseDown(25, 25, kLeft);
    editor->DispatchMouseUp(25, 25, kLeft);
    floor->SetHidden(true);
    editor->DispatchMouseDown(25, 25, kLeft);
    editor->DispatchMouseUp(25, 25, kLeft);
    floor->SetHidden(false);
    floor->SetGreyed(true);
    EXPECT_EQ(floor->Blend().weight, 0.25f) << "a greyed control is drawn faint";
    editor->DispatchMouseDown(25, 25, kLeft);
    editor->DispatchMouseUp(25, 25, kLeft);
    editor->DispatchMouseDown(99, 79, kLeft);
    editor->DispatchMouseUp(99, 79, kLeft);
    // This point lies outside every control, the background included, so the press and its release
    // leave no trace in the log.
    editor->DispatchMouseDown(200, 5, kLeft);
    editor->DispatchMouseUp(200, 5, kLeft);
    EXPECT_EQ(log, (Strings{"floor:press", "floor:release", "level:press", "level:release", "level:press",
                            "level:release", "background:press", "background:release"}));
    // The background's press is missing here: a control without a parameter opens no gesture.
    EXPECT_EQ(HostCalls(), (Strings{"begin 3", "end 3", "begin 0", "end 0", "begin 0", "end 0"}));
}

TEST_F(Dispatch, DragsAndTheReleaseGoToTheCapturedControlWhereverTheMouseIs)
{
    editor->DispatchMouseDown(15, 15, kLeft);
    EXPECT_EQ(editor->CaptureIndex(), 1);
    // The press was at (15, 15), so this drag is 0,-10. The second one does not move and is not
    // passed on. The third is measured from (15, 5), not from the press: 90 - 15 = 75 and 70 - 5 =
    // 65.
    editor->DispatchDrag(15, 5, kLeft);
    editor->DispatchDrag(15, 5, kLeft);
    editor->DispatchDrag(90, 70, kLeft);
    // The mouse is over the background now, but the capture decides. The turn also opens no
    // gesture of its own, since the press already holds one open.
    editor->DispatchWheel(90, 70, kLeft, 2);
    editor->DispatchMouseUp(90, 70, kLeft);
    EXPECT_EQ(editor->CaptureIndex(), -1);
    // With the capture gone a drag has no target, so nothing is logged for it.
    editor->DispatchDrag(95, 75, kLeft);
    EXPECT_EQ(log, (Strings{"level:press", "level:drag 0,-10", "level:drag 75,65", "level:wheel 2", "level:release"}));
    EXPECT_EQ(HostCalls(), (Strings{"begin 0", "end 0"}));
}

TEST_F(Dispatch, ARightPressOnABoundControlOpensTheHostsMenuAndReachesNoControl)
{
    // The menu replaces the press: no capture is taken and no gesture begins, so the drag and the
    // release that follow have nobody to go to.
    editor->DispatchMouseDown(15, 16, kRight);
    EXPECT_EQ(editor->CaptureIndex(), -1);
    editor->DispatchDrag(17, 18, kRight);
    editor->DispatchMouseUp(15, 16, kRight);
    EXPECT_EQ(HostCalls(), (Strings{"menu 0 at 15"})) << "a release ended a gesture that never began";
    EXPECT_TRUE(log.empty()) << "the release of the press that opened the host's menu reached a control";

    log.clear();
    editor->DispatchMouseDown(75, 15, kRight);
    EXPECT_EQ(log, (Strings{"plain:right press"})) << "a control without a parameter takes the right press";
}

TEST_F(Dispatch, EachGestureIsOpenedOnceAndEndedExactlyOnce)
{
    struct Step
    {
        enum Kind
        {
            kDown,
            kUp,
            kDouble,
            kWheel,
            kLost,
            kClose,
        } kind;
        // The position is ignored by kLost and kClose, whose steps pass zeros.
        int32_t x, y;
        IMouseKeys keys;
    };
    using K = Step;
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        Strings calls;
    };
    // A new press ends the open gesture before it starts anything of its own. With a second button
    // that gives end 0, then begin 3, and the middle release ends 3; the left release then finds
    // no capture and adds nothing. A right press likewise ends 0 before the menu opens, and
    // neither release adds a call. A wheel turn opens and ends its own gesture only if no press
    // holds one.
    const Case cases[] = {
        {"press and release", {{K::kDown, 15, 15, kLeft}, {K::kUp, 15, 15, kLeft}}, {"begin 0", "end 0"}},
        {"release over another bound control",
         {{K::kDown, 15, 15, kLeft}, {K::kUp, 35, 35, kLeft}},
         {"begin 0", "end 0"}},
        {"a release without a press", {{K::kUp, 15, 15, kLeft}}, {}},
        {"a second button while the first holds the capture",
         {{K::kDown, 15, 15, kLeft}, {K::kDown, 35, 35, kMiddle}, {K::kUp, 35, 35, kMiddle}, {K::kUp, 15, 15, kLeft}},
         {"begin 0", "end 0", "begin 3", "end 3"}},
        {"a right press while the left holds the capture",
         {{K::kDown, 15, 15, kLeft}, {K::kDown, 15, 15, kRight}, {K::kUp, 15, 15, kRight}, {K::kUp, 15, 15, kLeft}},
         {"begin 0", "end 0", "menu 0 at 15"}},
        {"a double click on a knob", {{K::kDouble, 15, 15, kLeft}, {K::kUp, 35, 35, kLeft}}, {"begin 0", "end 0"}},
        {"a full double click on a knob",
         {{K::kDown, 15, 15, kLeft}, {K::kUp, 15, 15, kLeft}, {K::kDouble, 15, 15, kLeft}, {K::kUp, 15, 15, kLeft}},
         {"begin 0", "end 0", "begin 0", "end 0"}},
        {"a double click taken as a press",
         {{K::kDouble, 55, 15, kLeft}, {K::kUp, 90, 70, kLeft}},
         {"begin 1", "end 1"}},
        {"a wheel turn", {{K::kWheel, 15, 15, kLeft}}, {"begin 0", "end 0"}},
        {"a wheel turn while a press holds the capture",
         {{K::kDown, 15, 15, kLeft}, {K::kWheel, 15, 15, kLeft}, {K::kUp, 15, 15, kLeft}},
         {"begin 0", "end 0"}},
        {"a wheel turn over a control without a parameter", {{K::kWheel, 75, 15, kLeft}}, {}},
        {"the capture is lost",
         {{K::kDown, 15, 15, kLeft}, {K::kLost, 0, 0, kLeft}, {K::kUp, 15, 15, kLeft}},
         {"begin 0", "end 0"}},
        {"the window closes", {{K::kDown, 35, 35, kLeft}, {K::kClose, 0, 0, kLeft}}, {"begin 3", "end 3"}},
        {"a press on a control without a parameter", {{K::kDown, 75, 15, kLeft}, {K::kUp, 75, 15, kLeft}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases run on the same canvas and controls, so only the recorded calls are reset
        // between them.
        effect.calls.clear();
        for (const Step& step : c.steps)
        {
            switch (step.kind)
            {
            case K::kDown: editor->DispatchMouseDown(step.x, step.y, step.keys); break;
            case K::kUp: editor->DispatchMouseUp(step.x, step.y, step.keys); break;
            case K::kDouble: editor->DispatchDoubleClick(step.x, step.y, step.keys); break;
            case K::kWheel: editor->DispatchWheel(step.x, step.y, step.keys, 1); break;
            case K::kLost: editor->DropCapture(); break;
            case K::kClose: editor->CloseEditorWindow(); break;
            }
        }
        EXPECT_EQ(HostCalls(), c.calls);
        // Besides checking this case, these two conditions are what the next one starts from: an
        // open gesture or capture left here would add an end call to its list.
        EXPECT_EQ(editor->GestureParam(), -1) << "a gesture stayed open";
        EXPECT_EQ(editor->CaptureIndex(), -1);
    }
}

TEST_F(Dispatch, ADoubleClickIsAPressOnlyForControlsThatAskForIt)
{
    // Hold asked for double clicks as presses, so the log shows "hold:press" and the capture goes
    // to control 3.
    EXPECT_TRUE(editor->DispatchDoubleClick(55, 15, kLeft));
    EXPECT_EQ(editor->CaptureIndex(), 3);
    editor->DispatchMouseUp(55, 15, kLeft);
    // Taken as a double click, it still holds the capture: its release comes back to it.
    EXPECT_TRUE(editor->DispatchDoubleClick(15, 15, kLeft));
    EXPECT_EQ(editor->CaptureIndex(), 1);
    // Level gets this release although the mouse is far outside it, because the double click
    // captured it.
    editor->DispatchMouseUp(300, 300, kLeft);
    // Nothing is hit, so the answer is false and no capture is taken.
    EXPECT_FALSE(editor->DispatchDoubleClick(200, 200, kLeft));
    EXPECT_EQ(editor->CaptureIndex(), -1);
    EXPECT_EQ(log, (Strings{"hold:press", "hold:release", "level:double", "level:release"}));
}

TEST_F(Dispatch, KeysGoToTheControlUnderTheMouseButNeverToTheBackground)
{
    EXPECT_FALSE(editor->DispatchKey(90, 70, 15)) << "the background took a key";
    EXPECT_FALSE(editor->DispatchKey(300, 300, 15));
    EXPECT_TRUE(editor->DispatchKey(15, 15, 15));
    // The capture comes before the position for keys too: while the background holds it, a key
    // over level is refused and not handed to level.
    editor->DispatchMouseDown(95, 75, kLeft);
    EXPECT_FALSE(editor->DispatchKey(15, 15, 1)) << "the captured background took a key";
    editor->DispatchMouseUp(95, 75, kLeft);
    EXPECT_EQ(log, (Strings{"level:key 15", "background:press", "background:release"}));
}

TEST_F(Dispatch, KeysThatNoControlTakesGoToTheFallbackControlWhoseAnswerIsTheDispatchs)
{
    // Takes every key but 1.
    class Fallback : public Logger
    {
    public:
        using Logger::Logger;
        // Logs through the base class but replaces its answer, so that a refusal by the fallback
        // can be seen in what DispatchKey returns.
        bool KeyPressed(int32_t x, int32_t y, int32_t key) override
        {
            Logger::KeyPressed(x, y, key);
            return key != 1;
        }
    };
    // Its empty bounds contain no point, so the mouse can never select it and every key it logs
    // came by the fallback route.
    editor->SetFallbackKeyControl(new Fallback(&effect, IBounds{}, -1, "fallback", log));
    EXPECT_TRUE(editor->DispatchKey(90, 70, 15)) << "over the background";
    EXPECT_TRUE(editor->DispatchKey(300, 300, 16)) << "over no control";
    EXPECT_FALSE(editor->DispatchKey(90, 70, 1)) << "the fallback's answer";
    EXPECT_TRUE(editor->DispatchKey(15, 15, 2)) << "the control under the mouse takes it first";
    editor->DispatchMouseDown(55, 15, kLeft);
    // The mouse is over the background, where the fallback would be asked, but hold has the
    // capture and takes the key.
    EXPECT_TRUE(editor->DispatchKey(90, 70, 3)) << "the captured control's answer";
    editor->DispatchMouseUp(55, 15, kLeft);
    EXPECT_EQ(log, (Strings{"fallback:key 15", "fallback:key 16", "fallback:key 1", "level:key 2", "hold:press",
                            "hold:key 3", "hold:release"}));
}

TEST_F(Dispatch, HoverIsOffUntilTheWindowLayerTurnsItOnAndThenTellsTheControlLeft)
{
    EXPECT_FALSE(editor->DispatchHover(15, 15, kMiddle));
    EXPECT_TRUE(log.empty());

    editor->EnableHover();
    // Both are greyed, but only floor asks for hover events, so level lets the mouse through to
    // the background below.
    floor->Grey(true, true);
    level->Grey(true);
    EXPECT_TRUE(editor->DispatchHover(35, 35, kMiddle));
    EXPECT_EQ(editor->HoverIndex(), 2) << "a greyed control that asks for hover events";
    // The new control hears of the hover before the old one is told that the mouse left, hence
    // "background:hover" ahead of "floor:left" in the log.
    EXPECT_TRUE(editor->DispatchHover(15, 15, kMiddle));
    EXPECT_EQ(editor->HoverIndex(), 0) << "a greyed control that does not ask";
    EXPECT_TRUE(editor->DispatchHover(300, 300, kMiddle));
    EXPECT_EQ(editor->HoverIndex(), 0) << "nothing hit: nothing changes";
    // Leaving the window tells every control in list order, not just the last one hovered, so
    // floor is told a second time.
    editor->DispatchLeave();
    EXPECT_EQ(editor->HoverIndex(), -1);
    EXPECT_EQ(log, (Strings{"floor:hover", "background:hover", "floor:left", "background:left", "level:left",
                            "floor:left", "hold:left", "plain:left"}));
}

TEST(DispatchToKnobs, AWheelTurnIsAnEditOfItsOwnAndPartsOfANotchAddUp)
{
    class Knob : public IKnobWidget
    {
    public:
        using IKnobWidget::IKnobWidget;
        bool Render(ICanvas&) override { return true; }
    };
    FourParamEffect effect;
    auto* editor = new RecordingCanvas(&effect);
    auto* knob = new Knob(&effect, IBounds{0, 0, 40, 61}, FourParamEffect::kFloor);
    editor->AppendControl(knob);
    effect.AttachEditor(editor);
    effect.calls.clear();
    editor->DispatchWheel(5, 5, kLeft, 3);
    // A full notch is 120 units. 60 and then 30 are only saved up and cause no call; the last 30
    // completes the notch and makes one edit.
    editor->DispatchWheelDelta(5, 5, kLeft, 60);
    editor->DispatchWheelDelta(5, 5, kLeft, 30);
    editor->DispatchWheelDelta(5, 5, kLeft, 30);
    editor->DispatchMouseDown(5, 5, kLeft);
    editor->DispatchDrag(5, -5, kLeft);
    editor->DispatchMouseUp(5, -5, kLeft);
    std::vector<Call> kinds;
    // ParamChanged is left out because only the begin, send, end order towards the host matters
    // here.
    for (const TestEffect::CallRecord& call : effect.calls)
        if (call.call != Call::ParamChanged) kinds.push_back(call.call);
    EXPECT_EQ(kinds, (std::vector<Call>{Call::BeginParamGesture, Call::SendParamToHost, Call::EndParamGesture,
                                        Call::BeginParamGesture, Call::SendParamToHost, Call::EndParamGesture,
                                        Call::BeginParamGesture, Call::SendParamToHost, Call::EndParamGesture}));
    // The value starts at 0. Three notches and the added-up one give 4 * 0.01 = 0.04. The drag of
    // 10 pixels up adds 10 / 61 / 4, about 0.041, where 61 is the knob's height.
    EXPECT_NEAR(knob->Value(), 0.04 + 10.0 / 61.0 / 4.0, 1e-12);
}

}  // namespace
}  // namespace editor_test
