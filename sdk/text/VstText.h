#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>

// Texts across the VST 3 boundary: this system's texts are 8-bit, the host's are UTF-16. Each
// helper writes a text into a fixed field of `size` characters: at most size - 1 of them, then a
// terminator, and zeros up to the end of the field, so that no record handed to a host carries
// stale bytes. A null text is the empty text; a field of no characters is left alone.

// The units of a String128, its terminating zero included.
constexpr int kString128Units = 128;

namespace vst_text
{
template <typename Out, typename In, typename Convert>
void WriteField(const In* text, Out* out, size_t size, Convert convert)
{
    if (out == nullptr || size == 0) return;
    size_t i = 0;
    if (text != nullptr)
        for (; i + 1 < size && text[i] != 0; ++i) out[i] = convert(text[i]);
    for (; i < size; ++i) out[i] = 0;
}
}  // namespace vst_text

// Copies 8-bit text.
inline void CopyText(const char* text, char* out, size_t size)
{
    vst_text::WriteField(text, out, size, [](char c) { return c; });
}

// Widens 8-bit text byte by byte into UTF-16.
inline void WidenText(const char* text, Steinberg::char16* out, size_t units)
{
    vst_text::WriteField(text, out, units,
                         [](char c) { return static_cast<Steinberg::char16>(static_cast<unsigned char>(c)); });
}

// Narrows UTF-16 to 8-bit text by keeping the low byte of each unit, up to the first zero unit.
inline void NarrowText(const Steinberg::char16* text, char* out, size_t size)
{
    vst_text::WriteField(text, out, size, [](Steinberg::char16 unit) { return static_cast<char>(unit & 0xFF); });
}

// The same for fields declared as arrays, whose size the compiler knows.
template <size_t N>
void CopyText(const char* text, char (&out)[N])
{
    CopyText(text, out, N);
}
template <size_t N>
void WidenText(const char* text, Steinberg::char16 (&out)[N])
{
    WidenText(text, out, N);
}
template <size_t N>
void NarrowText(const Steinberg::char16* text, char (&out)[N])
{
    NarrowText(text, out, N);
}
