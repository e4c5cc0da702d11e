// The test host's own VST 3 objects: what a plug-in sees of them through the interfaces.
#include "tools/host/FailingStream.h"
#include "tools/host/HostContext.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestComponentHandler.h"
#include "tools/host/TestContextMenu.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParamValueQueue.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TestPlugFrame.h"
#include "tools/host/TruncatedStream.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "public.sdk/source/common/pluginview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace host;

// --- Parameter changes ---------------------------------------------------------------------

// The point a plug-in takes as a queue's final value: getPoint(count - 1).
bool LastPoint(IParamValueQueue& queue, int32& offset, ParamValue& value)
{
    // For an empty queue this asks for index -1. getPoint is expected to refuse that, so the
    // helper then answers false, and callers check the result before they use offset or value.
    return queue.getPoint(queue.getPointCount() - 1, offset, value) == kResultOk;
}

// Each case adds its points one by one and reads back the last. The last is judged by order of
// adding, not by offset: {200, 0.3} followed by {0, 0.1} gives offset 0 and value 0.1.
TEST(TestParamValueQueue, LastPointIsTheLastOneAddedInTheOrderGiven)
{
    struct Case
    {
        std::vector<TestParamValueQueue::Point> points;
        TestParamValueQueue::Point last;
    };
    const Case cases[] = {
        {{{0, 0.1}, {100, 0.2}, {200, 0.3}}, {200, 0.3}},
        {{{7, 1.0}}, {7, 1.0}},
        // Out of order and repeated offsets stay as given: nothing sorts or merges them.
        {{{200, 0.3}, {0, 0.1}}, {0, 0.1}},
        {{{50, 0.4}, {50, 0.6}}, {50, 0.6}},
    };
    for (const Case& c : cases)
    {
        TestParamValueQueue queue;
        // Reset gives the queue its parameter id, which the last check of the loop reads back
        // after the points have been added.
        queue.Reset(3);
        for (const auto& point : c.points) ASSERT_TRUE(queue.Add(point.offset, point.value));
        // No case uses -1 as an offset or a value, so a getPoint that reports success without
        // writing its results cannot pass.
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_TRUE(LastPoint(queue, offset, value));
        EXPECT_EQ(offset, c.last.offset);
        EXPECT_EQ(value, c.last.value);
        EXPECT_EQ(queue.getParameterId(), 3u);
    }
}

TEST(TestParamValueQueue, AnswersIndicesOutsideItsPointsAndAFullQueueByFailing)
{
    // Room for two points, so the third addPoint below is the first one refused.
    TestParamValueQueue queue(2);
    queue.Reset(1);
    int32 index = -1;
    EXPECT_EQ(queue.addPoint(0, 0.5, index), kResultOk);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(queue.addPoint(10, 0.7, index), kResultOk);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(queue.addPoint(20, 0.9, index), kResultFalse);
    // The refused call leaves the index of the point before it in place. A caller must go by the
    // result code, since the index alone looks like a success.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(queue.getPointCount(), 2);

    int32 offset = -1;
    ParamValue value = -1.0;
    // With two points the valid indices are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (int32 bad : {-1, 2})
    {
        EXPECT_EQ(queue.getPoint(bad, offset, value), kInvalidArgument);
        EXPECT_EQ(offset, -1);
    }
}

// A list as a careless host hands it out: an empty queue, one whose getPoint fails, a missing
// one, then an ordinary one.
class BadHostChanges : public testing::Test
{
protected:
    // The order of these calls fixes the indices the tests use: 0 is the empty queue with id 10, 1
    // the failing one with id 11, 2 the missing one and 3 the ordinary one with id 12. A queue put
    // in between would shift them.
    void SetUp() override
    {
        ASSERT_NE(changes.AddQueue(10), nullptr);
        TestParamValueQueue* failing = changes.AddQueue(11);
        ASSERT_NE(failing, nullptr);
        // The failing queue gets a real point first. Its count is then 1 and index 0 is valid, so
        // the failure can come only from the switch set next.
        ASSERT_TRUE(failing->Add(0, 0.25));
        failing->SetFailsGetPoint(true);
        ASSERT_TRUE(changes.AddMissingQueue());
        ASSERT_TRUE(changes.AddChange(12, 5, 0.75));
    }

    TestParameterChanges changes;
};

TEST_F(BadHostChanges, DeliverEachQueueAsSet)
{
    // The missing queue counts as an entry, which makes four. A plug-in that loops up to this
    // count meets a null pointer on the way.
    ASSERT_EQ(changes.getParameterCount(), 4);

    IParamValueQueue* empty = changes.getParameterData(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getParameterId(), 10u);
    EXPECT_EQ(empty->getPointCount(), 0);

    IParamValueQueue* failing = changes.getParameterData(1);
    ASSERT_NE(failing, nullptr);
    EXPECT_EQ(failing->getPointCount(), 1);
    int32 offset = -1;
    ParamValue value = -1.0;
    // The answer is kResultFalse and not kInvalidArgument, which is kept for an index outside the
    // points. The results stay as they were, so a plug-in that ignores the code would go on with
    // its own old values.
    EXPECT_EQ(failing->getPoint(0, offset, value), kResultFalse);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(value, -1.0);

    // Index 2 lies within the count, yet the answer is null, the same as for the indices outside
    // the list checked at the end.
    EXPECT_EQ(changes.getParameterData(2), nullptr);

    IParamValueQueue* ordinary = changes.getParameterData(3);
    ASSERT_NE(ordinary, nullptr);
    // offset and value still hold -1 here, because the failing queue wrote nothing. The 5 and 0.75
    // below must therefore come from this queue.
    ASSERT_TRUE(LastPoint(*ordinary, offset, value));
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(value, 0.75);

    EXPECT_EQ(changes.getParameterData(-1), nullptr);
    EXPECT_EQ(changes.getParameterData(4), nullptr);
}

