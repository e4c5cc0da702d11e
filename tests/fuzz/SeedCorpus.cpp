// Writes the fuzzers' seed corpus: a few scripts of what hosts do, in FOLDER/state and
// FOLDER/process. The state seeds carry states that the plug-in itself wrote.
//   quorvitan_fuzz_seeds FOLDER

#include "product/EnvelopeParam.h"
#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/FuzzWriter.h"
#include "tests/fuzz/ProcessScript.h"
#include "tests/fuzz/StateScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace fuzz::script;

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Closing before the test flushes the buffer, so a failed late write is reported as well as a
// failed open. The folder has to exist, since ofstream creates none.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) std::fprintf(stderr, "quorvitan_fuzz_seeds: cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

// --- Process scripts ---

class ProcessSeed
{
public:
    struct Change
    {
        uint8_t target;
        double value;
    };
    struct Note
    {
        EventKind kind;
        OffsetKind how;
        int32_t offset;  // the scaled position, the frames past the end or the raw offset
        double velocity;
    };

    // The script opens with a bare set-up, without a command byte, so every seed starts from here;
    // Again writes the command byte first.
    ProcessSeed(uint8_t flags, uint8_t rate, uint16_t maxBlock) { SetUp(flags, rate, maxBlock); }

    ProcessSeed& SetUp(uint8_t flags, uint8_t rate, uint16_t maxBlock)
    {
        out.Byte(flags).Byte(rate).U16(maxBlock);
        return *this;
    }
    ProcessSeed& Again(uint8_t flags, uint8_t rate, uint16_t maxBlock)
    {
        out.Byte(kSetUpAgain);
        return SetUp(flags, rate, maxBlock);
    }
    // A block of a tone at full scale.
    ProcessSeed& Block(uint16_t frames, std::initializer_list<Change> changes, std::initializer_list<Note> notes)
    {
        BlockHead(frames, changes, notes);
        // Level 255 is read back as 255 / 255.0 = 1.0.
        out.Byte(kTone).Byte(255);
        return *this;
    }
    // A block of a constant, or of a tone with one sample of the value.
    ProcessSeed& BlockOf(uint16_t frames, InputKind kind, double value, std::initializer_list<Change> changes)
    {
        BlockHead(frames, changes, {});
        out.Byte(kind);
        // Fits kConstant and kToneWithValue, whose script goes on with a value; for the latter the
        // position follows, frame 256 in a block of 512.
        Value(value);
        if (kind == kToneWithValue) out.U16(frames / 2);
        return *this;
    }
    ProcessSeed& Flush(FlushShape shape, std::initializer_list<Change> changes, std::initializer_list<Note> notes)
    {
        // Zero frames, so that even kNullChannels claims no samples.
        out.Byte(kFlush).Byte(shape).U16(0);
        Changes(changes);
        Notes(notes);
        return *this;
    }
    ProcessSeed& OutputBus(bool on)
    {
        out.Byte(kOutputBus).Byte(on ? 1 : 0);
        return *this;
    }
    // Raw script bytes, for what the typed calls do not say.
    fuzz::FuzzWriter& Raw() { return out; }

    const std::vector<uint8_t>& Data() const { return out.Data(); }

private:
    void BlockHead(uint16_t frames, std::initializer_list<Change> changes, std::initializer_list<Note> notes)
    {
        out.Byte(kBlock).U16(frames).Byte(0);
        Changes(changes);
        Notes(notes);
    }
    void Value(double value)
    {
        // A value in the table costs one byte: 1.0 is index 1. Others, such as 0.1, and NaN, which
        // equals nothing, go out as kRawValue and eight bytes, while -0.0 equals 0.0 and is
        // written as index 0.
        const uint8_t index = ValueIndex(value);
        if (index < kValueCount)
            out.Byte(index);
        else
            out.Byte(kRawValue).F64(value);
    }
    void Changes(std::initializer_list<Change> changes)
    {
        // The reader takes this count modulo 7, so a list may hold six changes at most; seven
        // would be read as none and their bytes taken for what comes next.
        out.Byte(static_cast<uint8_t>(changes.size()));
        for (const Change& change : changes)
        {
            out.Byte(change.target);
            // A missing queue carries no points.
            if (change.target == kTargetMissingQueue) continue;
            if (change.target == kTargetGarbageId) out.U32(0x12345678);
            out.Byte(1).Byte(0);
            Value(change.value);
        }
    }
    void Notes(std::initializer_list<Note> notes)
    {
        // Modulo 9 in the reader: eight notes at most.
        out.Byte(static_cast<uint8_t>(notes.size()));
        for (const Note& note : notes)
        {
            out.Byte(note.kind);
            if (note.kind == kOtherType) out.U16(7);
            out.Byte(note.how);
            // Each kind takes its own number of bytes, one, two, four or none, and has to match
            // what ProcessRun::Offset reads, or the rest of the script shifts.
            switch (note.how)
            {
            case kInside: out.Byte(static_cast<uint8_t>(note.offset)); break;
            case kPastEnd: out.U16(static_cast<uint16_t>(note.offset)); break;
            case kRaw: out.I32(note.offset); break;
            case kLastFrame:
            case kOffsetCount: break;
            }
            out.Byte(0).Byte(60);
            Value(note.velocity);
        }
    }

