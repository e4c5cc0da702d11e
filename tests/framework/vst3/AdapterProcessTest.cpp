// The audio-processor face of the adapter: setupProcessing, the rendering of blocks in both sample
// sizes and with every bus layout a host may pass, bypass, and what process makes of a block's
// parameter changes and note events.

#include "tests/framework/vst3/AdapterFixture.h"
#include "tests/support/HeapFailureScope.h"

#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace adapter_test
{
namespace
{

// A NaN fails every ordered comparison, so the cases that pass one pin the side on which a range
// check lets it fall: a set-up refuses it as a rate, while as a parameter value or a velocity it
// acts like 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int32 kFrames = 64;
// Both values are exact in float as well as in double, so a 32-bit block can be compared with the
// double constants without rounding. They differ in size and sign, so swapped or doubled channels
// show up as wrong values.
constexpr double kLeft = 0.75;
constexpr double kRight = -0.25;

using Bytes = std::array<int, 4>;

// Packs all four fields into one comparable value, so that a single EXPECT_EQ checks a whole
// message and a failure prints every number. The order is offset, status, data1, data2; a note-on
// at frame 17 on channel 2 gives {17, 0x92, 60, 127}.
Bytes BytesOf(const ITimedMidiMessage& message)
{
    return {message.offset, message.status, message.data1, message.data2};
}

// Fixture for the tests that need one sample size only, and base of the one that runs in both. A
// test adds to changes and events and calls Flush, which hands over both lists in a single block
// and empties them; tests that need audio build their own block and attach the lists themselves.
class AdapterProcess : public AdapterTest
{
protected:
    // Left input kLeft, right input kRight in every frame of bus 0.
    static void FillStereoInput(host::ProcessBlock& block)
    {
        for (int32 j = 0; j < block.Frames(); ++j)
        {
            // A channel that the block lacks, or holds in the other sample size, comes back null
            // and is skipped. One helper therefore serves both sample sizes, and the tests with a
            // mono or absent input bus may call it as well.
            if (Sample64* left = block.Input64(0, 0)) left[j] = kLeft;
            if (Sample64* right = block.Input64(0, 1)) right[j] = kRight;
            if (Sample32* left = block.Input32(0, 0)) left[j] = static_cast<float>(kLeft);
            if (Sample32* right = block.Input32(0, 1)) right[j] = static_cast<float>(kRight);
        }
    }

    // Every frame of both output channels of bus 0 holds factor times the stereo input.
    static void ExpectOutputTimes(host::ProcessBlock& block, double factor, int32 frames)
    {
        // A factor of 1.0 checks for the input passed through and 0.0 for silence; -0.25 * 0.0 is
        // -0.0, which still compares equal to 0.0. A failing ASSERT leaves only this helper, and
        // the calling test goes on.
        for (int32 j = 0; j < frames; ++j)
        {
            ASSERT_DOUBLE_EQ(Output(block, 0, j), kLeft * factor) << "left, frame " << j;
            ASSERT_DOUBLE_EQ(Output(block, 1, j), kRight * factor) << "right, frame " << j;
        }
    }

    // Checks the frames from `from` up to but not including `to`, in both channels, so the block
    // needs a stereo output bus. The comparison is exact because the markers 7.0 and 9.0 and the
    // silence 0.0 have no rounding in either sample size.
    static void ExpectOutputsHold(host::ProcessBlock& block, double value, int32 from, int32 to)
    {
        for (int32 c = 0; c < 2; ++c)
            for (int32 j = from; j < to; ++j)
                ASSERT_EQ(Output(block, c, j), value) << "channel " << c << ", frame " << j;
    }

    // One flush block carrying these changes and events.
    void Flush()
    {
        // A default-constructed block has no buses, so only its parameter changes and events can
        // have an effect.
        host::ProcessBlock flush;
        flush.SetParameterChanges(&changes);
        flush.SetEvents(&events);
        Process(flush);
        // The block holds pointers to the two lists, so they are emptied only after Process has
        // read them. Clearing here lets a loop call Flush once per case without carrying over the
        // entries of the case before.
        changes.Clear();
        events.Clear();
    }

    host::TestParameterChanges changes;
    host::TestEventList events;
};

// Every TEST_P of this fixture runs twice, once with kSample32 and once with kSample64 as its
// parameter. An expectation that differs between the two has to ask Size().
class AdapterProcessSizes : public AdapterProcess, public ::testing::WithParamInterface<int32>
{
protected:
    int32 Size() const { return GetParam(); }

    // A new plug-in, set up for kFrames in the sample size, that has rendered the stereo block
    // `earlier`, whose outputs then hold 7.0.
    void StartAfterStereoBlock(host::ProcessBlock& earlier)
    {
        // The new plug-in starts with empty logs, so after this call plugin->blocks holds exactly
        // one entry, and the block that the test renders next is entry 1.
        Make(TestPlugin::Options());
        Prepare(Size(), kFrames);
        FillStereoInput(earlier);
        Process(earlier);
        // The marker goes in after the rendering, which would otherwise overwrite it. From here
        // on, a sample of `earlier` that is no longer 7.0 was written by a later block through a
        // pointer left over from this one.
        earlier.FillOutputs(7.0);
    }
};

// Supplies the last part of the test's name in place of an index. GoogleTest accepts only letters,
// digits and underscores there.
std::string SizeName(const ::testing::TestParamInfo<int32>& info)
{
    return info.param == kSample64 ? "Sample64" : "Sample32";
}

// --- Set-up ---

TEST_F(AdapterProcess, SetupProcessingAcceptsBothSampleSizesAndAnyPositiveRate)
{
    struct Case
    {
        const char* what;
        int32 size;
        double rate;
        int32 maxFrames;
        tresult result;
    };
    // Zero frames is the lowest block size accepted and -1 the first one refused; a rate has to be
    // finite and above 0. The sizes 2 and -1 lie just outside the two sample size constants, which
    // are 0 and 1.
    const Case cases[] = {
        {"32-bit", kSample32, 44100.0, 512, kResultOk},
        {"64-bit", kSample64, 48000.0, 1024, kResultOk},
        {"1 kHz", kSample32, 1000.0, 64, kResultOk},
        {"1.5 MHz", kSample64, 1.5e6, 8192, kResultOk},
        {"no frames", kSample32, 44100.0, 0, kResultOk},
        {"sample size 2", 2, 44100.0, 512, kResultFalse},
        {"sample size -1", -1, 44100.0, 512, kResultFalse},
        {"rate 0", kSample32, 0.0, 512, kResultFalse},
        {"negative rate", kSample32, -44100.0, 512, kResultFalse},
        {"rate NaN", kSample32, kNaN, 512, kResultFalse},
        {"infinite rate", kSample32, kInfinity, 512, kResultFalse},
        {"negative block size", kSample32, 44100.0, -1, kResultFalse},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        Initialize();
        // A first set-up with values that no case uses gives a refused set-up something to
        // preserve: 256 frames at 22050 Hz. Bypass is switched on next for the same reason, as its
        // resting state is off.
        ASSERT_EQ(SetUpProcessing(kSample32, 256, 22050.0), kResultOk);
        ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);

        EXPECT_EQ(SetUpProcessing(c.size, c.maxFrames, c.rate), c.result);
        const bool accepted = c.result == kResultOk;
        // The first set-up accounts for one reset, and an accepted second one makes it 2. A
        // refused set-up must not reset the plug-in, so the count stays at 1.
        EXPECT_EQ(plugin->resets, accepted ? 2 : 1);
        EXPECT_EQ(plugin->SampleRate(), accepted ? c.rate : 22050.0);
        EXPECT_EQ(plugin->BlockLength(), accepted ? c.maxFrames : 256);
        // This is the block length that the plug-in saw during its reset, as opposed to the one it
        // reports afterwards. A reset that ran too early would have recorded 256 in the accepted
        // cases.
        EXPECT_EQ(plugin->resetBlockLength, accepted ? c.maxFrames : 256)
            << "ResetProcessing ran before the new block length was set";
        EXPECT_TRUE(plugin->Bypassed()) << "a set-up, accepted or refused, leaves bypass as it was";
        EXPECT_EQ(Normalized(kBypassParamId), 1.0);
    }
}

TEST_F(AdapterProcess, RefusedSetupKeepsThePreviousSampleSize)
{
    Prepare(kSample64, kFrames);
    // Sample size 2 is the only thing wrong with this set-up. Had it replaced the stored size, the
    // 64-bit block below would come out as silence and not as the input times kGain.
    EXPECT_EQ(SetUpProcessing(2, kFrames), kResultFalse);
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames));
    FillStereoInput(block);
    Process(block);
    ExpectOutputTimes(block, TestPlugin::kGain, kFrames);
}

