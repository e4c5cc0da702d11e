#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host
{

// A WAV file in memory: its sample rate, its sample encoding and its samples, with the codec that
// turns it into the bytes of a RIFF/WAVE file and back. The codec works on bytes only; reading and
// writing files is the caller's.
//
// Samples are planar: channels[c][i] is frame i of channel c, as a double in -1 .. 1 (a float file
// may hold values beyond that; they are kept). Every channel has the same length.
//
// Decoding takes PCM 16-bit, PCM 24-bit and IEEE float 32-bit samples, in the plain format tags
// (1 and 3) and in WAVE_FORMAT_EXTENSIBLE with those sub-formats, any channel count, any rate. It
// is strict: every size is checked against the bytes there are, and a malformed or unsupported file
// answers false with a message that says what is wrong and where, leaving the object unchanged. It
// never reads outside the bytes. Chunks other than "fmt " and "data" are skipped, odd-sized chunks
// are followed by their pad byte (only the last chunk of the file may lack it), bytes after the
// RIFF chunk are ignored, and the byte rate is not checked (it is derived information).
//
// Encoding writes PCM 16-bit and 24-bit (format tag 1) and float (format tag 3, with a "fact"
// chunk). Integer samples are scaled by 2^(bits - 1) and clamped to the integer range (NaN gives 0);
// decoding divides by the same factor, so integer files come back exactly. All multi-byte values are
// little-endian, written and read byte by byte.
//
// Plain data without threads of its own.
class WavFile
{
public:
    enum class Encoding
    {
        kPcm16,
        kPcm24,
        kFloat32,
    };

    // "16-bit PCM", "24-bit PCM", "32-bit float".
    static const char* EncodingName(Encoding encoding);

    uint32_t sampleRate = 44100;
    // The encoding of the decoded file; the encoding that Encode writes.
    Encoding encoding = Encoding::kFloat32;
    std::vector<std::vector<double>> channels;

    // The length of the first channel, 0 without channels.
    size_t Frames() const;

    // Replaces the contents with the file in bytes. False, with the message in error and the object
    // unchanged, for a malformed or unsupported file.
    bool Decode(const uint8_t* bytes, size_t size, std::string& error);
    bool Decode(const std::vector<uint8_t>& bytes, std::string& error);

    // The bytes of the file in the object's encoding. False, with the message in error and bytes
    // unchanged, for no channels, channels of different lengths, a sample rate of 0, or a file
    // larger than RIFF allows.
    bool Encode(std::vector<uint8_t>& bytes, std::string& error) const;
};

}  // namespace host
