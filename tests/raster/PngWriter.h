#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes PNG files with libpng's encoder, so that tests can make every colour type and bit depth
// that the decoder must expand.
struct PngPicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 6;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples;       // the rows as the file stores them (16-bit big-endian), unfiltered
    std::vector<uint8_t> palette;       // R, G, B per entry
    std::vector<uint8_t> paletteAlpha;  // tRNS of a palette image: alpha of the first entries
    std::vector<uint16_t> transparent;  // tRNS of a grey (1 value) or RGB (3 values) image
};

// The file's bytes; empty when libpng refuses the picture.
std::vector<uint8_t> WritePng(const PngPicture& picture);

// Rewrites the checksum of the chunk that starts (at its length field) at `offset`, after a test
// has changed its contents.
void FixChunkChecksum(std::vector<uint8_t>& file, size_t offset);
