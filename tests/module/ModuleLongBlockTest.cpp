// A host may send a block longer than the maximum it set up. The module renders it whole: a block
// twice the maximum sounds exactly as the two blocks of the maximum that it spans, with a note in
// its second half at its own frame, in every layout, bypassed or not, and the blocks after it
// continue alike.

#include "tests/module/ModuleFixture.h"

#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

constexpr int32 kMaximum = PluginSession::kBlockFrames;

// What one host block carries, its offsets counted from the start of the block.
struct HostBlock
{
    int32 frames;
    std::vector<int32> noteOns;
    std::vector<int32> noteOffs;
    bool bypass;  // 'bpas' on in this block
};

// The input of the frame `frame` of the whole run: a different value in every frame and on each
// channel, so that a frame rendered from the wrong place shows.
double InputAt(int32 channel, int32 frame)
{
    return 0.5 * std::sin(0.01 * frame + channel);
}

// Renders the blocks one after the other and answers every output sample, channel after channel
// within a frame.
std::vector<double> RenderRun(PluginSession& session, const BufferLayout& layout, const std::vector<HostBlock>& run)
{
    std::vector<double> outputs;
    int32 start = 0;
    for (const HostBlock& planned : run)
    {
        host::ProcessBlock block(host::ProcessBlock::Stereo(layout.sampleSize, planned.frames, layout.inPlace));
        host::TestEventList events;
        host::TestParameterChanges changes;
        for (int32 offset : planned.noteOns) events.AddNoteOn(offset, 0, 60, 0.8f);
        for (int32 offset : planned.noteOffs) events.AddNoteOff(offset, 0, 60);
        // A bottom level above silence, so that the closed envelope still passes the input.
        changes.AddChange(kBottomLevel, 0, session.Controller()->plainParamToNormalized(kBottomLevel, -12.0));
        changes.AddChange(kBypassId, 0, planned.bypass ? 1.0 : 0.0);
        block.SetEvents(&events);
        block.SetParameterChanges(&changes);
        for (int32 channel : {0, 1})
            for (int32 i = 0; i < planned.frames; ++i)
            {
                if (Sample64* samples = block.Input64(0, channel)) samples[i] = InputAt(channel, start + i);
                if (Sample32* samples = block.Input32(0, channel))
                    samples[i] = static_cast<Sample32>(InputAt(channel, start + i));
            }
        if (!layout.inPlace) block.FillOutputs(kUnwrittenOutput);

        EXPECT_EQ(session.Processor()->process(block.Data()), kResultOk);
        EXPECT_TRUE(block.GuardsIntact());
        for (int32 i = 0; i < planned.frames; ++i)
            for (int32 channel : {0, 1})
            {
                if (const Sample64* samples = block.Output64(0, channel)) outputs.push_back(samples[i]);
                if (const Sample32* samples = block.Output32(0, channel)) outputs.push_back(samples[i]);
            }
        start += planned.frames;
    }
    return outputs;
}

class ModuleLongBlock : public ModuleTest, public ::testing::WithParamInterface<BufferLayout>
{
};

INSTANTIATE_TEST_SUITE_P(Layouts, ModuleLongBlock, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<BufferLayout>& info)
                         { return std::string(info.param.name); });

TEST_P(ModuleLongBlock, RendersAsTheBlocksOfTheMaximumThatItSpans)
{
    IPtr<IPluginFactory> factory = loader->Factory();
    ASSERT_TRUE(factory) << loader->Error();
    // The note-off lies in the second half of the long block: at frame 188 of the second of the
    // two blocks it stands for.
    constexpr int32 kNoteOff = kMaximum + 188;
    for (bool bypass : {false, true})
    {
        SCOPED_TRACE(bypass ? "bypassed" : "not bypassed");
        const HostBlock after{kMaximum, {40}, {}, false};
        const std::vector<HostBlock> longRun = {{2 * kMaximum, {100}, {kNoteOff}, bypass}, after, after};
        const std::vector<HostBlock> shortRun = {
            {kMaximum, {100}, {}, bypass}, {kMaximum, {}, {kNoteOff - kMaximum}, bypass}, after, after};

        PluginSession longBlocks, shortBlocks;
        ASSERT_TRUE(longBlocks.Start(factory, GetParam())) << longBlocks.Error();
        ASSERT_TRUE(shortBlocks.Start(factory, GetParam())) << shortBlocks.Error();
        const std::vector<double> expected = RenderRun(shortBlocks, GetParam(), shortRun);
        const std::vector<double> actual = RenderRun(longBlocks, GetParam(), longRun);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "frame " << i / 2 << ", channel " << i % 2;
        EXPECT_NE(actual[2 * (2 * kMaximum - 1)], kUnwrittenOutput) << "the long block's last frame was written";
    }
}

}  // namespace
}  // namespace module_test