TEST_F(AdapterProcess, SetupWhoseBuffersCannotBeHadIsRefusedAndChangesNothing)
{
    // Far larger than the scratch buffers that the first set-up made, so they must grow.
    const int32 largeFrames = 1 << 16;
    Prepare(kSample32, kFrames);
    // Bypass is switched on so that a refused set-up which cleared it would be noticed; the check
    // after the failure expects it still on.
    ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
    const double rate = plugin->SampleRate();
    {
        // 65536 frames need at least 262144 bytes per channel even as floats, far above the limit
        // of 65536 bytes, while 64 frames of doubles need only 512. The large buffers therefore
        // fail but the previous ones can still be had again. The scope ends at the brace, before
        // the test allocates its own large block.
        auto failing = HeapFailureScope::RequestsAbove(size_t{1} << 16);
        // Twice the old rate is passed so that a rate stored before the buffers were secured would
        // show in the check below.
        EXPECT_EQ(SetUpProcessing(kSample32, largeFrames, 2 * rate), kResultFalse);
    }
    EXPECT_EQ(plugin->BlockLength(), kFrames) << "the buffers of the previous set-up came back";
    EXPECT_EQ(plugin->SampleRate(), rate);
    EXPECT_TRUE(plugin->Bypassed()) << "a refused set-up leaves bypass as it was";

    // Nothing is written outside the buffers, also for a block longer than the set-up allows.
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, largeFrames));
    FillStereoInput(block);
    // The block has 65536 frames while the set-up still allows 64, so it exceeds the scratch
    // buffers 1024 times over.
    Process(block);
    EXPECT_TRUE(block.GuardsIntact());

    {
        // With every request failing, not even buffers of the old size can be had again. The block
        // length has to drop to 0, unlike after the partial failure above, where it stayed at
        // kFrames.
        auto failing = HeapFailureScope::AllRequests();
        EXPECT_EQ(SetUpProcessing(kSample32, largeFrames), kResultFalse);
    }
    EXPECT_EQ(plugin->BlockLength(), 0) << "no block may be longer than the scratch buffers";
    EXPECT_EQ(SetUpProcessing(kSample32, kFrames), kResultOk) << "a later set-up that can be met works again";
}

TEST_F(AdapterProcess, CanProcessBothSampleSizesOnly)
{
    // A plug-in that was only created answers here, with no initialisation or set-up before the
    // question.
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultOk);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultOk);
    EXPECT_EQ(processor->canProcessSampleSize(2), kResultFalse);
    EXPECT_EQ(processor->canProcessSampleSize(-1), kResultFalse);
}

TEST_F(AdapterProcess, OfflineRenderFollowsTheLastAcceptedProcessMode)
{
    Initialize();
    EXPECT_FALSE(plugin->IsOfflineRender()) << "before any set-up";
    ASSERT_EQ(SetUpProcessing(kSample32, kFrames, 44100.0, kOffline), kResultOk);
    EXPECT_TRUE(plugin->IsOfflineRender());
    // The refused set-up asks for kRealtime, the opposite of the mode in force, so a mode taken
    // over before the sample size was checked would turn the next expectation false.
    EXPECT_EQ(SetUpProcessing(2, kFrames, 44100.0, kRealtime), kResultFalse);
    EXPECT_TRUE(plugin->IsOfflineRender()) << "a refused set-up changed the mode";
    // kPrefetch does not count as an offline render; of the modes tried here, only kOffline does.
    ASSERT_EQ(SetUpProcessing(kSample32, kFrames, 44100.0, kPrefetch), kResultOk);
    EXPECT_FALSE(plugin->IsOfflineRender());
}

TEST_F(AdapterProcess, SetActiveReachesActivationChanged)
{
    Initialize();
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    // Comparing the whole log checks the order and also that each setActive call was reported
    // exactly once.
    EXPECT_EQ(plugin->activations.Entries(), (std::vector<bool>{true, false}));
}

