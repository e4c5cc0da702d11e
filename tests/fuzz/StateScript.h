#pragma once

#include <cstdint>

// The state fuzzer reads its input as a script; the seed generator writes scripts in the same terms:
//
//   Script := flags:u8 limit:u16 note:u8 velocity:u8 state:the rest
//   flags:    the stream (bits 0-1, a StreamKind) and the choices below
//   limit:    how many bytes the truncated streams deliver
//   note:     the offset of the note-on in the first block, scaled into it; velocity / 255
//   state:    the bytes the stream holds
namespace fuzz::script
{

enum StreamKind : uint8_t
{
    kWhole,                     // every byte, then reads fail
    kTruncatedFails,            // the first `limit` bytes, then reads fail
    kTruncatedDeliversNothing,  // the first `limit` bytes, then reads succeed with no byte
    kFailing,                   // every read fails
    kStreamKindCount
};

constexpr uint8_t kStreamBits = 3;
constexpr uint8_t kThroughComponent = 4;     // setState through IComponent, else IEditController
constexpr uint8_t kComponentStateFirst = 8;  // setComponentState with the same bytes first
constexpr uint8_t kState64Bit = 16;          // the blocks after it carry 64-bit samples
constexpr uint8_t kStateInPlace = 32;        // ... processed in place
constexpr uint8_t kAgainWhileSetUp = 64;     // setState once more after setupProcessing

}  // namespace fuzz::script
