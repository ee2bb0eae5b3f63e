/*
 * Tests how Windows-style date and time pictures become text. The abbreviations ddddd, dddddd and
 * ttttt and the separators are expanded from a user's locale formats, and the expanded picture is
 * split into a date part and a time part. Each part is mapped to an ICU pattern and rendered for a
 * language, with the user locale given explicitly. Utf8 turns the UTF-16 results into bytes so
 * that failures print readably.
 */
#include "foundation/DateFormatting.h"

#include <gtest/gtest.h>

namespace {

// Windows language identifiers, passed as either the rendering language or the user's language.
constexpr int32_t EnglishUS = 0x0409;
constexpr int32_t German = 0x0407;
constexpr int32_t French = 0x040C;

std::string Utf8(std::u16string_view text)
{
    // Each UTF-16 unit is encoded on its own in one, two or three bytes, which is exact for text
    // without surrogate pairs, as all text here is: u'ä' (0xE4) gives 0xC3 0xA4.
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Formats of a made-up user locale whose separators differ from the characters they replace.
TLocaleDateTimeFormats MadeUpUserFormats()
{
    // In order: short date, long date, time format, date separator, time separator. "-" and "."
    // show where "/" and ":" were replaced.
    return { u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm:ss", u"-", u"." };
}

TEST(DateFormatting, ExpandsAbbreviationsAndSeparatorsOutsideQuotes)
{
    // ddddd becomes the short date, dddddd the long date and ttttt the time format. A run of d of
    // any other length stays as it is. "/" becomes the date separator and ":" the time separator,
    // but never inside single quotes.
    const struct
    {
        std::u16string_view Format;
        std::u16string_view Expanded;
    } cases[] = {
        { u"ddddd", u"dd/MM/yyyy" }, // replacement texts are not scanned again
        { u"dddddd", u"dddd d MMMM yyyy" },
        { u"ttttt", u"HH:mm:ss" },
        { u"ddddd ttttt", u"dd/MM/yyyy HH:mm:ss" },
        { u"dddd", u"dddd" },
        { u"ddddddd", u"ddddddd" }, // runs compare whole
        { u"MM/dd/yyyy", u"MM-dd-yyyy" },
        { u"HH:mm", u"HH.mm" },
        { u"'ddddd' d/M", u"'ddddd' d-M" },
        { u"'a/b' HH:mm", u"'a/b' HH.mm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ExpandDateTimeFormat(c.Format, MadeUpUserFormats())), Utf8(c.Expanded))
            << Utf8(c.Format);
}

TEST(DateFormatting, SplitsTheTimePictureOut)
{
    // When an hour letter stands outside quotes, the time section moves into Time, with its
    // trailing spaces and quoted text. The quoted placeholder '%s' takes its place in Date.
    // Without such a letter, Date is the whole picture and Time is empty.
    const struct
    {
        std::u16string_view Expanded;
        std::u16string_view Date;
        std::u16string_view Time;
    } cases[] = {
        { u"HH:mm:ss", u"'%s'", u"HH:mm:ss" },
        { u"HH:mm dd.MM.yyyy", u"'%s'dd.MM.yyyy", u"HH:mm " },
        { u"dd.MM.yyyy h:mm:ss tt", u"dd.MM.yyyy '%s'", u"h:mm:ss tt" },
        { u"dd.MM.yyyy", u"dd.MM.yyyy", u"" },
        { u"'hm' d", u"'hm' d", u"" },
        // Quoted text in the time picture stays with it, its letters are not the date's.
        { u"HH:mm 'Uhr am' d.M.", u"'%s'd.M.", u"HH:mm 'Uhr am' " },
        // Two quotes in a row would be a literal quote: the placeholder joins the section.
        { u"'at 'HH:mm", u"'at %s'", u"HH:mm" },
    };
    for (const auto& c : cases) {
        const TDateTimePictures pictures = SplitDateTimeFormat(c.Expanded);
        EXPECT_EQ(Utf8(pictures.Date), Utf8(c.Date)) << Utf8(c.Expanded);
        EXPECT_EQ(Utf8(pictures.Time), Utf8(c.Time)) << Utf8(c.Expanded);
    }
}

TEST(DateFormatting, LocaleFormatsAreWindowsPictures)
{
    // Expectations for two locales' formats; an identifier with no locale gives empty formats.
    const TLocaleDateTimeFormats english = GetLocaleDateTimeFormats(EnglishUS);
    EXPECT_EQ(Utf8(english.ShortDate), "M/d/yyyy");
    EXPECT_EQ(Utf8(english.LongDate), "dddd, MMMM d, yyyy");
    EXPECT_EQ(Utf8(english.TimeFormat), "h:mm:ss tt");
    EXPECT_EQ(Utf8(english.DateSeparator), "/");
    EXPECT_EQ(Utf8(english.TimeSeparator), ":");

    const TLocaleDateTimeFormats german = GetLocaleDateTimeFormats(German);
    EXPECT_EQ(Utf8(german.ShortDate), "dd.MM.yyyy");
    EXPECT_EQ(Utf8(german.LongDate), "dddd, d. MMMM yyyy");
    EXPECT_EQ(Utf8(german.TimeFormat), "HH:mm:ss");
    EXPECT_EQ(Utf8(german.DateSeparator), ".");

    EXPECT_TRUE(GetLocaleDateTimeFormats(0x7FFF).ShortDate.empty());
}

TEST(DateFormatting, WindowsPicturesBecomeIcuPatterns)
{
    // ddd and dddd become EEE and EEEE, gg becomes G, tt becomes a and t becomes aaaaa. Letters of
    // the other kind are quoted as text, and an unclosed quote is closed at the end. A single y is
    // written out as a literal from the year: 2005 gives '5'.
    const struct
    {
        std::u16string_view Picture;
        TPictureKind Kind;
        std::u16string_view Pattern;
    } cases[] = {
        { u"d dd ddd dddd", TPictureKind::Date, u"d dd EEE EEEE" },
        { u"M MM MMM MMMM", TPictureKind::Date, u"M MM MMM MMMM" },
        { u"yy yyyy gg", TPictureKind::Date, u"yy yyyy G" },
        { u"y", TPictureKind::Date, u"'5'" }, // no leading zero in 2005
        { u"'%s' dd", TPictureKind::Date, u"'%s' dd" },
        { u"d 'o''clock", TPictureKind::Date, u"d 'o''clock'" },
        { u"dd HH", TPictureKind::Date, u"dd 'HH'" },
        { u"h:mm:ss tt", TPictureKind::Time, u"h:mm:ss a" },
        { u"HH.mm t", TPictureKind::Time, u"HH.mm aaaaa" },
        { u"HH:mm dd", TPictureKind::Time, u"HH:mm 'dd'" },
    };
    // 2005 is the year a lone y is taken from.
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(PictureToIcuPattern(c.Picture, c.Kind, 2005)), Utf8(c.Pattern))
            << Utf8(c.Picture);
}

TEST(DateFormatting, RendersForTheLanguageWithThePinnedUserLocale)
{
    // Friday 1 March 2024 at 14:05:09, and 5 March 2024 at 09:07.
    const TDateTime firstOfMarch = EncodeDateTime({ 2024, 3, 1, 14, 5, 9, 0 });
    const TDateTime fifthOfMarch = EncodeDateTime({ 2024, 3, 5, 9, 7, 0, 0 });
    // An empty format means the user's short date, and LangUserDefault takes the language from
    // UserLangId. Separators and abbreviations follow the user locale while the names come from
    // LangId: MM/dd/yyyy in English for a German user gives 03.01.2024. In French, day 1 takes
    // "er" with d but not with dd.
    const struct
    {
        std::u16string_view Format;
        int32_t LangId;
        int32_t UserLangId;
        TDateTime Value;
        const char* Text;
    } cases[] = {
        { u"", LangUserDefault, EnglishUS, firstOfMarch, "3/1/2024" },
        { u"ddddd ttttt", LangUserDefault, EnglishUS, firstOfMarch, "3/1/2024 2:05:09 PM" },
        { u"ttttt", LangUserDefault, EnglishUS, firstOfMarch, "2:05:09 PM" },
        { u"ttttt", LangUserDefault, German, firstOfMarch, "14:05:09" },
        { u"dddddd", LangUserDefault, German, firstOfMarch, "Freitag, 1. März 2024" },
        { u"MM/dd/yyyy", EnglishUS, German, firstOfMarch, "03.01.2024" },
        { u"HH:mm dd/MM/yyyy", EnglishUS, EnglishUS, firstOfMarch, "14:05 01/03/2024" },
        { u"dddd d MMMM yyyy", German, EnglishUS, firstOfMarch, "Freitag 1 März 2024" },
        { u"d MMMM yyyy", French, EnglishUS, firstOfMarch, "1er mars 2024" },
        { u"d MMMM yyyy", French, EnglishUS, fifthOfMarch, "5 mars 2024" },
        { u"dd MMMM", French, EnglishUS, firstOfMarch, "01 mars" },
        { u"'le' d MMMM", LangUserDefault, French, firstOfMarch, "le 1er mars" },
        { u"d MMMM", 0x080C, EnglishUS, firstOfMarch, "1er mars" }, // French (Belgium)
        { u"HH:mm d MMMM", French, EnglishUS, firstOfMarch, "14:05 1er mars" },
        { u"d'. 'MMMM", French, EnglishUS, fifthOfMarch, "5. mars" },
        { u"'at 'HH:mm", EnglishUS, EnglishUS, firstOfMarch, "at 14:05" },
        { u"d MMMM", 0x7FFF, German, firstOfMarch, "1 März" }, // unknown: the user's
        { u"'100%' d", EnglishUS, EnglishUS, firstOfMarch, "100% 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(FormatDateTimeForLanguage(c.Format, c.LangId, c.Value, c.UserLangId)),
                  c.Text)
            << Utf8(c.Format) << " for " << c.LangId;
}

TEST(DateFormatting, ResultsStopAt255Characters)
{
    // 300 quoted x's, a space and the day come to over 300 characters, so the result must be cut
    // to 255.
    const std::u16string longText = u"'" + std::u16string(300, u'x') + u"' d";
    EXPECT_EQ(FormatDateTimeForLanguage(longText, EnglishUS, 45000.0, EnglishUS).size(), 255u);
}

} // namespace