    fuzz::FuzzWriter out;
};

// Indices into kSampleRates, not rates: 1 picks 48000 Hz.
constexpr uint8_t k48k = 1;
constexpr uint8_t k44k = 0;
constexpr uint8_t k96k = 2;

std::vector<std::pair<const char*, std::vector<uint8_t>>> ProcessSeeds()
{
    const ProcessSeed::Note noteOn{kNoteOn, kInside, 0, 1.0};
    // Inside offsets count in 256ths of the block: 128 is frame 256 of 512 and frame 128 of 256.
    const ProcessSeed::Note noteOnMiddle{kNoteOn, kInside, 128, 0.5};
    const ProcessSeed::Note noteOff{kNoteOff, kInside, 64, 0.0};
    const ProcessSeed::Note noteOffMiddle{kNoteOff, kInside, 128, 0.0};

    // A note through every stage: plainly, then with aftertouch pressing a full sustain, then inverted.
    ProcessSeed held(0, k48k, 512);
    // The note starts at frame 0 and ends at frame 128 of the fourth block (64 * 512 / 256), so it
    // is held for 3 * 512 + 128 = 1664 frames.
    held.Block(512, {}, {noteOn}).Block(512, {}, {}).Block(512, {}, {}).Block(512, {}, {noteOff}).Block(512, {}, {});
    held.Block(512, {{kAttackTime, 0.1}, {kDecayTime, 0.3}, {kSustainLevel, 1.0}, {kAftertouch, 1.0}}, {noteOn})
        .Block(512, {{kTargetAftertouch, 1.0}}, {})
        .Block(512, {{kSustainLevel, 0.5}}, {})
        .Block(512, {}, {noteOffMiddle})
        .Block(512, {{kInverse, 1.0}, {kBottomLevel, 0.9}}, {noteOnMiddle})
        .Block(512, {}, {noteOff})
        .Block(512, {}, {});

    // Both flags in one byte, 1 | 2 = 3: 64-bit samples with outputs written over the inputs.
    ProcessSeed automated(kSetUp64Bit | kSetUpInPlace, k44k, 256);
    automated.Block(256, {{kAttackShape, 1.0}, {kReleaseShape, 0.5}, {kVelocity, 1.0}}, {noteOnMiddle})
        .Block(256, {{kAftertouch, 1.0}, {kTargetAftertouch, 0.75}}, {})
        .Block(256, {{kInverse, 1.0}, {kBottomLevel, 0.5}}, {noteOffMiddle})
        .Block(256, {{kTargetBypass, 1.0}}, {noteOn})
        .Block(256, {{kTargetBypass, 0.0}, {kTargetPreset, 0.0}}, {noteOff})
        .Block(256, {{kTrigger, 1.0}}, {})
        .Block(256, {{kReset, 1.0}}, {})
        .Block(256, {{kReset, 0.0}, {kTrigger, 0.0}}, {});

    // Blocks longer than the set-up maximum, and notes that fall due in a later block.
    ProcessSeed longBlocks(0, k96k, 128);
    // With a maximum of 128 the reader takes frames % 514, so 300 and 512 survive. Where blocks
    // keep to the maximum it is % 129: 300 becomes 42 and 129 becomes 0. At 300 frames the first
    // note has offset 340, frame 40 of the next block.
    longBlocks.Block(300, {{kAttackTime, 0.0}}, {{kNoteOn, kPastEnd, 40, 1.0}})
        .Block(512, {}, {{kNoteOff, kInside, 200, 0.0}})
        .Block(129, {}, {noteOn})
        .Block(0, {}, {noteOff});

    // What no host should send: values beyond 0 .. 1, NaN, garbage identifiers and offsets.
    ProcessSeed garbage(kSetUp64Bit, k48k, 512);
    garbage
        .Block(512,
               {{kAttackShape, 2.0},
                {kTargetBypass, kNaN},
                {kTargetGarbageId, 1.0},
                {kTargetMissingQueue, 0.0},
                {kTargetPreset, 1.0}},
               {{kNoteOn, kRaw, 1 << 30, kNaN},
                {kNoteOn, kRaw, -5, 2.0},
                {kPolyPressure, kInside, 3, 1.0},
                {kOtherType, kInside, 0, 0.0},
                {kUndeliverable, kInside, 0, 0.0}})
        .Block(512, {{kTargetAftertouch, kInfinity}, {kBottomLevel, -1.0}, {kSustainLevel, 1e300}}, {})
        .BlockOf(512, kConstant, kNaN, {})
        .BlockOf(512, kToneWithValue, kInfinity, {})
        .BlockOf(512, kConstant, 1e-310, {})
        .BlockOf(512, kConstant, std::numeric_limits<float>::max(), {});

    // Set-ups that change between blocks, flushes, an output bus switched off and on again.
    ProcessSeed setUps(0, k44k, 1024);
    // With long blocks on, the block after the unsupported set-up keeps its 64 frames whether that
    // set-up is accepted or refused: 64 % 130 from a maximum of 32, or 64 % 258 from the 64 before
    // it.
    setUps.Flush(kNoBuses, {{kTrigger, 1.0}}, {noteOn})
        .Block(1024, {}, {})
        .Again(kSetUp64Bit, k48k, 64)
        .Block(64, {}, {noteOff})
        .OutputBus(false)
        .Block(64, {}, {noteOn})
        .OutputBus(true)
        .Again(kSetUpUnsupportedSize, k44k, 32)
        .Block(64, {}, {})
        .Flush(kNullChannels, {}, {noteOff})
        .Flush(kEmptyBuffers, {{kReset, 1.0}}, {});

    // No frames may be set up: blocks of one frame then have nowhere to render.
    ProcessSeed noRoom(0, k48k, 0);
    // 1 % (4 * 0 + 2) is 1, so one frame is sent against a maximum of 0; where blocks keep to the
    // maximum, 1 % 1 makes it an empty block.
    noRoom.Block(1, {}, {noteOn}).Block(0, {}, {}).Again(kSetUp64Bit, k48k, 0).Block(1, {}, {noteOff});

    return {{"held-note", held.Data()},  {"automation", automated.Data()}, {"long-blocks", longBlocks.Data()},
            {"garbage", garbage.Data()}, {"set-ups", setUps.Data()},       {"no-room", noRoom.Data()}};
}