TEST_F(AdapterProcess, BusArrangementsAreCheckedAgainstTheLegalPairs)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    // A layout is matched by its number of speakers, so this one is accepted where the plug-in
    // lists 3-3. The bus afterwards reports the adapter's own three-speaker value, 0x103, and not
    // the value that the host passed in.
    SpeakerArrangement cinema = SpeakerArr::k30Cine;  // three speakers, not the adapter's own three
    SpeakerArrangement twoInputs[] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    struct Case
    {
        const char* what;
        const char* channels;
        SpeakerArrangement* inputs;
        int32 inputCount;
        SpeakerArrangement* outputs;
        int32 outputCount;
        tresult result;
        const char* inputName;  // the name of input bus 0 afterwards
        SpeakerArrangement arrangement;
    };
    // The channels string lists the legal input-output pairs. A request for the count that the bus
    // already has keeps the bus and its name "Main Input"; a different legal count replaces it
    // with one named "Input". A refused request leaves the bus as it was: mono against "2-2" still
    // reads back as stereo.
    const Case cases[] = {
        {"stereo", "2-2", &stereo, 1, &stereo, 1, kResultOk, "Main Input", SpeakerArr::kStereo},
        {"mono, not legal", "2-2", &mono, 1, &mono, 1, kResultFalse, "Main Input", SpeakerArr::kStereo},
        {"two inputs", "2-2", twoInputs, 2, &stereo, 1, kResultFalse, "Main Input", SpeakerArr::kStereo},
        {"no input", "2-2", nullptr, 0, &stereo, 1, kResultFalse, "Main Input", SpeakerArr::kStereo},
        {"no output", "2-2", &stereo, 1, nullptr, 0, kResultFalse, "Main Input", SpeakerArr::kStereo},
        {"mono, legal", "1-1 2-2", &mono, 1, &mono, 1, kResultOk, "Input", SpeakerArr::kMono},
        {"three, legal", "4-4 3-3", &cinema, 1, &cinema, 1, kResultOk, "Input", 0x103},
        {"same count", "2-2 3-3", &cinema, 1, &cinema, 1, kResultOk, "Main Input", 0x103},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestPlugin::Options options;
        options.channels = c.channels;
        Make(options);
        Initialize();
        EXPECT_EQ(processor->setBusArrangements(c.inputs, c.inputCount, c.outputs, c.outputCount), c.result);
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
        EXPECT_EQ(Narrow(info.name), c.inputName);
        ASSERT_EQ(component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
        EXPECT_EQ(Narrow(info.name), "Output");
        for (BusDirection direction : {kInput, kOutput})
        {
            // Starting from 0, which no case expects, makes a call that returns kResultOk without
            // writing the arrangement fail the next check.
            SpeakerArrangement arrangement = 0;
            EXPECT_EQ(processor->getBusArrangement(direction, 0, arrangement), kResultOk);
            EXPECT_EQ(arrangement, c.arrangement);
        }
        // The number of buses is fixed at one whatever was asked for, so neither the refused
        // request for two inputs nor a replaced bus may leave a second one behind.
        EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    }
}

TEST_F(AdapterProcess, ReplacedMonoBusesRenderOnceActivated)
{
    TestPlugin::Options options;
    options.channels = "1-1 2-2";
    Make(options);
    Initialize();
    SpeakerArrangement mono = SpeakerArr::kMono;
    // The arrangement changes before the buses are activated, so the activation below reaches the
    // replaced mono buses and not the stereo ones that they stand in for.
    ASSERT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    ActivateDefaultBuses();
    ASSERT_EQ(SetUpProcessing(kSample32, kFrames), kResultOk);
    // The sample size stays at the layout's default, which has to agree with the kSample32 set-up:
    // a block in the other size would be silenced.
    host::ProcessBlock::Layout layout;
    layout.frames = kFrames;
    layout.inputs = {1};
    layout.outputs = {1};
    host::ProcessBlock block(layout);
    block.FillInputs(0.5);
    Process(block);
    // Looking at the last frame shows that the mono channel was rendered to its end and not merely
    // started.
    EXPECT_DOUBLE_EQ(Output(block, 0, kFrames - 1), 0.5 * TestPlugin::kGain);
}

// --- Rendering ---

TEST_P(AdapterProcessSizes, RendersEveryFrameThroughProcessAudioBlock)
{
    // In place, the output channels are the input buffers themselves, so whatever renders must not
    // overwrite a sample that it has still to read.
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        Make(TestPlugin::Options());
        Prepare(Size(), kFrames);
        host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), kFrames, inPlace));
        FillStereoInput(block);
        Process(block);

        ExpectOutputTimes(block, TestPlugin::kGain, kFrames);
        // The log starts empty because Make builds a new plug-in for each pass, so the count of 1
        // also rules out a block that was split or rendered twice.
        ASSERT_EQ(plugin->blocks.Count(), 1);
        const TestPlugin::Block& seen = plugin->blocks[0];
        EXPECT_EQ(seen.frames, kFrames);
        for (int32 c = 0; c < 2; ++c)
        {
            // ProcessAudioBlock works on 64-bit samples. Host buffers of that size can be handed
            // to it directly, while 32-bit ones have to be converted by way of each line's scratch
            // buffer, which is why the expected pointers differ.
            if (Size() == kSample64)
            {
                // 64-bit samples render in place: the host's own buffers.
                EXPECT_EQ(seen.inputs[c], InputBuffer(block, c)) << "channel " << c;
                EXPECT_EQ(seen.outputs[c], OutputBuffer(block, c)) << "channel " << c;
            }
            else
            {
                EXPECT_EQ(seen.inputs[c], plugin->InputLineAt(c)->Scratch()) << "channel " << c;
                EXPECT_EQ(seen.outputs[c], plugin->OutputLineAt(c)->Scratch()) << "channel " << c;
            }
        }
    }
}

TEST_P(AdapterProcessSizes, RendersAtAnyRateAndBlockLengthAlsoFromAnotherThread)
{
    struct Case
    {
        double rate;
        int32 maxFrames;
    };
    for (const Case& c : {Case{1000.0, 1}, Case{44100.0, 512}, Case{1.5e6, 4096}})
    {
        SCOPED_TRACE(c.rate);
        Make(TestPlugin::Options());
        Initialize();
        ActivateDefaultBuses();
        ASSERT_EQ(SetUpProcessing(Size(), c.maxFrames, c.rate), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
        host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), c.maxFrames));
        // A short block between two full ones shows that neither length sticks. With a maximum of
        // 1 the sequence is 1, 0, 1, so the first case also covers an empty block.
        for (int32 frames : {c.maxFrames, c.maxFrames / 2, c.maxFrames})
        {
            SCOPED_TRACE(frames);
            ASSERT_TRUE(block.SetFrames(frames));
            FillStereoInput(block);
            // Clears the result of the previous length, so that samples left over from it cannot
            // pass for newly rendered ones.
            block.FillOutputs(0.0);
            // Process runs on a thread other than the one that did the set-up. The join comes
            // before any check, so the output and the plug-in's log are never read while the
            // thread still writes them.
            std::thread audio([&] { Process(block); });
            audio.join();
            ExpectOutputTimes(block, TestPlugin::kGain, frames);
            // For 0 frames this is the only effective check, as there are no samples to compare:
            // the last logged block has to be the empty one and not the full one before it.
            EXPECT_EQ(plugin->blocks.Last().frames, frames);
        }
    }
}

