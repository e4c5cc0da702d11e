// The editor command's audio engine: the schedule of notes, automation and input that fills its
// blocks, and the thread that hands them to process at real-time pace until it is stopped.
#include "tools/host/LivePlay.h"
#include "tools/host/LiveSchedule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;
using host::LivePlay;
using host::LiveSchedule;
using Clock = std::chrono::steady_clock;

// A note-on whose pitch names it.
host::TimedEvent Note(int64_t sample, int16 pitch)
{
    Event event{};
    event.type = Event::kNoteOnEvent;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = 1.0f;
    return host::TimedEvent{sample, event};
}

// What a block carried: each event as "pitch@offset" and each change as "id=value@offset".
std::vector<std::string> Carried(host::TestEventList& events, host::TestParameterChanges& changes)
{
    std::vector<std::string> carried;
    for (int32 i = 0; i < events.getEventCount(); ++i)
    {
        Event event{};
        events.getEvent(i, event);
        carried.push_back(std::to_string(event.noteOn.pitch) + "@" + std::to_string(event.sampleOffset));
    }
    for (int32 q = 0; q < changes.getParameterCount(); ++q)
    {
        IParamValueQueue* queue = changes.getParameterData(q);
        for (int32 p = 0; p < queue->getPointCount(); ++p)
        {
            int32 offset = 0;
            ParamValue value = 0.0;
            queue->getPoint(p, offset, value);
            carried.push_back(std::to_string(queue->getParameterId()) + "=" + std::to_string(static_cast<int>(value)) +
                              "@" + std::to_string(offset));
        }
    }
    return carried;
}

// Blocks of 8 frames from the timeline's start; notes 1 .. 3 at samples 0, 5 and 12 and a change
// of parameter 7 at sample 9, given out of order.
TEST(LiveSchedule, PlacesEventsAndChangesInTheirBlocksOnceOrLooped)
{
    using Blocks = std::vector<std::vector<std::string>>;
    const struct
    {
        const char* what;
        int64_t period;
        Blocks blocks;  // what the blocks from sample 0 on carry, one after the other
    } cases[] = {
        {"once", 0, {{"1@0", "2@5"}, {"3@4", "7=1@1"}, {}, {}}},
        {"looped every 13 samples",
         13,
         {{"1@0", "2@5"},
          {"3@4", "1@5", "7=1@1"},
          {"2@2", "7=1@6"},
          {"3@1", "1@2", "2@7"},
          {"3@6", "1@7", "7=1@3"},
          {"2@4"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LiveSchedule schedule({Note(12, 3), Note(0, 1), Note(5, 2)}, {{9, 7, 1.0}}, {}, c.period);
        EXPECT_EQ(schedule.End(), 13);
        host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, 8));
        host::TestEventList events;
        host::TestParameterChanges changes;
        for (size_t b = 0; b < c.blocks.size(); ++b)
        {
            EXPECT_EQ(schedule.Fill(static_cast<int64_t>(b) * 8, block, events, changes), 0);
            EXPECT_EQ(Carried(events, changes), c.blocks[b]) << "block " << b;
        }
    }

    // A period shorter than a block: one note comes again within the same block.
    const LiveSchedule often({Note(0, 1)}, {}, {}, 3);
    host::ProcessBlock block(host::ProcessBlock::Stereo(kSample32, 8));
    host::TestEventList events;
    host::TestParameterChanges changes;
    often.Fill(8, block, events, changes);
    EXPECT_EQ(Carried(events, changes), (std::vector<std::string>{"1@1", "1@4", "1@7"}));
}

// The input repeats on its own length, in either sample size; a channel it lacks stays silent,
// and what does not fit into the lists' room is left out and counted.
TEST(LiveSchedule, CarriesTheInputOverAndOverAndCountsWhatDoesNotFit)
{
    const LiveSchedule schedule({Note(1, 1), Note(2, 2), Note(3, 3)}, {}, {{0.25, 0.5, 0.75}}, 0);
    for (const int32 size : {kSample32, kSample64})
    {
        SCOPED_TRACE(size);
        host::ProcessBlock block(host::ProcessBlock::Stereo(size, 5));
        block.FillInputs(1.0);
        host::TestEventList events(2);
        host::TestParameterChanges changes;
        EXPECT_EQ(schedule.Fill(4, block, events, changes), 0) << "no note falls into samples 4 .. 8";
        const double expected[] = {0.5, 0.75, 0.25, 0.5, 0.75};
        for (int32 i = 0; i < 5; ++i)
        {
            const double left = size == kSample64 ? block.Input64(0, 0)[i] : block.Input32(0, 0)[i];
            const double right = size == kSample64 ? block.Input64(0, 1)[i] : block.Input32(0, 1)[i];
            EXPECT_EQ(left, expected[i]) << i;
            EXPECT_EQ(right, 0.0) << i;
        }
        EXPECT_EQ(schedule.Fill(0, block, events, changes), 1);
        EXPECT_EQ(Carried(events, changes), (std::vector<std::string>{"1@1", "2@2"}));
    }
}

// A processor that counts its blocks and the notes they carry, and notices a block that comes
// while it is marked released or that overlaps another. It answers kResultFalse from the block
// given on, and holds the block numbered holdAt inside process until it is let go.
class CountingProcessor : public IAudioProcessor
{
public:
    explicit CountingProcessor(int64_t refuseFrom = -1) : refuseFrom(refuseFrom) {}

    tresult PLUGIN_API process(ProcessData& data) override
    {
        if (inside.exchange(true)) overlapped = true;
        if (released) afterRelease = true;
        if (blocks == holdAt)
        {
            held = true;
            while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int32 i = 0; data.inputEvents != nullptr && i < data.inputEvents->getEventCount(); ++i)
        {
            Event event{};
            if (data.inputEvents->getEvent(i, event) == kResultOk)
                noteAt.store(data.processContext->projectTimeSamples + event.sampleOffset);
        }
        const int64_t block = blocks.fetch_add(1);
        inside = false;
        return refuseFrom >= 0 && block >= refuseFrom ? kResultFalse : kResultOk;
    }

    std::atomic<int64_t> blocks{0};
    std::atomic<int64_t> noteAt{-1};
    std::atomic<bool> released{false};
    std::atomic<bool> afterRelease{false};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> inside{false};
    std::atomic<int64_t> holdAt{-1};
    std::atomic<bool> held{false};
    std::atomic<bool> letGo{false};

    tresult PLUGIN_API setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API getBusArrangement(BusDirection, int32, SpeakerArrangement&) override { return kNotImplemented; }
    tresult PLUGIN_API canProcessSampleSize(int32) override { return kResultOk; }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(ProcessSetup&) override { return kResultOk; }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }
    uint32 PLUGIN_API getTailSamples() override { return 0; }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    const int64_t refuseFrom;
};

