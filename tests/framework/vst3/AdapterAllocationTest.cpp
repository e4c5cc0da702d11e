// process must not touch the heap once warmed up: a 512-frame block with parameter changes for
// records and for the adapter's own parameters, notes, aftertouch and a process context, in both
// sample sizes, rendered and bypassed.

#include "tests/framework/vst3/AdapterFixture.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeapFailureScope.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

namespace adapter_test
{
namespace
{

// Runs the plug-in on one fully loaded block and counts the heap requests of four repeats, after a
// first call that may still allocate. Each round builds a new plug-in, so the bypassed round gets
// a warm-up of its own. Two counters watch the same span, and both are read before the first
// expectation, so that nothing the test framework allocates enters the result. The last checks
// prove that the blocks were really processed.
constexpr int32 kFrames = 512;

class AdapterAllocation : public AdapterTest, public ::testing::WithParamInterface<int32>
{
};

TEST_P(AdapterAllocation, WarmedUpBlockWithChangesAndNotesAllocatesNothing)
{
    for (bool bypassed : {false, true})
    {
        SCOPED_TRACE(bypassed ? "bypassed" : "rendered");
        Make(TestPlugin::Options());
        Prepare(GetParam(), kFrames);
        host::ProcessBlock block(host::ProcessBlock::Stereo(GetParam(), kFrames));
        block.FillInputs(0.5);
        ProcessContext context{};
        context.tempo = 120.0;
        context.projectTimeSamples = 4096;
        block.SetContext(context);
        host::TestParameterChanges changes;
        host::TestEventList events;
        block.SetParameterChanges(&changes);
        block.SetEvents(&events);
        for (int i = 0; i < TestPlugin::kPlainCount; ++i)
        {
            changes.AddChange(i, 0, 0.25);
            changes.AddChange(i, 300, 0.75);
        }
        changes.AddChange(kAftertouchParamId, 10, 0.5);
        changes.AddChange(kPresetParamId, 0, 0.0);
        changes.AddChange(kBypassParamId, 0, bypassed ? 1.0 : 0.0);
        for (int32 offset = 0; offset < kFrames; offset += 64)
        {
            events.AddNoteOn(offset, 0, 60, 0.8f);
            events.AddNoteOff(offset + 32, 0, 60);
        }
        Process(block);  // warms up

        auto heap = HeapFailureScope::CountOnly();
        const int before = NewCalls();
        // Calls the processor directly and not through Process, whose expectations would run
        // inside the counted span.
        for (int repeat = 0; repeat < 4; ++repeat) processor->process(block.Data());
        const int newCallsDuring = NewCalls() - before;
        const int heapRequestsDuring = heap.Requests();
        EXPECT_EQ(heapRequestsDuring, 0);
        EXPECT_EQ(newCallsDuring, 0);

        // The blocks did what they were given.
        EXPECT_EQ(plugin->Bypassed(), bypassed);
        // Five calls have logged messages since Prepare cleared the logs: the warm-up and four
        // repeats. Each gives one aftertouch and 512 / 64 = 8 pairs of note on and note off, so 5
        // x 17 = 85.
        EXPECT_EQ(plugin->midi.Count(), 5 * (1 + 2 * kFrames / 64));
        EXPECT_DOUBLE_EQ(Output(block, 1, kFrames - 1), bypassed ? 0.5 : 0.5 * TestPlugin::kGain);
        EXPECT_TRUE(block.GuardsIntact());
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, AdapterAllocation, ::testing::Values(kSample32, kSample64),
                         [](const ::testing::TestParamInfo<int32>& info)
                         { return info.param == kSample64 ? "Sample64" : "Sample32"; });

}  // namespace
}  // namespace adapter_test
