#pragma once

#include "pluginterfaces/base/ftypes.h"

// Texts across the VST 3 boundary. Our texts are 8-bit; the host's are UTF-16.

// The units of a String128, its terminating zero included.
constexpr int kString128Units = 128;

// Widens text byte by byte into a UTF-16 field of `units` units (a String128 has 128): at most
// units - 1 characters, always terminated. A null text gives the empty text.
inline void WidenText(const char* text, Steinberg::char16* out, int units)
{
    if (out == nullptr || units <= 0) return;
    int i = 0;
    if (text != nullptr)
        for (; i < units - 1 && text[i] != '\0'; ++i)
            out[i] = static_cast<Steinberg::char16>(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

// Narrows UTF-16 by keeping the low byte of each unit, up to the first zero unit and at most
// size - 1 characters, into an 8-bit field of `size` bytes; always terminated.
inline void NarrowText(const Steinberg::char16* text, char* out, int size)
{
    if (out == nullptr || size <= 0) return;
    int i = 0;
    if (text != nullptr)
        for (; i < size - 1 && text[i] != 0; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    out[i] = '\0';
}
