#include "framework/core/GrowString.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Characters of text before its terminator, at most maxLength when that is > 0.
int32_t CutLength(const char* text, int32_t maxLength)
{
    const int32_t limit = maxLength > 0 ? maxLength : std::numeric_limits<int32_t>::max();
    int32_t length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}
}  // namespace

GrowString::GrowString(const char* text, int32_t maxLength)
{
    if (text != nullptr) Write(0, text, CutLength(text, maxLength));
}

const char* GrowString::Text() const
{
    const char* block = Block();
    return block != nullptr ? block : "";
}

int32_t GrowString::Length() const
{
    return buffer.Used() > 0 ? buffer.Used() - 1 : 0;
}

void GrowString::Write(int32_t position, const char* text, int32_t length)
{
    if (position < 0 || length < 0 || position > Length()) return;
    if (length == 0)
    {
        if (position == 0 && buffer.Resize(1, false) != nullptr) Block()[0] = '\0';
        return;
    }
    if (int64_t{position} + length + 1 > std::numeric_limits<int32_t>::max()) return;
    const int32_t oldUsed = buffer.Used();
    const int32_t newUsed = position + length + 1;

    // A source inside the block is remembered by its offset, since growing
    // may move the block.
    const uintptr_t block = reinterpret_cast<uintptr_t>(Block());
    const uintptr_t source = reinterpret_cast<uintptr_t>(text);
    const bool sourceInBlock = block != 0 && source >= block && source < block + static_cast<uintptr_t>(oldUsed);
    const uintptr_t sourceOffset = source - block;
    if (sourceInBlock && sourceOffset + static_cast<uintptr_t>(length) > static_cast<uintptr_t>(oldUsed - 1)) return;

    if (newUsed > oldUsed)
    {
        buffer.Resize(newUsed, false);
        if (buffer.Used() != newUsed) return;
    }
    char* const destination = Block() + position;
    if (text == nullptr)
    {
        const int32_t oldLength = oldUsed > 0 ? oldUsed - 1 : 0;
        const int32_t kept = oldLength - position < length ? oldLength - position : length;
        std::memset(destination + kept, 0, static_cast<size_t>(length - kept));
    }
    else
    {
        const char* const from = sourceInBlock ? Block() + sourceOffset : text;
        std::memmove(destination, from, static_cast<size_t>(length));
    }
    destination[length] = '\0';
    if (newUsed < oldUsed) buffer.Resize(newUsed, false);
}

void GrowString::SetFormattedV(int32_t maxLength, const char* format, va_list arguments)
{
    if (maxLength < 0 || maxLength == std::numeric_limits<int32_t>::max()) return;
    // The text is formatted into a block of its own, so that arguments that
    // point into the current text stay readable until the new one is done.
    GrowBuffer formatted{buffer.Granularity()};
    const int32_t size = maxLength + 1;
    char* const text = static_cast<char*>(formatted.Resize(size, false));
    if (formatted.Used() != size) return;
    std::memset(text, 0, static_cast<size_t>(size));
    std::vsnprintf(text, static_cast<size_t>(size), format, arguments);
    // Cut to maxLength whatever the formatter made of an overlong or failed
    // result.
    text[maxLength] = '\0';
    formatted.Resize(static_cast<int32_t>(std::strlen(text)) + 1, false);
    buffer.Swap(formatted);
}

void GrowString::SetFormatted(int32_t maxLength, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SetFormattedV(maxLength, format, arguments);
    va_end(arguments);
}
