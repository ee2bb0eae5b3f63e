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

bool IsDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int32_t Number(std::string_view digits)
{
    int32_t value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

std::tm ToTm(const TDateTimeParts& parts)
{
    std::tm time {};
    time.tm_year = parts.Year - 1900;
    time.tm_mon = parts.Month - 1;
    time.tm_mday = parts.Day;
    time.tm_hour = parts.Hour;
    time.tm_min = parts.Minute;
    time.tm_sec = parts.Second;
    time.tm_isdst = -1;
    return time;
}

TDateTimeParts FromTm(const std::tm& time)
{
    return { time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
             std::min(time.tm_sec, 59), 0 };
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

bool IsRealDateTime(const TDateTimeParts& parts)
{
    using namespace std::chrono;
    if (parts.Year < 1 || parts.Month < 1 || parts.Month > 12 || parts.Day < 1)
        return false;
    const year_month_day date { year(parts.Year) / month(static_cast<unsigned>(parts.Month)) /
                                day(static_cast<unsigned>(parts.Day)) };
    return date.ok() && parts.Hour < 24 && parts.Minute < 60 && parts.Second < 60;
}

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
    TDateTimeParts parts = DecodeDateTime(value);
    // The system's time-zone rules turn the local time into universal time; a time they
    // cannot place is written as it is.
    std::tm local = ToTm(parts);
    const std::time_t time = std::mktime(&local);
    std::tm universal {};
    if (time != static_cast<std::time_t>(-1) && gmtime_r(&time, &universal))
        parts = FromTm(universal);
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02dZ", parts.Year, parts.Month,
                  parts.Day, parts.Hour, parts.Minute, parts.Second);
    return text;
}

bool ParseISODateTime(std::string_view text, TDateTime& value)
{
    std::string compact;
    for (const char c : text) {
        if (c != ':' && c != '-')
            compact += c;
    }
    const bool universal = !compact.empty() && compact.back() == 'Z';
    if (universal)
        compact.pop_back();
    const size_t t = compact.find('T');
    if (t == std::string::npos)
        return false;
    const std::string_view date = std::string_view(compact).substr(0, t);
    std::string_view time = std::string_view(compact).substr(t + 1);
    time = time.substr(0, time.find('.'));
    if (date.size() != 8 || time.size() != 6 || !IsDigits(date) || !IsDigits(time))
        return false;
    TDateTimeParts parts { Number(date.substr(0, 4)), Number(date.substr(4, 2)),
                           Number(date.substr(6, 2)), Number(time.substr(0, 2)),
                           Number(time.substr(2, 2)), Number(time.substr(4, 2)),
                           0 };
    if (!IsRealDateTime(parts))
        return false;
    if (universal) {
        std::tm utc = ToTm(parts);
        utc.tm_isdst = 0;
        const std::time_t seconds = timegm(&utc);
        std::tm local {};
        if (seconds != static_cast<std::time_t>(-1) && localtime_r(&seconds, &local))
            parts = FromTm(local);
    }
    value = EncodeDateTime(parts);
    return true;
}

int32_t DateToDayKey(TDateTime date)
{
    const TDateTimeParts parts = DecodeDateTime(date);
    return parts.Year * 365 + parts.Month * 31 + parts.Day;
}
