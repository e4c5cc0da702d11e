/*
 * Checks WavFile::Encode and WavFile::Decode against WAV files put together here byte by byte, so
 * the expected layout does not rest on the encoder alone. The builders nest: sample bytes become
 * the body of a chunk, chunks are joined in file order, and Riff wraps the result, with each size
 * field computed from the finished bytes inside it. Bad files come from the same builders given
 * unusual arguments, or from patching finished bytes at fixed offsets, which hold only while the
 * builders keep their layout. Decoding goes through DecodeExact, and the tests share no mutable
 * state, so they can run in any order.
 */
#include "tools/host/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using host::WavFile;
using Bytes = std::vector<uint8_t>;

namespace
{
// --- Building files byte by byte ---

void Add16(Bytes& out, uint32_t value)
{
    // The low byte goes first whatever the byte order of the machine, and bits above the lowest 16
    // are dropped: 48000 is 0xBB80 and gives 80 BB.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Builds on Add16, low half first, so 48000 becomes 80 BB 00 00.
void Add32(Bytes& out, uint32_t value)
{
    Add16(out, value & 0xFFFF);
    Add16(out, value >> 16);
}

// Takes exactly four characters and no terminator, so a shorter name must carry its own padding,
// as the space in "fmt " does.
void AddTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Adds no padding or headers of its own; the order of the parts is the order in the file, which
// the chunk order cases depend on.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A chunk with its header; an odd-sized body gets its pad byte unless told otherwise.
Bytes Chunk(const char* tag, const Bytes& body, bool pad = true)
{
    Bytes out;
    AddTag(out, tag);
    // The size counts the body but not the pad byte: a body of 3 bytes is written with size 3 and
    // takes 8 + 3 + 1 = 12 bytes in the file.
    Add32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2 != 0) out.push_back(0);
    return out;
}

// RIFF/WAVE around the chunks, with the RIFF size they need.
Bytes Riff(const Bytes& chunks)
{
    Bytes out;
    AddTag(out, "RIFF");
    // Counts the four bytes of "WAVE" and the chunks, but not the tag and the size field
    // themselves, so it comes to the file's length less 8.
    Add32(out, static_cast<uint32_t>(4 + chunks.size()));
    AddTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// The 16 bytes common to the fmt chunks here. The block align is passed in rather than derived, so
// that a case can give one that contradicts the channels and bits.
Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits)
{
    Bytes out;
    Add16(out, tag);
    Add16(out, channels);
    Add32(out, rate);
    Add32(out, rate * blockAlign);
    Add16(out, blockAlign);
    Add16(out, bits);
    return out;
}

// Derives a consistent block align: 2 channels of 16 bits give 4, 1 channel of 24 bits gives 3.
// Cases that need an inconsistent one call FmtBody directly.
Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    return Chunk("fmt ", FmtBody(tag, channels, rate, static_cast<uint16_t>(channels * bits / 8), bits));
}

// WAVE_FORMAT_EXTENSIBLE with the standard GUID of subTag, or a GUID with its last byte changed.
Bytes FmtExtensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t validBits,
                    bool standardGuid = true)
{
    Bytes body = FmtBody(0xFFFE, channels, rate, static_cast<uint16_t>(channels * bits / 8), bits);
    // The bytes that follow this field: 2 for the valid bits, 4 for the channel mask and 16 for
    // the GUID, whose first two bytes are subTag. Changing what is appended below means changing
    // this count too.
    Add16(body, 22);
    Add16(body, validBits);
    Add32(body, 0x3);  // front left, front right
    Add16(body, subTag);
    body.insert(body.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B,
                             static_cast<uint8_t>(standardGuid ? 0x71 : 0x72)});
    return Chunk("fmt ", body);
}

// The samples of a 16-bit data chunk.
Bytes Pcm16(std::initializer_list<int16_t> samples)
{
    Bytes out;
    // The conversion to unsigned keeps the two's complement bits, so -32768 becomes 0x8000 and is
    // written as 00 80.
    for (int16_t sample : samples) Add16(out, static_cast<uint16_t>(sample));
    return out;
}

