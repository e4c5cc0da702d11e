#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host
{

// A Standard MIDI File in memory, reduced to what a renderer plays: the channel messages of all
// its tracks in one time-ordered list, each with its time in seconds. The codec works on bytes
// only; reading and writing files is the caller's.
//
// Decoding takes formats 0 and 1 with a division in ticks per quarter note; format 2 and SMPTE
// divisions are refused with a message. The tempo map comes from the tempo meta events (0x51) of
// every track, as format 1 prescribes, with 120 bpm until the first one. Running status, sysex
// events (which cancel it, like meta events) and chunks other than "MTrk" are handled; meta and
// sysex events do not reach the list. A note-on with velocity 0 stays a note-on with velocity 0.
// Chunks after the announced tracks, and bytes of a track after its end-of-track event, are
// ignored.
//
// Decoding is strict: a bad header, a track that is truncated or ends without its end-of-track
// event, a variable-length quantity of more than 4 bytes, a data byte without a status, a missing
// data byte, a system message that a file may not hold, or a bad tempo event answers false with a
// message that says what is wrong and where, leaving the object unchanged. It never reads outside
// the bytes.
//
// The encoder writes format 0 files (for demo and test files): one track with the tempo changes
// and channel messages given, each message with its full status byte.
//
// Plain data without threads of its own.
class MidiFile
{
public:
    // 120 beats per minute, the tempo of a file without tempo events.
    static constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

    // One channel message of the merged list.
    struct Event
    {
        double seconds = 0.0;
        // The absolute time in ticks and the track (0-based) that held the message.
        uint64_t tick = 0;
        uint16_t track = 0;
        // The status (0x80 .. 0xEF, channel in the low four bits) and the data bytes; data2 is 0
        // for the messages with one data byte (program change 0xC0, channel pressure 0xD0).
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;

        uint8_t Kind() const { return static_cast<uint8_t>(status & 0xF0); }
        uint8_t Channel() const { return static_cast<uint8_t>(status & 0x0F); }
    };

    // What the encoder takes: a channel message at an absolute tick, and a tempo change.
    struct Message
    {
        uint32_t tick = 0;
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;
    };
    struct TempoChange
    {
        uint32_t tick = 0;
        uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
    };

    // The number of data bytes of a channel status (0x80 .. 0xEF): 1 for 0xC0 and 0xD0, else 2.
    static int DataBytes(uint8_t status);

    uint16_t format = 0;
    uint16_t trackCount = 0;
    uint16_t ticksPerQuarter = 0;
    // Ordered by tick; messages at the same tick by track, then in their order in the track.
    std::vector<Event> events;

    // Replaces the contents with the file in bytes. False, with the message in error and the object
    // unchanged, for a malformed or unsupported file.
    bool Decode(const uint8_t* bytes, size_t size, std::string& error);
    bool Decode(const std::vector<uint8_t>& bytes, std::string& error);

    // The bytes of a format 0 file. The tempo changes and messages are ordered by tick (a tempo
    // change before the messages of its tick; otherwise in the order given). False, with the
    // message in error and bytes unchanged, for a division outside 1 .. 0x7FFF, a tick beyond
    // 0x0FFFFFFF, a tempo outside 1 .. 0xFFFFFF, a status outside 0x80 .. 0xEF or a data byte
    // above 0x7F.
    static bool EncodeFormat0(uint16_t ticksPerQuarter, const std::vector<TempoChange>& tempos,
                              const std::vector<Message>& messages, std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace host
