#pragma once

#include <cstdint>

// A heap block that grows and shrinks by a fixed rule, the storage under the
// framework's texts, lists, captions, state chunks and scratch buffers.
//
// The block is taken through the heap seam (Heap.h) and owned by the buffer.
// A growth that cannot be met leaves the buffer exactly as it was; callers
// that append compare Used() with the size they asked for and append nothing
// otherwise. The buffer takes no lock: each owner uses it under its own rules.
class GrowBuffer
{
public:
    // The growth quantum of blocks that hold pages of data.
    static constexpr int32_t kPageGranularity = 4096;
    // The growth quantum of texts.
    static constexpr int32_t kTextGranularity = 128;

    explicit GrowBuffer(int32_t granularity = kPageGranularity);
    ~GrowBuffer();

    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;

    // Sets the used size to newSize (a negative size counts as 0) and
    // reallocates the block when it is too small, or, with allowShrink, much
    // too large. Answers the block, or null when the used size comes out 0.
    // When the block cannot be obtained, the used size and the block stay as
    // they were. Without allowShrink the block never moves or shrinks when the
    // used size goes down, and such a call cannot fail.
    void* Resize(int32_t newSize, bool allowShrink);

    // The block when the used size is not 0, otherwise null.
    void* Data() const { return used != 0 ? data : nullptr; }
    // The block, null when none is held: Data() without its test, for a buffer that holds no
    // block whenever its used size is 0 (one that shrinks with allowShrink only).
    void* Block() const { return data; }
    // Bytes in use.
    int32_t Used() const { return used; }
    // Bytes in the block.
    int32_t Allocated() const { return allocated; }
    int32_t Granularity() const { return granularity; }

    // Exchanges the blocks and sizes of two buffers; the granularities stay.
    void Swap(GrowBuffer& other);

private:
    // The block size that the growth rule gives for a used size of n > 0, or
    // -1 when that size does not fit the signed 32-bit count.
    int32_t BlockSizeFor(int32_t n) const;
    // Replaces the block by one of newAllocated bytes holding the first
    // keepBytes bytes of the old one; false, with nothing changed, on failure.
    bool Reallocate(int32_t newAllocated, int32_t keepBytes);
    void Release();

    void* data = nullptr;
    int32_t allocated = 0;
    int32_t used = 0;
    int32_t granularity;
};
