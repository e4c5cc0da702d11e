// What the plug-in side hands to its editor, seen in the controls once the UI thread has applied
// it: the history of the envelope, the trigger button's lit state after each block, the
// selectors' labels and the knobs' value texts; and what the knobs and the trigger button send
// back when the user presses them.

#include "tests/product/editor/QuorvitanEditorFixture.h"

#include "product/editor/IKnobMultiWidgetText.h"
#include "product/editor/RadioButtonsWidgetText.h"
#include "product/editor/SignalDisplay.h"
#include "product/editor/ThreeStatesBitmapWidget.h"
#include "tools/host/TruncatedStream.h"

#include <cstring>
#include <vector>

namespace quorvitan_test
{
namespace
{

const IMouseKeys kLeft{true, false, false, false, false};

using QuorvitanEditorFeed = QuorvitanEditorTest;

// At 44100 Hz a block of the downsampler is 344 samples: an envelope value of 1 (the idle
// envelope turned over by "inverse") is the newest drawn value after two of them.
TEST_F(QuorvitanEditorFeed, TheHistoryTakesOnePeakPerDownsamplerBlockAndShowsItAfterTheNext)
{
    SetPlain(kInverse, 1.0);
    Render(2 * 344 - 1);
    PaintAll();
    const double* history = plugin->envelopeHistory->Snapshot();
    EXPECT_EQ(history[257], 1.0);
    EXPECT_EQ(history[256], 0.0) << "one block done: not drawn yet";
    Render(1);
    EXPECT_TRUE(Tick()) << "a pushed value asks for a paint";
    EXPECT_EQ(history[256], 1.0);
    EXPECT_EQ(history[255], 0.0);
    EXPECT_FALSE(Tick());
}

TEST_F(QuorvitanEditorFeed, TheHistoryFollowsANote)
{
    Note(0x90, 100);
    Render(44100 / 4);
    PaintAll();
    const double* history = plugin->envelopeHistory->Snapshot();
    // The attack of 20 ms and the decay to 0.9 are over after a quarter of a second.
    EXPECT_NEAR(history[256], 0.9, 1e-3);
    EXPECT_EQ(history[200], 0.0);
    EXPECT_GT(history[230], 0.89);
}

TEST_F(QuorvitanEditorFeed, TheTriggerButtonIsLitWhileTheEnvelopeRunsAndPressedStaysPressed)
{
    ThreeStatesBitmapWidget* button = plugin->triggerButton;
    Render(64);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kOff);
    Note(0x90, 100);
    Render(64);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kLit);
    Note(0x80, 0);
    Render(44100);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kOff);

    // Pressed, held over a block, released: pressed stays pressed, and the lit button goes off
    // once the envelope is idle again.
    Editor().DispatchMouseDown(330, 340, kLeft);
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kPressed);
    EXPECT_TRUE(plugin->triggerOn);
    Render(64);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kPressed);
    Editor().DispatchMouseUp(330, 340, kLeft);
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kLit);
    EXPECT_FALSE(plugin->triggerOn);
    Render(44100);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kOff);

    // Pressed and released between two blocks: the envelope ends the next block idle, as it
    // ended the last one, and the lit button goes off all the same.
    Editor().DispatchMouseDown(330, 340, kLeft);
    Editor().DispatchMouseUp(330, 340, kLeft);
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kLit);
    Render(64);
    Tick();
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kOff);

    // A double click is a press.
    EXPECT_TRUE(Editor().DispatchDoubleClick(330, 340, kLeft));
    EXPECT_EQ(button->Value(), ThreeStatesBitmapWidget::kPressed);
    Editor().DispatchMouseUp(330, 340, kLeft);
}

TEST_F(QuorvitanEditorFeed, TheSelectorsShowTheModelsLabels)
{
    const struct
    {
        EnvelopeParam param;
        double model;
        const char* attack;
        const char* release;
    } cases[] = {
        {kAttackShape, 2.0, "[digital]", "[analog 1]"},  {kAttackShape, 0.0, "[analog 1]", "[analog 1]"},
        {kAttackShape, 1.7, "[analog 2]", "[analog 1]"}, {kReleaseShape, 1.0, "[analog 2]", "[analog 2]"},
        {kReleaseShape, 2.0, "[analog 2]", "[digital]"},
    };
    for (const auto& c : cases)
    {
        SetPlain(c.param, c.model);
        Tick();
        EXPECT_STREQ(plugin->attackShapeSelector->Label(), c.attack) << c.param << " " << c.model;
        EXPECT_STREQ(plugin->releaseShapeSelector->Label(), c.release) << c.param << " " << c.model;
    }
    PaintAll();
    plugin->releaseShapeSelector->SetLabel("[digital]");
    EXPECT_FALSE(plugin->releaseShapeSelector->NeedsRedraw()) << "the same label again paints nothing";
    plugin->releaseShapeSelector->SetLabel("[analog 1]");
    EXPECT_TRUE(plugin->releaseShapeSelector->NeedsRedraw());
}

