/*
 * Translates between Windows date and time pictures and ICU patterns, and formats dates through
 * ICU. FormatDatePicture and FormatTimePicture find the language's ICU locale and turn the picture
 * into a pattern with PictureToIcuPattern. They open a formatter in UTC, move its calendar's
 * Gregorian change back, and format the parts as a UTC instant from ToUDate, so no time zone
 * shifts the fields. GetLocaleDateTimeFormats goes the other way: it asks ICU for the locale's
 * style patterns, maps them back with IcuPatternToPicture, and reads the separators from the
 * resulting pictures.
 */
#include "platform/LocaleDates.h"

#include "platform/IcuLocale.h"

#include <array>
#include <chrono>
#include <memory>

#include <unicode/ucal.h>
#include <unicode/udat.h>

namespace {

struct TDateFormatCloser
{
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using TDateFormatPtr = std::unique_ptr<UDateFormat, TDateFormatCloser>;

struct TCalendarCloser
{
    void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};
using TCalendarPtr = std::unique_ptr<UCalendar, TCalendarCloser>;

// Formats open in this zone and ToUDate reads the parts as universal time, so the rendered fields
// equal the given ones.
constexpr std::u16string_view Utc = u"UTC";
// ECMAScript's earliest date: every date the program handles is Gregorian after it.
constexpr UDate EarliestGregorianChange = -8.64e15;
constexpr int32_t MsPerDay = 86'400'000;

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The length of the run of the character at start, at least 1 when start is inside the text; "ddd,
// " from 0 gives 3.
size_t RunLength(std::u16string_view text, size_t start)
{
    size_t end = start;
    while (end < text.size() && text[end] == text[start])
        ++end;
    return end - start;
}

// Appends the quoted section that starts at text[i] (a quote); i ends after its closing
// quote. A doubled quote inside stays doubled: both notations read it as one quote.
void CopyQuoted(std::u16string_view text, size_t& i, std::u16string& out)
{
    out += u'\'';
    ++i;
    while (i < text.size()) {
        if (text[i] == u'\'') {
            if (i + 1 < text.size() && text[i + 1] == u'\'') {
                out += u"''";
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        out += text[i++];
    }
    // An unclosed quote runs to the end; ICU wants it closed.
    out += u'\'';
}

// Wraps the text in quotes and doubles each quote inside it: it's becomes 'it''s'.
void AppendLiteral(std::u16string& out, std::u16string_view text)
{
    out += u'\'';
    for (char16_t c : text) {
        out += c;
        if (c == u'\'')
            out += u'\'';
    }
    out += u'\'';
}

std::u16string Repeat(char16_t c, size_t count)
{
    return std::u16string(count, c);
}

// The ICU field of a run of one Windows date letter; empty when the letter is not one.
std::u16string DateField(char16_t letter, size_t count, int32_t year)
{
    switch (letter) {
    case u'd':
        // d and dd are the day number; ddd gives the abbreviated weekday EEE, and four or more d
        // the full EEEE.
        return count <= 2 ? Repeat(u'd', count) : Repeat(u'E', count == 3 ? 3 : 4);
    case u'M':
        return Repeat(u'M', std::min<size_t>(count, 4));
    case u'y':
        // The year is brought into 0 to 99 even when negative: 2005 gives '5' and -5 gives '95'.
        if (count == 1) {
            std::u16string literal;
            const std::string digits = std::to_string(((year % 100) + 100) % 100);
            AppendLiteral(literal, std::u16string(digits.begin(), digits.end()));
            return literal;
        }
        // Three or more y give the full year.
        return count == 2 ? u"yy" : u"yyyy";
    // Any number of g gives one G.
    case u'g':
        return u"G";
    default:
        // The caller writes an unknown letter as quoted literal text.
        return {};
    }
}

std::u16string TimeField(char16_t letter, size_t count)
{
    switch (letter) {
    case u'h':
    case u'H':
    case u'm':
    case u's':
        // Runs longer than two letters are capped at two.
        return Repeat(letter, std::min<size_t>(count, 2));
    case u't':
        // The one-letter marker is the narrow one ("a"/"p" in English).
        return count == 1 ? u"aaaaa" : u"a";
    default:
        return {};
    }
}

// --- ICU patterns back to Windows pictures ---------------------------------------------

std::u16string PictureField(char16_t letter, size_t count)
{
    // The reverse of DateField and TimeField, with counts capped as the pictures allow: "EEE"
    // gives "ddd", "LLLL" gives "MMMM", "yyyyy" gives "yyyy".
    switch (letter) {
    case u'd':
    case u'h':
    case u'H':
    case u'm':
    case u's':
        return Repeat(letter, std::min<size_t>(count, 2));
    // k (hours 1 to 24) and K (0 to 11) have no picture letter and take H and h.
    case u'k':
        return Repeat(u'H', std::min<size_t>(count, 2));
    case u'K':
        return Repeat(u'h', std::min<size_t>(count, 2));
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd" : u"ddd";
    case u'M':
    case u'L':
        return Repeat(u'M', std::min<size_t>(count, 4));
    case u'y':
    case u'u':
        return count == 2 ? u"yy" : u"yyyy";
    case u'G':
        return u"gg";
    case u'a':
    case u'b':
    case u'B':
        return u"tt";
    default:
        return {}; // time zones and the like have no picture letter
    }
}

// Each run of one letter maps as a whole; "h:mm", a narrow no-break space and "a" give "h:mm tt".
std::u16string IcuPatternToPicture(std::u16string_view pattern)
{
    std::u16string picture;
    size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            CopyQuoted(pattern, i, picture);
        } else if (IsAsciiLetter(c)) {
            const size_t count = RunLength(pattern, i);
            picture += PictureField(c, count);
            i += count;
        } else {
            // Windows pictures are written with plain blanks.
            picture += c == u'\u202F' || c == u'\u00A0' ? u' ' : c;
            ++i;
        }
    }
    return picture;
}

// The literal between the first two fields of a picture ("/" in "M/d/yyyy").
std::u16string FirstSeparator(std::u16string_view picture, std::u16string_view fallback)
{
    size_t i = 0;
    while (i < picture.size() && !IsAsciiLetter(picture[i]))
        ++i;
    while (i < picture.size() && IsAsciiLetter(picture[i]))
        ++i;
    const size_t start = i;
    while (i < picture.size() && !IsAsciiLetter(picture[i]) && picture[i] != u'\'' &&
           picture[i] != u' ')
        ++i;
    // Nothing between the fields, or a run to the end (one field only), gives the fallback;
    // "HH.mm" gives ".", and "dddd, MMMM d" stops at the blank and gives ",".
    if (i == start || i == picture.size())
        return std::u16string(fallback);
    return std::u16string(picture.substr(start, i - start));
}

// A non-empty pattern, passed with UDAT_PATTERN styles, sets the fields; an empty one leaves them
// to the two styles. On failure any format ICU returned is closed and null is returned.
TDateFormatPtr OpenFormat(const std::string& locale, UDateFormatStyle timeStyle,
                          UDateFormatStyle dateStyle, std::u16string_view pattern = {})
{
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format =
        udat_open(timeStyle, dateStyle, locale.c_str(), reinterpret_cast<const UChar*>(Utc.data()),
                  static_cast<int32_t>(Utc.size()),
                  pattern.empty() ? nullptr : reinterpret_cast<const UChar*>(pattern.data()),
                  static_cast<int32_t>(pattern.size()), &status);
    if (U_FAILURE(status)) {
        if (format)
            udat_close(format);
        return nullptr;
    }
    return TDateFormatPtr(format);
}

std::u16string PatternOf(const UDateFormat* format)
{
    std::array<UChar, 256> pattern {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_toPattern(format, false, pattern.data(),
                                          static_cast<int32_t>(pattern.size()), &status);
    // A pattern of 256 units or more counts as failed and gives the empty pattern, which becomes
    // an empty picture.
    if (U_FAILURE(status) || length >= static_cast<int32_t>(pattern.size()))
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(pattern.data()),
                          static_cast<size_t>(length));
}

std::u16string LocalePicture(const std::string& locale, UDateFormatStyle timeStyle,
                             UDateFormatStyle dateStyle)
{
    const TDateFormatPtr format = OpenFormat(locale, timeStyle, dateStyle);
    return format ? IcuPatternToPicture(PatternOf(format.get())) : std::u16string();
}

// Milliseconds since 1970 in universal time for the parts read as universal time, on the
// proleptic Gregorian calendar.
UDate ToUDate(const TSystemTime& time)
{
    using namespace std::chrono;
    // The default 1899-12-30 is 25569 days before 1970, so its midnight gives -2,209,161,600,000
    // ms.
    const sys_days date { year(time.Year) / month(static_cast<unsigned>(time.Month)) /
                          day(static_cast<unsigned>(time.Day)) };
    const double ms =
        ((time.Hour * 60.0 + time.Minute) * 60.0 + time.Second) * 1000.0 + time.Milliseconds;
    return static_cast<double>(date.time_since_epoch().count()) * MsPerDay + ms;
}

std::optional<std::u16string> FormatPicture(std::u16string_view picture, TPictureKind kind,
                                            int32_t langId, const TSystemTime& time)
{
    // No locale means the language cannot be formatted, giving nothing; an empty picture gives an
    // empty text instead.
    const std::string locale = IcuLocaleOf(langId);
    if (locale.empty())
        return std::nullopt;
    const std::u16string pattern = PictureToIcuPattern(picture, kind, time.Year);
    if (pattern.empty())
        return std::u16string();
    const TDateFormatPtr format = OpenFormat(locale, UDAT_PATTERN, UDAT_PATTERN, pattern);
    if (!format)
        return std::nullopt;

    // Dates before 1582 stay on the Gregorian calendar, as Windows renders them.
    UErrorCode status = U_ZERO_ERROR;
    // The formatter's calendar is cloned, changed and set back; when any step fails, formatting
    // goes on with the format's own calendar.
    TCalendarPtr calendar(ucal_clone(udat_getCalendar(format.get()), &status));
    if (U_SUCCESS(status) && calendar) {
        ucal_setGregorianChange(calendar.get(), EarliestGregorianChange, &status);
        if (U_SUCCESS(status))
            udat_setCalendar(format.get(), calendar.get());
    }

    std::array<UChar, 512> text {};
    // Reset because ICU calls do nothing while the status holds a failure.
    status = U_ZERO_ERROR;
    const int32_t length = udat_format(format.get(), ToUDate(time), text.data(),
                                       static_cast<int32_t>(text.size()), nullptr, &status);
    // A text that exactly fills the buffer is kept, since the string is built from the returned
    // length; a longer one gives nothing.
    if (U_FAILURE(status) || length > static_cast<int32_t>(text.size()))
        return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()),
                          static_cast<size_t>(length));
}

} // namespace

