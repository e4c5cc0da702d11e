// libFuzzer target: a host that sends whatever it likes to process. The input is a script
// (tests/fuzz/ProcessScript.h) of set-ups, blocks and flushes with arbitrary parameter queues,
// events, block sizes and samples. Every block must leave the memory outside its buffers alone
// and, for finite input samples, give finite output samples no louder than the input.

#include "tests/fuzz/BlockCheck.h"
#include "tests/fuzz/Fail.h"
#include "tests/fuzz/FuzzReader.h"
#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/ProcessScript.h"
#include "tests/fuzz/StereoSignal.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace fuzz::script;

namespace
{

// Plays one script against one plug-in instance. The order of the reads is the script format: a
// read added, dropped or moved shifts the meaning of the bytes after it. The members below carry
// the last accepted set-up and the bus state from one command to the next, and Block derives its
// expectation from them.
class ProcessRun
{
public:
    ProcessRun(fuzz::FuzzReader& reader, bool longBlocks) : in(reader), longBlocks(longBlocks) {}

    void Play()
    {
        SetUp();
        // Past the end each read gives 0, which is kBlock, so without AtEnd a short script would
        // be padded with blocks up to the limit.
        for (int command = 0; command < kMostCommands && !in.AtEnd(); ++command)
        {
            switch (static_cast<Command>(in.Byte() % kCommandCount))
            {
            case kBlock: Block(command); break;
            case kSetUpAgain: SetUp(); break;
            case kFlush: Flush(); break;
            case kOutputBus:
                outputActive = (in.Byte() & 1) != 0;
                session.Component()->activateBus(kAudio, kOutput, 0, outputActive);
                break;
            case kCommandCount: break;
            }
        }
    }

private:
    void SetUp()
    {
        const uint8_t flags = in.Byte();
        const double rate = kSampleRates[in.Byte() % std::size(kSampleRates)];
        const uint16_t max = in.U16();
        // Any value but 0xFFFF lands in 0 .. 2048: 2048 stays, 2049 becomes 0 and 5000 becomes
        // 902.
        const int32 maxBlock = max == kNegativeMaxBlock ? -1 : max % (kLargestMaxBlock + 1);
        // The unsupported flag wins over the 64-bit one; 2 is neither kSample32 (0) nor kSample64
        // (1).
        const int32 size = (flags & kSetUpUnsupportedSize) != 0 ? 2
                           : (flags & kSetUp64Bit) != 0         ? kSample64
                                                                : kSample32;
        // Taken over even when the set-up is refused, as it only shapes the host's own buffers.
        inPlace = (flags & kSetUpInPlace) != 0;
        // A refused set-up leaves the previous one in force.
        if (session.SetUp(size, maxBlock, rate) != kResultOk) return;
        setUp = true;
        sampleSize = size;
        maxFrames = maxBlock;
    }

    double Value()
    {
        // There are 20 kinds: 0 to 17 pick from kValues, 18 reads a raw double and 19 a byte
        // scaled to 0 .. 1. A byte of 38 gives 18.
        const uint8_t which = in.Byte() % kValueKinds;
        if (which < kValueCount) return kValues[which];
        if (which == kRawValue) return in.F64();
        return in.Byte() / 255.0;
    }

    void ReadChanges()
    {
        // kNoList only withholds the list from process; the changes are read all the same. A count
        // of 0x80 is 128, and 128 % 7 = 2 changes still follow in the script.
        const uint8_t count = in.Byte();
        hasChanges = (count & kNoList) == 0;
        changes.Clear();
        for (int k = 0; k < count % 7; ++k)
        {
            const uint8_t target = in.Byte() % kTargetCount;
            ParamID id = target;
            switch (static_cast<Target>(target))
            {
            case kTargetAftertouch: id = fuzz::kAftertouchId; break;
            case kTargetPreset: id = fuzz::kPresetId; break;
            case kTargetBypass: id = fuzz::kBypassId; break;
            case kTargetGarbageId: id = in.U32(); break;
            case kTargetMissingQueue: changes.AddMissingQueue(); continue;
            case kTargetCount: break;
            }
            // The queue may be null, so the points are read either way to keep the script in step.
            host::TestParamValueQueue* queue = changes.AddQueue(id);
            const uint8_t points = in.Byte();
            for (int p = 0; p < (points & 3); ++p)
            {
                // Offset and value are read in statements of their own, because C++ leaves open
                // the order in which function arguments are evaluated.
                const int32 offset = in.Byte();
                const double value = Value();
                if (queue != nullptr) queue->Add(offset, value);
            }
            if (queue != nullptr) queue->SetFailsGetPoint((points & kPointsFail) != 0);
        }
    }