TEST_F(QuorvitanEditorFeed, KnobsShowTheValueTextAndTheUnitCutTo19Characters)
{
    IKnobMultiWidgetText* attack = plugin->attackTimeKnob;
    char text[IKnobMultiWidgetText::kMaxTextLength + 1];
    const struct
    {
        IKnobMultiWidgetText* knob;
        EnvelopeParam param;
        double value;
        const char* shown;
    } cases[] = {
        {attack, kAttackTime, 20.0, "20ms"},
        {attack, kAttackTime, 9.9, "9.9ms"},
        {attack, kAttackTime, 0.04, "0.0ms"},
        {plugin->bottomLevelKnob, kBottomLevel, -60.0, "-Inf dB"},
        {plugin->bottomLevelKnob, kBottomLevel, -6.0, "-6.0dB"},
        {plugin->sustainLevelKnob, kSustainLevel, 45.5, "45.5%"},
    };
    for (const auto& c : cases)
    {
        SetPlain(c.param, c.value);
        Editor().ApplyPendingState();
        c.knob->FormatText(Editor(), text);
        EXPECT_STREQ(text, c.shown) << c.value;
    }
    attack->ShowUnit(false);
    attack->FormatText(Editor(), text);
    EXPECT_STREQ(text, "0.0");
    attack->ShowUnit(true);
    std::strcpy(plugin->ParamRecordAt(kAttackTime)->label, "abcdefghijklmnopqrstuvwxyz");
    SetPlain(kAttackTime, 123.0);
    Editor().ApplyPendingState();
    attack->FormatText(Editor(), text);
    EXPECT_STREQ(text, "123abcdefghijklmnop");
}

TEST_F(QuorvitanEditorFeed, APressOnAKnobsTextOpensTheValueEntryAndOnItsImageSendsTheValueAgain)
{
    PaintAll();
    IKnobMultiWidgetText* knob = plugin->decayTimeKnob;
    const double before = knob->Value();
    Editor().DispatchMouseDown(160, 195, kLeft);
    Editor().DispatchMouseUp(160, 195, kLeft);
    EXPECT_EQ(Loader().entries, 1);
    EXPECT_EQ(Loader().entryBox, (IBounds{136, 188, 184, 201}));
    EXPECT_EQ(Loader().entryText, "100");
    EXPECT_EQ(knob->Value(), before);

    Editor().DispatchMouseDown(160, 160, kLeft);
    EXPECT_EQ(Editor().GestureParam(), kDecayTime) << "the press begins an edit of the parameter";
    Editor().DispatchDrag(160, 150, kLeft);
    Editor().DispatchMouseUp(160, 150, kLeft);
    EXPECT_EQ(Loader().entries, 1);
    EXPECT_GT(knob->Value(), before);
    EXPECT_DOUBLE_EQ(plugin->ParamRecordAt(kDecayTime)->SnappedNormalised(),
                     plugin->ParamRecordAt(kDecayTime)->NormalisedOf(plugin->ParamRecordAt(kDecayTime)->value));
    EXPECT_GT(plugin->ParamRecordAt(kDecayTime)->value, 100.0);
}

// A state that ends after its values, without the bypass word, still brings the values into the
// sound; the knobs show them too.
TEST_F(QuorvitanEditorFeed, AStateWithoutItsBypassWordShowsItsValuesInTheKnobs)
{
    using namespace Steinberg;
    ASSERT_EQ(plugin->initialize(&hostContext), kResultOk);
    PaintAll();
    const struct
    {
        IKnobMultiWidgetText* knob;
        EnvelopeParam param;
        double value;
    } knobs[] = {
        {plugin->attackTimeKnob, kAttackTime, 500.0},    {plugin->decayTimeKnob, kDecayTime, 250.0},
        {plugin->sustainLevelKnob, kSustainLevel, 40.0}, {plugin->releaseTimeKnob, kReleaseTime, 750.0},
        {plugin->bottomLevelKnob, kBottomLevel, -6.0},
    };
    std::vector<double> values;
    for (int i = 0; i < kParamCount; ++i) values.push_back(plugin->ParamRecordAt(i)->value);
    for (const auto& k : knobs) values[static_cast<size_t>(k.param)] = k.value;
    IStateChunk state;
    for (double value : values) ASSERT_TRUE(state.PutDouble(value));
    host::TruncatedStream stream(std::vector<uint8>(state.Data(), state.Data() + state.Size()),
                                 host::TruncatedStream::PastEnd::kFails);

    EXPECT_EQ(plugin->setState(&stream), kResultFalse) << "the bypass word could not be read";
    Tick();
    for (const auto& k : knobs)
    {
        const IParamRecord* record = plugin->ParamRecordAt(k.param);
        SCOPED_TRACE(record->name);
        EXPECT_EQ(record->value, k.value);
        EXPECT_DOUBLE_EQ(k.knob->Value(), record->NormalisedOf(k.value));
    }
}

// Greyed, a knob's text turns light grey and its image is drawn at a quarter weight.
TEST_F(QuorvitanEditorFeed, AGreyedKnobDrawsItsTextLightGrey)
{
    plugin->releaseTimeKnob->SetGreyed(true);
    EXPECT_EQ(plugin->releaseTimeKnob->TextStyle().colour.Packed(), 0xFFC8C8C8u);
    EXPECT_FLOAT_EQ(plugin->releaseTimeKnob->Blend().weight, 0.25f);
    plugin->releaseTimeKnob->SetGreyed(false);
    EXPECT_EQ(plugin->releaseTimeKnob->TextStyle().colour.Packed(), 0xFF555555u);
}

}  // namespace
}  // namespace quorvitan_test