std::u16string PictureToIcuPattern(std::u16string_view picture, TPictureKind kind, int32_t year)
{
    std::u16string pattern;
    size_t i = 0;
    // Quoted sections are copied and closed; other non-letters are literal in ICU too and pass
    // unchanged; each run of one letter is mapped as a whole.
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            CopyQuoted(picture, i, pattern);
            continue;
        }
        if (!IsAsciiLetter(c)) {
            pattern += c;
            ++i;
            continue;
        }
        const size_t count = RunLength(picture, i);
        std::u16string field =
            kind == TPictureKind::Date ? DateField(c, count, year) : TimeField(c, count);
        // A letter of the other kind, or an unknown one, is quoted so ICU prints it: "dd/MM/yy h"
        // as a date gives "dd/MM/yy 'h'".
        if (field.empty())
            AppendLiteral(pattern, picture.substr(i, count));
        else
            pattern += field;
        i += count;
    }
    return pattern;
}

TLocaleDateTimeFormats GetLocaleDateTimeFormats(int32_t langId)
{
    TLocaleDateTimeFormats formats;
    const std::string locale = IcuLocaleOf(langId);
    if (locale.empty())
        return formats;
    // "M/d/yy" becomes "M/d/yyyy"; the check for yyyy keeps a full year from growing further.
    formats.ShortDate = LocalePicture(locale, UDAT_NONE, UDAT_SHORT);
    // Short dates show the whole year, as the system's have done since 2000.
    if (const size_t year = formats.ShortDate.find(u"yy");
        year != std::u16string::npos && formats.ShortDate.find(u"yyyy") == std::u16string::npos)
        formats.ShortDate.replace(year, 2, u"yyyy");
    formats.LongDate = LocalePicture(locale, UDAT_NONE, UDAT_FULL);
    formats.TimeFormat = LocalePicture(locale, UDAT_MEDIUM, UDAT_NONE);
    // "d.MM.yyyy" gives "."; a picture with a single field gives the fallback.
    formats.DateSeparator = FirstSeparator(formats.ShortDate, u"/");
    formats.TimeSeparator = FirstSeparator(formats.TimeFormat, u":");
    return formats;
}

std::optional<std::u16string> FormatDatePicture(std::u16string_view picture, int32_t langId,
                                                const TSystemTime& time)
{
    return FormatPicture(picture, TPictureKind::Date, langId, time);
}

std::optional<std::u16string> FormatTimePicture(std::u16string_view picture, int32_t langId,
                                                const TSystemTime& time)
{
    return FormatPicture(picture, TPictureKind::Time, langId, time);
}
