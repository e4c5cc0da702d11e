#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz
{

// Reads a fuzzer's input from the front, little-endian, as a script of choices. Past the end every
// read answers 0, so that any byte string is a whole script: the fuzzer need not learn a length.
//
// Used on the fuzzer's one thread.
class FuzzReader
{
public:
    FuzzReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool AtEnd() const { return position >= size; }

    uint8_t Byte() { return position < size ? data[position++] : 0; }
    uint16_t U16()
    {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return FromBits<float>(U32()); }
    double F64()
    {
        const uint64_t low = U32();
        return FromBits<double>(low | static_cast<uint64_t>(U32()) << 32);
    }

    // Every byte not read yet.
    std::vector<uint8_t> Rest()
    {
        std::vector<uint8_t> rest(data + (position < size ? position : size), data + size);
        position = size;
        return rest;
    }

private:
    template <typename Value, typename Bits>
    static Value FromBits(Bits bits)
    {
        static_assert(sizeof(Value) == sizeof(Bits), "a value from bits of its own size");
        Value value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

}  // namespace fuzz
