/*
 * Builds a script in memory as a growing vector of bytes. The wider numbers are split in halves
 * down to Byte, so the low byte comes first whatever the machine's order, and each writing call
 * returns the writer for chaining.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz
{

// Writes what FuzzReader reads: numbers appended little-endian, for the seed generator.
class FuzzWriter
{
public:
    FuzzWriter& Byte(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // 0x1234 becomes the bytes 0x34, 0x12.
    FuzzWriter& U16(uint16_t value) { return Byte(static_cast<uint8_t>(value)).Byte(static_cast<uint8_t>(value >> 8)); }
    FuzzWriter& U32(uint32_t value)
    {
        return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
    }
    FuzzWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    FuzzWriter& F64(double value)
    {
        // Copying the bits keeps a NaN's payload and a zero's sign.
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
    }
    FuzzWriter& Bytes(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    const std::vector<uint8_t>& Data() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

}  // namespace fuzz