// A block longer than the set-up maximum renders whole, in slices of the maximum one after the
// other; without a maximum (no scratch buffers) it becomes silence.
TEST_P(AdapterProcessSizes, BlockLongerThanTheSetUpMaximumRendersWhole)
{
    struct Case
    {
        const char* what;
        int32 maximum;
        int32 frames;
        bool bypassed;
        double factor;
        std::vector<int> slices;  // the frames of each ProcessAudioBlock call
    };
    // The slices add up to the block: 100 frames make 64 + 36, and 192 make 64 + 64 + 64. Bypass
    // copies the input without calling ProcessAudioBlock, so its list is empty although all 164
    // frames are expected. With a maximum of 0 even a bypassed block is silent.
    const Case cases[] = {
        {"one frame more", kFrames, kFrames + 1, false, TestPlugin::kGain, {kFrames, 1}},
        {"a slice and a part", kFrames, kFrames + 36, false, TestPlugin::kGain, {kFrames, 36}},
        {"three slices", kFrames, 3 * kFrames, false, TestPlugin::kGain, {kFrames, kFrames, kFrames}},
        {"bypassed", kFrames, 2 * kFrames + 36, true, 1.0, {}},
        {"no maximum", 0, kFrames, false, 0.0, {}},
        {"no maximum, bypassed", 0, kFrames, true, 0.0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        Prepare(Size(), c.maximum);
        // Bypass arrives with the very block that it has to affect, so the change must be applied
        // before the first slice is rendered.
        if (c.bypassed) changes.AddChange(kBypassParamId, 0, 1.0);
        host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), c.frames));
        block.SetParameterChanges(&changes);
        FillStereoInput(block);
        // Stale samples of 7.0 make a frame that nobody wrote stand out, also in the cases where
        // the expected result is silence.
        block.FillOutputs(7.0);
        Process(block);
        changes.Clear();

        ExpectOutputTimes(block, c.factor, c.frames);
        ASSERT_EQ(plugin->blocks.Count(), static_cast<int>(c.slices.size()));
        // Start of the current slice within the block, the sum of the slices before it: 0, 64 and
        // 128 for three slices of 64.
        int first = 0;
        for (size_t i = 0; i < c.slices.size(); ++i)
        {
            EXPECT_EQ(plugin->blocks[static_cast<int>(i)].frames, c.slices[i]) << "slice " << i;
            // Only 64-bit samples render straight into the host's buffers, so only there does the
            // output pointer reveal where a slice went.
            if (Size() == kSample64)
            {
                EXPECT_EQ(plugin->blocks[static_cast<int>(i)].outputs[1], block.Output64(0, 1) + first)
                    << "slice " << i << " renders straight into its part of the host's buffer";
            }
            first += c.slices[i];
        }
    }
}

// A block in the sample size that was not set up cannot be rendered, but what the host's output
// buffers held before must not go out as audio: they get silence, written in the block's own
// sample size, and nothing beyond its frames. Its input buffers stay as they are.
TEST_P(AdapterProcessSizes, BlockOfTheOtherSampleSizeWritesSilence)
{
    const int32 otherSize = Size() == kSample64 ? kSample32 : kSample64;
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        Make(TestPlugin::Options());
        Prepare(Size(), kFrames);
        host::ProcessBlock block(host::ProcessBlock::Stereo(otherSize, kFrames, inPlace));
        FillStereoInput(block);
        // In place there is no separate output to mark, and filling it would wipe the input. There
        // the stereo input itself is the old content that has to turn into silence.
        if (!inPlace) block.FillOutputs(7.0);
        Process(block);
        ExpectOutputsHold(block, 0.0, 0, kFrames);
        if (!inPlace)
        {
            const Sample64* left = block.Input64(0, 0);
            // Just one of the two accessors is valid, depending on the block's size. The input can
            // be checked only with separate buffers, since in place the silence is written over
            // it.
            EXPECT_EQ(left != nullptr ? left[kFrames - 1] : block.Input32(0, 0)[kFrames - 1], kLeft);
        }
        EXPECT_EQ(plugin->blocks.Count(), 0);
    }
}

// A block whose sample size is neither 32-bit nor 64-bit has buffers of no known type: nothing in
// them is touched, whatever was set up.
TEST_P(AdapterProcessSizes, BlockOfAnUnknownSampleSizeTouchesNoAudio)
{
    Prepare(Size(), kFrames);
    host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), kFrames));
    FillStereoInput(block);
    block.FillOutputs(7.0);
    // The size is changed only after the block was built, so its buffers are real ones of size
    // Size() and can still be read back afterwards.
    block.Data().symbolicSampleSize = 2;
    Process(block);
    ExpectOutputsHold(block, 7.0, 0, kFrames);
    EXPECT_EQ(plugin->blocks.Count(), 0);
}