// --- State scripts ---

std::vector<uint8_t> StateSeed(uint8_t flags, uint16_t limit, const std::vector<uint8_t>& state)
{
    fuzz::FuzzWriter out;
    // The state comes last and has no length before it, so nothing can be written after it.
    out.Byte(flags).U16(limit).Byte(64).Byte(200).Bytes(state);
    return out.Data();
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> StateSeeds()
{
    fuzz::FuzzSession session;
    const std::vector<uint8_t> defaults = session.State();

    // Every parameter at its maximum, and the bypass word (the state's last four bytes) at 1.
    for (ParamID id = 0; id < kParamCount; ++id) session.Controller()->setParamNormalized(id, 1.0);
    std::vector<uint8_t> maxima = session.State();
    // The low byte of the closing little-endian word, so the word reads 1.
    maxima[maxima.size() - 4] = 1;

    // Values no plug-in writes: NaN, infinities, far outside the ranges.
    std::vector<uint8_t> wild = defaults;
    const double values[] = {kNaN, kInfinity, -kInfinity, 1e300, -1e300, -1.0, 5.5};
    fuzz::FuzzWriter doubles;
    for (double value : values) doubles.F64(value);
    // Seven doubles cover the first 56 bytes, one value for each of the first seven parameters;
    // the rest, bypass word included, keeps its default.
    std::copy(doubles.Data().begin(), doubles.Data().end(), wild.begin());

    // Also the limit for the maxima, which have the same layout. Of the others, 60 ends four bytes
    // into the eighth double (7 * 8 + 4) and whole - 4 ends just before the bypass word.
    const uint16_t whole = static_cast<uint16_t>(defaults.size());
    return {
        {"defaults", StateSeed(kWhole, whole, defaults)},
        {"maxima-bypassed", StateSeed(kWhole | kThroughComponent | kState64Bit | kStateInPlace, whole, maxima)},
        {"cut-in-values", StateSeed(kTruncatedFails | kAgainWhileSetUp, 60, maxima)},
        {"no-bypass-word", StateSeed(kTruncatedDeliversNothing | kState64Bit, whole - 4, maxima)},
        {"wild-values", StateSeed(kWhole | kAgainWhileSetUp, whole, wild)},
        {"failing", StateSeed(kFailing | kComponentStateFirst, 0, defaults)},
        {"empty", StateSeed(kWhole, 0, {})},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: quorvitan_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    // WriteFile stands before the &&, so that one failed file does not stop the rest from being
    // written.
    for (const auto& seed : StateSeeds()) written = WriteFile(folder + "/state/" + seed.first, seed.second) && written;
    for (const auto& seed : ProcessSeeds())
        written = WriteFile(folder + "/process/" + seed.first, seed.second) && written;
    return written ? 0 : 1;
}