constexpr double kRate = 44100.0;
constexpr int32 kFrames = 441;  // 10 ms

// Waits until the condition holds; false when it did not within a long while.
template <typename Condition>
bool WaitFor(Condition done)
{
    for (int i = 0; i < 10000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(LivePlay, HandsTheScheduleToProcessAtRealTimePaceUntilStopped)
{
    CountingProcessor processor;
    const LiveSchedule schedule({Note(5 * kFrames + 17, 60)}, {}, {}, 0);
    const host::ProcessBlock::Layout layout = host::ProcessBlock::Stereo(kSample32, kFrames);
    {
        LivePlay live(processor, layout, kRate, schedule);
        const Clock::time_point started = Clock::now();
        live.Start();
        ASSERT_TRUE(WaitFor([&] { return live.Blocks() >= 20; }));
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        // Never ahead of the clock by more than the block in hand: 20 blocks are 0.2 s of sound.
        EXPECT_LE(static_cast<double>(live.Blocks()), elapsed * kRate / kFrames + 2.0) << "after " << elapsed << " s";
        // Stopped while a block is in process, the player waits for it.
        processor.holdAt = live.Blocks() + 2;
        ASSERT_TRUE(WaitFor([&] { return processor.held.load(); }));
        std::future<void> stopping = std::async(std::launch::async, [&] { live.Stop(); });
        EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "Stop returned while a block was in process";
        processor.letGo = true;
        stopping.get();
        EXPECT_FALSE(processor.inside);
        const int64_t stopped = processor.blocks;
        EXPECT_EQ(stopped, processor.holdAt + 1);
        EXPECT_EQ(live.Blocks(), stopped);
        // What a host does once the engine has stopped: the plug-in goes.
        processor.released = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(processor.blocks, stopped);
        EXPECT_FALSE(live.Refused());
    }
    EXPECT_FALSE(processor.afterRelease);
    EXPECT_FALSE(processor.overlapped);
    EXPECT_EQ(processor.noteAt, 5 * kFrames + 17) << "the note at its sample of the timeline";
}

// Played ahead, the timeline's blocks are processed at once on the calling thread, the thread
// going on after them; a refused block ends either.
TEST(LivePlay, PlaysAheadAtOnceAndEndsAtARefusedBlock)
{
    const LiveSchedule schedule({Note(3 * kFrames, 60)}, {}, {}, 0);
    const host::ProcessBlock::Layout layout = host::ProcessBlock::Stereo(kSample32, kFrames);
    {
        CountingProcessor processor;
        LivePlay live(processor, layout, kRate, schedule);
        ASSERT_TRUE(live.PlayAhead(schedule.End()));
        EXPECT_EQ(processor.blocks, 4);
        EXPECT_EQ(processor.noteAt, 3 * kFrames);
        live.Start();
        ASSERT_TRUE(WaitFor([&] { return live.Blocks() >= 6; }));
    }
    for (const bool ahead : {true, false})
    {
        SCOPED_TRACE(ahead ? "ahead" : "on the audio thread");
        CountingProcessor processor(2);
        LivePlay live(processor, layout, kRate, schedule);
        if (ahead)
            EXPECT_FALSE(live.PlayAhead(schedule.End()));
        else
            live.Start();
        ASSERT_TRUE(WaitFor([&] { return live.Refused(); }));
        live.Stop();
        EXPECT_EQ(processor.blocks, 3);
        EXPECT_EQ(live.Blocks(), 2);
    }
}

}  // namespace
