#pragma once

#include "framework/core/GrowBuffer.h"

#include <cstdarg>
#include <cstdint>

// A text kept in a GrowBuffer of granularity 128, with its terminator: the
// used size of a text of k characters is k + 1. An empty string may hold no
// block at all. A change that cannot get its block leaves the text as it was.
// The string takes no lock; each owner uses it under its own rules.
class GrowString
{
public:
    // A null text leaves the string empty without a block; otherwise the
    // string holds the text, cut to maxLength characters when maxLength > 0.
    explicit GrowString(const char* text = nullptr, int32_t maxLength = 0);

    GrowString(const GrowString&) = delete;
    GrowString& operator=(const GrowString&) = delete;

    // The text; the empty text when the string holds no block. Valid until the
    // string next changes.
    const char* Text() const;
    // Characters before the terminator.
    int32_t Length() const;

    // Writes `length` characters of `text` at character `position` and ends
    // the string right after them: position 0 replaces the text, Length()
    // appends. A `text` inside this string's own block is read from wherever
    // the block lies after it has grown. A null `text` keeps the characters
    // the string already had there and fills the new ones with zeros. Nothing
    // happens for a negative position or length, for a position past the end
    // of the text, for a source inside the block that reaches past the text,
    // or when the block cannot grow. A length of 0 at position 0 empties the
    // string; at any other position it does nothing.
    void Write(int32_t position, const char* text, int32_t length);

    // Replaces the text with the formatted text, cut to maxLength characters.
    // The arguments may point into this string's own text. When no block for
    // maxLength + 1 bytes can be had, or maxLength is negative, nothing changes.
    void SetFormattedV(int32_t maxLength, const char* format, va_list arguments);
    void SetFormatted(int32_t maxLength, const char* format, ...)
#if defined(__GNUC__) && !defined(__clang__)
        __attribute__((format(gnu_printf, 3, 4)))
#endif
        ;

private:
    char* Block() const
    {
        return static_cast<char*>(buffer.Data());
    }

    GrowBuffer buffer{GrowBuffer::kTextGranularity};
};
