#pragma once

#include <ctime>

// The framework's trace point: it receives the calling function's name, the
// source line and a printf format with its arguments. Tracing is switched off
// in this system: the call is compiled in and writes nothing. Any thread may
// call it; it takes no lock and allocates nothing.
void TraceLine(const char* function, int line, const char* format, ...)
#if defined(__GNUC__) && !defined(__clang__)
    __attribute__((format(gnu_printf, 3, 4)))
#endif
    ;

// The current local time with its offset from UTC, for instance
// "20240131 23:05 +0100": "%Y%m%d %H:%M " followed by the sign and four
// digits of hours and minutes. The text lies in one process-wide buffer that
// each call overwrites; calls must be serialised (the plug-in base's
// constructor runs it under the creation lock). The empty text when the clock
// cannot be read.
const char* LogTimestamp();

// The stamp of a given moment, broken down into local time and UTC, written
// into the same process-wide buffer as LogTimestamp.
const char* FormatLogTimestamp(const std::tm& local, const std::tm& utc);

// Minutes by which local time is ahead of UTC, from the two broken-down forms
// of one moment; a day-of-year difference of more than one day is the turn
// of the year.
int UtcOffsetMinutes(const std::tm& local, const std::tm& utc);
