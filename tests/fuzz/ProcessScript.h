#pragma once

#include "product/EnvelopeParam.h"

#include <cstdint>
#include <limits>

// The process fuzzer reads its input as a script of what a host does; the seed generator writes
// scripts in the same terms. All numbers are little-endian; past the input's end every number is 0.
//
//   Script   := SetUp Command*                         (at most kMostCommands commands)
//   SetUp    := flags:u8 rate:u8 maxBlock:u16
//               flags: kSetUp64Bit, kSetUpInPlace, kSetUpUnsupportedSize
//               rate: kSampleRates[rate % count]
//               maxBlock: kNegativeMaxBlock asks for -1, any other value % (kLargestMaxBlock + 1)
//   Command  := kind:u8, by kind % kCommandCount:
//     kBlock     frames:u16 flags:u8 Changes Events Input
//                frames % (kBlockFactor * maxBlock + 2), or % (maxBlock + 1) where blocks stay within the
//                set-up maximum (QUORVITAN_FUZZ_LONG_BLOCKS=0); flags: kBlockOtherSize
//     kSetUp     SetUp (processing stops and starts again around it)
//     kFlush     shape:u8 frames:u16 Changes Events    (shape % kFlushShapeCount; frames as for kBlock)
//     kOutputBus on:u8 (bit 0): activateBus for the main output
//   Changes  := count:u8 Change*                        (kNoList: no change list; else count % 7)
//   Change   := target:u8, then nothing more for kTargetMissingQueue, else [id:u32 for kTargetGarbageId] points:u8 Point*
//               target % kTargetCount: a plug-in parameter 0 .. kParamCount - 1, or the rest of Target
//               points: the low two bits are the number of points; kPointsFail: getPoint fails
//   Point    := offset:u8 Value
//   Events   := count:u8 Event*                         (kNoList: no event list; else count % 9)
//   Event    := kind:u8 [type:u16 for kOtherType] Offset channel:i8 pitch:i8 Value(velocity)
//   Offset   := how:u8, by how % kOffsetCount: kInside u8 (scaled into the block), kPastEnd u16 (frames
//               beyond the block's end), kRaw i32, kLastFrame
//   Input    := how:u8, by how % kInputCount: kConstant Value, kTone level:u8, kPattern count:u8 f64*
//               (count % 8 + 1, repeated), kToneWithValue Value at:u16, kSilence
//               The right channel is the left one times -0.5.
//   Value    := which:u8: kValues[which] below its count, then kRawValue f64, kByteValue u8 (/ 255)
namespace fuzz::script
{

constexpr int kMostCommands = 48;
constexpr int kLargestMaxBlock = 2048;
constexpr int kBlockFactor = 4;
constexpr uint16_t kNegativeMaxBlock = 0xFFFF;

constexpr uint8_t kSetUp64Bit = 1;
constexpr uint8_t kSetUpInPlace = 2;
constexpr uint8_t kSetUpUnsupportedSize = 4;
constexpr uint8_t kBlockOtherSize = 1;
constexpr uint8_t kNoList = 0x80;
constexpr uint8_t kPointsFail = 4;

constexpr double kSampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0, 22050.0, 8000.0, 1.0, 768000.0};

enum Command : uint8_t
{
    kBlock,
    kSetUpAgain,
    kFlush,
    kOutputBus,
    kCommandCount
};

enum FlushShape : uint8_t
{
    kNoBuses,       // no buses and no samples
    kNullChannels,  // stereo buses with channel counts but null channel arrays
    kEmptyBuffers,  // stereo buses of zero frames
    kFlushShapeCount
};

// What a change targets after the plug-in's own parameters.
enum Target : uint8_t
{
    kTargetAftertouch = kParamCount,
    kTargetPreset,
    kTargetBypass,
    kTargetGarbageId,
    kTargetMissingQueue,
    kTargetCount
};

enum EventKind : uint8_t
{
    kNoteOn,
    kNoteOff,
    kPolyPressure,
    kOtherType,
    kUndeliverable,
    kEventKindCount
};

enum OffsetKind : uint8_t
{
    kInside,
    kPastEnd,
    kRaw,
    kLastFrame,
    kOffsetCount
};

enum InputKind : uint8_t
{
    kConstant,
    kTone,
    kPattern,
    kToneWithValue,
    kSilence,
    kInputCount
};

// Values for parameters, velocities and samples: the ordinary ones, the edges and what no host
// should send.
constexpr double kValues[] = {
    0.0,
    1.0,
    0.5,
    0.25,
    0.75,
    0.5000001,
    -0.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::denorm_min(),
    1e-310,  // a double denormal
    1e-40,   // a float denormal
    -1.0,
    2.0,
    1e300,
    -1e300,
    std::numeric_limits<float>::max(),
};
constexpr uint8_t kValueCount = sizeof(kValues) / sizeof(kValues[0]);
constexpr uint8_t kRawValue = kValueCount;
constexpr uint8_t kByteValue = kValueCount + 1;
constexpr uint8_t kValueKinds = kValueCount + 2;

// The index of a value in kValues (the first equal one), for the generator.
constexpr uint8_t ValueIndex(double value)
{
    for (uint8_t i = 0; i < kValueCount; ++i)
        if (kValues[i] == value) return i;
    return kValueCount;
}

}  // namespace fuzz::script
