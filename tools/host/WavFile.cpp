/*
 * Converts between the bytes of a RIFF/WAVE file and one vector of doubles per channel, for 16-bit
 * and 24-bit PCM and 32-bit float. Decoding runs in a fixed order: the RIFF header bounds the
 * chunk walk, the walk locates the fmt and data bodies, and the checked fmt chunk tells how to cut
 * the data into samples. Each step returns false with a message in error, and the object's members
 * are assigned only after the last check has passed. Encoding likewise checks first and builds the
 * output in a local vector, which replaces the caller's at the end.
 */
#include "tools/host/WavFile.h"

#include <cmath>
#include <cstring>

namespace host
{
namespace
{
constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagFloat = 0x0003;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr uint32_t kPlainFormatSize = 16;
constexpr uint32_t kFloatFormatSize = 18;
// The 16 plain bytes, the 2-byte count of extra bytes and the 22 extra bytes themselves: 16 + 2 +
// 22 = 40.
constexpr uint32_t kExtensibleFormatSize = 40;
constexpr uint16_t kExtensibleExtraSize = 22;
// Bytes 2 .. 15 of every KSDATAFORMAT_SUBTYPE GUID; the format tag is bytes 0 and 1.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembles the value byte by byte, so the result depends neither on the machine's byte order nor
// on p being aligned. The caller makes sure that two bytes are there.
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Writes the low 16 bits, low byte first, and drops the rest. EncodeSample relies on this for
// negative samples: -2 converted to unsigned is 0xFFFFFFFE and goes out as FE FF.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool TagIs(const uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// A chunk's four-character identifier, printable in a message.
std::string TagText(const uint8_t* p)
{
    std::string text;
    for (int i = 0; i < 4; ++i) text += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    return "'" + text + "'";
}

std::string Hex16(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    return text;
}

int BytesPerSample(WavFile::Encoding encoding)
{
    switch (encoding)
    {
    case WavFile::Encoding::kPcm16: return 2;
    case WavFile::Encoding::kPcm24: return 3;
    case WavFile::Encoding::kFloat32: return 4;
    }
    return 0;
}

// Where a chunk's body lies in the file.
struct ChunkPlace
{
    size_t body = 0;
    uint32_t size = 0;
    bool found = false;
};

// The fmt and data chunks of a RIFF/WAVE file, found by walking its chunk list.
struct ChunkList
{
    ChunkPlace format;
    ChunkPlace data;
};

// What the fmt chunk says, once checked.
struct SampleFormat
{
    WavFile::Encoding encoding = WavFile::Encoding::kFloat32;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

// The end of the RIFF chunk (its 8-byte header included), checked against the file.
bool ReadRiffHeader(const uint8_t* bytes, size_t size, size_t& riffEnd, std::string& error)
{
    if (size < kRiffHeaderSize)
    {
        error = "not a WAV file: " + std::to_string(size) + " bytes are too few for a RIFF header";
        return false;
    }
    // Tested before the general header check, which would otherwise reject these two with its less
    // specific message.
    if (TagIs(bytes, "RIFX") || TagIs(bytes, "RF64"))
    {
        error = "unsupported WAV variant " + TagText(bytes) + " (only little-endian RIFF is read)";
        return false;
    }
    if (!TagIs(bytes, "RIFF") || !TagIs(bytes + 8, "WAVE"))
    {
        error = "not a WAV file: no RIFF/WAVE header";
        return false;
    }
    const uint32_t riffSize = Le32(bytes + 4);
    if (riffSize < 4)
    {
        error = "bad RIFF chunk size " + std::to_string(riffSize);
        return false;
    }
    // The subtraction cannot wrap, as size is at least 12 here. Bytes of the file beyond the RIFF
    // chunk are accepted and never looked at.
    if (riffSize > size - kChunkHeaderSize)
    {
        error = "truncated WAV file: the RIFF chunk claims " + std::to_string(riffSize) + " bytes, the file holds " +
                std::to_string(size - kChunkHeaderSize);
        return false;
    }
    riffEnd = kChunkHeaderSize + riffSize;
    return true;
}

// Steps from header to header up to riffEnd and records where fmt and data lie; other chunks are
// checked for length and skipped. Since only places are recorded, the two may come in either
// order. With a 16-byte fmt chunk at byte 12, its body starts at 20 and the next header is read at
// 36.
bool WalkChunks(const uint8_t* bytes, size_t riffEnd, ChunkList& chunks, std::string& error)
{
    size_t position = kRiffHeaderSize;
    while (position < riffEnd)
    {
        if (riffEnd - position < kChunkHeaderSize)
        {
            error = "truncated chunk header at byte " + std::to_string(position);
            return false;
        }
        const uint8_t* header = bytes + position;
        const uint32_t chunkSize = Le32(header + 4);
        const size_t body = position + kChunkHeaderSize;
        // Compared with the room that is left, not as body + chunkSize, a sum that could wrap
        // where size_t has 32 bits.
        if (chunkSize > riffEnd - body)
        {
            error = "truncated chunk " + TagText(header) + " at byte " + std::to_string(position) + ": it claims " +
                    std::to_string(chunkSize) + " bytes, " + std::to_string(riffEnd - body) + " remain";
            return false;
        }

        ChunkPlace* place = TagIs(header, "fmt ") ? &chunks.format : TagIs(header, "data") ? &chunks.data : nullptr;
        if (place != nullptr)
        {
            if (place->found)
            {
                error = "second " + TagText(header) + " chunk at byte " + std::to_string(position);
                return false;
            }
            *place = ChunkPlace{body, chunkSize, true};
        }

        // An odd-sized chunk is followed by a pad byte. The last chunk of the file may lack it:
        // then the position passes the end and the walk ends.
        position = body + chunkSize + chunkSize % 2;
    }
    if (!chunks.format.found)
    {
        error = "no 'fmt ' chunk";
        return false;
    }
    if (!chunks.data.found)
    {
        error = "no 'data' chunk";
        return false;
    }
    return true;
}

// The format tag that the samples are in: the tag itself, or the sub-format of an extensible one.
bool SampleFormatTag(const uint8_t* fmt, uint32_t fmtSize, uint16_t& tag, std::string& error)
{
    tag = Le16(fmt);
    if (tag != kTagExtensible) return true;
    // The size test comes first: the extra count at byte 16 lies beyond a plain 16-byte chunk.
    if (fmtSize < kExtensibleFormatSize || Le16(fmt + 16) < kExtensibleExtraSize)
    {
        error = "WAVE_FORMAT_EXTENSIBLE 'fmt ' chunk of " + std::to_string(fmtSize) + " bytes is too short (40 needed)";
        return false;
    }
    const uint8_t* subFormat = fmt + 24;
    if (std::memcmp(subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
    {
        error = "unsupported WAVE_FORMAT_EXTENSIBLE sub-format (not a standard format GUID)";
        return false;
    }
    tag = Le16(subFormat);
    const uint16_t validBits = Le16(fmt + 18);
    // Fewer valid bits than the container holds are accepted, and the sample is still decoded at
    // the container's full width: 20 valid bits in 24 are read as 24-bit PCM.
    if (validBits > Le16(fmt + 14))
    {
        error = "WAVE_FORMAT_EXTENSIBLE claims " + std::to_string(validBits) + " valid bits in a " +
                std::to_string(Le16(fmt + 14)) + "-bit sample";
        return false;
    }
    return true;
}

// Expects fmtSize readable bytes at fmt, which WalkChunks has established. The tag is resolved
// first, then tag and bit count together select the encoding. On failure format may be partly
// filled; Decode then drops it without touching its members.
bool ParseFormat(const uint8_t* fmt, uint32_t fmtSize, SampleFormat& format, std::string& error)
{
    if (fmtSize < kPlainFormatSize)
    {
        error = "'fmt ' chunk of " + std::to_string(fmtSize) + " bytes is too short (16 needed)";
        return false;
    }
    uint16_t tag = 0;
    if (!SampleFormatTag(fmt, fmtSize, tag, error)) return false;

    const uint16_t bits = Le16(fmt + 14);
    if (tag == kTagPcm && (bits == 16 || bits == 24))
        format.encoding = bits == 16 ? WavFile::Encoding::kPcm16 : WavFile::Encoding::kPcm24;
    else if (tag == kTagFloat && bits == 32)
        format.encoding = WavFile::Encoding::kFloat32;
    else if (tag == kTagPcm || tag == kTagFloat)
    {
        error = "unsupported sample size: " + std::to_string(bits) + "-bit " + (tag == kTagPcm ? "PCM" : "float") +
                " (16-bit PCM, 24-bit PCM and 32-bit float are read)";
        return false;
    }
    else
    {
        error = "unsupported format tag " + Hex16(tag) + " (PCM and IEEE float are read)";
        return false;
    }

    format.channels = Le16(fmt + 2);
    format.sampleRate = Le32(fmt + 4);
    format.blockAlign = Le16(fmt + 12);
    if (format.channels == 0)
    {
        error = "the 'fmt ' chunk announces 0 channels";
        return false;
    }
    if (format.sampleRate == 0)
    {
        error = "the 'fmt ' chunk announces a sample rate of 0";
        return false;
    }
    // Only tightly packed frames pass: 2 channels of 24 bits need a block align of 2 * 3 = 6, and
    // 8 is refused. As channels is not 0 here, blockAlign cannot be 0 afterwards, which the
    // remainder and division in Decode rely on.
    const uint32_t frameBytes = static_cast<uint32_t>(format.channels) * (bits / 8u);
    if (format.blockAlign != frameBytes)
    {
        error = "block align " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(bits) + " bits (" +
                std::to_string(frameBytes) + " expected)";
        return false;
    }
    return true;
}

// Divides PCM by the magnitude of its most negative value, which gives -1.0 up to just below 1.0.
// Float samples are neither scaled nor clamped, so values beyond that range survive.
double DecodeSample(const uint8_t* p, WavFile::Encoding encoding)
{
    switch (encoding)
    {
    case WavFile::Encoding::kPcm16: return static_cast<int16_t>(Le16(p)) / 32768.0;
    case WavFile::Encoding::kPcm24:
    {
        int32_t value = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Sign-extends from 24 bits: the bytes FF FF FF give 0xFFFFFF, and 16777215 - 16777216 =
        // -1.
        if (value & 0x800000) value -= 0x1000000;
        return value / 8388608.0;
    }
    case WavFile::Encoding::kFloat32:
    {
        const uint32_t bits = Le32(p);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
    return 0.0;
}

// A sample as a signed integer of the given full scale, clamped to its range.
int32_t Quantised(double sample, double scale)
{
    // NaN would fail both comparisons below and reach the integer cast, whose result is then
    // undefined.
    if (std::isnan(sample)) return 0;
    const double scaled = std::round(sample * scale);
    // Full scale lies one step beyond the largest integer: 1.0 * 32768 is clamped to 32767, while
    // -1.0 reaches -32768 exactly. Infinities end at the same two limits, so the cast sees only
    // values that fit.
    if (scaled >= scale - 1.0) return static_cast<int32_t>(scale - 1.0);
    if (scaled <= -scale) return static_cast<int32_t>(-scale);
    return static_cast<int32_t>(scaled);
}

// Uses the same scales as DecodeSample, so a decoded PCM sample gets its old integer back: 16384 /
// 32768.0 = 0.5 is written as 16384 again.
void EncodeSample(std::vector<uint8_t>& out, double sample, WavFile::Encoding encoding)
{
    switch (encoding)
    {
    case WavFile::Encoding::kPcm16: Put16(out, static_cast<uint32_t>(Quantised(sample, 32768.0))); return;
    case WavFile::Encoding::kPcm24:
    {
        const uint32_t value = static_cast<uint32_t>(Quantised(sample, 8388608.0));
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>((value >> 16) & 0xFF));
        return;
    }
    case WavFile::Encoding::kFloat32:
    {
        const float value = static_cast<float>(sample);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Put32(out, bits);
        return;
    }
    }
}
}  // namespace

const char* WavFile::EncodingName(Encoding encoding)
{
    switch (encoding)
    {
    case Encoding::kPcm16: return "16-bit PCM";
    case Encoding::kPcm24: return "24-bit PCM";
    case Encoding::kFloat32: return "32-bit float";
    }
    return "";
}

size_t WavFile::Frames() const
{
    return channels.empty() ? 0 : channels.front().size();
}

bool WavFile::Decode(const std::vector<uint8_t>& bytes, std::string& error)
{
    return Decode(bytes.data(), bytes.size(), error);
}

bool WavFile::Decode(const uint8_t* bytes, size_t size, std::string& error)
{
    size_t riffEnd = 0;
    ChunkList chunks;
    SampleFormat format;
    if (!ReadRiffHeader(bytes, size, riffEnd, error) || !WalkChunks(bytes, riffEnd, chunks, error) ||
        !ParseFormat(bytes + chunks.format.body, chunks.format.size, format, error))
        return false;
    if (chunks.data.size % format.blockAlign != 0)
    {
        error = "'data' chunk of " + std::to_string(chunks.data.size) + " bytes is not a whole number of " +
                std::to_string(format.blockAlign) + "-byte frames";
        return false;
    }

    // A chunk of 24 bytes with a block align of 4 gives 6 frames. An empty chunk gives 0 frames
    // and still decodes, to channels without samples.
    const size_t frames = chunks.data.size / format.blockAlign;
    const size_t sampleBytes = static_cast<size_t>(BytesPerSample(format.encoding));
    // Filled by taking the interleaved frames apart: the sample of channel c starts c *
    // sampleBytes into its frame.
    std::vector<std::vector<double>> decoded(format.channels, std::vector<double>(frames));
    const uint8_t* frame = bytes + chunks.data.body;
    for (size_t i = 0; i < frames; ++i, frame += format.blockAlign)
    {
        for (size_t c = 0; c < format.channels; ++c)
            decoded[c][i] = DecodeSample(frame + c * sampleBytes, format.encoding);
    }

    sampleRate = format.sampleRate;
    encoding = format.encoding;
    channels = std::move(decoded);
    return true;
}

bool WavFile::Encode(std::vector<uint8_t>& bytes, std::string& error) const
{
    if (channels.empty())
    {
        error = "cannot write a WAV file without channels";
        return false;
    }
    const size_t frames = Frames();
    for (const std::vector<double>& channel : channels)
    {
        if (channel.size() != frames)
        {
            error = "cannot write a WAV file whose channels differ in length";
            return false;
        }
    }
    if (sampleRate == 0)
    {
        error = "cannot write a WAV file with a sample rate of 0";
        return false;
    }
    const uint32_t sampleBytes = static_cast<uint32_t>(BytesPerSample(encoding));
    // The block align is a 16-bit field, so 32-bit float allows at most 65535 / 4 = 16383
    // channels.
    if (channels.size() * sampleBytes > 0xFFFF)
    {
        error = "cannot write " + std::to_string(channels.size()) + " channels into one WAV frame";
        return false;
    }
    const uint32_t blockAlign = static_cast<uint32_t>(channels.size()) * sampleBytes;
    const bool isFloat = encoding == Encoding::kFloat32;
    const uint32_t fmtSize = isFloat ? kFloatFormatSize : kPlainFormatSize;
    // The chunks after the RIFF header: fmt, fact (float only) and data with its pad byte.
    const uint64_t dataSize = static_cast<uint64_t>(frames) * blockAlign;
    // 4 bytes for the WAVE tag, then each chunk with its 8-byte header. Three mono frames of 24
    // bits make 9 data bytes and one pad byte: 4 + 8 + 16 + 8 + 9 + 1 = 46, and the file is 46 + 8
    // = 54 bytes long. The sum is kept in 64 bits so that the limit can be tested before it is
    // narrowed.
    const uint64_t riffSize = 4 + kChunkHeaderSize + fmtSize + (isFloat ? kChunkHeaderSize + 4 : 0) + kChunkHeaderSize +
                              dataSize + dataSize % 2;
    if (riffSize > 0xFFFFFFFFu || frames > 0xFFFFFFFFu)
    {
        error = "cannot write " + std::to_string(frames) + " frames: the file would exceed 4 GiB";
        return false;
    }

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(riffSize) + kChunkHeaderSize);
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(riffSize));
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    Put32(out, fmtSize);
    Put16(out, isFloat ? kTagFloat : kTagPcm);
    Put16(out, static_cast<uint32_t>(channels.size()));
    Put32(out, sampleRate);
    Put32(out, static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * blockAlign));
    Put16(out, blockAlign);
    Put16(out, sampleBytes * 8);
    if (isFloat)
    {
        Put16(out, 0);  // no extra format bytes
        PutTag(out, "fact");
        Put32(out, 4);
        // The count is per channel, not the total over all channels.
        Put32(out, static_cast<uint32_t>(frames));
    }

    PutTag(out, "data");
    // Leaves out the pad byte that riffSize includes; with it, the size would no longer be a whole
    // number of frames and Decode would refuse the file.
    Put32(out, static_cast<uint32_t>(dataSize));
    for (size_t i = 0; i < frames; ++i)
    {
        for (const std::vector<double>& channel : channels) EncodeSample(out, channel[i], encoding);
    }
    // Reached only by 24-bit data with an odd number of channels and an odd number of frames, as
    // the other encodings have an even sample size.
    if (dataSize % 2 != 0) out.push_back(0);

    bytes = std::move(out);
    return true;
}

}  // namespace host