    int32 Offset(int32 frames)
    {
        switch (static_cast<OffsetKind>(in.Byte() % kOffsetCount))
        {
        // Scales the byte into the block: 128 in 512 frames gives 256. As the byte is at most 255,
        // the result stays below frames unless the block is empty, where it is 0.
        case kInside: return static_cast<int32>(static_cast<int64>(in.Byte()) * frames / 256);
        case kPastEnd: return frames + in.U16();
        case kRaw: return in.I32();
        case kLastFrame: return frames - 1;
        case kOffsetCount: break;
        }
        return 0;
    }

    void ReadEvents(int32 frames)
    {
        // As with the changes, kNoList hides the events but they are still read: 0x80 % 9 is 2.
        const uint8_t count = in.Byte();
        hasEvents = (count & kNoList) == 0;
        events.Clear();
        for (int k = 0; k < count % 9; ++k)
        {
            const auto kind = static_cast<EventKind>(in.Byte() % kEventKindCount);
            const uint16 otherType = kind == kOtherType ? in.U16() : 0;
            const int32 offset = Offset(frames);
            // Through int8_t, so that bytes from 0x80 on give negative numbers: 0xFF is -1.
            const auto channel = static_cast<int16>(static_cast<int8_t>(in.Byte()));
            const auto pitch = static_cast<int16>(static_cast<int8_t>(in.Byte()));
            const auto velocity = static_cast<float>(Value());
            switch (kind)
            {
            case kNoteOn: events.AddNoteOn(offset, channel, pitch, velocity); break;
            case kNoteOff: events.AddNoteOff(offset, channel, pitch, velocity); break;
            case kPolyPressure: events.AddPolyPressure(offset, channel, pitch, velocity); break;
            case kOtherType:
            {
                Event event;
                std::memset(&event, 0, sizeof(event));
                event.type = otherType;
                event.sampleOffset = offset;
                events.Add(event);
                break;
            }
            case kUndeliverable: events.AddUndeliverable(); break;
            case kEventKindCount: break;
            }
        }
    }

    void ReadInput(host::ProcessBlock& block)
    {
        const int32 frames = block.Frames();
        std::vector<double> left(static_cast<size_t>(frames), 0.0);
        switch (static_cast<InputKind>(in.Byte() % kInputCount))
        {
        case kConstant: std::fill(left.begin(), left.end(), Value()); break;
        case kTone: left = fuzz::StereoSignal::Tone(frames, in.Byte() / 255.0); break;
        case kPattern:
        {
            // One to eight samples, never none, so the modulo below has a divisor: a byte of 10
            // gives 3.
            std::vector<double> pattern(in.Byte() % 8 + 1);
            for (double& sample : pattern) sample = in.F64();
            for (size_t i = 0; i < left.size(); ++i) left[i] = pattern[i % pattern.size()];
            break;
        }
        case kToneWithValue:
        {
            left = fuzz::StereoSignal::Tone(frames, 1.0);
            const double value = Value();
            const uint16_t at = in.U16();
            // The position is read even for an empty block, where the modulo is skipped because it
            // would divide by zero.
            if (frames > 0) left[at % frames] = value;
            break;
        }
        case kSilence:
        case kInputCount: break;
        }
        fuzz::StereoSignal::Write(block, left);
    }

