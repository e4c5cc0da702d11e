/*
 * Checks how audio blocks cross between a host's float buffers and the double scratch buffers of a
 * plug-in's lines, in processing and in bypass. The usual path is that SetBlockLength sizes the
 * scratch buffers, ImportInputs widens host samples into the input lines, and RenderFloat or
 * RenderFloatBypassed fills the output lines and narrows them into the connected host buffers.
 * Sizing has to come first, since a new length zeroes the samples. Sentinels written before a call
 * show which samples it touched. PassThroughFloat is checked from host buffer to host buffer, and
 * ILatencyDelay by itself, without a plug-in.
 */
#include "framework/core/IEffectBase.h"

#include "framework/core/ILatencyDelay.h"
#include "tests/framework/core/TestEffect.h"
#include "tests/support/HeapFailureScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Both sentinels are exact in binary, so they can be compared with ==, and neither occurs among
// the samples that the tests feed or expect from rendering.
constexpr double kSentinel = 9.5;
constexpr float kHostSentinel = -7.25f;

// Overwrites the used part of the buffer only. A buffer that has not been sized yet has no used
// bytes and takes no sentinel, so SetBlockLength has to run before this.
void FillScratch(GrowBuffer& scratch, double value)
{
    auto* samples = static_cast<double*>(scratch.Data());
    // Used() counts bytes, so it is divided by the sample size: 512 used bytes are 64 samples.
    for (int32_t j = 0; j < scratch.Used() / static_cast<int32_t>(sizeof(double)); ++j) samples[j] = value;
}

// True when every sample of the scratch buffer is `value`.
bool ScratchHolds(const GrowBuffer& scratch, double value)
{
    const auto* samples = static_cast<const double*>(scratch.Data());
    // An empty buffer passes for any value, because the loop never runs. Where the length matters,
    // Used() has to be checked as well.
    for (int32_t j = 0; j < scratch.Used() / static_cast<int32_t>(sizeof(double)); ++j)
        if (samples[j] != value) return false;
    return true;
}

// A plug-in with its scratch buffers sized and every line connected to a host buffer of its own,
// as the 32-bit path of `process` leaves it before rendering.
class HostBlock
{
public:
    // Inputs start silent and outputs start at the sentinel, so an output frame that rendering
    // never wrote can be told from one that was rendered as silence.
    HostBlock(TestEffect& effect, int frames)
        : hostInputs(effect.InputLineCount(), std::vector<float>(frames, 0.0f)),
          hostOutputs(effect.OutputLineCount(), std::vector<float>(frames, kHostSentinel))
    {
        effect.SetBlockLength(frames);
        // The pointers are taken once, here. Tests may later assign sample lists of up to `frames`
        // values, which reuse the vector's storage; a longer list would move the samples and leave
        // these pointers dangling.
        for (auto& channel : hostInputs) inputPointers.push_back(channel.data());
        for (auto& channel : hostOutputs) outputPointers.push_back(channel.data());
        effect.ConnectAll(outputPointers.data());
    }

    // One vector per line, in line order, each as long as the block given to the constructor.
    std::vector<std::vector<float>> hostInputs;
    std::vector<std::vector<float>> hostOutputs;
    // Points into hostInputs, in the form of the channel array that a host passes. A copy of a
    // HostBlock would still point at the samples of the block it was copied from.
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
};