TEST_P(AdapterProcessSizes, FlushAppliesChangesAndNotesAndRendersNothing)
{
    struct Case
    {
        const char* what;
        bool setUp;
        bool nullChannelArrays;
    };
    const Case cases[] = {
        {"no buses", true, false},
        {"buses without channel arrays", true, true},
        {"before any set-up", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(TestPlugin::Options());
        // Neither Prepare nor a bus activation is used here, since the last case has to reach
        // Process with no set-up at all.
        Initialize();
        if (c.setUp)
        {
            ASSERT_EQ(SetUpProcessing(Size(), kFrames), kResultOk);
        }
        plugin->ClearLogs();
        host::ProcessBlock::Layout layout = host::ProcessBlock::Stereo(Size(), 0);
        // Combined with the stereo layout of 0 frames, this gives buses that exist but have no
        // channel arrays, so a flush must not look up a channel before it knows that there are
        // frames to render.
        layout.nullBuffers = true;
        host::ProcessBlock nullArrays(layout);
        host::ProcessBlock none;
        host::ProcessBlock& flush = c.nullChannelArrays ? nullArrays : none;
        changes.AddChange(TestPlugin::kDepth, 0, 0.25);
        changes.AddChange(kBypassParamId, 0, 1.0);
        events.AddNoteOn(0, 0, 60, 1.0f);
        flush.SetParameterChanges(&changes);
        flush.SetEvents(&events);
        Process(flush);
        changes.Clear();
        events.Clear();

        // The change was 0.25 and the record holds 25.0, so what arrived is the converted plain
        // value and not the normalised one.
        EXPECT_DOUBLE_EQ(Value(TestPlugin::kDepth), 25.0);
        EXPECT_TRUE(plugin->Bypassed());
        EXPECT_EQ(plugin->midi.Count(), 1);
        // Whether ProcessAudioBlock is called for a flush is left open; what is ruled out is a
        // call that has frames to render.
        for (const TestPlugin::Block& seen : plugin->blocks.Entries()) EXPECT_EQ(seen.frames, 0);
    }
}

TEST_P(AdapterProcessSizes, MissingBusesRenderFromSilenceIntoTheScratchBuffers)
{
    struct Case
    {
        const char* what;
        std::vector<int32> inputs;
        std::vector<int32> outputs;
    };
    // Each list holds the channel count of each bus: {1} is one mono bus and {} is no bus. The
    // mono case mixes both situations in one block, with channel 0 fed and channel 1 not.
    const Case cases[] = {
        {"no input bus", {}, {2}},
        {"mono input bus", {1}, {2}},
        {"no output bus", {2}, {}},
        {"no bus at all", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An earlier block leaves the lines wired to its buffers.
        host::ProcessBlock earlier(host::ProcessBlock::Stereo(Size(), kFrames));
        StartAfterStereoBlock(earlier);

        host::ProcessBlock::Layout layout;
        layout.sampleSize = Size();
        layout.frames = kFrames;
        layout.inputs = c.inputs;
        layout.outputs = c.outputs;
        host::ProcessBlock block(layout);
        FillStereoInput(block);
        block.FillOutputs(9.0);
        Process(block);

        // The lines were last wired to these buffers, so a channel that is missing now and was not
        // rewired would be rendered into them and replace the 7.0.
        ExpectOutputsHold(earlier, 7.0, 0, kFrames);
        ASSERT_EQ(plugin->blocks.Count(), 2);
        const TestPlugin::Block& seen = plugin->blocks[1];
        EXPECT_EQ(seen.frames, kFrames);
        for (int32 ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE(ch);
            // A channel is fed if input bus 0 reaches that far. For {1} this holds for channel 0
            // only, and for {} for neither.
            const bool fed = ch < (c.inputs.empty() ? 0 : c.inputs[0]);
            if (!fed)
            {
                // A missing input must not leave the plug-in a null or stale pointer. It gets the
                // line's own scratch buffer in both sample sizes, and that buffer has to be
                // zeroed.
                EXPECT_EQ(seen.inputs[ch], plugin->InputLineAt(ch)->Scratch());
                for (int32 j = 0; j < kFrames; ++j) ASSERT_EQ(seen.inputs[ch][j], 0.0) << "frame " << j;
            }
            if (c.outputs.empty())
            {
                // Without an output bus the plug-in still needs somewhere to write, so the
                // rendering lands in the scratch buffer and goes nowhere else.
                EXPECT_EQ(seen.outputs[ch], plugin->OutputLineAt(ch)->Scratch());
            }
            else
            {
                const double input = ch == 0 ? kLeft : kRight;
                for (int32 j = 0; j < kFrames; ++j)
                    ASSERT_DOUBLE_EQ(Output(block, ch, j), fed ? input * TestPlugin::kGain : 0.0) << "frame " << j;
            }
        }
    }
}

TEST_P(AdapterProcessSizes, InactiveOutputBusKeepsTheHostBuffersUntouched)
{
    Prepare(Size(), kFrames);
    ASSERT_EQ(component->activateBus(kAudio, kOutput, 0, false), kResultOk);
    host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), kFrames));
    FillStereoInput(block);
    block.FillOutputs(7.0);
    Process(block);
    ExpectOutputsHold(block, 7.0, 0, kFrames);
    ASSERT_EQ(plugin->blocks.Count(), 1) << "ProcessAudioBlock must still run";
    // The plug-in renders into scratch here even for 64-bit samples, which would otherwise go
    // straight to the host's buffer.
    EXPECT_EQ(plugin->blocks[0].outputs[0], plugin->OutputLineAt(0)->Scratch());

    // With the bus active again the same block renders as usual. Its input is not refilled, which
    // works because the buffers are separate and the first pass left the input alone.
    ASSERT_EQ(component->activateBus(kAudio, kOutput, 0, true), kResultOk);
    Process(block);
    ExpectOutputTimes(block, TestPlugin::kGain, kFrames);
}

