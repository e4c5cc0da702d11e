#pragma once

#include "framework/core/GrowBuffer.h"

#include <cstdint>

// A growable byte block of stored state. Values are appended at its end in little-endian byte
// order, whatever the machine's own order, and read back by byte position. It takes no lock: the
// plug-in base uses it under the plug-in lock.
class IStateChunk
{
public:
    IStateChunk() = default;

    IStateChunk(const IStateChunk&) = delete;
    IStateChunk& operator=(const IStateChunk&) = delete;

    // Appends the value's 8 (or 4) bytes; false, with nothing appended, when the block cannot grow.
    bool PutDouble(double value);
    bool PutInt32(int32_t value);

    // Reads the value at byte position pos. Answers the position after it, or -1 (value untouched)
    // when pos is negative or fewer bytes than the value needs lie between pos and the end.
    int32_t GetDouble(int32_t pos, double& value) const;
    int32_t GetInt32(int32_t pos, int32_t& value) const;

    // Resizes the used part to size bytes (new bytes are zero); false when the block cannot grow.
    bool Resize(int32_t size);

    const uint8_t* Data() const { return static_cast<const uint8_t*>(buffer.Data()); }
    uint8_t* Data() { return static_cast<uint8_t*>(buffer.Data()); }
    int32_t Size() const { return buffer.Used(); }

private:
    bool PutBytes(uint64_t bits, int32_t count);
    bool GetBytes(int32_t pos, int32_t count, uint64_t& bits) const;

    GrowBuffer buffer{GrowBuffer::kPageGranularity};
};
