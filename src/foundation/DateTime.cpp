#include "foundation/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t MsPerDay = 86'400'000;
constexpr int64_t DaysFrom1899To1970 = 25'569;
// Days from 0001-01-01 to 1899-12-30, plus one.
constexpr int64_t DaysFromYearOne = 693'594;

int64_t DaysOf(const TDateTimeParts& parts)
{
    using namespace std::chrono;
    const sys_days date { year(parts.Year) / month(static_cast<unsigned>(parts.Month)) /
                          day(static_cast<unsigned>(parts.Day)) };
    return date.time_since_epoch().count() + DaysFrom1899To1970;
}

// The day number and the milliseconds since its midnight.
void SplitDateTime(TDateTime value, int64_t& days, int64_t& ms)
{
    days = static_cast<int64_t>(std::trunc(value));
    ms = std::llround(std::fabs(value - static_cast<double>(days)) * MsPerDay);
    if (ms >= MsPerDay) {
        ms = 0;
        days += value < 0 ? -1 : 1;
    }
}

TDateTime LocalDateTime(std::time_t time, int32_t milliseconds)
{
    std::tm local {};
    if (!localtime_r(&time, &local))
        return 0;
    return EncodeDateTime({ local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, std::min(local.tm_sec, 59), milliseconds });
}

} // namespace

TDateTime EncodeDateTime(const TDateTimeParts& parts)
{
    const int64_t days = DaysOf(parts);
    const int64_t ms =
        ((parts.Hour * 60 + parts.Minute) * 60 + parts.Second) * 1000LL + parts.Millisecond;
    const double time = static_cast<double>(ms) / MsPerDay;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

TDateTimeParts DecodeDateTime(TDateTime value)
{
    using namespace std::chrono;
    int64_t days = 0;
    int64_t ms = 0;
    SplitDateTime(value, days, ms);
    const year_month_day date { sys_days(std::chrono::days(days - DaysFrom1899To1970)) };
    TDateTimeParts parts;
    parts.Year = static_cast<int32_t>(date.year());
    parts.Month = static_cast<int32_t>(static_cast<unsigned>(date.month()));
    parts.Day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
    parts.Hour = static_cast<int32_t>(ms / 3'600'000);
    parts.Minute = static_cast<int32_t>(ms / 60'000 % 60);
    parts.Second = static_cast<int32_t>(ms / 1000 % 60);
    parts.Millisecond = static_cast<int32_t>(ms % 1000);
    return parts;
}

TDateTime Now()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    return LocalDateTime(static_cast<std::time_t>(ms / 1000), static_cast<int32_t>(ms % 1000));
}

TDateTime UnixTimeToLocalDateTime(int64_t seconds)
{
    return LocalDateTime(static_cast<std::time_t>(seconds), 0);
}

int64_t DateTimeToSeconds(TDateTime value)
{
    int64_t days = 0;
    int64_t ms = 0;
    SplitDateTime(value, days, ms);
    return (DaysFromYearOne + days) * 86'400 + ms / 1000;
}

std::string FormatISODateTime(TDateTime value)
{
    const TDateTimeParts parts = DecodeDateTime(value);
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02dZ", parts.Year, parts.Month,
                  parts.Day, parts.Hour, parts.Minute, parts.Second);
    return text;
}
