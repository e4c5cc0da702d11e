/*
 * Checks the log's time stamps in two ways. Fixed pairs of local and UTC times give exact offsets
 * and texts, so those results don't depend on the machine's clock or zone. The stamp of the
 * current moment can't be known beforehand, so only its shape and its buffer are checked.
 */
#include "framework/core/Trace.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>

namespace
{
// Nothing derives dayOfYear from the date, so it must be given to match, counted from 0: 31
// January is 30, and 31 December of a leap year is 365.
std::tm Moment(int year, int month, int day, int hour, int minute, int dayOfYear)
{
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_yday = dayOfYear;
    return moment;
}

struct StampCase
{
    const char* what;
    std::tm local;
    std::tm utc;
    int offset;
    const char* stamp;
};

TEST(LogTimestamp, OffsetFromUtcAcrossDaysAndYears)
{
    // Offsets are local minus UTC in minutes. In the year-ahead case 12:45 less 23:00 is -615, and
    // the day between adds 1440, giving 825 or +1345, although the day of the year drops from 365
    // to 0.
    const StampCase cases[] = {
        {"east, same day", Moment(2024, 1, 31, 23, 5, 30), Moment(2024, 1, 31, 22, 5, 30), 60, "20240131 23:05 +0100"},
        {"west, same day", Moment(2024, 6, 1, 6, 30, 152), Moment(2024, 6, 1, 12, 0, 152), -330,
         "20240601 06:30 -0530"},
        {"UTC", Moment(2023, 3, 4, 5, 6, 62), Moment(2023, 3, 4, 5, 6, 62), 0, "20230304 05:06 +0000"},
        {"east, local day ahead", Moment(2024, 1, 12, 0, 30, 11), Moment(2024, 1, 11, 23, 30, 10), 60,
         "20240112 00:30 +0100"},
        {"west, local day behind", Moment(2024, 1, 11, 23, 0, 10), Moment(2024, 1, 12, 1, 0, 11), -120,
         "20240111 23:00 -0200"},
        {"east, local year ahead", Moment(2025, 1, 1, 12, 45, 0), Moment(2024, 12, 31, 23, 0, 365), 825,
         "20250101 12:45 +1345"},
        {"west, local year behind", Moment(2024, 12, 31, 14, 0, 365), Moment(2025, 1, 1, 0, 0, 0), -600,
         "20241231 14:00 -1000"},
    };
    for (const StampCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UtcOffsetMinutes(c.local, c.utc), c.offset);
        EXPECT_STREQ(FormatLogTimestamp(c.local, c.utc), c.stamp);
    }
}

TEST(LogTimestamp, CurrentStampHasTheFixedShapeInOneBuffer)
{
    const char* const stamp = LogTimestamp();
    const std::string text = stamp;
    // Stops the test on a wrong length, since the loop indexes shape by the positions of text.
    ASSERT_EQ(text.size(), 20u) << text;
    // 9 stands for a digit, + for the sign.
    const std::string shape = "99999999 99:99 +9999";
    for (size_t i = 0; i < text.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "character " << i << " of " << text);
        if (shape[i] == '9')
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i])));
        else if (shape[i] == '+')
            EXPECT_TRUE(text[i] == '+' || text[i] == '-');
        else
            EXPECT_EQ(text[i], shape[i]);
    }
    EXPECT_LT(std::stoi(text.substr(18, 2)), 60);
    // Compares addresses, not characters: both calls must return the same buffer.
    EXPECT_EQ(LogTimestamp(), stamp);
}

}  // namespace