TEST_F(BadHostChanges, ComeBackCleanAfterClearForTheNextBlock)
{
    changes.Clear();
    EXPECT_EQ(changes.getParameterCount(), 0);

    // The queues are reused: none may keep the points, id or failure of the block before.
    ASSERT_TRUE(changes.AddChange(20, 0, 0.5));
    // Two changes are needed, because before Clear position 1 held the failing queue with id 11
    // and a point of its own. Anything left over from it would show in the checks for i = 1.
    ASSERT_TRUE(changes.AddChange(21, 0, 0.6));
    ASSERT_EQ(changes.getParameterCount(), 2);
    for (int32 i = 0; i < 2; ++i)
    {
        IParamValueQueue* queue = changes.getParameterData(i);
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(queue->getParameterId(), static_cast<ParamID>(20 + i));
        EXPECT_EQ(queue->getPointCount(), 1);
        int32 offset = -1;
        ParamValue value = -1.0;
        EXPECT_TRUE(LastPoint(*queue, offset, value));
    }
}

TEST(TestParameterChanges, AddsToTheQueueOfAnIdAsAHostDoesButAddQueueAlwaysAppends)
{
    // The list has room for three queues. The test fills it with two for id 7 and one for id 8, so
    // id 9 finds no place.
    TestParameterChanges changes(3, 4);
    ASSERT_TRUE(changes.AddChange(7, 0, 0.1));
    ASSERT_TRUE(changes.AddChange(7, 64, 0.2));
    int32 index = -1;
    // Asking for an id that is already listed gives back its queue and index and adds nothing, so
    // the count stays 1 and both changes for id 7 lie in queue 0.
    EXPECT_EQ(changes.addParameterData(7, index), changes.getParameterData(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(changes.getParameterCount(), 1);
    EXPECT_EQ(changes.Queue(0)->getPointCount(), 2);

    // Two queues for one parameter, as a host might send them.
    ASSERT_NE(changes.AddQueue(7), nullptr);
    EXPECT_EQ(changes.getParameterCount(), 2);

    // Id 8 is new and goes to the end. Its index is 2 because the two queues for id 7 hold 0 and
    // 1.
    ASSERT_NE(changes.addParameterData(8, index), nullptr);
    EXPECT_EQ(index, 2);
    // The list is full.
    EXPECT_EQ(changes.addParameterData(9, index), nullptr);
    EXPECT_EQ(changes.AddQueue(9), nullptr);
    EXPECT_FALSE(changes.AddMissingQueue());
    // AddChange can add to an existing queue even in a full list, but id 9 has none and would need
    // a fourth.
    EXPECT_FALSE(changes.AddChange(9, 0, 0.3));
    EXPECT_EQ(changes.getParameterCount(), 3);
}

// --- Events --------------------------------------------------------------------------------

TEST(TestEventList, DeliversEventsInOrderAndRefusesIndicesOutsideTheList)
{
    // Room for four events. The undeliverable one takes a place like the others, so the note-on at
    // sample 40 is the fifth and is refused.
    TestEventList events(4);
    ASSERT_TRUE(events.AddNoteOn(17, 2, 60, 1.0f));
    ASSERT_TRUE(events.AddPolyPressure(20, 2, 60, 0.5f));
    ASSERT_TRUE(events.AddUndeliverable());
    ASSERT_TRUE(events.AddNoteOff(30, 0, 60));
    EXPECT_FALSE(events.AddNoteOn(40, 0, 61, 0.5f));
    ASSERT_EQ(events.getEventCount(), 4);

    // One Event is used for all the reads, so a field that a call fails to write would still show
    // the event before it.
    Event e{};
    ASSERT_EQ(events.getEvent(0, e), kResultOk);
    EXPECT_EQ(e.type, Event::kNoteOnEvent);
    EXPECT_EQ(e.busIndex, 0);
    EXPECT_EQ(e.sampleOffset, 17);
    EXPECT_EQ(e.noteOn.channel, 2);
    EXPECT_EQ(e.noteOn.pitch, 60);
    EXPECT_EQ(e.noteOn.velocity, 1.0f);
    // In VST 3 a note id of -1 means that the host gives the note no id of its own.
    EXPECT_EQ(e.noteOn.noteId, -1);

    ASSERT_EQ(events.getEvent(1, e), kResultOk);
    EXPECT_EQ(e.type, Event::kPolyPressureEvent);
    EXPECT_EQ(e.polyPressure.pressure, 0.5f);

    // The value 999 occurs in no event of the list. Finding it afterwards shows that the failed
    // getEvent left the caller's event alone.
    e.sampleOffset = 999;
    EXPECT_EQ(events.getEvent(2, e), kResultFalse);
    EXPECT_EQ(e.sampleOffset, 999);

    ASSERT_EQ(events.getEvent(3, e), kResultOk);
    EXPECT_EQ(e.type, Event::kNoteOffEvent);
    EXPECT_EQ(e.sampleOffset, 30);
    EXPECT_EQ(e.noteOff.pitch, 60);

    // The count is 4, so 4 itself is the first index past the end. These answer kInvalidArgument,
    // unlike the undeliverable event at index 2, which answers kResultFalse.
    for (int32 bad : {-1, 4, 1000}) EXPECT_EQ(events.getEvent(bad, e), kInvalidArgument) << bad;

    events.Clear();
    EXPECT_EQ(events.getEventCount(), 0);
    EXPECT_EQ(events.getEvent(0, e), kInvalidArgument);
}

// --- Process blocks ------------------------------------------------------------------------

// The channel pointers of a block, whichever the sample size.
const void* InputAt(ProcessBlock& block, int32 bus, int32 channel)
{
    // The getter has to match the block's sample size, since the one for the other size answers
    // null. Returning const void* lets tests compare addresses without caring about the sample
    // type.
    if (block.Data().symbolicSampleSize == kSample64) return block.Input64(bus, channel);
    return block.Input32(bus, channel);
}

const void* OutputAt(ProcessBlock& block, int32 bus, int32 channel)
{
    if (block.Data().symbolicSampleSize == kSample64) return block.Output64(bus, channel);
    return block.Output32(bus, channel);
}

TEST(ProcessBlock, SharesBuffersExactlyWhereInputAndOutputMeetInPlace)
{
    for (int32 sampleSize : {kSample32, kSample64})
    {
        for (bool inPlace : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "sample size " << sampleSize << ", in place " << inPlace);
            // Output bus 0 has a channel more than input bus 0; output bus 1 has no input bus.
            ProcessBlock block(ProcessBlock::Layout{sampleSize, 32, {2}, {3, 1}, inPlace});

            const ProcessData& data = block.Data();
            EXPECT_EQ(data.symbolicSampleSize, sampleSize);
            EXPECT_EQ(data.numSamples, 32);
            ASSERT_EQ(data.numInputs, 1);
            ASSERT_EQ(data.numOutputs, 2);
            EXPECT_EQ(data.inputs[0].numChannels, 2);
            EXPECT_EQ(data.outputs[0].numChannels, 3);
            EXPECT_EQ(data.outputs[1].numChannels, 1);

            // Only channels 0 and 1 of bus 0 exist on both sides. Comparing the equality with
            // inPlace covers both layouts in one check: the same pointer when in place, different
            // ones when not.
            for (int32 c = 0; c < 2; ++c)
                EXPECT_EQ(OutputAt(block, 0, c) == InputAt(block, 0, c), inPlace) << "channel " << c;

            // The channels that have no partner are buffers of their own, all distinct.
            std::vector<const void*> own = {InputAt(block, 0, 0), InputAt(block, 0, 1), OutputAt(block, 0, 2),
                                            OutputAt(block, 1, 0)};
            // Input channels 0 and 1 are listed, but not the output channels 0 and 1, which are
            // the same buffers when in place. The same four pointers must therefore differ in both
            // layouts.
            for (size_t i = 0; i < own.size(); ++i)
            {
                ASSERT_NE(own[i], nullptr);
                for (size_t j = i + 1; j < own.size(); ++j) EXPECT_NE(own[i], own[j]);
            }
        }
    }
}

TEST(ProcessBlock, AnswersNullForChannelsItDoesNotHave)
{
    // Stereo means one input and one output bus of two channels each, so channel 2 and bus 1 are
    // the first that do not exist.
    ProcessBlock block(ProcessBlock::Stereo(kSample32, 8));
    EXPECT_NE(block.Input32(0, 1), nullptr);
    EXPECT_EQ(block.Input32(0, 2), nullptr);
    EXPECT_EQ(block.Input32(1, 0), nullptr);
    EXPECT_EQ(block.Output32(0, -1), nullptr);
    // The bus and channel exist here, but the block holds 32-bit samples, so the 64-bit getters
    // have nothing to point at.
    EXPECT_EQ(block.Input64(0, 0), nullptr);
    EXPECT_EQ(block.Output64(0, 0), nullptr);
}

TEST(ProcessBlock, GuardsCatchAWriteJustOutsideTheBlock)
{
    struct Case
    {
        int32 sampleSize;
        int32 position;  // relative to the block's first sample
        bool intact;
    };
    // The block has 16 frames, so 0 and 15 are its first and last samples, while -1 and 16 are the
    // guard samples next to them.
    const Case cases[] = {
        {kSample32, 0, true}, {kSample32, 15, true}, {kSample32, 16, false}, {kSample32, -1, false},
        {kSample64, 0, true}, {kSample64, 15, true}, {kSample64, 16, false}, {kSample64, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sample size " << c.sampleSize << ", position " << c.position);
        // Each case needs a fresh block, because a guard broken by one write would still count as
        // broken in the next case.
        ProcessBlock block(ProcessBlock::Stereo(c.sampleSize, 16));
        EXPECT_TRUE(block.GuardsIntact());
        // The write goes to channel 1 of the output alone, so GuardsIntact has to look beyond the
        // first channel and beyond the inputs to notice it.
        if (c.sampleSize == kSample64)
            block.Output64(0, 1)[c.position] = 0.5;
        else
            block.Output32(0, 1)[c.position] = 0.5f;
        EXPECT_EQ(block.GuardsIntact(), c.intact);
    }
}

TEST(ProcessBlock, ShorterBlocksMoveTheGuardsAndLongerOnesComeBackSilent)
{
    ProcessBlock block(ProcessBlock::Stereo(kSample64, 16));
    // Filling before the block is shortened puts 0.25 into samples 10 to 15 as well, so the
    // silence found there later must come from SetFrames.
    block.FillInputs(0.25);

    ASSERT_TRUE(block.SetFrames(10));
    EXPECT_EQ(block.Data().numSamples, 10);
    EXPECT_TRUE(block.GuardsIntact());
    // Sample 10 belonged to the block of 16 and is the first guard sample in the block of 10.
    // Writing there must now be noticed, although the buffer itself is longer.
    block.Input64(0, 0)[10] = 0.0;
    EXPECT_FALSE(block.GuardsIntact());

    // A successful SetFrames lays the guards anew, so the one broken just above no longer counts.
    ASSERT_TRUE(block.SetFrames(16));
    EXPECT_TRUE(block.GuardsIntact());
    EXPECT_EQ(block.Input64(0, 0)[9], 0.25);
    // Channel 1 is read because the test itself wrote 0.0 to sample 10 of channel 0. Here nothing
    // but SetFrames can have replaced the earlier 0.25.
    for (int32 i = 10; i < 16; ++i) EXPECT_EQ(block.Input64(0, 1)[i], 0.0) << i;

    // 16 frames is what the block was built for and the most it can take. A refused length leaves
    // the current one in force.
    EXPECT_FALSE(block.SetFrames(17));
    EXPECT_FALSE(block.SetFrames(-1));
    EXPECT_EQ(block.Frames(), 16);
}

TEST(ProcessBlock, FillsInputsAndOutputsWithinTheBlock)
{
    ProcessBlock separate(ProcessBlock::Stereo(kSample32, 4));
    separate.FillInputs(0.5);
    separate.FillOutputs(-1.0);
    EXPECT_EQ(separate.Input32(0, 1)[3], 0.5f);
    EXPECT_EQ(separate.Output32(0, 0)[0], -1.0f);
    EXPECT_TRUE(separate.GuardsIntact());

    // In place, the output channel is the input buffer, so filling the inputs is enough to see 0.5
    // at the output. FillOutputs would overwrite it.
    ProcessBlock inPlace(ProcessBlock::Stereo(kSample32, 4, true));
    inPlace.FillInputs(0.5);
    EXPECT_EQ(inPlace.Output32(0, 1)[3], 0.5f);
}

TEST(ProcessBlock, FlushBlocksCarryNoSamplesAndNoBuffers)
{
    ProcessBlock bare;
    const ProcessData& data = bare.Data();
    EXPECT_EQ(data.numSamples, 0);
    EXPECT_EQ(data.numInputs, 0);
    EXPECT_EQ(data.numOutputs, 0);
    EXPECT_EQ(data.inputs, nullptr);
    EXPECT_EQ(data.outputs, nullptr);
    EXPECT_EQ(data.inputParameterChanges, nullptr);
    EXPECT_EQ(data.inputEvents, nullptr);
    EXPECT_EQ(data.processContext, nullptr);
    // With no buffers there are no guards to break, and the answer is true.
    EXPECT_TRUE(bare.GuardsIntact());

    // The other kind: buses with channel counts but null channel arrays.
    ProcessBlock::Layout layout = ProcessBlock::Stereo(kSample32, 0);
    layout.nullBuffers = true;
    ProcessBlock withBuses(layout);
    // These counts are asserted, not just expected, because the lines below read inputs[0] and
    // outputs[0], which a block without buses leaves null.
    ASSERT_EQ(withBuses.Data().numInputs, 1);
    ASSERT_EQ(withBuses.Data().numOutputs, 1);
    EXPECT_EQ(withBuses.Data().inputs[0].numChannels, 2);
    EXPECT_EQ(withBuses.Data().inputs[0].channelBuffers32, nullptr);
    EXPECT_EQ(withBuses.Data().outputs[0].channelBuffers32, nullptr);
    // The bus and channel are within the layout, but there is no channel array to look in. The
    // getter has to notice that and answer null.
    EXPECT_EQ(withBuses.Input32(0, 0), nullptr);
}

TEST(ProcessBlock, KeepsItsOwnCopyOfTheContextAndPointsAtTheHostsLists)
{
    ProcessBlock block(ProcessBlock::Stereo(kSample32, 8));
    ProcessContext context{};
    context.state = ProcessContext::kPlaying;
    context.tempo = 120.0;
    block.SetContext(context);
    // Changing the caller's context after SetContext must not reach the block, which still shows a
    // tempo of 120.
    context.tempo = 90.0;
    ASSERT_NE(block.Data().processContext, nullptr);
    EXPECT_EQ(block.Data().processContext->tempo, 120.0);
    block.ClearContext();
    EXPECT_EQ(block.Data().processContext, nullptr);

    TestParameterChanges changes;
    TestEventList events;
    // Unlike the context, the lists are not copied: the block hands on these very addresses. They
    // have to stay alive for as long as a plug-in may read them through the block.
    block.SetParameterChanges(&changes);
    block.SetEvents(&events);
    EXPECT_EQ(block.Data().inputParameterChanges, &changes);
    EXPECT_EQ(block.Data().inputEvents, &events);
}

// --- Streams -------------------------------------------------------------------------------

std::vector<uint8> Bytes(int count)
{
    std::vector<uint8> bytes;
    // The byte at position p is p + 1, so a value tells where it came from. No byte is 0 up to a
    // count of 255, which sets them apart from a zeroed buffer.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8>(i + 1));
    return bytes;
}

TEST(TruncatedStream, DeliversUpToItsLimitThenAnswersAsItsModeSays)
{
    struct Case
    {
        TruncatedStream::PastEnd mode;
        tresult pastEnd;
    };
    const Case cases[] = {
        {TruncatedStream::PastEnd::kFails, kResultFalse},
        {TruncatedStream::PastEnd::kDeliversNothing, kResultOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The stream holds 8 bytes but delivers only 6, so bytes 7 and 8 must never appear. Reads
        // of 4 then give 4, 2 and 0 bytes.
        TruncatedStream stream(Bytes(8), 6, c.mode);
        uint8 buffer[4] = {};
        int32 done = -1;

        ASSERT_EQ(stream.read(buffer, 4, &done), kResultOk);
        EXPECT_EQ(done, 4);
        EXPECT_EQ(buffer[3], 4);

        // Straddling the limit: the part that is left.
        ASSERT_EQ(stream.read(buffer, 4, &done), kResultOk);
        EXPECT_EQ(done, 2);
        EXPECT_EQ(buffer[0], 5);
        EXPECT_EQ(buffer[1], 6);
        // A read that delivers at least part of what was asked is not counted as a call past the
        // end.
        EXPECT_EQ(stream.PastEndCalls(), 0);

        // Clearing the 5 left by the read before makes sure that a byte written past the limit
        // would be seen.
        buffer[0] = 0;
        EXPECT_EQ(stream.read(buffer, 4, &done), c.pastEnd);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(buffer[0], 0);
        // The pointer for the byte count may be null. The call is answered and counted like the
        // one before it, hence two calls past the end.
        EXPECT_EQ(stream.read(buffer, 4, nullptr), c.pastEnd);
        EXPECT_EQ(stream.PastEndCalls(), 2);

        int64 position = -1;
        ASSERT_EQ(stream.tell(&position), kResultOk);
        EXPECT_EQ(position, 6);
    }
}

TEST(TruncatedStream, TakesWritesUpToItsLimit)
{
    // The stream starts empty, and its limit of 6 holds for writing too: of the two writes of 4
    // bytes, the second gets only 9 and 8 in.
    TruncatedStream stream({}, 6, TruncatedStream::PastEnd::kFails);
    uint8 data[4] = {9, 8, 7, 6};
    int32 done = -1;
    ASSERT_EQ(stream.write(data, 4, &done), kResultOk);
    EXPECT_EQ(done, 4);
    ASSERT_EQ(stream.write(data, 4, &done), kResultOk);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(stream.write(data, 4, &done), kResultFalse);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8>{9, 8, 7, 6, 9, 8}));

    // What was written reads back, to the limit.
    ASSERT_EQ(stream.seek(0, IBStream::kIBSeekSet, nullptr), kResultOk);
    uint8 back[8] = {};
    ASSERT_EQ(stream.read(back, 8, &done), kResultOk);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(back[5], 8);
}

TEST(TruncatedStream, SeeksOnlyWithinItsLimit)
{
    TruncatedStream stream(Bytes(8), 6, TruncatedStream::PastEnd::kDeliversNothing);
    int64 position = -1;
    // The end is the limit of 6 and not the 8 bytes behind it, so two back from the end is
    // position 4.
    EXPECT_EQ(stream.seek(-2, IBStream::kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(stream.seek(1, IBStream::kIBSeekCur, &position), kResultOk);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(stream.seek(7, IBStream::kIBSeekSet, &position), kInvalidArgument);
    EXPECT_EQ(stream.seek(-1, IBStream::kIBSeekSet, &position), kInvalidArgument);
    // The seek modes are 0, 1 and 2, so 3 is the first unknown one. The tell below shows that none
    // of the three refused seeks moved the position from 5.
    EXPECT_EQ(stream.seek(0, 3, &position), kInvalidArgument);
    ASSERT_EQ(stream.tell(&position), kResultOk);
    EXPECT_EQ(position, 5);
}

TEST(FailingStream, FailsEveryCallWithNoBytesDone)
{
    FailingStream stream;
    uint8 buffer[4] = {};
    // The count starts at 99 because the stream must set it to 0 itself. A caller that looks only
    // at the count then still sees that nothing was done.
    int32 done = 99;
    EXPECT_EQ(stream.read(buffer, 4, &done), kResultFalse);
    EXPECT_EQ(done, 0);
    done = 99;
    EXPECT_EQ(stream.write(buffer, 4, &done), kResultFalse);
    EXPECT_EQ(done, 0);
    int64 position = 0;
    EXPECT_EQ(stream.seek(0, IBStream::kIBSeekSet, &position), kResultFalse);
    EXPECT_EQ(stream.tell(&position), kResultFalse);
    EXPECT_EQ(stream.Reads(), 1);
    EXPECT_EQ(stream.Writes(), 1);
}

// --- Host context --------------------------------------------------------------------------

std::u16string NameOf(HostContext& context)
{
    // The pointer asks the context for the interface, as a plug-in would, and gives the reference
    // back when the function ends.
    FUnknownPtr<IHostApplication> application(&context);
    if (!application) return u"(no IHostApplication)";
    String128 name;
    // Filling the whole buffer with a unit that is not zero exposes a name without its terminator:
    // the loop below would run on into the filling and the text would not match.
    for (TChar& unit : name) unit = 0x7777;
    if (application->getName(name) != kResultOk) return u"(getName failed)";
    std::u16string text;
    for (size_t i = 0; i < 128 && name[i] != 0; ++i) text.push_back(static_cast<char16_t>(name[i]));
    return text;
}

TEST(HostContext, HandsOutItsNameCutToWhatAString128Holds)
{
    std::u16string longName;
    // ASCII letters alternate with one that needs more than a byte, so both a wrong cut and a
    // narrowing to 8 bits would change the text.
    for (int i = 0; i < 200; ++i) longName.push_back(static_cast<char16_t>(i % 2 == 0 ? u'a' : u'\u0141'));

    struct Case
    {
        std::u16string name;
        std::u16string expected;
    };
    // A String128 has 128 units, one of them for the terminator. A name of 127 units therefore
    // fits whole, and one of 200 is cut to its first 127.
    const Case cases[] = {
        {u"Cubase", u"Cubase"},
        {u"", u""},
        {u"Reaper \u00e9\u20ac", u"Reaper \u00e9\u20ac"},
        {longName.substr(0, 127), longName.substr(0, 127)},
        {longName, longName.substr(0, 127)},
    };
    for (const Case& c : cases)
    {
        HostContext context(c.name);
        EXPECT_EQ(NameOf(context), c.expected);
        EXPECT_EQ(context.NameQueries(), 1);
    }
}

TEST(HostContext, AnswersNoHostApplicationWhenToldSo)
{
    for (bool answers : {true, false})
    {
        SCOPED_TRACE(answers);
        HostContext context(u"Host");
        context.SetAnswersHostApplication(answers);

        // The pointer starts out non-null, so the null expected on refusal has to be written by
        // queryInterface.
        void* object = &context;
        EXPECT_EQ(context.queryInterface(IHostApplication::iid, &object) == kResultOk, answers);
        if (answers)
            static_cast<IHostApplication*>(object)->release();
        else
            EXPECT_EQ(object, nullptr);

        // The switch hides IHostApplication alone. FUnknown must still be answered, or a plug-in
        // could not hold the context at all.
        FUnknown* unknown = nullptr;
        ASSERT_EQ(context.queryInterface(FUnknown::iid, reinterpret_cast<void**>(&unknown)), kResultOk);
        unknown->release();
        // Both queries took a reference only when they succeeded, and each was released, so just
        // the one from construction is left.
        EXPECT_EQ(context.RefCount(), 1);
    }
}

TEST(HostContext, CreatesNoInstances)
{
    HostContext context;
    void* object = &context;
    TUID id = {};
    EXPECT_EQ(context.createInstance(id, id, &object), kNotImplemented);
    EXPECT_EQ(object, nullptr);
}

// --- Component handler ---------------------------------------------------------------------

using Call = TestComponentHandler::Call;

TEST(TestComponentHandler, RecordsEveryCallInOrder)
{
    TestComponentHandler handler;
    // The calls go through two different interfaces of one object. Both must end in the same list,
    // or the order across them, such as a group edit around a parameter edit, would be lost.
    IComponentHandler& plain = handler;
    IComponentHandler2& second = handler;
    second.startGroupEdit();
    plain.beginEdit(3);
    plain.performEdit(3, 0.25);
    plain.endEdit(3);
    second.finishGroupEdit();
    plain.restartComponent(kLatencyChanged);
    second.setDirty(true);
    second.requestOpenEditor(ViewType::kEditor);

    EXPECT_EQ(handler.Calls(),
              (std::vector<Call>{Call::StartGroupEdit(), Call::BeginEdit(3), Call::PerformEdit(3, 0.25),
                                 Call::EndEdit(3), Call::FinishGroupEdit(), Call::RestartComponent(kLatencyChanged),
                                 Call::SetDirty(true), Call::RequestOpenEditor("editor")}));
    handler.ClearCalls();
    EXPECT_TRUE(handler.Calls().empty());
}

TEST(TestComponentHandler, OffersItsExtensionsAsSwitched)
{
    struct Case
    {
        bool handler2;
        TestComponentHandler::ContextMenus menus;
        bool answers2;
        bool answers3;
    };
    // A handler that refuses menus still offers IComponentHandler3. The refusal comes later, from
    // createContextMenu, so only kNoInterface makes the query itself fail.
    const Case cases[] = {
        {true, TestComponentHandler::ContextMenus::kMade, true, true},
        {true, TestComponentHandler::ContextMenus::kRefused, true, true},
        {false, TestComponentHandler::ContextMenus::kNoInterface, false, false},
    };
    for (const Case& c : cases)
    {
        TestComponentHandler handler;
        handler.SetAnswersHandler2(c.handler2);
        handler.SetContextMenus(c.menus);
        // The handler reaches FUnknown through several interfaces, so the conversion has to name
        // one of them to be unambiguous.
        FUnknown* unknown = static_cast<IComponentHandler*>(&handler);
        EXPECT_TRUE(FUnknownPtr<IComponentHandler>(unknown));
        EXPECT_EQ(static_cast<bool>(FUnknownPtr<IComponentHandler2>(unknown)), c.answers2);
        EXPECT_EQ(static_cast<bool>(FUnknownPtr<IComponentHandler3>(unknown)), c.answers3);
        // The smart pointers above are temporaries that release at the end of their statements, so
        // no reference may remain.
        EXPECT_EQ(handler.RefCount(), 1);
    }
}

// A plug-in asking for its parameter's menu as the SDK's documentation shows it.
class ContextMenuRequest : public testing::Test
{
protected:
    // Asks for the menu, pops it up at (x, y) and releases it; answers whether a menu came.
    bool ShowMenu(const ParamID* id, UCoord x, UCoord y)
    {
        FUnknownPtr<IComponentHandler3> handler3(static_cast<IComponentHandler*>(&handler));
        if (!handler3) return false;
        IContextMenu* menu = handler3->createContextMenu(&view, id);
        // This is the refusing host: the interface is there but gives no menu. A host without the
        // interface has already ended the function above.
        if (menu == nullptr) return false;
        menu->popup(x, y);
        // createContextMenu hands its caller a reference, and the plug-in has to give it back once
        // the popup is done.
        menu->release();
        return true;
    }

    TestComponentHandler handler;
    CPluginView view;
};

TEST_F(ContextMenuRequest, RecordsTheMenuForTheParameterAndItsPopup)
{
    const ParamID id = 3;
    ASSERT_TRUE(ShowMenu(&id, 120, 45));

    // The popup is not among the handler's calls. The menu keeps it with its position, which is
    // why the test goes on to look at the menus.
    EXPECT_EQ(handler.Calls(), std::vector<Call>{Call::CreateContextMenu(3)});
    const auto menus = handler.Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->ParamId(), 3u);
    EXPECT_EQ(menus[0]->View(), &view);
    ASSERT_EQ(menus[0]->Popups().size(), 1u);
    EXPECT_EQ(menus[0]->Popups()[0].x, 120);
    EXPECT_EQ(menus[0]->Popups()[0].y, 45);
    // The plug-in's reference is gone; the handler's list and this copy of it remain.
    EXPECT_EQ(menus[0]->RefCount(), 2);
    EXPECT_EQ(handler.RefCount(), 1);
}

TEST_F(ContextMenuRequest, MarksAMenuWithoutAParameter)
{
    // A null id asks for a menu that belongs to no parameter, and the record shows it as
    // kNoParamId.
    ASSERT_TRUE(ShowMenu(nullptr, 0, 0));
    EXPECT_EQ(handler.Calls(), std::vector<Call>{Call::CreateContextMenu(kNoParamId)});
}

TEST_F(ContextMenuRequest, AHostThatRefusesOrLacksMenusShowsNone)
{
    const ParamID id = 3;
    handler.SetContextMenus(TestComponentHandler::ContextMenus::kRefused);
    EXPECT_FALSE(ShowMenu(&id, 1, 1));
    // The request is recorded although it was refused, so a test can tell a plug-in that asked in
    // vain from one that never asked.
    EXPECT_EQ(handler.Calls(), std::vector<Call>{Call::CreateContextMenu(3)});

    handler.ClearCalls();
    handler.SetContextMenus(TestComponentHandler::ContextMenus::kNoInterface);
    EXPECT_FALSE(ShowMenu(&id, 1, 1));
    // Without the interface the plug-in has nothing to call, so here nothing is recorded.
    EXPECT_TRUE(handler.Calls().empty());
    EXPECT_TRUE(handler.Menus().empty());
    EXPECT_EQ(handler.RefCount(), 1);
}

TEST(TestContextMenu, KeepsTheItemsAPlugInAdds)
{
    TestContextMenu menu(nullptr, kNoParamId);
    IContextMenu::Item item{};
    item.tag = 5;
    ASSERT_EQ(menu.addItem(item, nullptr), kResultOk);
    // The same item is added again with another tag. The menu has to keep copies, since reading
    // back tag 6 at the end happens when the item itself says 5 again.
    item.tag = 6;
    ASSERT_EQ(menu.addItem(item, nullptr), kResultOk);
    EXPECT_EQ(menu.getItemCount(), 2);

    item.tag = 5;
    EXPECT_EQ(menu.removeItem(item, nullptr), kResultOk);
    // The first removal took the only entry with tag 5, so the second finds none and answers
    // kResultFalse.
    EXPECT_EQ(menu.removeItem(item, nullptr), kResultFalse);
    IContextMenu::Item out{};
    // The item with tag 6 was second and has moved up to index 0, which leaves index 1 outside the
    // list.
    ASSERT_EQ(menu.getItem(0, out, nullptr), kResultOk);
    EXPECT_EQ(out.tag, 6);
    EXPECT_EQ(menu.getItem(1, out, nullptr), kInvalidArgument);
}

// --- Plug frame ----------------------------------------------------------------------------

TEST(TestPlugFrame, AnswersAResizeWithTheViewsOnSizeUnlessToldNotTo)
{
    for (bool callsOnSize : {true, false})
    {
        SCOPED_TRACE(callsOnSize);
        TestPlugFrame frame;
        frame.SetCallsOnSize(callsOnSize);
        CPluginView view;
        ViewRect wanted(0, 0, 406, 388);
        EXPECT_EQ(frame.resizeView(&view, &wanted), kResultOk);

        ASSERT_EQ(frame.Resizes().size(), 1u);
        EXPECT_EQ(frame.Resizes()[0].view, &view);
        EXPECT_EQ(frame.Resizes()[0].rect.right, 406);
        EXPECT_EQ(frame.Resizes()[0].rect.bottom, 388);
        ViewRect size;
        view.getSize(&size);
        // The view starts with an empty size and takes a new one only through onSize. Without that
        // call it stays at 0 by 0, although resizeView answered kResultOk and recorded the
        // request.
        EXPECT_EQ(size.getWidth(), callsOnSize ? 406 : 0);
        EXPECT_EQ(size.getHeight(), callsOnSize ? 388 : 0);

        EXPECT_EQ(frame.resizeView(nullptr, &wanted), kInvalidArgument);
        EXPECT_EQ(frame.resizeView(&view, nullptr), kInvalidArgument);
        // Requests with a null view or rectangle are refused before they are recorded, so only the
        // first one is listed.
        EXPECT_EQ(frame.Resizes().size(), 1u);
    }
}

}  // namespace

// --- Every host object ---------------------------------------------------------------------

// A plug-in that asks with a null out pointer gets kInvalidArgument, and no reference is taken.
TEST(HostObjects, AnswerANullOutPointerWithInvalidArgument)
{
    struct Case
    {
        const char* name;
        IPtr<FUnknown> object;
        // TUID is an array type, which cannot be copied into a member from another array, so the
        // case refers to the interface's own constant.
        const TUID& iid;
    };
    // owned takes over the reference that new gave without adding another, so each object goes
    // away with the table.
    const Case cases[] = {
        {"HostContext", owned(static_cast<IHostApplication*>(new HostContext)), IHostApplication::iid},
        {"TestComponentHandler", owned(static_cast<IComponentHandler*>(new TestComponentHandler)),
         IComponentHandler::iid},
        {"TestContextMenu", owned(new TestContextMenu(nullptr, 0)), IContextMenu::iid},
        {"TestEventList", owned(new TestEventList), IEventList::iid},
        {"TestParamValueQueue", owned(new TestParamValueQueue), IParamValueQueue::iid},
        {"TestParameterChanges", owned(new TestParameterChanges), IParameterChanges::iid},
        {"TestPlugFrame", owned(new TestPlugFrame), IPlugFrame::iid},
        {"FailingStream", owned(new FailingStream), IBStream::iid},
        {"TruncatedStream", owned(new TruncatedStream({1, 2}, TruncatedStream::PastEnd::kFails)), IBStream::iid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // addRef answers the new count. If release then answers one less, none of the three
        // queries in between has taken a reference.
        const uint32 references = c.object->addRef();
        EXPECT_EQ(c.object->queryInterface(FUnknown::iid, nullptr), kInvalidArgument);
        EXPECT_EQ(c.object->queryInterface(c.iid, nullptr), kInvalidArgument);
        // None of these objects offers IPluginFactory. Getting kInvalidArgument and not
        // kNoInterface shows that the null pointer is checked before the id.
        EXPECT_EQ(c.object->queryInterface(IPluginFactory::iid, nullptr), kInvalidArgument);
        EXPECT_EQ(c.object->release(), references - 1);

        // The same query with a proper pointer must succeed, which rules out an object that simply
        // refuses every query. The reference it gives is released at once.
        void* answered = nullptr;
        ASSERT_EQ(c.object->queryInterface(c.iid, &answered), kResultOk);
        ASSERT_NE(answered, nullptr);
        static_cast<FUnknown*>(answered)->release();
    }
}
