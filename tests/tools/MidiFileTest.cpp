/*
 * Checks the host's MIDI file reader and its format 0 writer on files assembled in memory, byte by
 * byte. Small builders nest: event bytes go into a track chunk, chunks are joined behind a header,
 * and the result is decoded and compared with a list of expected events or with a part of the
 * expected error message. The decoding tests cover timing across tracks, event syntax, and
 * refusals that must leave the target object unchanged. The encoding tests read a written file
 * back through the same decoder, so a round trip relies on the decoder that the earlier tests pin
 * down.
 */
#include "tools/host/MidiFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using host::MidiFile;
using Bytes = std::vector<uint8_t>;

namespace
{
// --- Building files byte by byte ---

Bytes Join(std::initializer_list<Bytes> parts)
{
    // The parts are concatenated in the order given, with nothing between them, so chunk sizes and
    // delta times must already be right in each part.
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Appends the most significant byte first, the order MIDI files use for chunk sizes: 6 becomes 00
// 00 00 06.
void AddBe32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

// The size field counts the body alone, not the eight bytes of tag and size. The tag must have at
// least four characters, since exactly four are copied whatever follows them.
Bytes Chunk(const char* tag, const Bytes& body)
{
    Bytes out(tag, tag + 4);
    AddBe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Splits each 16-bit field into high and low byte, which makes the six-byte body of a header. A
// division of 0xE728 is stored as E7 28; its set top bit is what marks an SMPTE division, while 96
// is stored as 00 60 and means ticks per quarter.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return Chunk("MThd", {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format & 0xFF),
                          static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks & 0xFF),
                          static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division & 0xFF)});
}

// Delta time 0, then the meta event of type 0x2F with length 0. It is kept apart from the track
// builder so that the truncation test can put it inside the bytes it cuts.
const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// A track of the given events (each with its delta time), closed by an end-of-track event.
Bytes Track(const Bytes& events)
{
    // The end event is counted in the chunk's size. Tests that need a track without a proper end
    // call Chunk with the tag "MTrk" themselves.
    return Chunk("MTrk", Join({events, kEndOfTrack}));
}

// A tempo meta event after a one-byte delta time.
Bytes Tempo(uint8_t delta, uint32_t microsecondsPerQuarter)
{
    // The delta must stay below 0x80, because a set top bit would announce another delta byte. The
    // tempo takes three bytes, high byte first: 500000 is 0x07A120 and becomes 07 A1 20.
    return {delta,
            0xFF,
            0x51,
            0x03,
            static_cast<uint8_t>(microsecondsPerQuarter >> 16),
            static_cast<uint8_t>((microsecondsPerQuarter >> 8) & 0xFF),
            static_cast<uint8_t>(microsecondsPerQuarter & 0xFF)};
}

// Decodes from a heap block of exactly the file's size, so that a read past the end is caught by
// AddressSanitizer.
bool DecodeExact(MidiFile& midi, const Bytes& bytes, std::string& error)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
    // An empty vector may return a null data(), which memcpy must not be given even for a length
    // of zero.
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    return midi.Decode(exact.get(), bytes.size(), error);
}

// One decoded event as a test states it. The track counts from 0, whereas the decoder's error
// messages count tracks from 1. For messages with a single data byte, data2 is expected to be 0.
struct Expected
{
    double seconds;
    uint64_t tick;
    uint16_t track;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The size is asserted first because the loop indexes the decoded events by the expected count. A
// failed assertion leaves only this helper, so the calling test carries on after it.
void ExpectEvents(const MidiFile& midi, const std::vector<Expected>& expected)
{
    ASSERT_EQ(midi.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("event " + std::to_string(i));
        const MidiFile::Event& event = midi.events[i];
        // Times are sums over stretches of different tempo, so they are compared with a small
        // tolerance; ticks and bytes must match exactly.
        EXPECT_NEAR(event.seconds, expected[i].seconds, 1e-12);
        EXPECT_EQ(event.tick, expected[i].tick);
        EXPECT_EQ(event.track, expected[i].track);
        EXPECT_EQ(event.status, expected[i].status);
        EXPECT_EQ(event.data1, expected[i].data1);
        EXPECT_EQ(event.data2, expected[i].data2);
    }
}
}  // namespace

// --- Timing and merging ---

