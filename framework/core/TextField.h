#pragma once

#include <cstddef>

// Copies text into a fixed character field of `size` bytes. The field always
// ends with a terminator and nothing is written past it: a text of more than
// size - 1 characters is cut there. A null text leaves the field empty.
inline void CopyTextField(char* field, size_t size, const char* text)
{
    if (size == 0) return;
    size_t length = 0;
    if (text != nullptr)
    {
        while (length + 1 < size && text[length] != '\0')
        {
            field[length] = text[length];
            ++length;
        }
    }
    field[length] = '\0';
}

// The same for a field declared as an array, whose size the compiler knows.
template <size_t N>
void CopyTextField(char (&field)[N], const char* text)
{
    CopyTextField(field, N, text);
}
