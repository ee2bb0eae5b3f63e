#include "foundation/DateFormatting.h"

#include "platform/Locale.h"

#include <array>

namespace {

constexpr int32_t LangFrench = 12;
// What the system's formatting puts out at most (a buffer of 256 characters).
constexpr size_t MaxFormattedLength = 255;

constexpr std::u16string_view TimePlaceholder = u"%s";
// Where French puts the day; "1er" or the day's number replaces it after formatting.
constexpr std::u16string_view FrenchDayMarker = u"~d";

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool StartsTimePicture(char16_t c)
{
    return c == u'H' || c == u'h' || c == u'm' || c == u's' || c == u't';
}

bool ContinuesTimePicture(char16_t c)
{
    return StartsTimePicture(c) || c == u' ' || c == u'.' || c == u'/' || c == u':';
}

// The index just after the quoted text that starts at text[i] (a quote), its closing
// quote included; a doubled quote inside does not close it.
size_t SkipQuoted(std::u16string_view text, size_t i)
{
    ++i;
    while (i < text.size()) {
        if (text[i] == u'\'') {
            if (i + 1 < text.size() && text[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

std::u16string_view Abbreviation(std::u16string_view run, const TLocaleDateTimeFormats& formats)
{
    if (run == u"ddddd")
        return formats.ShortDate;
    if (run == u"dddddd")
        return formats.LongDate;
    if (run == u"ttttt")
        return formats.TimeFormat;
    return run;
}

TSystemTime ToSystemTime(TDateTime value)
{
    const TDateTimeParts parts = DecodeDateTime(value);
    return { parts.Year,   parts.Month,  parts.Day,        parts.Hour,
             parts.Minute, parts.Second, parts.Millisecond };
}

bool IsFrench(int32_t langId, int32_t userLangId)
{
    const int32_t language = langId == LangUserDefault ? userLangId : langId;
    return (language & 0x3FF) == LangFrench;
}

// Appends quoted literal text. Right after a closing quote the text joins that quoted
// section: two quotes in a row would read as one literal quote.
void AppendQuotedLiteral(std::u16string& out, std::u16string_view literal)
{
    if (!out.empty() && out.back() == u'\'')
        out.pop_back();
    else
        out += u'\'';
    out += literal;
    out += u'\'';
}

// Every "d" that stands alone outside quotes becomes the quoted day marker, so the system
// leaves it for the French day text.
std::u16string MarkFrenchDay(std::u16string_view picture)
{
    std::u16string marked;
    bool afterMarker = false;
    size_t i = 0;
    while (i < picture.size()) {
        if (picture[i] == u'\'') {
            const size_t end = SkipQuoted(picture, i);
            // A quoted section right after the marker continues the marker's section.
            if (afterMarker) {
                marked.pop_back();
                ++i;
            }
            marked += picture.substr(i, end - i);
            afterMarker = false;
            i = end;
            continue;
        }
        const bool alone = picture[i] == u'd' && (i == 0 || !IsAsciiLetter(picture[i - 1])) &&
                           (i + 1 == picture.size() || !IsAsciiLetter(picture[i + 1]));
        if (alone)
            AppendQuotedLiteral(marked, FrenchDayMarker);
        else
            marked += picture[i];
        afterMarker = alone;
        ++i;
    }
    return marked;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    for (size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::u16string FrenchDay(int32_t day)
{
    if (day == 1)
        return u"1er";
    const std::string digits = std::to_string(day);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Cut(std::u16string text)
{
    if (text.size() > MaxFormattedLength)
        text.resize(MaxFormattedLength);
    return text;
}

// The picture rendered for the language, or for the user's when the system cannot format
// for that language.
std::u16string FormatWithFallback(std::u16string_view picture, TPictureKind kind, int32_t langId,
                                  int32_t userLangId, const TSystemTime& time)
{
    const auto format = kind == TPictureKind::Date ? FormatDatePicture : FormatTimePicture;
    const int32_t language = langId == LangUserDefault ? userLangId : langId;
    std::optional<std::u16string> text = format(picture, language, time);
    if (!text)
        text = format(picture, userLangId, time);
    return Cut(text.value_or(std::u16string()));
}

} // namespace

std::u16string ExpandDateTimeFormat(std::u16string_view format,
                                    const TLocaleDateTimeFormats& userFormats)
{
    std::u16string expanded;
    bool quoted = false;
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            expanded += c;
            ++i;
        } else if (quoted) {
            expanded += c;
            ++i;
        } else if (IsAsciiLetter(c)) {
            size_t end = i;
            while (end < format.size() && IsAsciiLetter(format[end]))
                ++end;
            expanded += Abbreviation(format.substr(i, end - i), userFormats);
            i = end;
        } else {
            if (c == u'/' && !userFormats.DateSeparator.empty())
                expanded += userFormats.DateSeparator;
            else if (c == u':' && !userFormats.TimeSeparator.empty())
                expanded += userFormats.TimeSeparator;
            else
                expanded += c;
            ++i;
        }
    }
    return expanded;
}

TDateTimePictures SplitDateTimeFormat(std::u16string_view expanded)
{
    size_t start = 0;
    while (start < expanded.size() && !StartsTimePicture(expanded[start]))
        start = expanded[start] == u'\'' ? SkipQuoted(expanded, start) : start + 1;
    if (start >= expanded.size())
        return { std::u16string(expanded), {} };

    // Quoted text inside the time picture belongs to it ("HH 'Uhr'"), so its letters are
    // not left over for the date.
    size_t end = start;
    while (end < expanded.size() && (expanded[end] == u'\'' || ContinuesTimePicture(expanded[end])))
        end = expanded[end] == u'\'' ? SkipQuoted(expanded, end) : end + 1;

    TDateTimePictures pictures;
    pictures.Time = expanded.substr(start, end - start);
    pictures.Date = std::u16string(expanded.substr(0, start));
    AppendQuotedLiteral(pictures.Date, TimePlaceholder);
    pictures.Date += expanded.substr(end);
    return pictures;
}

std::u16string FormatDateTimeForLanguage(std::u16string_view format, int32_t langId,
                                         TDateTime value, int32_t userLangId)
{
    const TSystemTime time = ToSystemTime(value);
    const std::u16string expanded = ExpandDateTimeFormat(format.empty() ? u"ddddd" : format,
                                                         GetLocaleDateTimeFormats(userLangId));
    TDateTimePictures pictures = SplitDateTimeFormat(expanded);

    // Decided once from the language asked for: a fallback to the user's language must
    // not leave the day marker in the text.
    const bool french = IsFrench(langId, userLangId);
    if (french)
        pictures.Date = MarkFrenchDay(pictures.Date);

    std::u16string text =
        FormatWithFallback(pictures.Date, TPictureKind::Date, langId, userLangId, time);
    if (french)
        ReplaceAll(text, FrenchDayMarker, FrenchDay(time.Day));
    if (pictures.Time.empty())
        return text;

    const std::u16string timeText =
        FormatWithFallback(pictures.Time, TPictureKind::Time, langId, userLangId, time);
    // Only the placeholder is filled: any other "%" in the text is the user's own.
    if (const size_t at = text.find(TimePlaceholder); at != std::u16string::npos)
        text.replace(at, TimePlaceholder.size(), timeText);
    return text;
}

std::u16string FormatDateTimeForLanguage(std::u16string_view format, int32_t langId,
                                         TDateTime value)
{
    return FormatDateTimeForLanguage(format, langId, value, GetUserDefaultLangId());
}

std::u16string FormatShortDate(TDateTime value)
{
    return FormatDateTimeForLanguage(u"ddddd", LangUserDefault, value);
}

std::u16string FormatShortDateTime(TDateTime value)
{
    return FormatDateTimeForLanguage(u"ddddd ttttt", LangUserDefault, value);
}