TEST(MidiFileTest, MergesTracksAndTimesThemWithTempoChangesFromAnyTrack)
{
    // 96 ticks per quarter. Track 1 is the conductor: 120 bpm, then 240 bpm from tick 192.
    // Track 3 changes the tempo to 60 bpm at tick 384; that change applies to track 2 as well.
    const Bytes track1 = Track(Join({Tempo(0, 500000), {0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}}));
    // Delta times carry seven bits per byte, with the top bit set on all but the last: 0x81 0x40
    // is 1 * 128 + 64 = 192, which leads from tick 288 to 480. The last event lies 96 ticks, one
    // quarter, after the change to 60 bpm at 1.5 s and so falls at 2.5 s.
    const Bytes track2 = Track({0x00, 0x90, 60,   100,            // tick 0
                                0x60, 0x80, 60,   0,              // tick 96: 0.5 s
                                0x60, 0x90, 62,   90,             // tick 192: 1.0 s
                                0x60, 0x80, 62,   0,              // tick 288: 1.25 s
                                0x81, 0x40, 0xD0, 33});           // tick 480: 1.5 s + 1 s
    // 0x83 0x00 is 3 * 128 = 384 ticks, and 0x0F4240 is 1000000 microseconds per quarter. The
    // tempo event follows the controller at delta 0, so both share tick 384.
    const Bytes track3 = Track(Join({{0x83, 0x00, 0xB0, 7, 100},  // tick 384: 1.5 s
                                     {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}}));
    const Bytes file = Join({Header(1, 3, 96), track1, track2, track3});

    MidiFile midi;
    std::string error;
    ASSERT_TRUE(DecodeExact(midi, file, error)) << error;
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.trackCount, 3);
    EXPECT_EQ(midi.ticksPerQuarter, 96);
    // The conductor track yields no events but still takes index 0, so the notes are on track 1
    // and the controller is on track 2. The controller at tick 384 has to be sorted in between
    // events of the track before it.
    ExpectEvents(midi, {
                           {0.0, 0, 1, 0x90, 60, 100},
                           {0.5, 96, 1, 0x80, 60, 0},
                           {1.0, 192, 1, 0x90, 62, 90},
                           {1.25, 288, 1, 0x80, 62, 0},
                           {1.5, 384, 2, 0xB0, 7, 100},
                           {2.5, 480, 1, 0xD0, 33, 0},
                       });
}

TEST(MidiFileTest, OrdersEqualTicksByTrackThenByPlaceInTheTrack)
{
    // Four messages compete for the order and three of them share tick 0. Both events of the first
    // track must come before the one of the second, in the order they were written. 0x83 0x60 is 3
    // * 128 + 96 = 480 ticks.
    const Bytes file = Join({Header(1, 2, 480), Track({0x00, 0x90, 64, 1, 0x00, 0x90, 65, 2}),
                             Track({0x00, 0x91, 66, 3, 0x83, 0x60, 0x81, 66, 0})});
    MidiFile midi;
    std::string error;
    ASSERT_TRUE(DecodeExact(midi, file, error)) << error;
    // Without tempo events 120 bpm holds: 480 ticks are half a second.
    ExpectEvents(midi, {
                           {0.0, 0, 0, 0x90, 64, 1},
                           {0.0, 0, 0, 0x90, 65, 2},
                           {0.0, 0, 1, 0x91, 66, 3},
                           {0.5, 480, 1, 0x81, 66, 0},
                       });
}

// --- Event syntax ---

