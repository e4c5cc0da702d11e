/*
 * Builds the log's time stamp in one static buffer. LogTimestamp reads the clock once, so that the
 * local and UTC forms describe the same moment, and FormatLogTimestamp appends the offset that
 * UtcOffsetMinutes derives from the two. The trace call has an empty body.
 */
#include "framework/core/Trace.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// "YYYYMMDD HH:MM +HHMM" and its terminator, with room for longer years.
char timestampText[32];

bool BreakDown(std::time_t now, std::tm& local, std::tm& utc)
{
#if defined(_WIN32)
    return localtime_s(&local, &now) == 0 && gmtime_s(&utc, &now) == 0;
#else
    return localtime_r(&now, &local) != nullptr && gmtime_r(&now, &utc) != nullptr;
#endif
}
}  // namespace

void TraceLine(const char*, int, const char*, ...) {}

int UtcOffsetMinutes(const std::tm& local, const std::tm& utc)
{
    // Local 1 January 00:30 against UTC 31 December 23:30 gives 0 - 364, which becomes +1: 30 -
    // 1410 + 1440 = 60 minutes.
    int dayDifference = local.tm_yday - utc.tm_yday;
    if (dayDifference > 1)
        dayDifference = -1;
    else if (dayDifference < -1)
        dayDifference = 1;
    return (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min) + 1440 * dayDifference;
}

const char* FormatLogTimestamp(const std::tm& local, const std::tm& utc)
{
    const size_t timeLength = std::strftime(timestampText, sizeof timestampText, "%Y%m%d %H:%M ", &local);
    const int offset = UtcOffsetMinutes(local, utc);
    // The sign is printed apart: -210 gives "-0330".
    const int magnitude = std::abs(offset);
    std::snprintf(timestampText + timeLength, sizeof timestampText - timeLength, "%c%02d%02d", offset >= 0 ? '+' : '-',
                  magnitude / 60, magnitude % 60);
    return timestampText;
}

const char* LogTimestamp()
{
    std::tm local{};
    std::tm utc{};
    if (!BreakDown(std::time(nullptr), local, utc))
    {
        timestampText[0] = '\0';
        return timestampText;
    }
    return FormatLogTimestamp(local, utc);
}
