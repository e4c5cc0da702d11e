/*
 * Turns the bytes of a Standard MIDI File into one list of channel messages with times in seconds,
 * and writes messages and tempo changes out as a single-track file. Decoding checks the header,
 * then finds and reads one announced track after another, collecting messages and tempo changes in
 * two lists that the tracks share. The merged messages are sorted before the tempo map is applied,
 * because that step walks both lists forward once. The work happens on a local object that
 * replaces the caller's at the end, so a failure leaves the caller's contents alone. Encoding
 * likewise validates its input before it builds the output.
 */
#include "tools/host/MidiFile.h"

#include <algorithm>
#include <cstring>

namespace host
{
namespace
{
constexpr size_t kChunkHeaderSize = 8;
// The three 16-bit fields of the MThd body: format, track count and division. The reader also
// accepts a longer body and skips the surplus.
constexpr size_t kHeaderSize = 6;
// Four groups of 7 bits, 28 bits in all. The encoder refuses ticks above this, so a delta, which
// is never larger than the tick it leads to, fits PutQuantity.
constexpr uint32_t kLargestQuantity = 0x0FFFFFFF;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;

// Big-endian, as the file format stores its numbers. The caller must have checked that two bytes
// can be read at p.
uint16_t Be16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t Be32(const uint8_t* p)
{
    // Each byte is widened before the shift: as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Writes the low 16 bits and drops the rest.
void PutBe16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void PutBe32(std::vector<uint8_t>& out, uint32_t value)
{
    PutBe16(out, value >> 16);
    PutBe16(out, value & 0xFFFF);
}

// A variable-length quantity: 7 bits a byte, most significant first, the top bit set on all but
// the last byte. Values up to kLargestQuantity take at most 4 bytes.
void PutQuantity(std::vector<uint8_t>& out, uint32_t value)
{
    // The groups are collected lowest first and written in reverse: 200 (0xC8) gives 0x48 and 0x01
    // here and goes out as 0x81 0x48.
    uint8_t groups[4];
    int count = 0;
    // The body runs before the test, so that 0 still yields one group and is written as the single
    // byte 0x00.
    do
    {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

// Shows the low 8 bits as two digits, for the error messages: 10 becomes 0x0A.
std::string Hex8(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// A tempo that holds from its absolute tick until the next change in tick order, whichever track
// that change comes from.
struct TempoPoint
{
    uint64_t tick;
    uint32_t microsecondsPerQuarter;
};

// Reads the events of one track chunk, checking each byte against the chunk's end. Every message
// names the track (counted from 1) and the file offset of the byte at fault.
class TrackReader
{
public:
    // begin and end are offsets into the whole file, not into the chunk, which is why position can
    // be reported as it stands. The reader keeps references to bytes and error, so both must
    // outlive it.
    TrackReader(const uint8_t* bytes, size_t begin, size_t end, uint16_t track, uint16_t tracks, std::string& error)
        : bytes(bytes), position(begin), end(end), track(track), tracks(tracks), error(error)
    {
    }

    // Appends the track's channel messages and tempo changes, in the track's order.
    bool Read(std::vector<MidiFile::Event>& events, std::vector<TempoPoint>& tempos)
    {
        // 64 bits wide, because deltas add up: seventeen of the largest, 0x0FFFFFFF, already
        // exceed 32 bits.
        uint64_t tick = 0;
        // 0 means that no status is in force. It cannot be mistaken for one, since a status byte
        // has its top bit set.
        uint8_t runningStatus = 0;
        for (;;)
        {
            // Tested ahead of the delta time, so that a track cut off between two events is
            // reported as lacking its end rather than as a broken delta.
            if (position == end) return Fail(position, "the track ends without an end-of-track event (truncated?)");
            uint32_t delta = 0;
            uint8_t first = 0;
            if (!Quantity(delta, "delta time") || !Byte(first, "an event")) return false;
            // Added before the kind of event is known: meta and sysex events are not stored as
            // messages, but their deltas still move the time of what follows.
            tick += delta;

            if (first == kMetaStatus)
            {
                runningStatus = 0;
                bool endOfTrack = false;
                if (!Meta(tick, tempos, endOfTrack)) return false;
                // The one successful way out of the loop; running out of bytes is an error.
                if (endOfTrack) return true;
            }
            else if (first == 0xF0 || first == 0xF7)
            {
                // Both sysex forms have the same layout here, a length and then that many bytes,
                // so the contents can be skipped unread.
                runningStatus = 0;
                uint32_t length = 0;
                if (!Quantity(length, "a sysex length") || !Skip(length, "sysex event")) return false;
            }
            else if (first > 0xF0)
            {
                // Byte has already stepped past the status, so the byte at fault is the one before
                // position.
                return Fail(position - 1, "system message " + Hex8(first) + " cannot stand in a MIDI file");
            }
            else if (!ChannelMessage(first, tick, runningStatus, events))
            {
                return false;
            }
        }
    }

private:
    // Returns false in all cases, so that a caller can set the message and leave in one return
    // statement.
    bool Fail(size_t at, const std::string& what)
    {
        error = "track " + std::to_string(track + 1) + " of " + std::to_string(tracks) + ", byte " +
                std::to_string(at) + ": " + what;
        return false;
    }

    bool Byte(uint8_t& value, const std::string& what)
    {
        // The bounds check that the single-byte reads rely on. what completes the sentence in the
        // message.
        if (position == end) return Fail(position, "truncated track: it ends where " + what + " should be");
        value = bytes[position++];
        return true;
    }

    bool Quantity(uint32_t& value, const std::string& what)
    {
        // Kept so that an overlong quantity is reported at its first byte and not where reading
        // stopped.
        const size_t start = position;
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            uint8_t byte = 0;
            if (!Byte(byte, what)) return false;
            // Makes room for 7 more bits: 0x81 0x48 gives 1, then 1 * 128 + 72 = 200.
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0) return true;
        }
        return Fail(start, what + ": variable-length quantity longer than 4 bytes");
    }

    bool Skip(uint32_t length, const std::string& what)
    {
        // Compares with the bytes that remain instead of adding length to position, as such a sum
        // could wrap where size_t has 32 bits.
        if (length > end - position)
            return Fail(position, "truncated " + what + ": it claims " + std::to_string(length) + " bytes, " +
                                      std::to_string(end - position) + " remain");
        position += length;
        return true;
    }

    // Reads the rest of a meta event after its 0xFF. Types other than tempo and end of track are
    // passed over by their length, so unknown ones do no harm to the reading.
    bool Meta(uint64_t tick, std::vector<TempoPoint>& tempos, bool& endOfTrack)
    {
        uint8_t type = 0;
        uint32_t length = 0;
        if (!Byte(type, "a meta event type") || !Quantity(length, "a meta event length")) return false;
        const size_t data = position;
        // Skipping first proves that the data lies within the chunk; the tempo bytes are read
        // afterwards from the saved offset.
        if (!Skip(length, "meta event " + Hex8(type))) return false;
        endOfTrack = type == kMetaEndOfTrack;
        if (type != kMetaTempo) return true;
        if (length != 3) return Fail(data, "tempo event with " + std::to_string(length) + " data bytes (3 expected)");
        // The three bytes are big-endian: 07 A1 20 is 0x07A120, or 500000 microseconds per quarter
        // note.
        const uint32_t tempo = (static_cast<uint32_t>(bytes[data]) << 16) |
                               (static_cast<uint32_t>(bytes[data + 1]) << 8) | bytes[data + 2];
        // With a tempo of 0 the ticks up to the next change would take no time at all.
        if (tempo == 0) return Fail(data, "tempo event of 0 microseconds per quarter note");
        tempos.push_back(TempoPoint{tick, tempo});
        return true;
    }

    // first is the event's first byte: a status, or under running status the first data byte.
    bool ChannelMessage(uint8_t first, uint64_t tick, uint8_t& runningStatus, std::vector<MidiFile::Event>& events)
    {
        uint8_t data[2] = {0, 0};
        int have = 0;
        if (first & 0x80)
        {
            runningStatus = first;
        }
        else
        {
            // Under running status the event starts with its data. After 90 3C 64, an event of 3E
            // 64 repeats status 0x90, and 3E has already been read as first.
            if (runningStatus == 0) return Fail(position - 1, "data byte " + Hex8(first) + " without a status byte");
            data[have++] = first;
        }
        const uint8_t status = runningStatus;
        // Starts at 1 when first was data, so a one-byte message under running status reads
        // nothing more. An unused second byte stays 0.
        for (; have < MidiFile::DataBytes(status); ++have)
        {
            if (!Byte(data[have], "a data byte of status " + Hex8(status))) return false;
            if (data[have] & 0x80)
                return Fail(position - 1,
                            "status " + Hex8(status) + " lacks a data byte (" + Hex8(data[have]) + " found)");
        }

        MidiFile::Event event;
        event.tick = tick;
        event.track = track;
        event.status = status;
        event.data1 = data[0];
        event.data2 = data[1];
        events.push_back(event);
        return true;
    }

    const uint8_t* bytes;
    // Stays at or below end, which keeps the subtraction in Skip from wrapping.
    size_t position;
    size_t end;
    uint16_t track;
    uint16_t tracks;
    std::string& error;
};

// Checks the MThd chunk and returns where the chunks after it begin.
bool ReadHeader(const uint8_t* bytes, size_t size, MidiFile& header, size_t& next, std::string& error)
{
    // The size test comes first: the comparison and the field reads below need these 14 bytes.
    if (size < kChunkHeaderSize + kHeaderSize || std::memcmp(bytes, "MThd", 4) != 0)
    {
        error = "not a MIDI file: no MThd header";
        return false;
    }
    const uint32_t length = Be32(bytes + 4);
    if (length < kHeaderSize)
    {
        error = "bad MThd header length " + std::to_string(length) + " (6 expected)";
        return false;
    }
    if (length > size - kChunkHeaderSize)
    {
        error = "truncated MThd header: it claims " + std::to_string(length) + " bytes";
        return false;
    }
    header.format = Be16(bytes + 8);
    header.trackCount = Be16(bytes + 10);
    const uint16_t division = Be16(bytes + 12);
    if (header.format == 2)
    {
        error = "MIDI file format 2 (independent sequences) is not supported";
        return false;
    }
    if (header.format > 2)
    {
        error = "unknown MIDI file format " + std::to_string(header.format);
        return false;
    }
    // A set top bit marks an SMPTE division, whose other bits do not count ticks per quarter note.
    if (division & 0x8000)
    {
        error = "SMPTE time division is not supported (only ticks per quarter note)";
        return false;
    }
    // ApplyTempoMap divides by this value.
    if (division == 0)
    {
        error = "time division of 0 ticks per quarter note";
        return false;
    }
    if (header.trackCount == 0)
    {
        error = "the MIDI file announces no tracks";
        return false;
    }
    if (header.format == 0 && header.trackCount != 1)
    {
        error = "MIDI file format 0 announces " + std::to_string(header.trackCount) + " tracks (1 expected)";
        return false;
    }
    header.ticksPerQuarter = division;
    // Steps over the length the header claims, not the 6 bytes read: a length of 6 gives offset
    // 14, one of 8 gives 16.
    next = kChunkHeaderSize + length;
    return true;
}

// Finds the next MTrk chunk from position on, skipping chunks of other kinds.
bool FindTrack(const uint8_t* bytes, size_t size, size_t& position, size_t& body, size_t& bodyEnd, uint16_t track,
               uint16_t tracks, std::string& error)
{
    for (;;)
    {
        // Equality is enough, because position moves only by lengths that were checked against
        // size.
        if (position == size)
        {
            error =
                "the MIDI file announces " + std::to_string(tracks) + " tracks and ends after " + std::to_string(track);
            return false;
        }
        if (size - position < kChunkHeaderSize)
        {
            error = "truncated chunk header at byte " + std::to_string(position);
            return false;
        }
        const uint32_t length = Be32(bytes + position + 4);
        const bool isTrack = std::memcmp(bytes + position, "MTrk", 4) == 0;
        body = position + kChunkHeaderSize;
        if (length > size - body)
        {
            error = std::string(isTrack ? "track " + std::to_string(track + 1) + " is truncated"
                                        : "truncated chunk at byte " + std::to_string(position)) +
                    ": its chunk claims " + std::to_string(length) + " bytes, " + std::to_string(size - body) +
                    " remain";
            return false;
        }
        bodyEnd = body + length;
        // Moved past the chunk before returning, so that the search for the next track starts
        // behind this one, however much of its body the reader uses.
        position = bodyEnd;
        if (isTrack) return true;
    }
}

// Gives every event its time in seconds, from the tempo changes of all tracks.
void ApplyTempoMap(std::vector<MidiFile::Event>& events, std::vector<TempoPoint> tempos, uint16_t ticksPerQuarter)
{
    // Stable, so that of several changes at one tick the last one read stays last and takes
    // effect.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoPoint& a, const TempoPoint& b) { return a.tick < b.tick; });
    // seconds = ticks * microseconds per quarter note / divisor
    const double divisor = 1e6 * ticksPerQuarter;
    // Both lists are in tick order, so this index never goes back. baseTick and baseSeconds mark
    // the latest tempo change passed.
    size_t next = 0;
    uint64_t baseTick = 0;
    double baseSeconds = 0.0;
    uint32_t tempo = MidiFile::kDefaultMicrosecondsPerQuarter;
    for (MidiFile::Event& event : events)
    {
        for (; next < tempos.size() && tempos[next].tick <= event.tick; ++next)
        {
            // The stretch that ends here is charged at the old tempo. With 480 ticks per quarter
            // note, 500000 microseconds and a change to 250000 at tick 960, the base becomes 1.0
            // s; an event at tick 1440 then falls at 1.0 + 0.25 = 1.25 s.
            baseSeconds += static_cast<double>(tempos[next].tick - baseTick) * tempo / divisor;
            baseTick = tempos[next].tick;
            tempo = tempos[next].microsecondsPerQuarter;
        }
        event.seconds = baseSeconds + static_cast<double>(event.tick - baseTick) * tempo / divisor;
    }
}
}  // namespace

int MidiFile::DataBytes(uint8_t status)
{
    // The low four bits are the channel and do not affect the length.
    const uint8_t kind = static_cast<uint8_t>(status & 0xF0);
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool MidiFile::Decode(const std::vector<uint8_t>& bytes, std::string& error)
{
    // An empty vector may give a null pointer, but a size of 0 is refused in ReadHeader before a
    // byte is read.
    return Decode(bytes.data(), bytes.size(), error);
}

bool MidiFile::Decode(const uint8_t* bytes, size_t size, std::string& error)
{
    MidiFile decoded;
    size_t position = 0;
    if (!ReadHeader(bytes, size, decoded, position, error)) return false;

    std::vector<TempoPoint> tempos;
    for (uint16_t track = 0; track < decoded.trackCount; ++track)
    {
        size_t body = 0;
        size_t bodyEnd = 0;
        if (!FindTrack(bytes, size, position, body, bodyEnd, track, decoded.trackCount, error)) return false;
        // The tick count and running status start afresh for each track, while the message and
        // tempo lists go on growing.
        TrackReader reader(bytes, body, bodyEnd, track, decoded.trackCount, error);
        if (!reader.Read(decoded.events, tempos)) return false;
    }

    // Each track's events are in tick order and the tracks follow each other, so a stable sort
    // by tick orders equal ticks by track and then by their order in the track.
    std::stable_sort(decoded.events.begin(), decoded.events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    ApplyTempoMap(decoded.events, std::move(tempos), decoded.ticksPerQuarter);

    *this = std::move(decoded);
    return true;
}

bool MidiFile::EncodeFormat0(uint16_t ticksPerQuarter, const std::vector<TempoChange>& tempos,
                             const std::vector<Message>& messages, std::vector<uint8_t>& bytes, std::string& error)
{
    // A larger division would set the top bit, which a reader takes as the mark of SMPTE time.
    if (ticksPerQuarter == 0 || ticksPerQuarter > 0x7FFF)
    {
        error = "division of " + std::to_string(ticksPerQuarter) + " ticks per quarter note (1 .. 32767)";
        return false;
    }
    for (const TempoChange& tempo : tempos)
    {
        if (tempo.tick > kLargestQuantity || tempo.microsecondsPerQuarter == 0 ||
            tempo.microsecondsPerQuarter > 0xFFFFFF)
        {
            error = "tempo change of " + std::to_string(tempo.microsecondsPerQuarter) +
                    " microseconds per quarter note at tick " + std::to_string(tempo.tick);
            return false;
        }
    }
    for (const Message& message : messages)
    {
        // data2 is checked just for messages that have it, since it is not written for the others.
        const bool twoBytes = DataBytes(message.status) == 2;
        if (message.tick > kLargestQuantity || message.status < 0x80 || message.status > 0xEF || message.data1 > 0x7F ||
            (twoBytes && message.data2 > 0x7F))
        {
            error = "message " + Hex8(message.status) + " " + Hex8(message.data1) + " " + Hex8(message.data2) +
                    " at tick " + std::to_string(message.tick) + " cannot be written";
            return false;
        }
    }

    // Everything in tick order; the tempo changes go first, so that at one tick they stay first.
    struct Item
    {
        // index points into tempos or messages, as isTempo says.
        uint32_t tick;
        bool isTempo;
        size_t index;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < tempos.size(); ++i) items.push_back(Item{tempos[i].tick, true, i});
    for (size_t i = 0; i < messages.size(); ++i) items.push_back(Item{messages[i].tick, false, i});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.tick < b.tick; });

    std::vector<uint8_t> track;
    uint32_t tick = 0;
    for (const Item& item : items)
    {
        // The sort makes this difference zero or more: ticks 0, 480 and 480 are written as deltas
        // 0, 480 and 0.
        PutQuantity(track, item.tick - tick);
        tick = item.tick;
        if (item.isTempo)
        {
            const uint32_t tempo = tempos[item.index].microsecondsPerQuarter;
            // The 3 is the data length. The top byte needs no mask, as tempos above 0xFFFFFF were
            // refused earlier.
            track.insert(track.end(), {kMetaStatus, kMetaTempo, 3, static_cast<uint8_t>(tempo >> 16),
                                       static_cast<uint8_t>((tempo >> 8) & 0xFF), static_cast<uint8_t>(tempo & 0xFF)});
            continue;
        }
        const Message& message = messages[item.index];
        track.push_back(message.status);
        track.push_back(message.data1);
        if (DataBytes(message.status) == 2) track.push_back(message.data2);
    }
    // A delta of 0 and the end-of-track event with length 0, without which Decode would refuse the
    // file.
    track.insert(track.end(), {0, kMetaStatus, kMetaEndOfTrack, 0});

    // Assembled after the track, because the MTrk header states the track's size.
    std::vector<uint8_t> out;
    out.insert(out.end(), {'M', 'T', 'h', 'd'});
    PutBe32(out, kHeaderSize);
    PutBe16(out, 0);
    PutBe16(out, 1);
    PutBe16(out, ticksPerQuarter);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBe32(out, static_cast<uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    bytes = std::move(out);
    return true;
}

}  // namespace host