TEST(MidiFileTest, ReadsRunningStatusAndSkipsMetaAndSysexEvents)
{
    // Eleven events, of which eight are channel messages and must come out. The deltas add up to
    // ticks 0, 10 and 20 for the notes, 20 and 25 for the channel pressure, and 25 for the rest.
    // Each message after a skipped event carries its own status byte, because meta and sysex
    // events end running status.
    const Bytes events = {
        0x00, 0x92, 60,   100,                         // note on, channel 3
        0x0A, 62,   80,                                // running status: note on
        0x0A, 60,   0,                                 // running status: note on with velocity 0, kept as it is
        0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7,            // sysex, skipped
        0x00, 0xD5, 99,                                // channel pressure, one data byte
        0x05, 98,                                      // running status with one data byte
        0x00, 0xFF, 0x01, 0x04, 't',  'e',  'x', 't',  // text meta, skipped
        0x00, 0xC1, 7,                                 // program change
        0x00, 0xE0, 0x00, 0x40,                        // pitch bend
        0x00, 0xF7, 0x02, 0x01, 0x02,                  // sysex escape, skipped
        0x00, 0xA3, 61,   44,                          // poly pressure
    };
    // The unknown chunk has an odd length and no padding, so the reader must step over exactly its
    // three body bytes to find the track. The last chunk has no end-of-track event and would be
    // refused if it were read; decoding succeeds only because reading stops at the one track the
    // header announces.
    const Bytes file = Join({Header(0, 1, 480), Chunk("XFIH", {1, 2, 3}), Track(events),
                             Chunk("MTrk", {0x00, 0x90, 1, 1})});  // a track beyond the count
    MidiFile midi;
    std::string error;
    ASSERT_TRUE(DecodeExact(midi, file, error)) << error;
    // At the default 120 bpm a quarter lasts half a second, so 480 ticks per quarter make 960
    // ticks per second.
    const double tick = 1.0 / 960.0;
    ExpectEvents(midi, {
                           {0.0, 0, 0, 0x92, 60, 100},
                           {10 * tick, 10, 0, 0x92, 62, 80},
                           {20 * tick, 20, 0, 0x92, 60, 0},
                           {20 * tick, 20, 0, 0xD5, 99, 0},
                           {25 * tick, 25, 0, 0xD5, 98, 0},
                           {25 * tick, 25, 0, 0xC1, 7, 0},
                           {25 * tick, 25, 0, 0xE0, 0x00, 0x40},
                           {25 * tick, 25, 0, 0xA3, 61, 44},
                       });
}

TEST(MidiFileTest, ReadsDeltaTimesOfUpToFourBytes)
{
    // The encodings sit at the edges of each length: 0x7F is the largest value in one byte, 0x80
    // the smallest in two, and FF FF FF 7F gives 28 set bits. C0 80 00 is 0x40 shifted left by 14,
    // which is 0x100000.
    const struct
    {
        Bytes delta;
        uint64_t tick;
    } cases[] = {
        {{0x00}, 0},
        {{0x7F}, 0x7F},
        {{0x81, 0x00}, 0x80},
        {{0xC0, 0x80, 0x00}, 0x100000},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tick);
        MidiFile midi;
        std::string error;
        // Two events of the largest delta add up beyond 32 bits of ticks.
        const Bytes note = {0x90, 60, 1};
        // A division of 1 makes every tick a whole quarter, half a second at the default tempo.
        // With a delta of 0x80 the second note lies at tick 256 and thus at 128 s.
        const Bytes file = Join({Header(0, 1, 1), Track(Join({c.delta, note, c.delta, note}))});
        ASSERT_TRUE(DecodeExact(midi, file, error)) << error;
        ASSERT_EQ(midi.events.size(), 2u);
        EXPECT_EQ(midi.events[0].tick, c.tick);
        EXPECT_EQ(midi.events[1].tick, 2 * c.tick);
        EXPECT_DOUBLE_EQ(midi.events[1].seconds, 2 * c.tick * 0.5);
    }
}

// --- Malformed and unsupported files ---