// Setting the current length again must not disturb the samples, while any change of length, up or
// down, must leave the whole block silent.
TEST(IEffectBaseSetBlockLength, SameLengthKeepsTheSamplesAnotherLengthZeroesThem)
{
    struct Case
    {
        int first;
        int second;
        bool keeps;
    };
    const Case cases[] = {
        {64, 64, true},
        {64, 128, false},
        {64, 32, false},  // a shrink keeps the block but not its samples
        {64, 4096, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        TestEffect effect;
        effect.SetBlockLength(c.first);
        for (int i = 0; i < 2; ++i)
        {
            // The sentinel stands for samples of an earlier block, which then either survive the
            // second call or are replaced by zeros.
            FillScratch(effect.InputLineAt(i)->scratch, kSentinel);
            FillScratch(effect.OutputLineAt(i)->scratch, kSentinel);
        }
        effect.SetBlockLength(c.second);

        EXPECT_EQ(effect.BlockLength(), c.second);
        const double expected = c.keeps ? kSentinel : 0.0;
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            // Used() is in bytes and a sample is an 8-byte double: 128 frames give 1024 bytes.
            EXPECT_EQ(effect.InputLineAt(i)->scratch.Used(), c.second * 8);
            EXPECT_EQ(effect.OutputLineAt(i)->scratch.Used(), c.second * 8);
            EXPECT_TRUE(ScratchHolds(effect.InputLineAt(i)->scratch, expected));
            EXPECT_TRUE(ScratchHolds(effect.OutputLineAt(i)->scratch, expected));
            // The slots of unconnected lines point at their own, possibly moved, scratch buffers.
            EXPECT_EQ(effect.Inputs()[i], effect.InputLineAt(i)->Scratch());
            EXPECT_EQ(effect.Outputs()[i], effect.OutputLineAt(i)->Scratch());
        }
    }
}

// Sizing is all or nothing across the lines: one buffer that cannot grow takes the block length,
// and the used size of every other buffer, down to zero.
TEST(IEffectBaseSetBlockLength, BuffersThatCannotBeHadLeaveNoBlockLength)
{
    // The first, the third or the last of the four scratch buffers cannot grow: none of them
    // may then promise more samples than another holds.
    for (int failing : {1, 3, 4})
    {
        SCOPED_TRACE(testing::Message() << "buffer " << failing << " fails");
        TestEffect effect;
        effect.SetBlockLength(64);
        {
            // Each buffer that grows in place or moves is one request.
            auto heap = HeapFailureScope::FromRequest(failing);
            // 100000 frames need 800000 bytes per buffer, far more than the blocks made for 64
            // frames, so every buffer has to go to the heap. One refused request alone would not
            // be enough, as GrowBuffer answers it by trying a fresh block.
            effect.SetBlockLength(100000);
        }
        // With the fourth buffer failing, the first three have already grown, so they have to be
        // emptied again for this to hold.
        EXPECT_EQ(effect.BlockLength(), 0);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(effect.InputLineAt(i)->scratch.Used(), 0) << "input " << i;
            EXPECT_EQ(effect.OutputLineAt(i)->scratch.Used(), 0) << "output " << i;
        }

        // Once the heap serves again, sizing works.
        effect.SetBlockLength(64);
        // The failure must not stick: going from length 0 back to 64 has to count as a change and
        // size every buffer anew.
        EXPECT_EQ(effect.BlockLength(), 64);
        EXPECT_EQ(effect.OutputLineAt(1)->scratch.Used(), 64 * 8);
    }
}

TEST(IEffectBaseImportInputs, ConnectedLinesFromStartTakeTheHostChannelsInOrder)
{
    struct Case
    {
        bool connected[2];
        // `start` and `count` pick a range of lines, not of host channels. An unconnected line in
        // the range uses up one of the count but no channel.
        int start;
        int count;
        // The host channel that each line takes, or -1 when the line keeps its samples.
        int takes[2];
    };
    const Case cases[] = {
        {{true, true}, 0, 2, {0, 1}},   {{false, true}, 0, 2, {-1, 0}},  // an unconnected line uses up no host channel
        {{true, false}, 0, 2, {0, -1}}, {{true, true}, 1, 5, {-1, 0}},  // start + count beyond the lines stops at the last
        {{true, true}, 0, 1, {0, -1}},  {{true, true}, 2, 1, {-1, -1}}, {{true, true}, 0, 0, {-1, -1}},
    };
    constexpr int kFrames = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "connected " << c.connected[0] << c.connected[1] << ", start " << c.start
                                        << ", count " << c.count);
        TestEffect effect;
        effect.SetBlockLength(kFrames);
        for (int i = 0; i < 2; ++i)
        {
            // Lines that take nothing must come out with the sentinel intact, so import may
            // neither zero them nor write to them.
            effect.InputLineAt(i)->connected = c.connected[i];
            FillScratch(effect.InputLineAt(i)->scratch, kSentinel);
        }

        // Exactly as many host channels as the lines take: a read past them is out of bounds.
        int taken = 0;
        // For takes {-1, 0} this gives one channel. In the last two cases it gives none, and the
        // channel array stays empty.
        for (int line : c.takes) taken += line >= 0 ? 1 : 0;
        std::vector<std::vector<float>> host(taken, std::vector<float>(kFrames));
        std::vector<float*> channels;
        for (int h = 0; h < taken; ++h)
        {
            // Channel 0 carries 10 to 13 and channel 1 carries 20 to 23, so each value names both
            // its channel and its frame.
            for (int j = 0; j < kFrames; ++j) host[h][j] = static_cast<float>(10 * (h + 1) + j);
            channels.push_back(host[h].data());
        }
        effect.ImportInputs(c.start, c.count, channels.data(), kFrames);

        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(testing::Message() << "line " << i);
            const double* scratch = effect.InputLineAt(i)->Scratch();
            // The slot that processing reads from has to point at the line's scratch buffer
            // whether or not the line took a channel.
            EXPECT_EQ(effect.Inputs()[i], scratch);
            for (int j = 0; j < kFrames; ++j)
            {
                const double expected = c.takes[i] >= 0 ? 10.0 * (c.takes[i] + 1) + j : kSentinel;
                EXPECT_EQ(scratch[j], expected) << "frame " << j;
            }
        }
    }
}