// A host may change its buffers, a bus's channel count or a channel between two blocks: each
// block writes the buffers that it passes and nothing that an earlier block passed, and a block
// after an odd one renders as before.
TEST_P(AdapterProcessSizes, EachBlockWritesOnlyTheBuffersItPasses)
{
    // What an output channel has to hold after the block: its input times kGain, 0.0 because its
    // input was missing, or still the 9.0 that it was filled with.
    enum class Expect
    {
        kRendered,
        kSilence,
        kUntouched,
    };
    struct Case
    {
        const char* what;
        // Alters the host-side bus structures after the block was built. A plain function pointer
        // is enough because the lambdas in the table capture nothing.
        void (*change)(AudioBusBuffers& input, AudioBusBuffers& output);
        Expect left;
        Expect right;
    };
    // AudioBusBuffers keeps channelBuffers32 and channelBuffers64 in one union, so the edits to
    // channelBuffers32 take effect for 64-bit blocks too.
    const Case cases[] = {
        {"other buffers", [](AudioBusBuffers&, AudioBusBuffers&) {}, Expect::kRendered, Expect::kRendered},
        {"no right output channel",
         [](AudioBusBuffers&, AudioBusBuffers& output) { output.channelBuffers32[1] = nullptr; }, Expect::kRendered,
         Expect::kUntouched},
        {"no left input channel", [](AudioBusBuffers& input, AudioBusBuffers&) { input.channelBuffers32[0] = nullptr; },
         Expect::kSilence, Expect::kRendered},
        {"a mono output bus", [](AudioBusBuffers&, AudioBusBuffers& output) { output.numChannels = 1; },
         Expect::kRendered, Expect::kUntouched},
        {"a mono input bus", [](AudioBusBuffers& input, AudioBusBuffers&) { input.numChannels = 1; }, Expect::kRendered,
         Expect::kSilence},
        {"no output channel array",
         [](AudioBusBuffers&, AudioBusBuffers& output) { output.channelBuffers32 = nullptr; }, Expect::kUntouched,
         Expect::kUntouched},
    };
    // A sample of a channel buffer of the block's sample size, and the whole block of one.
    auto sampleAt = [this](const void* channel, int32 frame)
    {
        return Size() == kSample64 ? static_cast<const Sample64*>(channel)[frame]
                                   : static_cast<const Sample32*>(channel)[frame];
    };
    auto fill = [this](void* channel, double value)
    {
        for (int32 j = 0; j < kFrames; ++j)
        {
            if (Size() == kSample64)
                static_cast<Sample64*>(channel)[j] = value;
            else
                static_cast<Sample32*>(channel)[j] = static_cast<Sample32>(value);
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host::ProcessBlock earlier(host::ProcessBlock::Stereo(Size(), kFrames));
        StartAfterStereoBlock(earlier);

        host::ProcessBlock later(host::ProcessBlock::Stereo(Size(), kFrames));
        FillStereoInput(later);
        later.FillOutputs(9.0);
        // The buffer addresses are noted before c.change runs. A change may clear a channel
        // pointer or the whole array, after which the buffer could no longer be found through the
        // block, although its content has to be checked.
        void* outputs[2];
        for (int32 ch = 0; ch < 2; ++ch)
            outputs[ch] = Size() == kSample64 ? static_cast<void*>(later.Output64(0, ch)) : later.Output32(0, ch);
        c.change(later.Data().inputs[0], later.Data().outputs[0]);
        Process(later);

        ExpectOutputsHold(earlier, 7.0, 0, kFrames);
        const Expect expected[2] = {c.left, c.right};
        for (int32 ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE(ch);
            const double input = ch == 0 ? kLeft : kRight;
            // The exact comparison below needs each input times kGain to be representable in
            // float, as the 32-bit pass compares a float sample with this double.
            const double value = expected[ch] == Expect::kRendered  ? input * TestPlugin::kGain
                                 : expected[ch] == Expect::kSilence ? 0.0
                                                                    : 9.0;
            for (int32 j = 0; j < kFrames; ++j) ASSERT_EQ(sampleAt(outputs[ch], j), value) << "frame " << j;
        }

        // Back to the first block's buffers.
        FillStereoInput(earlier);
        // A new marker, different from the 9.0 and the rendered values, so that a write into the
        // later block's buffers during the next Process can be told from what was there before.
        for (void* channel : outputs) fill(channel, 5.0);
        Process(earlier);
        // Rendering the first block again also shows that nothing odd about the later one stuck,
        // such as a cleared channel or a count of 1.
        ExpectOutputTimes(earlier, TestPlugin::kGain, kFrames);
        for (int32 ch = 0; ch < 2; ++ch)
            for (int32 j = 0; j < kFrames; ++j)
                ASSERT_EQ(sampleAt(outputs[ch], j), 5.0) << "channel " << ch << ", frame " << j;
    }
}

// --- Bypass ---

TEST_P(AdapterProcessSizes, BypassParameterSwitchesAboveOneHalf)
{
    Prepare(Size(), kFrames);
    host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), kFrames));
    block.SetParameterChanges(&changes);
    block.SetEvents(&events);
    struct Step
    {
        double value;
        bool bypassed;
    };
    // In order: each step starts from the state the previous one left.
    const Step steps[] = {{0.51, true}, {0.5, false}, {1.0, true},  {kNaN, false},
                          {2.0, true},  {0.0, false}, {-1.0, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.value);
        // Clearing the logs here makes the counts below belong to this step alone.
        plugin->ClearLogs();
        changes.Clear();
        events.Clear();
        changes.AddChange(kBypassParamId, 0, step.value);
        events.AddNoteOn(3, 0, 60, 1.0f);
        FillStereoInput(block);
        Process(block);

        EXPECT_EQ(plugin->Bypassed(), step.bypassed);
        // The stored value snaps to one of the two ends, so after 0.51 the host reads back 1.0 and
        // after NaN 0.0.
        EXPECT_EQ(Normalized(kBypassParamId), step.bypassed ? 1.0 : 0.0);
        ExpectOutputTimes(block, step.bypassed ? 1.0 : TestPlugin::kGain, kFrames);
        EXPECT_EQ(plugin->blocks.Count(), step.bypassed ? 0 : 1);
        EXPECT_EQ(plugin->midi.Count(), 1) << "notes must reach the plug-in also while bypassed";
    }
}

TEST_P(AdapterProcessSizes, BypassWithLatencyDelaysTheInput)
{
    constexpr int32 kLatency = 3;
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        Make(TestPlugin::Options());
        Prepare(Size(), kFrames);
        // The latency is changed after the set-up, so the bypass delay has to follow the plug-in's
        // current value and not one taken during set-up.
        plugin->SetLatencySamples(kLatency);
        EXPECT_EQ(processor->getLatencySamples(), static_cast<uint32>(kLatency));
        ASSERT_EQ(controller->setParamNormalized(kBypassParamId, 1.0), kResultOk);
        host::ProcessBlock block(host::ProcessBlock::Stereo(Size(), kFrames, inPlace));
        for (int32 j = 0; j < kFrames; ++j)
        {
            // A ramp from 1 makes every sample name its own frame, and no input sample is 0, so
            // the zeros of the delay cannot be mistaken for input.
            if (Sample64* left = block.Input64(0, 0)) left[j] = j + 1;
            if (Sample32* left = block.Input32(0, 0)) left[j] = static_cast<float>(j + 1);
        }
        Process(block);
        // Frames 0 to 2 are silent, frame 3 holds the first input sample, 3 + 1 - 3 = 1, and frame
        // 63 holds 61. The exact comparison works because these small whole numbers fit a float.
        for (int32 j = 0; j < kFrames; ++j)
            ASSERT_EQ(Output(block, 0, j), j < kLatency ? 0.0 : j + 1 - kLatency) << "frame " << j;
    }
}

// --- Parameter changes ---

TEST_F(AdapterProcess, OnlyTheLastPointOfAQueueActsOnce)
{
    Prepare(kSample32, kFrames);
    // The three points share one queue, so only 0.3 may count. Their offsets of 100 and 200 lie
    // past the end of a flush, which must not keep the last point from being applied.
    host::TestParamValueQueue* depth = changes.AddQueue(TestPlugin::kDepth);
    depth->Add(0, 0.1);
    depth->Add(100, 0.2);
    depth->Add(200, 0.3);
    changes.AddChange(TestPlugin::kHold, 5, 1.0);
    Flush();
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kDepth), 30.0);
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kHold), 1.0);
    // One notification per queue, in the order of the queues; a notification per point would list
    // kDepth three times.
    EXPECT_EQ(plugin->paramChanges.Entries(), (std::vector<int>{TestPlugin::kDepth, TestPlugin::kHold}));
    ASSERT_EQ(plugin->Canvas()->pushes.Count(), 2);
    EXPECT_EQ(plugin->Canvas()->pushes[0].index, TestPlugin::kDepth);
    // The editor receives the normalised 0.3, while the record checked above holds the plain 30.0.
    EXPECT_DOUBLE_EQ(plugin->Canvas()->pushes[0].value, 0.3);
}

