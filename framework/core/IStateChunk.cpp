#include "framework/core/IStateChunk.h"

#include <cstring>

bool IStateChunk::PutDouble(double value)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value, "doubles are 64-bit IEEE 754");
    std::memcpy(&bits, &value, sizeof bits);
    return PutBytes(bits, 8);
}

bool IStateChunk::PutInt32(int32_t value)
{
    return PutBytes(static_cast<uint32_t>(value), 4);
}

int32_t IStateChunk::GetDouble(int32_t pos, double& value) const
{
    uint64_t bits = 0;
    if (!GetBytes(pos, 8, bits)) return -1;
    std::memcpy(&value, &bits, sizeof value);
    return pos + 8;
}

int32_t IStateChunk::GetInt32(int32_t pos, int32_t& value) const
{
    uint64_t bits = 0;
    if (!GetBytes(pos, 4, bits)) return -1;
    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return pos + 4;
}

bool IStateChunk::Resize(int32_t size)
{
    const int32_t old = Size();
    if (size < 0) size = 0;
    buffer.Resize(size, false);
    if (buffer.Used() != size) return false;
    if (size > old) std::memset(Data() + old, 0, static_cast<size_t>(size - old));
    return true;
}

bool IStateChunk::PutBytes(uint64_t bits, int32_t count)
{
    const int32_t start = Size();
    if (start > INT32_MAX - count) return false;
    buffer.Resize(start + count, false);
    if (buffer.Used() != start + count) return false;
    uint8_t* out = Data() + start;
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
    return true;
}

bool IStateChunk::GetBytes(int32_t pos, int32_t count, uint64_t& bits) const
{
    if (pos < 0 || Size() - pos < count) return false;
    const uint8_t* in = Data() + pos;
    bits = 0;
    for (int32_t i = 0; i < count; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    return true;
}
