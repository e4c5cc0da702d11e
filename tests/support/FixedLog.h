#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// A log of fixed room: entries beyond it are dropped but still counted. Adding never allocates,
// so the audio thread's hooks of the test plug-ins may log.
template <typename Entry, int Room>
class FixedLog
{
public:
    void Add(const Entry& entry)
    {
        if (count < Room) entries[static_cast<size_t>(count)] = entry;
        ++count;
    }
    void Clear() { count = 0; }
    // Every entry added since the last Clear, kept or not.
    int Count() const { return count; }
    const Entry& operator[](int index) const { return entries[static_cast<size_t>(index)]; }
    const Entry& Last() const { return entries[static_cast<size_t>(std::min(count, Room) - 1)]; }
    // The kept entries, in order.
    std::vector<Entry> Entries() const
    {
        return std::vector<Entry>(entries.begin(), entries.begin() + std::min(count, Room));
    }

private:
    std::array<Entry, static_cast<size_t>(Room)> entries{};
    int count = 0;
};