TEST(MidiFileTest, RefusesMalformedAndUnsupportedFilesWithAMessage)
{
    const Bytes good = Track({0x00, 0x90, 60, 100});
    Bytes longTrack = good;
    // Index 7 is the low byte of the size field, after four tag bytes and three higher size bytes.
    // The body holds 8 bytes, four of the note and four of the end event, so the chunk now claims
    // 9 and runs one byte past the file.
    longTrack[7] = static_cast<uint8_t>(longTrack[7] + 1);  // the chunk claims one byte more

    // The faults run from the header through the chunks to single events. Faulty events are mostly
    // wrapped by Track, whose sizes and end event are right, so that the event itself is what gets
    // refused; cuts inside a track use Chunk, as an appended end event would supply the missing
    // bytes.
    const struct
    {
        const char* name;
        Bytes file;
        // A part of the message is enough, so the wording around it may change without breaking
        // the test.
        const char* message;
    } cases[] = {
        {"empty", {}, "no MThd"},
        {"not a MIDI file", Join({Chunk("RIFF", {0, 0, 0, 0, 0, 0}), good}), "no MThd"},
        {"header too short", Join({Chunk("MThd", {0, 0, 0, 1, 0}), Bytes(6, 0)}), "header length 5"},
        {"header beyond the file", Join({{'M', 'T', 'h', 'd', 0, 0, 0, 20}, Bytes(8, 0)}), "truncated MThd"},
        {"format 2", Join({Header(2, 1, 96), good}), "format 2"},
        {"unknown format", Join({Header(3, 1, 96), good}), "unknown MIDI file format 3"},
        {"SMPTE division", Join({Header(1, 1, 0xE728), good}), "SMPTE"},
        {"division 0", Join({Header(1, 1, 0), good}), "0 ticks"},
        {"no tracks", Header(1, 0, 96), "no tracks"},
        {"format 0 with two tracks", Join({Header(0, 2, 96), good, good}), "format 0 announces 2 tracks"},
        {"fewer tracks than announced", Join({Header(1, 3, 96), good, good}), "announces 3 tracks and ends after 2"},
        {"truncated chunk header", Join({Header(1, 2, 96), good, {'M', 'T', 'r'}}), "truncated chunk header"},
        {"track chunk beyond the file", Join({Header(0, 1, 96), longTrack}), "track 1 is truncated"},
        {"other chunk beyond the file", Join({Header(0, 1, 96), {'a', 'b', 'c', 'd', 0, 0, 1, 0}}), "truncated chunk"},
        {"no end of track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 60, 100})}), "without an end-of-track"},
        {"truncated note", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 60})}), "truncated track"},
        {"truncated delta", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 60, 1, 0x81})}), "delta time"},
        {"delta of five bytes", Join({Header(0, 1, 96), Track({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1})}),
         "longer than 4 bytes"},
        {"meta length of five bytes", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01})}),
         "longer than 4 bytes"},
        {"data byte first", Join({Header(0, 1, 96), Track({0x00, 60, 100})}), "without a status byte"},
        {"running status ended by a meta event",
         Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 1})}),
         "without a status byte"},
        {"running status ended by sysex",
         Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 1, 0x00, 0xF0, 0x01, 0xF7, 0x00, 61, 1})}),
         "without a status byte"},
        {"missing data byte", Join({Header(0, 1, 96), Track({0x00, 0x90, 60, 0x80, 60, 0})}),
         "status 0x90 lacks a data byte"},
        {"missing one-byte data", Join({Header(0, 1, 96), Track({0x00, 0xD0, 0x90, 60, 1})}),
         "status 0xD0 lacks a data byte"},
        {"system common message", Join({Header(0, 1, 96), Track({0x00, 0xF2, 0x00, 0x00})}), "system message 0xF2"},
        {"real-time message", Join({Header(0, 1, 96), Track({0x00, 0xF8})}), "system message 0xF8"},
        {"tempo of two bytes", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})}), "3 expected"},
        {"tempo 0", Join({Header(0, 1, 96), Track(Tempo(0, 0))}), "tempo event of 0"},
        {"meta beyond the track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x09, 'a'})}),
         "truncated meta event 0x01"},
        {"sysex beyond the track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xF0, 0x05, 0x01})}),
         "truncated sysex"},
        {"error in the second track", Join({Header(1, 2, 96), good, Track({0x00, 0xF4})}), "track 2 of 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiFile midi;
        // A value that no header in the table uses, so a decoder that stored its results before it
        // had read the whole file would be noticed.
        midi.ticksPerQuarter = 7;
        std::string error;
        EXPECT_FALSE(DecodeExact(midi, c.file, error));
        // The message is streamed into the failure text, since a mere "not found" would not show
        // which other error was reported.
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        EXPECT_EQ(midi.ticksPerQuarter, 7) << "a failed decode leaves the object as it was";
        EXPECT_TRUE(midi.events.empty());
    }
}

TEST(MidiFileTest, EveryTruncationOfATrackIsRefusedWithoutReadingPastIt)
{
    // Cut the track short at every length and make its chunk size agree with the cut, so that
    // the event reader itself meets the missing bytes.
    const Bytes events = Join({Tempo(0, 400000),
                               {0x00, 0xF0, 0x02, 0x01, 0xF7, 0x81, 0x00, 0x90, 60, 100, 0x10, 61, 0},
                               {0x00, 0xFF, 0x03, 0x02, 'a', 'b', 0x00, 0xD0, 5},
                               kEndOfTrack});
    // The header stays valid and announces one track throughout, which leaves the track's body as
    // the sole cause of a refusal.
    const Bytes header = Header(0, 1, 96);
    // The 33 bytes are cut at lengths 0 to 32. Some cuts fall inside an event; others, such as 7
    // after the tempo or 20 after the second note, fall between two events and leave a well-formed
    // track that merely lacks its end event. Both kinds must be refused.
    for (size_t length = 0; length < events.size(); ++length)
    {
        const Bytes cut(events.begin(), events.begin() + static_cast<long>(length));
        const Bytes file = Join({header, Chunk("MTrk", cut)});
        MidiFile midi;
        std::string error;
        EXPECT_FALSE(DecodeExact(midi, file, error)) << "length " << length;
        EXPECT_FALSE(error.empty()) << "length " << length;
    }
    // The uncut track has to decode, or the refusals above would prove nothing about the cuts. Its
    // three events are the note-on, the running-status note with velocity 0, and the channel
    // pressure; tempo, sysex, track name and end event yield none.
    MidiFile midi;
    std::string error;
    EXPECT_TRUE(DecodeExact(midi, Join({header, Chunk("MTrk", events)}), error)) << error;
    EXPECT_EQ(midi.events.size(), 3u);
}