// Widening float to double loses nothing, so inputs are compared exactly. Narrowing back has to
// round, which is checked with values that no float can hold.
TEST(IEffectBaseRenderFloat, HostSamplesCrossExactlyAndResultsRoundToNearest)
{
    FourParamEffect effect;
    HostBlock block(effect, 3);
    block.hostInputs[0] = {1.0f, -0.5f, 0.25f};
    block.hostInputs[1] = {0.25f, 1.0f, -0.5f};
    effect.ImportInputs(0, 2, block.inputPointers.data(), 3);
    // The hook stands in for the plug-in's processing and ignores its inputs, so the outputs
    // depend only on the narrowing.
    effect.processHook = [](double* const*, double* const* outputs, int frames)
    {
        for (int j = 0; j < frames; ++j)
        {
            outputs[0][j] = 0.1;
            // The negative values catch a conversion that always rounds upward: it would pass for
            // 0.1, whose nearest float lies above it, but fail for -0.1, whose nearest float lies
            // below it.
            outputs[1][j] = -0.1 * j;
        }
    };
    effect.RenderFloat(3);

    ASSERT_EQ(effect.processCalls, 1);
    EXPECT_EQ(effect.processFrames, 3);
    const double expectedIn[2][3] = {{1.0, -0.5, 0.25}, {0.25, 1.0, -0.5}};
    // seenInputs holds what processing was given, so this checks the import apart from the output
    // side.
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(effect.seenInputs[c][j], expectedIn[c][j]) << c << ":" << j;
    for (int j = 0; j < 3; ++j)
    {
        // 0.1f is the float nearest 0.1; truncation would give the one below it.
        EXPECT_EQ(block.hostOutputs[0][j], 0.1f) << j;
        EXPECT_EQ(block.hostOutputs[1][j], static_cast<float>(-0.1 * j)) << j;
    }
}

// Every frame crosses, whether it falls in a whole group of frames or in the rest after them, and
// the host's frames are taken from the first frame asked for.
TEST(IEffectBaseRenderFloat, EveryFrameFromTheFirstCrossesBothWays)
{
    struct Case
    {
        int frames;
        int firstFrame;
    };
    // The counts lie below, at and between multiples of four. The last two cases read host frames
    // 3 to 13 and 5 to 12, both within the 16 frames available.
    const Case cases[] = {{1, 0}, {4, 0}, {5, 0}, {11, 0}, {11, 3}, {8, 5}};
    constexpr int kHostFrames = 16;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " frames from " << c.firstFrame);
        TestEffect effect;
        HostBlock block(effect, kHostFrames);
        for (int j = 0; j < kHostFrames; ++j)
        {
            // Steps of 1/64 and 1/32 are exact in a float, and every frame differs, so a skipped,
            // repeated or shifted frame shows up. The sign tells the channels apart.
            block.hostInputs[0][j] = 1.0f + j / 64.0f;
            block.hostInputs[1][j] = -1.0f - j / 32.0f;
        }
        effect.processHook = [](double* const* inputs, double* const* outputs, int frames)
        {
            // Adding 0.1 makes the results inexact as floats, so the output side has to round in
            // every frame, in whole groups and in the rest alike.
            for (int channel = 0; channel < 2; ++channel)
                for (int j = 0; j < frames; ++j) outputs[channel][j] = inputs[channel][j] + 0.1;
        };
        // The first frame shifts only where the host's inputs are read. The results still land at
        // the start of the scratch and host output buffers.
        effect.ImportInputs(0, 2, block.inputPointers.data(), c.frames, c.firstFrame);
        effect.RenderFloat(c.frames);

        for (int channel = 0; channel < 2; ++channel)
            for (int j = 0; j < kHostFrames; ++j)
            {
                // The fallback to index 0 only keeps the read inside the array. With first frame
                // 5, j = 11 would reach index 16, but 11 is past the 8 rendered frames and the
                // input is not used there.
                const double input = block.hostInputs[channel][c.firstFrame + j < kHostFrames ? c.firstFrame + j : 0];
                // Frames after the block keep the sentinel, which catches a group conversion that
                // writes past the requested count.
                const float expected = j < c.frames ? static_cast<float>(input + 0.1) : kHostSentinel;
                EXPECT_EQ(block.hostOutputs[channel][j], expected) << "channel " << channel << ", frame " << j;
            }
    }
}

