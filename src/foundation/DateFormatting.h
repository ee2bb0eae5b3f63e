#pragma once

#include "foundation/DateTime.h"
#include "platform/LocaleDates.h"

#include <cstdint>
#include <string>
#include <string_view>

// Dates and times rendered with a format for a language. Formats are Windows date and time
// pictures (platform/LocaleDates.h) with three abbreviations of the program's own: "ddddd"
// the short date, "dddddd" the long date and "ttttt" the time format of the user's locale.
// "/" and ":" outside quotes stand for the user's date and time separators.

// The language id that stands for the user's default language.
inline constexpr int32_t LangUserDefault = 1024;

// A format split into what the system renders as a date and as a time.
struct TDateTimePictures
{
    // Holds "'%s'" where the time picture stood.
    std::u16string Date;
    // Empty when the format shows no time.
    std::u16string Time;
};

// The format with its abbreviations and separators replaced by the texts of the user's
// locale. Replacement texts are not scanned again.
std::u16string ExpandDateTimeFormat(std::u16string_view format,
                                    const TLocaleDateTimeFormats& userFormats);

// The time picture begins at the first of "H", "h", "m", "s", "t" outside quotes and runs
// over those letters, blanks, ".", "/", ":" and quoted text.
TDateTimePictures SplitDateTimeFormat(std::u16string_view expanded);

// The value rendered with the format for the language (a Windows language id; 1024 is the
// user's); an empty format is "ddddd". A language the system cannot format renders as the
// user's. French shows the first of a month as "1er".
std::u16string FormatDateTimeForLanguage(std::u16string_view format, int32_t langId,
                                         TDateTime value);
// The same with the user's default language given instead of taken from the system.
std::u16string FormatDateTimeForLanguage(std::u16string_view format, int32_t langId,
                                         TDateTime value, int32_t userLangId);

// The value as the user's short date, and as the short date followed by the time.
std::u16string FormatShortDate(TDateTime value);
std::u16string FormatShortDateTime(TDateTime value);
