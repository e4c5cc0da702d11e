#pragma once

#include "framework/core/GrowBuffer.h"

#include <cstdint>

// A list of pointers kept one after another in a GrowBuffer of granularity
// 4096. Whether the list owns its items depends on its use; an owner deletes
// them with the deletion routine of their type (DeleteAllOwned, DeleteAt).
// A growth that cannot get its block stores nothing. The list takes no lock;
// each owner uses it under its own rules.
class PointerList
{
public:
    PointerList() = default;

    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;

    // Inline, as Get: the audio path walks its channel lines through both in every block.
    int32_t Count() const { return buffer.Used() / kPointerSize; }

    // The item at index, or null when index is outside 0 .. Count() - 1.
    void* Get(int32_t index) const { return index >= 0 && index < Count() ? Items()[index] : nullptr; }

    // The Count() items in order, for a loop over all of them that reads neither the count nor
    // the block again at each item; null when the list is empty.
    void* const* All() const { return Items(); }

    // Appends item; false, with nothing stored, when the list cannot grow. An
    // owner keeps ownership of an item that was not stored.
    bool Add(void* item);

    // For lists that own their items: appends item, or, when the list cannot grow, deletes it, so
    // that nothing is left that no one owns. False for a null item or one that was not stored.
    template <typename T>
    bool AddOwned(T* item)
    {
        if (item == nullptr) return false;
        if (Add(item)) return true;
        delete item;
        return false;
    }

    // Puts item at index, clamped to 0 .. Count(); later items move up by one.
    // Answers item, or null, with nothing stored, when the list cannot grow.
    void* InsertAt(int32_t index, void* item);

    // Exchanges the items of two lists.
    void Swap(PointerList& other) { buffer.Swap(other.buffer); }

    // For lists of owned GrowStrings: deletes the string at index and moves
    // the later items down by one. An index outside 0 .. Count() - 1 is ignored.
    void DeleteAt(int32_t index);

    // For lists that own items of type T: deletes every item, last first, and
    // leaves the list empty. The list's block stays until the list is destroyed.
    template <typename T>
    void DeleteAllOwned()
    {
        for (int32_t index = Count() - 1; index >= 0; --index)
        {
            delete static_cast<T*>(Get(index));
            RemoveLast();
        }
    }

private:
    static constexpr int32_t kPointerSize = static_cast<int32_t>(sizeof(void*));

    void** Items() const { return static_cast<void**>(buffer.Data()); }
    // Grows the list by one pointer; false, with nothing changed, on failure.
    bool GrowByOne();
    // Shrinks the list by one pointer; the block stays.
    void RemoveLast();

    GrowBuffer buffer{GrowBuffer::kPageGranularity};
};