TEST_F(AdapterProcess, QueuesThatDeliverNothingUsableAreSkipped)
{
    Prepare(kSample32, kFrames);
    changes.AddQueue(TestPlugin::kLevel);  // no points
    changes.AddMissingQueue();
    changes.AddChange(TestPlugin::kHold, 0, 1.0);
    // Index 2 is the kHold queue just added, after the empty and the missing one. It reports a
    // point but fails to deliver it, so kHold has to keep its 0.0.
    changes.Queue(2)->SetFailsGetPoint(true);
    changes.AddChange(TestPlugin::kPlainCount, 0, 1.0);  // no such record
    // Taken as a signed index this id is -1, so a check against the upper bound alone would let it
    // through.
    changes.AddChange(0xFFFFFFFF, 0, 1.0);
    // The one usable queue comes last, so a loop that stopped at a bad queue instead of skipping
    // it would leave kDepth unchanged.
    changes.AddChange(TestPlugin::kDepth, 0, 0.75);
    Flush();
    EXPECT_EQ(plugin->paramChanges.Entries(), (std::vector<int>{TestPlugin::kDepth}));
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kLevel), 20.0);
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kHold), 0.0);
    EXPECT_DOUBLE_EQ(Value(TestPlugin::kDepth), 75.0);
    EXPECT_EQ(plugin->midi.Count(), 0);
}

TEST_F(AdapterProcess, ChangedValuesStayInTheirRange)
{
    Prepare(kSample32, kFrames);
    struct Case
    {
        int index;
        double normalised;
        double plain;      // the record's value afterwards
        double delivered;  // what the editor's controls get
    };
    // kLevel runs from 0 to 1000 along a power curve, so 0.5 gives 0.5^2.5 * 1000, about 176.8.
    // kModel settles on whole steps: 0.3 is stored as 1.0, yet the editor gets the 0.3 as it was
    // sent. Out-of-range values reach the editor already limited to 0 to 1.
    const Case cases[] = {
        {TestPlugin::kLevel, 1.5, 1000.0, 1.0},
        {TestPlugin::kLevel, -0.5, 0.0, 0.0},
        {TestPlugin::kLevel, 0.5, std::pow(0.5, 2.5) * 1000.0, 0.5},
        {TestPlugin::kLevel, kNaN, 0.0, 0.0},
        {TestPlugin::kModel, 0.3, 1.0, 0.3},
        {TestPlugin::kModel, kInfinity, 2.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.normalised);
        plugin->ClearLogs();
        changes.AddChange(c.index, 0, c.normalised);
        Flush();
        EXPECT_DOUBLE_EQ(Value(c.index), c.plain);
        EXPECT_EQ(plugin->paramChanges.Count(), 1);
        ASSERT_EQ(plugin->Canvas()->pushes.Count(), 1);
        EXPECT_DOUBLE_EQ(plugin->Canvas()->pushes[0].value, c.delivered);
    }
}

TEST_F(AdapterProcess, PresetChangeLoadsTheSlotThatTheValueNames)
{
    Prepare(kSample32, kFrames);
    struct Case
    {
        double value;
        bool loads;
    };
    // Everything below 1.0 loads the slot, including the negative value and NaN, which act like
    // 0.0. A value of 1.0 loads nothing and leaves the parameters alone.
    for (const Case& c : {Case{0.0, true}, Case{0.99, true}, Case{1.0, false}, Case{-3.0, true}, Case{kNaN, true}})
    {
        SCOPED_TRACE(c.value);
        // Moves kLevel away from the preset's 20.0, so that a load can be seen at all. This
        // happens before the logs are cleared, so that only notifications caused by the flush are
        // counted.
        ASSERT_EQ(controller->setParamNormalized(TestPlugin::kLevel, 1.0), kResultOk);
        plugin->ClearLogs();
        changes.AddChange(kPresetParamId, 0, c.value);
        Flush();
        EXPECT_DOUBLE_EQ(Value(TestPlugin::kLevel), c.loads ? 20.0 : 1000.0);
        // Loading a preset notifies once for every plain parameter, also for those whose value it
        // does not alter.
        EXPECT_EQ(plugin->paramChanges.Count(), c.loads ? TestPlugin::kPlainCount : 0);
    }
}