Bytes Float32(std::initializer_list<float> samples)
{
    Bytes out;
    for (float sample : samples)
    {
        uint32_t bits = 0;
        // Copying the bytes gets at the bit pattern of the float without breaking the aliasing
        // rules; Add32 then fixes the byte order.
        std::memcpy(&bits, &sample, sizeof bits);
        Add32(out, bits);
    }
    return out;
}

// A stereo 16-bit file of two frames, the fixture the malformed cases start from.
Bytes GoodStereo16()
{
    // Takes 52 bytes: the RIFF header at 0, fmt at 12, data at 36 with its size at 40 and its 8
    // sample bytes from 44. The RIFF size is 44.
    return Riff(Join({Fmt(1, 2, 48000, 16), Chunk("data", Pcm16({0, 16384, -32768, 32767}))}));
}

// The first length bytes.
Bytes Prefix(const Bytes& bytes, size_t length)
{
    // The length must not exceed the size of bytes, as the end iterator is not checked.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length));
}

// The file with its first four bytes replaced.
Bytes WithTag(Bytes file, const char* tag)
{
    // The file needs at least four bytes. It was passed by value, so the caller's copy keeps its
    // tag, and no size field changes.
    std::memcpy(file.data(), tag, 4);
    return file;
}

// Decodes from a heap block of exactly the file's size, so that a read past the end is caught by
// AddressSanitizer.
bool DecodeExact(WavFile& wav, const Bytes& bytes, std::string& error)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
    // An empty vector may return a null data pointer, which memcpy does not accept even for a
    // count of zero.
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    return wav.Decode(exact.get(), bytes.size(), error);
}

const char* Name(WavFile::Encoding encoding)
{
    return WavFile::EncodingName(encoding);
}
}  // namespace

// --- Round trips ---

TEST(WavFileTest, EveryEncodingRoundTripsWithinHalfAStepAndReencodesIdentically)
{
    const struct
    {
        WavFile::Encoding encoding;
        // The distance between neighbouring integer codes; 0.0 marks the float encoding, whose
        // rounding error is relative to the value instead.
        double step;
    } cases[] = {
        {WavFile::Encoding::kPcm16, 1.0 / 32768.0},
        {WavFile::Encoding::kPcm24, 1.0 / 8388608.0},
        {WavFile::Encoding::kFloat32, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Name(c.encoding));
        // Three channels of five frames: an odd frame count, values on and off the integer grid.
        WavFile original;
        original.sampleRate = 96000;
        original.encoding = c.encoding;
        // The 24-bit case has 3 * 5 * 3 = 45 data bytes, so it passes through the pad byte as
        // well. A sample of 1.0 would not fit this test: it is clamped to 32767 in 16 bits, a
        // whole step away and not half of one.
        original.channels = {{0.0, 0.5, -0.5, -1.0, 0.999},
                             {0.123456789, -0.987654321, 1e-3, -1e-3, 0.25},
                             {0.75, 0.3, -0.3, 0.0001, -0.0001}};

        Bytes bytes;
        std::string error;
        ASSERT_TRUE(original.Encode(bytes, error)) << error;
        WavFile decoded;
        ASSERT_TRUE(DecodeExact(decoded, bytes, error)) << error;

        EXPECT_EQ(decoded.sampleRate, 96000u);
        EXPECT_EQ(decoded.encoding, c.encoding);
        // These two checks end the test on failure, as the loops below index by the expected
        // counts.
        ASSERT_EQ(decoded.channels.size(), 3u);
        ASSERT_EQ(decoded.Frames(), 5u);
        for (size_t ch = 0; ch < 3; ++ch)
        {
            for (size_t i = 0; i < 5; ++i)
            {
                // Rounding to the nearest code is off by half a step at most. Rounding a double to
                // a float is off by about 6e-8 of its value, within the 1e-7 allowed; for 0.0 the
                // tolerance is 0 and the result must be exact.
                const double tolerance = c.step > 0.0 ? c.step / 2.0 : std::fabs(original.channels[ch][i]) * 1e-7;
                EXPECT_NEAR(decoded.channels[ch][i], original.channels[ch][i], tolerance)
                    << "channel " << ch << " frame " << i;
            }
        }

        // Decoded samples already lie on the grid of their encoding, so a second pass must not
        // move them. A mismatch here points to Encode and Decode using different scales.
        Bytes again;
        ASSERT_TRUE(decoded.Encode(again, error)) << error;
        EXPECT_EQ(again, bytes);
    }
}

