// The audio thread's process against the UI thread's controller calls (values, state, value
// texts, transport), both at once; the blocks carry value, bypass and preset changes. Under
// ThreadSanitizer an unguarded hand-over between them fails this test; everywhere it checks that
// the UI thread only ever sees values that one side wrote whole.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TruncatedStream.h"

#include <atomic>
#include <initializer_list>
#include <thread>
#include <vector>

namespace adapter_test
{
namespace
{

// Each test runs a fixed 400 rounds of host calls on a second thread while its own thread, in the
// role of the UI thread, loops over controller calls. Two atomic flags make the two sides overlap:
// the second thread waits for the first flag, and the UI loop goes on until the second flag is set
// and 50 rounds are done. Wrong values are only counted inside the loop, and the count is compared
// with zero after the join, so one fault does not flood the output.
constexpr int32 kFrames = 256;
// One note goes out per block, and the plug-in's MIDI log has room for 512, so this count must
// stay within that room.
constexpr int kBlocks = 400;

using AdapterThreads = AdapterTest;

// Compares exactly, without a tolerance, so that a value close to an allowed one still counts as
// wrong.
bool OneOf(double value, std::initializer_list<double> allowed)
{
    for (double a : allowed)
        if (value == a) return true;
    return false;
}

TEST_F(AdapterThreads, ProcessRunsWhileTheUiThreadReadsAndWritesValuesAndState)
{
    Prepare(kSample64, kFrames);
    std::atomic<bool> uiStarted{false};
    std::atomic<bool> audioDone{false};
    int uiRounds = 0;
    int unexpected = 0;

    std::thread audio(
        [&]
        {
            // The block, the change list and the event list belong to this thread alone; only the
            // plug-in and its adapter are shared with the UI thread.
            host::ProcessBlock block(host::ProcessBlock::Stereo(kSample64, kFrames, true));
            host::TestParameterChanges changes;
            host::TestEventList events;
            block.SetParameterChanges(&changes);
            block.SetEvents(&events);
            while (!uiStarted.load()) std::this_thread::yield();
            for (int b = 0; b < kBlocks; ++b)
            {
                // The block was given pointers to both lists once, so they are emptied and
                // refilled in place for every round.
                changes.Clear();
                events.Clear();
                changes.AddChange(TestPlugin::kDepth, 0, b % 2 == 0 ? 0.25 : 0.75);
                // Depth alternates every block and bypass is on in every third, so the pairs
                // repeat after six blocks: block 0 has 0.25 with bypass on, block 3 has 0.75 with
                // bypass on.
                changes.AddChange(kBypassParamId, 0, b % 3 == 0 ? 1.0 : 0.0);
                if (b % 50 == 0) changes.AddChange(kPresetParamId, 0, 0.0);
                // The remainder keeps the offset inside the block: block 255 gives 255, block 256
                // gives 0 again.
                events.AddNoteOn(b % kFrames, 0, 60, 1.0f);
                ProcessContext context{};
                context.projectTimeSamples = static_cast<int64>(b) * kFrames;
                context.tempo = 100.0 + b % 2;
                block.SetContext(context);
                block.FillInputs(0.5);
                processor->process(block.Data());
            }
            audioDone.store(true);
        });

    // This thread is the UI thread.
    uiStarted.store(true);
    // The lower bound of 50 rounds keeps the checks running even if the audio thread finishes
    // early.
    while (!audioDone.load() || uiRounds < 50)
    {
        ++uiRounds;
        // 0.5 is the default depth (50 of 0 to 100); 0.25 and 0.75 are what the audio thread
        // sends.
        if (!OneOf(Normalized(TestPlugin::kDepth), {0.25, 0.5, 0.75})) ++unexpected;
        if (!OneOf(Normalized(kBypassParamId), {0.0, 1.0})) ++unexpected;
        controller->setParamNormalized(TestPlugin::kLevel, uiRounds % 2 == 0 ? 0.0 : 1.0);
        // Both threads write bypass, so either side's value may be read back, but nothing other
        // than 0 or 1.
        controller->setParamNormalized(kBypassParamId, 0.0);

        host::TruncatedStream stream({}, 1 << 16, host::TruncatedStream::PastEnd::kFails);
        EXPECT_EQ(controller->getState(&stream), kResultOk);
        const std::vector<uint8>& bytes = stream.Bytes();
        if (bytes.size() != static_cast<size_t>(TestPlugin::kPlainCount * 8 + 4)) ++unexpected;
        // The size is tested first so that no double is read past the end. Depth is the fourth
        // record, at byte 24, and is stored as a plain value: 0.25 normalized is 25.0 here.
        if (bytes.size() < 8 * TestPlugin::kPlainCount ||
            !OneOf(DoubleAt(bytes, 8 * TestPlugin::kDepth), {25.0, 50.0, 75.0}))
            ++unexpected;

        // The audio thread may have moved on since these bytes were taken, so this can bring back
        // an older depth, which is still one of the three allowed.
        host::TruncatedStream restore(bytes, host::TruncatedStream::PastEnd::kFails);
        EXPECT_EQ(controller->setState(&restore), kResultOk);

        String128 text{};
        // The text is made from the value passed in, not from the current one, so it must be
        // "50.0" whatever the audio thread is writing.
        EXPECT_EQ(controller->getParamStringByValue(TestPlugin::kDepth, 0.5, text), kResultOk);
        if (Narrow(text) != "50.0") ++unexpected;
        // 0 is the tempo before the first block; the blocks then alternate between 100 and 101.
        if (!OneOf(plugin->HostTempo(), {0.0, 100.0, 101.0})) ++unexpected;
    }
    audio.join();

    EXPECT_EQ(unexpected, 0);
    // Read only after the join, because the log is written inside process. Blocks sent with bypass
    // on must deliver their note too.
    EXPECT_EQ(plugin->midi.Count(), kBlocks);
    EXPECT_EQ(plugin->HostSamplePosition(), (kBlocks - 1) * kFrames);
    EXPECT_GT(uiRounds, 0);
}

// Some hosts set processing up from an engine thread while their UI thread restores a state: the
// plug-in must see a whole set-up (rate and block length of one call) in what the state load calls.
TEST_F(AdapterThreads, SetupProcessingRunsWhileTheControllerRestoresState)
{
    Initialize();
    struct Setup
    {
        double rate;
        int32 frames;
    };
    // The two set-ups share neither rate nor length, so a mix such as 44100 with 1024 matches
    // neither of them.
    const Setup setups[] = {{44100.0, 256}, {96000.0, 1024}};
    ASSERT_EQ(SetUpProcessing(kSample32, setups[0].frames, setups[0].rate), kResultOk);
    host::TruncatedStream saved({}, 1 << 16, host::TruncatedStream::PastEnd::kFails);
    ASSERT_EQ(controller->getState(&saved), kResultOk);

    std::atomic<bool> uiStarted{false};
    std::atomic<bool> engineDone{false};
    std::thread engine(
        [&]
        {
            while (!uiStarted.load()) std::this_thread::yield();
            for (int round = 0; round < kBlocks; ++round)
            {
                const Setup& setup = setups[round % 2];
                SetUpProcessing(kSample32, setup.frames, setup.rate);
            }
            engineDone.store(true);
        });

    int mixed = 0;
    int rounds = 0;
    uiStarted.store(true);
    while (!engineDone.load() || rounds < 50)
    {
        ++rounds;
        host::TruncatedStream restore(saved.Bytes(), host::TruncatedStream::PastEnd::kFails);
        EXPECT_EQ(controller->setState(&restore), kResultOk);
        bool whole = false;
        // ParamChanged notes the rate and block length it sees during the state load. Both must
        // match the same entry; testing each on its own would let a mix pass.
        for (const Setup& setup : setups)
            whole = whole || (plugin->seenRate == setup.rate && plugin->seenBlockLength == setup.frames);
        if (!whole) ++mixed;
    }
    engine.join();
    EXPECT_EQ(mixed, 0) << "a state load saw the rate of one set-up with the block length of another";
}

}  // namespace
}  // namespace adapter_test
