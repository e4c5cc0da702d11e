#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz
{

// Reports a broken property of the plug-in and ends the run, so that libFuzzer keeps the input
// that showed it. printf-style.
[[noreturn]] inline void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void Fail(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("fuzz: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::abort();
}

}  // namespace fuzz