TEST(IEffectBaseRenderFloat, UnconnectedOutputLinesWriteNothingToTheHost)
{
    TestEffect effect;
    HostBlock block(effect, 4);
    block.hostInputs[0] = {1, 2, 3, 4};
    block.hostInputs[1] = {5, 6, 7, 8};
    // This has to follow the HostBlock, whose constructor connects every line.
    effect.OutputLineAt(0)->connected = false;
    effect.ImportInputs(0, 2, block.inputPointers.data(), 4);
    effect.RenderFloat(4);

    EXPECT_EQ(block.hostOutputs[0], std::vector<float>(4, kHostSentinel));
    EXPECT_EQ(block.hostOutputs[1], (std::vector<float>{5, 6, 7, 8}));
}

// Each output takes the input of the same index. With two inputs and three outputs, the third has
// no source and has to be written with zeros.
TEST(IEffectBaseProcessAudioBlock, DefaultCopiesTheInputsAndZeroesTheRemainingOutputs)
{
    TestEffect effect(FourParamEffect::Config("2-3"));
    ASSERT_EQ(effect.InputLineCount(), 2);
    ASSERT_EQ(effect.OutputLineCount(), 3);
    HostBlock block(effect, 4);
    block.hostInputs[0] = {1, 2, 3, 4};
    block.hostInputs[1] = {-1, -2, -3, -4};
    // Sizing has already zeroed this buffer, so without the sentinel the test would pass even if
    // processing never touched the third output.
    FillScratch(effect.OutputLineAt(2)->scratch, kSentinel);
    effect.ImportInputs(0, 2, block.inputPointers.data(), 4);
    effect.RenderFloat(4);

    EXPECT_EQ(effect.processCalls, 1);
    EXPECT_EQ(block.hostOutputs[0], (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(block.hostOutputs[1], (std::vector<float>{-1, -2, -3, -4}));
    EXPECT_EQ(block.hostOutputs[2], std::vector<float>(4, 0.0f));
}

// Inputs and outputs are the same arrays here. Zeroing the outputs before copying would destroy
// the samples.
TEST(IEffectBaseProcessAudioBlock, DefaultInPlaceKeepsTheSamples)
{
    TestEffect effect;
    double left[] = {1, 2, 3};
    double right[] = {4, 5, 6};
    double* buffers[] = {left, right};
    effect.BaseProcessAudioBlock(buffers, buffers, 3);
    EXPECT_EQ(left[0], 1.0);
    EXPECT_EQ(left[2], 3.0);
    EXPECT_EQ(right[0], 4.0);
    EXPECT_EQ(right[2], 6.0);
}

// Bypass gives the same result as the default processing, but gets it without calling the plug-in,
// so a plug-in that changes the sound has no effect.
TEST(IEffectBaseRenderFloatBypassed, PassesThroughWithoutThePluginsProcessing)
{
    TestEffect effect(FourParamEffect::Config("2-3"));
    HostBlock block(effect, 4);
    block.hostInputs[0] = {1, 2, 3, 4};
    block.hostInputs[1] = {-1, -2, -3, -4};
    FillScratch(effect.OutputLineAt(2)->scratch, kSentinel);
    effect.processHook = [](double* const*, double* const* outputs, int frames)
    {
        // If the hook were called, 99 would show in all three outputs.
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < frames; ++j) outputs[c][j] = 99.0;
    };
    effect.ImportInputs(0, 2, block.inputPointers.data(), 4);
    effect.RenderFloatBypassed(4);

    EXPECT_EQ(effect.processCalls, 0);
    EXPECT_EQ(block.hostOutputs[0], (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(block.hostOutputs[1], (std::vector<float>{-1, -2, -3, -4}));
    EXPECT_EQ(block.hostOutputs[2], std::vector<float>(4, 0.0f));
}

// Without latency the bypass hands the host's samples on as they are, from the first frame asked
// for, to the output line of the same index; an output line that no input line feeds is silent.
TEST(IEffectBasePassThroughFloat, CopiesTheHostChannelsOfTheFedInputLines)
{
    struct Case
    {
        const char* what;
        const char* channels;
        bool connected[2];
        // When set, each output line writes to the same host memory that its input is read from.
        bool inPlace;
        int firstFrame;
        // The input channel that each host output shows from the first frame on; -1 silence.
        std::vector<int> shows;
    };
    const Case cases[] = {
        {"both lines fed", "2-2", {true, true}, false, 0, {0, 1}},
        {"from a later frame", "2-2", {true, true}, false, 3, {0, 1}},
        {"in place", "2-2", {true, true}, true, 2, {0, 1}},
        // The first host channel feeds the first connected line.
        {"first line not fed", "2-2", {false, true}, false, 0, {-1, 0}},
        {"second line not fed", "2-2", {true, false}, false, 0, {0, -1}},
        {"more outputs than inputs", "2-3", {true, true}, false, 0, {0, 1, -1}},
    };
    constexpr int kFrames = 9;
    constexpr int kHostFrames = 16;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestEffect effect(FourParamEffect::Config(c.channels));
        HostBlock block(effect, kHostFrames);
        for (int channel = 0; channel < 2; ++channel)
        {
            // Channel 0 carries 100 to 115 and channel 1 carries 200 to 215, so a swapped channel
            // or a shifted frame changes the value.
            effect.InputLineAt(channel)->connected = c.connected[channel];
            for (int j = 0; j < kHostFrames; ++j) block.hostInputs[channel][j] = 100.0f * (channel + 1) + j;
        }
        // Copied before the call, because in the in-place case the inputs are also the outputs.
        std::vector<std::vector<float>> inputs = block.hostInputs;
        if (c.inPlace)
            for (int channel = 0; channel < 2; ++channel)
                effect.OutputLineAt(channel)->hostDestination = block.hostInputs[channel].data() + c.firstFrame;
        else
            for (size_t channel = 0; channel < c.shows.size(); ++channel)
                effect.OutputLineAt(static_cast<int>(channel))->hostDestination =
                    block.hostOutputs[channel].data() + c.firstFrame;
        // The first frame is applied to the input pointers by the call; applying it to the
        // destinations too would shift the output twice.
        effect.PassThroughFloat(block.inputPointers.data(), c.firstFrame, kFrames);

        EXPECT_EQ(effect.processCalls, 0);
        for (size_t channel = 0; channel < c.shows.size(); ++channel)
        {
            const std::vector<float>& output = c.inPlace ? block.hostInputs[channel] : block.hostOutputs[channel];
            for (int j = 0; j < kHostFrames; ++j)
            {
                // Outside the window nothing may change. In place, with first frame 2 and 9
                // frames, frames 0, 1 and 11 to 15 keep their input, while separate outputs keep
                // the sentinel.
                float expected = c.inPlace ? inputs[channel][j] : kHostSentinel;
                if (j >= c.firstFrame && j < c.firstFrame + kFrames)
                    expected = c.shows[channel] >= 0 ? inputs[static_cast<size_t>(c.shows[channel])][j] : 0.0f;
                EXPECT_EQ(output[j], expected) << "output " << channel << ", frame " << j;
            }
        }
    }
}

// The delay has to carry samples over from one block to the next, so the result depends on the
// latency and not on how the five frames are split.
TEST(IEffectBaseRenderFloatBypassed, LatencyDelaysEveryChannelAcrossBlocks)
{
    struct Case
    {
        int latency;
        std::vector<int> blocks;  // frames per block, 5 in all
        std::vector<float> expected;
    };
    // The input is 1 to 5. With latency 3 and blocks of 2 and 3, the first block gives 0, 0 and
    // the second 0, 1, 2. With latency 5 nothing comes out within the five frames.
    const Case cases[] = {
        {3, {5}, {0, 0, 0, 1, 2}}, {3, {2, 3}, {0, 0, 0, 1, 2}}, {3, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 2}},
        {1, {5}, {0, 1, 2, 3, 4}}, {1, {3, 2}, {0, 1, 2, 3, 4}}, {5, {4, 1}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "latency " << c.latency << ", first block " << c.blocks[0]);
        TestEffect effect;
        effect.MakeLatencyDelay();
        effect.SetLatencySamples(c.latency);
        ASSERT_EQ(effect.Latency(), c.latency);
        HostBlock block(effect, 5);
        std::vector<float> outLeft;
        std::vector<float> outRight;
        // Runs on across the blocks, so together they form one continuous signal.
        float next = 1.0f;
        for (int frames : c.blocks)
        {
            for (int j = 0; j < frames; ++j)
            {
                block.hostInputs[0][j] = next;
                block.hostInputs[1][j] = -10.0f * next;
                next += 1.0f;
            }
            effect.ImportInputs(0, 2, block.inputPointers.data(), frames);
            effect.RenderFloatBypassed(frames);
            // Only the frames just rendered are collected; the rest of the host buffer holds older
            // output or the sentinel.
            outLeft.insert(outLeft.end(), block.hostOutputs[0].begin(), block.hostOutputs[0].begin() + frames);
            outRight.insert(outRight.end(), block.hostOutputs[1].begin(), block.hostOutputs[1].begin() + frames);
        }
        EXPECT_EQ(effect.processCalls, 0);
        EXPECT_EQ(outLeft, c.expected);
        std::vector<float> expectedRight;
        // Silence becomes -0.0f here, which still compares equal to 0.
        for (float v : c.expected) expectedRight.push_back(-10.0f * v);
        EXPECT_EQ(outRight, expectedRight) << "channels share or swap their rings";
    }
}

// Samples delayed under an earlier setting must not come out after the latency is set again.
TEST(IEffectBaseRenderFloatBypassed, NewLatencyStartsFromSilence)
{
    TestEffect effect;
    effect.MakeLatencyDelay();
    effect.SetLatencySamples(2);
    HostBlock block(effect, 3);
    block.hostInputs[0] = {1, 2, 3};
    effect.ImportInputs(0, 2, block.inputPointers.data(), 3);
    effect.RenderFloatBypassed(3);

    // The same value is set on purpose. The first block left 2 and 3 waiting in the delay; if they
    // were kept, the second block would give 2, 3, 4 instead of 0, 0, 4.
    effect.SetLatencySamples(2);
    block.hostInputs[0] = {4, 5, 6};
    effect.ImportInputs(0, 2, block.inputPointers.data(), 3);
    effect.RenderFloatBypassed(3);
    EXPECT_EQ(block.hostOutputs[0], (std::vector<float>{0, 0, 4}));
}

// Reading and writing the same buffer works only if each input sample is stored before the delayed
// one replaces it. Blocks shorter than, equal to and longer than the delay are tried.
TEST(ILatencyDelay, IsExactInPlace)
{
    struct Case
    {
        int32_t length;
        std::vector<int> blocks;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {3, {5}, {0, 0, 0, 1, 2}},
        {3, {2, 3}, {0, 0, 0, 1, 2}},
        {1, {5}, {0, 1, 2, 3, 4}},
        {1, {1, 4}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", first block " << c.blocks[0]);
        ILatencyDelay delay(2, 2);
        delay.SetLength(c.length);
        ASSERT_EQ(delay.Length(), c.length);
        std::vector<double> outLeft;
        std::vector<double> outRight;
        double next = 1.0;
        for (int frames : c.blocks)
        {
            std::vector<double> left(frames);
            std::vector<double> right(frames);
            for (int j = 0; j < frames; ++j)
            {
                left[j] = next;
                right[j] = 100.0 + next;
                next += 1.0;
            }
            // The same pointer array serves as input and output, so after the call `left` and
            // `right` hold the delayed signal.
            double* buffers[] = {left.data(), right.data()};
            delay.ProcessBlock(buffers, buffers, frames);
            outLeft.insert(outLeft.end(), left.begin(), left.end());
            outRight.insert(outRight.end(), right.begin(), right.end());
        }
        EXPECT_EQ(outLeft, c.expected);
        std::vector<double> expectedRight;
        // The input starts at 1, so a 0 can only be the initial silence, which has no offset of
        // 100 on the right channel either.
        for (double v : c.expected) expectedRight.push_back(v == 0.0 ? 0.0 : 100.0 + v);
        EXPECT_EQ(outRight, expectedRight);
    }
}

// The delay writes only outputs that have an input of the same index. Silencing the others is left
// to the caller, unlike in the plug-in's default processing.
TEST(ILatencyDelay, LeavesOutputsBeyondTheInputsAlone)
{
    ILatencyDelay delay(1, 2);
    delay.SetLength(1);
    double in[] = {1, 2};
    double out0[] = {kSentinel, kSentinel};
    double out1[] = {kSentinel, kSentinel};
    double* inputs[] = {in};
    double* outputs[] = {out0, out1};
    delay.ProcessBlock(inputs, outputs, 2);
    // A delay of one frame turns 1, 2 into 0, 1; the 2 stays inside the delay.
    EXPECT_EQ(out0[0], 0.0);
    EXPECT_EQ(out0[1], 1.0);
    EXPECT_EQ(out1[0], kSentinel);
    EXPECT_EQ(out1[1], kSentinel);
}

// A block without frames moves no sample in either direction, yet the plug-in's processing is
// still called once, with a frame count of 0.
TEST(IEffectBaseRender, ZeroFrameBlockConvertsNothingButStillProcesses)
{
    TestEffect effect;
    // Sized for four frames, so that there are samples to hold the sentinel; the zero is passed
    // only to the calls under test.
    HostBlock block(effect, 4);
    for (int i = 0; i < 2; ++i)
    {
        block.hostInputs[i] = {1, 2, 3, 4};
        effect.InputLineAt(i)->connected = true;
        FillScratch(effect.InputLineAt(i)->scratch, kSentinel);
        FillScratch(effect.OutputLineAt(i)->scratch, kSentinel);
    }
    effect.ImportInputs(0, 2, block.inputPointers.data(), 0);
    effect.RenderFloat(0);
    effect.RenderFloatBypassed(0);

    // The one call comes from RenderFloat; the bypass adds none.
    EXPECT_EQ(effect.processCalls, 1);
    EXPECT_EQ(effect.processFrames, 0);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ScratchHolds(effect.InputLineAt(i)->scratch, kSentinel));
        EXPECT_TRUE(ScratchHolds(effect.OutputLineAt(i)->scratch, kSentinel));
        EXPECT_EQ(block.hostOutputs[i], std::vector<float>(4, kHostSentinel));
    }
}

// Clearing silences the samples but leaves the used size alone, so the lines can be rendered again
// without being sized.
TEST(IEffectBaseClearScratchBuffers, ZeroesEveryLineAndKeepsTheLength)
{
    TestEffect effect(FourParamEffect::Config("2-3"));
    effect.SetBlockLength(16);
    for (int i = 0; i < 2; ++i) FillScratch(effect.InputLineAt(i)->scratch, kSentinel);
    for (int i = 0; i < 3; ++i) FillScratch(effect.OutputLineAt(i)->scratch, kSentinel);
    effect.ClearScratchBuffers();
    for (int i = 0; i < 2; ++i)
    {
        // 16 frames of 8-byte samples: the 128 used bytes must remain, as an emptied buffer would
        // pass the check for zeros.
        EXPECT_EQ(effect.InputLineAt(i)->scratch.Used(), 16 * 8);
        EXPECT_TRUE(ScratchHolds(effect.InputLineAt(i)->scratch, 0.0)) << "input " << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ScratchHolds(effect.OutputLineAt(i)->scratch, 0.0)) << "output " << i;
}

}  // namespace