TEST_F(AdapterProcess, AftertouchChangeBecomesChannelPressureBeforeTheNotes)
{
    Prepare(kSample32, kFrames);
    struct Case
    {
        double value;
        int pressure;
    };
    // The pressure is the value limited to 0 to 1, times 127, with the fraction dropped: 0.5 gives
    // 63.5 and so 63.
    const Case cases[] = {{1.0, 127}, {0.5, 63}, {0.0, 0}, {1.5, 127}, {-0.5, 0}, {kNaN, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        plugin->ClearLogs();
        // The note is added before the change to show that the order in which the lists are filled
        // does not matter: the pressure message still comes first.
        events.AddNoteOn(0, 0, 60, 1.0f);
        changes.AddChange(kAftertouchParamId, 9, c.value);
        Flush();
        ASSERT_EQ(plugin->midi.Count(), 2);
        // The message carries offset 0 although the change was sent at offset 9. Channel pressure
        // has a single data byte, so data2 stays 0.
        EXPECT_EQ(BytesOf(plugin->midi[0]), (Bytes{0, 0xD0, c.pressure, 0}));
        EXPECT_EQ(plugin->midi[1].status, 0x90);
    }
}

// --- Note events ---

TEST_F(AdapterProcess, NoteEventsBecomeMidiMessages)
{
    Prepare(kSample32, kFrames);
    // Stands for "no message expected". No MIDI message has -1 as its status, so it cannot be
    // confused with a real expectation.
    constexpr Bytes kNone{-1, -1, -1, -1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Event::EventTypes type;
        int32 offset;
        int16 channel;
        int16 pitch;
        float velocity;
        Bytes message;
    };
    // Channels wrap to their low four bits, so 33 becomes 1 and 47 becomes 15; pitch keeps its low
    // seven, so 200 becomes 72. Velocity is limited to 0 to 1 and scaled by 127 with the fraction
    // dropped. A note-on of velocity 0 stays a note-on, and a note-off loses its release velocity,
    // so 0.7 is sent as 0.
    const Case cases[] = {
        {"note-on", Event::kNoteOnEvent, 17, 2, 60, 1.0f, {17, 0x92, 60, 127}},
        {"half velocity", Event::kNoteOnEvent, 0, 0, 60, 0.5f, {0, 0x90, 60, 63}},
        {"zero velocity", Event::kNoteOnEvent, 4, 0, 60, 0.0f, {4, 0x90, 60, 0}},
        {"velocity above 1", Event::kNoteOnEvent, 0, 0, 60, 1.5f, {0, 0x90, 60, 127}},
        {"negative velocity", Event::kNoteOnEvent, 0, 0, 60, -0.2f, {0, 0x90, 60, 0}},
        {"velocity NaN", Event::kNoteOnEvent, 0, 0, 60, nan, {0, 0x90, 60, 0}},
        {"channel 33", Event::kNoteOnEvent, 0, 33, 60, 1.0f, {0, 0x91, 60, 127}},
        {"pitch 200", Event::kNoteOnEvent, 0, 0, 200, 1.0f, {0, 0x90, 200 & 0x7F, 127}},
        {"note-off", Event::kNoteOffEvent, 5, 0, 60, 0.7f, {5, 0x80, 60, 0}},
        {"note-off channel 15", Event::kNoteOffEvent, 63, 15, 127, 0.0f, {63, 0x8F, 127, 0}},
        {"note-off channel 47", Event::kNoteOffEvent, 0, 47, 60, 0.0f, {0, 0x8F, 60, 0}},
        {"poly pressure", Event::kPolyPressureEvent, 0, 0, 60, 0.5f, kNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plugin->ClearLogs();
        switch (c.type)
        {
        case Event::kNoteOnEvent: events.AddNoteOn(c.offset, c.channel, c.pitch, c.velocity); break;
        case Event::kNoteOffEvent: events.AddNoteOff(c.offset, c.channel, c.pitch, c.velocity); break;
        default: events.AddPolyPressure(c.offset, c.channel, c.pitch, c.velocity); break;
        }
        Flush();
        // An event of another type must leave no trace, not even an empty message, so the log is
        // checked for its count and not for content.
        if (c.message == kNone)
        {
            EXPECT_EQ(plugin->midi.Count(), 0);
            continue;
        }
        ASSERT_EQ(plugin->midi.Count(), 1);
        EXPECT_EQ(BytesOf(plugin->midi[0]), c.message);
    }
}

// A note falls due in this block or the next at the latest, whatever offset the host gave it.
TEST_F(AdapterProcess, NoteOffsetsAreHeldToThisBlockAndTheNext)
{
    Prepare(kSample32, kFrames);
    // The last frame of the following block when both are full: 64 + 64 - 1 = 127.
    constexpr int32 kLatest = kFrames + kFrames - 1;
    struct Case
    {
        int32 frames;
        int32 offset;
        int32 queued;
    };
    // The limit is the length of this block plus the set-up maximum, minus 1, so 10 frames allow
    // up to 73 and a flush of 0 frames up to 63. Negative offsets become 0. The extreme int32
    // values would overflow if anything were added to them before they are limited.
    const Case cases[] = {
        {kFrames, 0, 0},
        {kFrames, -1, 0},
        {kFrames, std::numeric_limits<int32>::min(), 0},
        {kFrames, kFrames, kFrames},
        {kFrames, kLatest, kLatest},
        {kFrames, kLatest + 1, kLatest},
        {kFrames, 1 << 30, kLatest},
        {kFrames, std::numeric_limits<int32>::max(), kLatest},
        {10, 1 << 30, 10 + kFrames - 1},
        {0, 1 << 30, kFrames - 1},
    };
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, kFrames));
    block.SetEvents(&events);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " in a block of " + std::to_string(c.frames));
        plugin->ClearLogs();
        events.Clear();
        // The note-on and the note-off share the offset, so both kinds have to be limited alike;
        // otherwise a note could end before it starts or be left hanging.
        events.AddNoteOn(c.offset, 0, 60, 1.0f);
        events.AddNoteOff(c.offset, 0, 60);
        ASSERT_TRUE(block.SetFrames(c.frames));
        Process(block);
        ASSERT_EQ(plugin->midi.Count(), 2);
        EXPECT_EQ(plugin->midi[0].offset, c.queued);
        EXPECT_EQ(plugin->midi[1].offset, c.queued);
    }
}

TEST_F(AdapterProcess, EventsAreReadInOrderOnAnyBusAndUndeliverableOnesSkipped)
{
    Prepare(kSample32, kFrames);
    events.AddNoteOn(10, 0, 60, 1.0f);
    events.AddUndeliverable();
    // Built by hand because the list's helpers take no bus index. Its offset of 2 is lower than
    // that of the note before it, so the expected result shows that messages follow the list order
    // and are not sorted by time.
    Event onOtherBus{};
    onOtherBus.busIndex = 3;
    onOtherBus.sampleOffset = 2;
    onOtherBus.type = Event::kNoteOffEvent;
    onOtherBus.noteOff.channel = 1;
    onOtherBus.noteOff.pitch = 61;
    events.Add(onOtherBus);
    Flush();
    // The undeliverable event sits between the two good ones, so a count of 2 means that it was
    // skipped and did not end the reading.
    ASSERT_EQ(plugin->midi.Count(), 2);
    EXPECT_EQ(BytesOf(plugin->midi[0]), (Bytes{10, 0x90, 60, 127}));
    EXPECT_EQ(BytesOf(plugin->midi[1]), (Bytes{2, 0x81, 61, 0}));
}

TEST_F(AdapterProcess, WithoutMidiNoEventIsRead)
{
    TestPlugin::Options options;
    options.acceptsMidi = false;
    // The option has to be set before Make, which builds the plug-in from it; Prepare then sets up
    // this new plug-in.
    Make(options);
    Prepare(kSample32, kFrames);
    events.AddNoteOn(0, 0, 60, 1.0f);
    Flush();
    EXPECT_EQ(plugin->midi.Count(), 0);
}

// Without this line none of the TEST_P bodies above would run. It creates one instance of each per
// sample size, with the suffix taken from SizeName.
INSTANTIATE_TEST_SUITE_P(BothSizes, AdapterProcessSizes, ::testing::Values(kSample32, kSample64), SizeName);

}  // namespace
}  // namespace adapter_test