// --- Writing format 0 ---

TEST(MidiFileTest, WrittenFormat0FileReadsBackInTickOrderWithItsTempoChanges)
{
    // Given out of order; a tempo change at a message's tick acts before it.
    const std::vector<MidiFile::Message> messages = {
        {960, 0x80, 60, 0}, {0, 0x90, 60, 127},  {960, 0xD0, 90, 0},    {1920, 0xE1, 0x00, 0x40},
        {480, 0xC2, 5, 0},  {480, 0xB0, 7, 100}, {200000, 0x90, 61, 1},
    };
    // Tempo changes are out of order as well, so the encoder must sort both lists. Messages of
    // equal tick have to keep their given order: at tick 480 the program change stays before the
    // controller, and at 960 the note-off stays before the channel pressure.
    const std::vector<MidiFile::TempoChange> tempos = {{960, 250000}, {0, 1000000}};
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(MidiFile::EncodeFormat0(480, tempos, messages, bytes, error)) << error;

    MidiFile midi;
    ASSERT_TRUE(DecodeExact(midi, bytes, error)) << error;
    EXPECT_EQ(midi.format, 0);
    EXPECT_EQ(midi.trackCount, 1);
    // The last message lies 198080 ticks after the one before it, which needs a three-byte delta
    // time in the written file.
    EXPECT_EQ(midi.ticksPerQuarter, 480);
    // 1 s per quarter until tick 960, then a quarter second per quarter.
    ExpectEvents(midi, {
                           {0.0, 0, 0, 0x90, 60, 127},
                           {1.0, 480, 0, 0xC2, 5, 0},
                           {1.0, 480, 0, 0xB0, 7, 100},
                           {2.0, 960, 0, 0x80, 60, 0},
                           {2.0, 960, 0, 0xD0, 90, 0},
                           {2.5, 1920, 0, 0xE1, 0x00, 0x40},
                           {2.0 + (200000 - 960) / 480.0 * 0.25, 200000, 0, 0x90, 61, 1},
                       });
}

TEST(MidiFileTest, RefusesToEncodeWhatNoFileCanHold)
{
    // Most values lie just outside what the format can store. 0x1000000 is one more than three
    // tempo bytes hold, 0x10000000 one more than a four-byte delta time, and 0x80 one more than
    // the largest data byte. Status 0x7F is just below the channel messages, and 0xF0 just above
    // them.
    const struct
    {
        const char* name;
        uint16_t division;
        std::vector<MidiFile::TempoChange> tempos;
        std::vector<MidiFile::Message> messages;
    } cases[] = {
        {"division 0", 0, {}, {}},
        {"SMPTE division", 0x8000, {}, {}},
        {"tempo 0", 96, {{0, 0}}, {}},
        {"tempo beyond 24 bits", 96, {{0, 0x1000000}}, {}},
        {"tick beyond 28 bits", 96, {}, {{0x10000000, 0x90, 60, 1}}},
        {"data byte as status", 96, {}, {{0, 0x7F, 60, 1}}},
        {"system status", 96, {}, {{0, 0xF0, 60, 1}}},
        {"status as data byte", 96, {}, {{0, 0x90, 0x80, 1}}},
        {"status as second data byte", 96, {}, {{0, 0x90, 60, 0x90}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The vector starts with a marker byte, so the comparison at the end shows that a refused
        // encode neither clears nor extends the caller's bytes.
        Bytes bytes = {9};
        std::string error;
        EXPECT_FALSE(MidiFile::EncodeFormat0(c.division, c.tempos, c.messages, bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytes, Bytes{9});
    }
}
