#pragma once

#include <cstdint>
#include <type_traits>

// One MIDI message with the sample at which it is due.
//
// The VST 3 adapter builds these from the host's events, the plug-in base
// hands them by pointer to HandleMidiMessage, and the product's MIDI queue
// stores them by value and moves them around as raw bytes. The record is
// therefore kept trivial: no constructor, no initialisers, 8 bytes.
struct ITimedMidiMessage
{
    // Sample offset inside the current block (0 is the block's first sample).
    // Signed: a message carried over from an earlier block can lie before 0.
    int32_t offset;
    // Status byte: message kind in the upper four bits, channel in the lower.
    uint8_t status;
    // First data byte.
    uint8_t data1;
    // Second data byte.
    uint8_t data2;
};

static_assert(sizeof(ITimedMidiMessage) == 8, "ITimedMidiMessage is an 8-byte record");
static_assert(std::is_trivial<ITimedMidiMessage>::value, "ITimedMidiMessage is copied as raw bytes");