    void Process(host::ProcessBlock& block)
    {
        block.SetParameterChanges(hasChanges ? &changes : nullptr);
        block.SetEvents(hasEvents ? &events : nullptr);
        const tresult result = session.Processor()->process(block.Data());
        if (result != kResultOk) fuzz::Fail("process answered %d", static_cast<int>(result));
    }

    // A block's frame count from the script: up to a few times the set-up maximum, or within it.
    int32 Frames()
    {
        // A maximum of -1 counts as 0, which keeps the divisor at 1 or more. With a maximum of
        // 512, long blocks run from 0 to 2049 frames (4 * 512 + 2 values) and the others from 0 to
        // 512.
        const int32 max = std::max(maxFrames, 0);
        return in.U16() % (longBlocks ? kBlockFactor * max + 2 : max + 1);
    }

    void Block(int number)
    {
        const int32 frames = Frames();
        const bool otherSize = (in.Byte() & kBlockOtherSize) != 0;
        const int32 size = otherSize ? (sampleSize == kSample64 ? kSample32 : kSample64) : sampleSize;
        ReadChanges();
        ReadEvents(frames);

        host::ProcessBlock block(host::ProcessBlock::Stereo(size, frames, inPlace));
        ReadInput(block);
        // Whatever the plug-in leaves unwritten shows as NaN.
        if (!inPlace) block.FillOutputs(std::numeric_limits<double>::quiet_NaN());

        fuzz::BlockCheck check;
        check.Capture(block);
        Process(block);
        // A block of another sample size, or one before any accepted set-up, owes no output, so
        // only its guards are checked.
        const auto expect = !setUp || otherSize ? fuzz::BlockCheck::Expect::kGuardsOnly
                            : outputActive      ? fuzz::BlockCheck::Expect::kRendered
                                                : fuzz::BlockCheck::Expect::kUntouched;
        check.Verify(block, expect, number);
    }

    void Flush()
    {
        const auto shape = static_cast<FlushShape>(in.Byte() % kFlushShapeCount);
        // Read for all shapes, used only by kNullChannels.
        const int32 frames = Frames();
        ReadChanges();
        // With 0 frames, a kInside offset is 0 and a kLastFrame one is -1.
        ReadEvents(0);

        std::unique_ptr<host::ProcessBlock> block;
        switch (shape)
        {
        case kNoBuses: block = std::make_unique<host::ProcessBlock>(); break;
        case kNullChannels:
        {
            host::ProcessBlock::Layout layout = host::ProcessBlock::Stereo(sampleSize, frames);
            layout.nullBuffers = true;
            block = std::make_unique<host::ProcessBlock>(layout);
            break;
        }
        case kEmptyBuffers:
        case kFlushShapeCount:
            block = std::make_unique<host::ProcessBlock>(host::ProcessBlock::Stereo(sampleSize, 0));
            break;
        }
        // Set here because a block built without a layout was not told the size of the set-up.
        block->Data().symbolicSampleSize = sampleSize;
        Process(*block);
        if (!block->GuardsIntact()) fuzz::Fail("a flush wrote outside its buffers");
    }

    fuzz::FuzzReader& in;
    const bool longBlocks;
    fuzz::FuzzSession session;
    host::TestParameterChanges changes;
    host::TestEventList events;
    bool hasChanges = false;
    bool hasEvents = false;
    bool setUp = false;
    bool inPlace = false;
    // Matches the FuzzSession constructor, which switches the output bus on.
    bool outputActive = true;
    int32 sampleSize = kSample32;
    int32 maxFrames = 0;
};

// Blocks longer than the set-up maximum, unless QUORVITAN_FUZZ_LONG_BLOCKS is 0: hosts are bound to
// the maximum, so a run may keep to it.
bool LongBlocks()
{
    const char* setting = std::getenv("QUORVITAN_FUZZ_LONG_BLOCKS");
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read once, on the first input, and kept for the whole run of the fuzzer.
    static const bool longBlocks = LongBlocks();
    fuzz::FuzzReader reader(data, size);
    ProcessRun run(reader, longBlocks);
    run.Play();
    return 0;
}
