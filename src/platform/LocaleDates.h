#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dates and times in the formats of a language, in place of GetLocaleInfo's date and time
// values, GetDateFormat and GetTimeFormat. Formats are Windows date and time pictures:
// d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg (era) for dates; h hh H HH, m mm, s ss,
// t tt (AM/PM marker) for times; text in single quotes ('' for a quote) and every other
// character stand for themselves.

// A date and time by its parts (a SYSTEMTIME without the day of the week).
struct TSystemTime
{
    int32_t Year { 1899 };
    int32_t Month { 12 };
    int32_t Day { 30 };
    int32_t Hour { 0 };
    int32_t Minute { 0 };
    int32_t Second { 0 };
    int32_t Milliseconds { 0 };
};

// The date and time formats of a language (LOCALE_SSHORTDATE, LOCALE_SLONGDATE,
// LOCALE_STIMEFORMAT, LOCALE_SDATE, LOCALE_STIME).
struct TLocaleDateTimeFormats
{
    std::u16string ShortDate;
    std::u16string LongDate;
    std::u16string TimeFormat;
    std::u16string DateSeparator;
    std::u16string TimeSeparator;
};

// Empty formats when the system does not know the language.
TLocaleDateTimeFormats GetLocaleDateTimeFormats(int32_t langId);

// The date parts of the picture rendered for the language; every time letter is literal
// text. Nothing when the system cannot format for the language.
std::optional<std::u16string> FormatDatePicture(std::u16string_view picture, int32_t langId,
                                                const TSystemTime& time);
// The time parts of the picture rendered for the language; every date letter is literal
// text. Nothing when the system cannot format for the language.
std::optional<std::u16string> FormatTimePicture(std::u16string_view picture, int32_t langId,
                                                const TSystemTime& time);

enum class TPictureKind
{
    Date,
    Time,
};

// The ICU pattern that renders a Windows picture of that kind. ICU has no year of one or
// two digits without a leading zero ("y"), so that one is written as text of the year given.
std::u16string PictureToIcuPattern(std::u16string_view picture, TPictureKind kind,
                                   int32_t year = 0);