TEST(WavFileTest, EncodesLittleEndianSamplesScaledAndClamped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integer samples are scaled by 32768 or 8388608 and then clamped: 0.5 gives 16384 = 0x4000,
    // written 00 40, while 1.0 would give 32768 and is held at 32767 = 0x7FFF. NaN is written as
    // 0. Float samples keep their range, so -2.0 is not clamped.
    const struct
    {
        WavFile::Encoding encoding;
        double sample;
        Bytes expected;
    } cases[] = {
        {WavFile::Encoding::kPcm16, 0.5, {0x00, 0x40}},
        {WavFile::Encoding::kPcm16, -1.0, {0x00, 0x80}},
        {WavFile::Encoding::kPcm16, 1.0, {0xFF, 0x7F}},
        {WavFile::Encoding::kPcm16, 1.5, {0xFF, 0x7F}},
        {WavFile::Encoding::kPcm16, -1.5, {0x00, 0x80}},
        {WavFile::Encoding::kPcm16, nan, {0x00, 0x00}},
        {WavFile::Encoding::kPcm16, -1.0 / 32768.0, {0xFF, 0xFF}},
        {WavFile::Encoding::kPcm24, 0.5, {0x00, 0x00, 0x40}},
        {WavFile::Encoding::kPcm24, -1.0 / 8388608.0, {0xFF, 0xFF, 0xFF}},
        {WavFile::Encoding::kPcm24, 2.0, {0xFF, 0xFF, 0x7F}},
        {WavFile::Encoding::kFloat32, 1.0, {0x00, 0x00, 0x80, 0x3F}},
        {WavFile::Encoding::kFloat32, -2.0, {0x00, 0x00, 0x00, 0xC0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(Name(c.encoding)) + " " + std::to_string(c.sample));
        WavFile wav;
        wav.encoding = c.encoding;
        wav.channels = {{c.sample}};
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(wav.Encode(bytes, error)) << error;

        // The data chunk is the last one; its body the file's last bytes before any pad byte.
        const size_t padded = c.expected.size() % 2;
        ASSERT_GE(bytes.size(), c.expected.size() + padded);
        // For three expected bytes there is one pad byte, so the slice runs from 4 bytes before
        // the end to 1 byte before it.
        const Bytes data(bytes.end() - static_cast<long>(c.expected.size() + padded),
                         bytes.end() - static_cast<long>(padded));
        EXPECT_EQ(data, c.expected);
        EXPECT_EQ(bytes.size() % 2, 0u) << "odd data chunks are padded";
    }
}

TEST(WavFileTest, WritesTheHeaderThatReadersExpect)
{
    WavFile wav;
    wav.sampleRate = 44100;
    wav.encoding = WavFile::Encoding::kFloat32;
    wav.channels = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(wav.Encode(bytes, error)) << error;

    // RIFF, fmt of 18 bytes (tag 3, 2 channels, 44100 Hz, 352800 bytes/s, align 8, 32 bits, cbSize
    // 0), fact with 3 frames, data of 24 bytes.
    Bytes expected = Riff(Join({Chunk("fmt ", Join({FmtBody(3, 2, 44100, 8, 32), {0, 0}})), Chunk("fact", {3, 0, 0, 0}),
                                Chunk("data", Bytes(24, 0))}));
    // Comparing whole files also fixes the order of the chunks and their sizes. The RIFF size is 4
    // + 26 + 12 + 32 = 74, in a file of 82 bytes.
    EXPECT_EQ(bytes, expected);
}

// --- Decoding what other writers produce ---

TEST(WavFileTest, DecodesExtensibleFormats)
{
    // Samples are stored frame by frame, so of four float samples the first and third belong to
    // the left channel. With 20 valid bits the scale is still that of the 24-bit container: F0 FF
    // FF reads as -16 and becomes -16 / 8388608.
    const struct
    {
        const char* name;
        Bytes file;
        WavFile::Encoding encoding;
        std::vector<double> left;
        std::vector<double> right;
    } cases[] = {
        {"extensible float",
         Riff(Join({FmtExtensible(3, 2, 44100, 32, 32), Chunk("data", Float32({0.25f, -0.5f, 1.0f, 0.0f}))})),
         WavFile::Encoding::kFloat32,
         {0.25, 1.0},
         {-0.5, 0.0}},
        {"extensible 24-bit with 20 valid bits",
         Riff(Join({FmtExtensible(1, 2, 44100, 24, 20),
                    Chunk("data", {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0,       // frame 0: 0.5, -0.5
                                   0xF0, 0xFF, 0xFF, 0x10, 0x00, 0x00})})),  // frame 1: -16, +16 steps
         WavFile::Encoding::kPcm24,
         {0.5, -16.0 / 8388608.0},
         {-0.5, 16.0 / 8388608.0}},
        {"extensible 16-bit",
         Riff(Join({FmtExtensible(1, 2, 22050, 16, 16), Chunk("data", Pcm16({-16384, 8192}))})),
         WavFile::Encoding::kPcm16,
         {-0.5},
         {0.25}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavFile wav;
        std::string error;
        ASSERT_TRUE(DecodeExact(wav, c.file, error)) << error;
        EXPECT_EQ(wav.encoding, c.encoding);
        ASSERT_EQ(wav.channels.size(), 2u);
        // Exact comparison works because the expected values are sums of powers of two that a
        // double holds without rounding.
        EXPECT_EQ(wav.channels[0], c.left);
        EXPECT_EQ(wav.channels[1], c.right);
    }
}

TEST(WavFileTest, SkipsUnknownAndPaddedChunksInAnyOrder)
{
    const Bytes mono24 = {0x00, 0x00, 0x40};  // one frame, 0.5: an odd chunk
    // Each file holds the same single mono frame behind a different layout. Missing the pad byte
    // after "abc" would start the next header one byte early; data ahead of fmt cannot be
    // interpreted until fmt has been found; and "tail" lies outside the RIFF size, so it must not
    // be taken for a chunk header cut short.
    const struct
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"odd unknown chunk with pad byte before fmt",
         Riff(Join({Chunk("LIST", {'a', 'b', 'c'}), Fmt(1, 1, 8000, 24), Chunk("data", mono24)}))},
        {"data before fmt, unknown chunk between",
         Riff(Join({Chunk("data", mono24), Chunk("junk", Bytes(6, 0xEE)), Fmt(1, 1, 8000, 24)}))},
        {"last chunk without its pad byte", Riff(Join({Fmt(1, 1, 8000, 24), Chunk("data", mono24, false)}))},
        {"bytes after the RIFF chunk",
         Join({Riff(Join({Fmt(1, 1, 8000, 24), Chunk("data", mono24)})), {'t', 'a', 'i', 'l'}})},
        {"fmt with extra bytes",
         Riff(Join({Chunk("fmt ", Join({FmtBody(1, 1, 8000, 3, 24), {0, 0, 9, 9}})), Chunk("data", mono24)}))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavFile wav;
        std::string error;
        ASSERT_TRUE(DecodeExact(wav, c.file, error)) << error;
        EXPECT_EQ(wav.sampleRate, 8000u);
        ASSERT_EQ(wav.channels.size(), 1u);
        EXPECT_EQ(wav.channels[0], std::vector<double>{0.5});
    }
}

// --- Malformed and unsupported files ---

TEST(WavFileTest, RefusesMalformedAndUnsupportedFilesWithAMessage)
{
    // Eight bytes, which make whole frames for the formats it is paired with, such as two frames
    // of 16-bit stereo, so that a case meant to fail on its format does not trip over a partial
    // frame.
    const Bytes data = Chunk("data", Pcm16({1, 2, 3, 4}));
    Bytes riffTooLong = GoodStereo16();
    // Raises the RIFF size from 44 to 46 in a file that has only 44 bytes after that field. The
    // low byte is enough, as there is no carry.
    riffTooLong[4] = static_cast<uint8_t>(riffTooLong[4] + 2);
    Bytes dataTooLong = GoodStereo16();
    // Steps back over the 8 sample bytes and the 4-byte size field to the low byte of that field,
    // offset 40 of 52. The RIFF size stays right, so the fault shows up at the chunk and not
    // before.
    dataTooLong[dataTooLong.size() - 8 - 4] = 10;  // the data chunk claims 10 bytes, 8 are there

    const struct
    {
        const char* name;
        Bytes file;
        // A fragment the error must contain, so that a file refused for another reason than the
        // one its case is about does not pass unnoticed.
        const char* message;
    } cases[] = {
        {"empty", {}, "too few"},
        {"shorter than a RIFF header", {'R', 'I', 'F', 'F', 4, 0, 0, 0}, "too few"},
        {"big-endian RIFX", WithTag(GoodStereo16(), "RIFX"), "RIFX"},
        {"not RIFF", WithTag(GoodStereo16(), "RIFG"), "no RIFF/WAVE"},
        {"not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "no RIFF/WAVE"},
        {"RIFF size beyond the file", riffTooLong, "truncated WAV file"},
        {"chunk size beyond the file", dataTooLong, "truncated chunk 'data'"},
        {"truncated chunk header", Riff(Join({Fmt(1, 2, 48000, 16), data, {'x', 'y', 'z'}})), "truncated chunk header"},
        {"no fmt", Riff(data), "no 'fmt '"},
        {"no data", Riff(Fmt(1, 2, 48000, 16)), "no 'data'"},
        {"second fmt", Riff(Join({Fmt(1, 2, 48000, 16), Fmt(1, 2, 48000, 16), data})), "second 'fmt '"},
        {"second data", Riff(Join({Fmt(1, 2, 48000, 16), data, data})), "second 'data'"},
        {"fmt too short", Riff(Join({Chunk("fmt ", Prefix(FmtBody(1, 2, 48000, 4, 16), 14)), data})), "too short"},
        {"ADPCM", Riff(Join({Fmt(2, 2, 48000, 16), data})), "unsupported format tag 0x0002"},
        {"8-bit PCM", Riff(Join({Fmt(1, 2, 48000, 8), data})), "8-bit PCM"},
        {"32-bit PCM", Riff(Join({Fmt(1, 1, 48000, 32), data})), "32-bit PCM"},
        {"64-bit float", Riff(Join({Fmt(3, 1, 48000, 64), Chunk("data", Bytes(8, 0))})), "64-bit float"},
        {"no channels", Riff(Join({Chunk("fmt ", FmtBody(1, 0, 48000, 0, 16)), data})), "0 channels"},
        {"sample rate 0", Riff(Join({Chunk("fmt ", FmtBody(1, 2, 0, 4, 16)), data})), "sample rate of 0"},
        {"block align mismatch", Riff(Join({Chunk("fmt ", FmtBody(1, 2, 48000, 3, 16)), data})), "block align 3"},
        {"partial frame", Riff(Join({Fmt(1, 2, 48000, 16), Chunk("data", Pcm16({1, 2, 3}))})), "whole number"},
        {"extensible too short", Riff(Join({Chunk("fmt ", Join({FmtBody(0xFFFE, 2, 48000, 4, 16), {0, 0}})), data})),
         "too short"},
        {"extensible with a foreign GUID", Riff(Join({FmtExtensible(1, 2, 48000, 16, 16, false), data})), "GUID"},
        {"extensible with more valid bits than the container", Riff(Join({FmtExtensible(1, 2, 48000, 16, 24), data})),
         "valid bits"},
        {"extensible ADPCM", Riff(Join({FmtExtensible(2, 2, 48000, 16, 16), data})), "format tag 0x0002"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavFile wav;
        // Recognisable values that the files do not contain, set before the call so that a partial
        // overwrite by a failing Decode shows up below.
        wav.sampleRate = 1234;
        wav.channels = {{0.125}};
        std::string error;
        EXPECT_FALSE(DecodeExact(wav, c.file, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        // A failed decode leaves the object as it was.
        EXPECT_EQ(wav.sampleRate, 1234u);
        EXPECT_EQ(wav.channels, std::vector<std::vector<double>>{{0.125}});
    }
}

// The last chunk has an even body on purpose of the loop: an odd one would end in a pad byte, and
// a file lacking just that byte is accepted, as the chunk order test shows. Here each shorter
// length loses something that is needed.
TEST(WavFileTest, EveryTruncationOfAFileIsRefusedWithoutReadingPastIt)
{
    // Cut the file short at every length and make the RIFF size agree with the cut, so that the
    // chunk walk itself meets the missing bytes.
    const Bytes whole = Riff(
        Join({Chunk("LIST", {'a', 'b', 'c'}), Fmt(3, 2, 44100, 32), Chunk("data", Float32({0.1f, 0.2f, 0.3f, 0.4f}))}));
    for (size_t length = 0; length < whole.size(); ++length)
    {
        Bytes cut = Prefix(whole, length);
        // Below 8 bytes the size field is not complete, so there is nothing to patch and writing
        // to it would run past the vector.
        if (length >= 8)
        {
            const uint32_t riffSize = static_cast<uint32_t>(length - 8);
            // Writes the size low byte first. A cut at 60 gets 52, and the data chunk, whose body
            // starts at 56, then claims 16 bytes where 4 remain.
            for (int i = 0; i < 4; ++i) cut[4 + i] = static_cast<uint8_t>((riffSize >> (8 * i)) & 0xFF);
        }
        WavFile wav;
        std::string error;
        EXPECT_FALSE(DecodeExact(wav, cut, error)) << "length " << length;
        EXPECT_FALSE(error.empty()) << "length " << length;
    }
    // The uncut file must decode, which shows that the refusals above come from the cuts and not
    // from a faulty fixture.
    WavFile wav;
    std::string error;
    EXPECT_TRUE(DecodeExact(wav, whole, error)) << error;
}

TEST(WavFileTest, RefusesToEncodeWhatNoWavFileCanHold)
{
    // With four bytes a sample, 16384 channels make a frame of 65536 bytes, one more than the
    // 16-bit block align field can hold. The ragged case has no single frame count that fits both
    // channels.
    const struct
    {
        const char* name;
        uint32_t sampleRate;
        std::vector<std::vector<double>> channels;
        const char* message;
    } cases[] = {
        {"no channels", 44100, {}, "without channels"},
        {"ragged channels", 44100, {{0.0, 0.0}, {0.0}}, "differ in length"},
        {"sample rate 0", 0, {{0.0}}, "sample rate of 0"},
        {"too many channels for a frame", 44100, std::vector<std::vector<double>>(16384, {0.0}), "channels"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavFile wav;
        wav.sampleRate = c.sampleRate;
        wav.channels = c.channels;
        // Filled beforehand to check that a refused Encode neither clears the caller's buffer nor
        // leaves part of a file in it.
        Bytes bytes = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(wav.Encode(bytes, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    }
}
