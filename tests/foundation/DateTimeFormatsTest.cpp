/*
 * Tests the per-language lists of date and time formats. TLangDateTimeFormatInfo picks a format
 * set by language group and checks the chosen date, time and last-used indexes. It pads or cuts
 * the override lines to the size of the set, and lists formats by kind, optionally without those
 * that render the same text. TDateTimeFormatInfo holds one such entry per language, adds entries
 * on demand and revalidates them when copying. The last constructor argument is the user's
 * language, which decides whether the system's short and long date, indexes 0 and 1, may be
 * chosen.
 */
#include "foundation/DateTimeFormats.h"

#include <gtest/gtest.h>

namespace {

// It is the user's language in every case, so the other identifiers below always count as other
// languages.
constexpr int32_t English = 2057; // British English: group 0
constexpr int32_t UsEnglish = 1033;
constexpr int32_t German = 1031;
constexpr int32_t French = 1036;
constexpr int32_t BelgianFrench = 2060;

// Reduces a format list to its indexes so that whole lists compare in one expectation.
std::vector<int32_t> Indexes(const std::vector<TDateTimeFormatItem>& items)
{
    std::vector<int32_t> indexes;
    for (const TDateTimeFormatItem& item : items)
        indexes.push_back(item.Index);
    return indexes;
}

// Inclusive at both ends: Range(2, 5) is 2, 3, 4, 5.
std::vector<int32_t> Range(int32_t first, int32_t last)
{
    std::vector<int32_t> values;
    for (int32_t i = first; i <= last; ++i)
        values.push_back(i);
    return values;
}

} // namespace

TEST(DateTimeFormatsTest, FormatSetsByLanguageGroup)
{
    struct Case
    {
        int32_t langId;
        int32_t dates;
        int32_t total;
        const char16_t* lastFormat;
    };
    // German and US English share a set of 18 date formats followed by 4 time formats, and both
    // French identifiers get 28 dates and 3 times. Asking for a format past the end gives empty
    // text.
    const Case cases[] = {
        { German, 18, 22, u"h:mm:ss tt" },
        { UsEnglish, 18, 22, u"h:mm:ss tt" },
        { French, 28, 31, u"hh 'h' mm" },
        { BelgianFrench, 28, 31, u"hh 'h' mm" },
    };
    for (const Case& c : cases) {
        // Arguments: language, date index, time index, last-used index, override lines, user's
        // language; -1 asks for the default.
        TLangDateTimeFormatInfo entry(c.langId, -1, -1, -1, {}, English);
        EXPECT_EQ(entry.TimeIndex, c.dates) << c.langId;
        EXPECT_EQ(entry.Overrides.size(), static_cast<size_t>(c.total)) << c.langId;
        EXPECT_EQ(entry.Format(c.total - 1), c.lastFormat) << c.langId;
        EXPECT_EQ(entry.Format(c.total), u"") << c.langId;
    }
}

TEST(DateTimeFormatsTest, EntriesAreValidated)
{
    struct Case
    {
        const char* what;
        int32_t langId;
        int32_t date, time, last;
        int32_t expectedDate, expectedTime, expectedLast;
    };
    // For another language the date defaults to 2, the first format of the set's own, and for the
    // user's own language to 0. The time index defaults to the first time format, and 1024 counts
    // as the user's language. A time index among the dates is reset to the first time, and a date
    // index among the times to the default date. Out-of-range and system indexes given for another
    // language are reset too. The last-used index may be a date or a time.
    const Case cases[] = {
        { "another language, all defaults", German, -1, -1, -1, 2, 18, 2 },
        { "the user's language, all defaults", English, -1, -1, -1, 0, 18, 0 },
        { "the user's language by the common id", 1024, 1, 20, 21, 1, 20, 21 },
        { "a time index among the dates", UsEnglish, 3, 3, 5, 3, 18, 5 },
        { "a date index among the times", French, 30, 29, 30, 2, 29, 30 },
        { "a date index among the times, user's", English, 30, 29, 22, 0, 18, 0 },
        { "system formats for another language", German, 1, 18, 0, 2, 18, 2 },
    };
    for (const Case& c : cases) {
        const TLangDateTimeFormatInfo entry(c.langId, c.date, c.time, c.last, {}, English);
        EXPECT_EQ(entry.DateIndex, c.expectedDate) << c.what;
        EXPECT_EQ(entry.TimeIndex, c.expectedTime) << c.what;
        EXPECT_EQ(entry.LastIndex, c.expectedLast) << c.what;
    }
}

TEST(DateTimeFormatsTest, OverrideLinesArePaddedCutAndBounded)
{
    // Five lines are padded with empty ones to the set's 22, and an empty line keeps the built-in
    // format, as index 4 shows.
    std::vector<std::u16string> five(5, u"");
    five[3] = u"yy";
    const TLangDateTimeFormatInfo padded(German, 2, 18, 2, five, English);
    EXPECT_EQ(padded.Overrides.size(), 22u);
    EXPECT_EQ(padded.Format(3), u"yy");
    EXPECT_EQ(padded.Format(4), u"yyyy-MM-dd");

    // Forty lines are cut to the 22 the set has.
    const TLangDateTimeFormatInfo cut(German, 2, 18, 2, std::vector<std::u16string>(40, u"d"),
                                      English);
    EXPECT_EQ(cut.Overrides.size(), 22u);

    // A 5000-character override is cut to MaxOverrideLength.
    const TLangDateTimeFormatInfo bounded(German, 2, 18, 2,
                                          { u"", u"", std::u16string(5000, u'd') }, English);
    EXPECT_EQ(bounded.Format(2).size(), TLangDateTimeFormatInfo::MaxOverrideLength);
}

TEST(DateTimeFormatsTest, FormatListByKinds)
{
    // For another language the dates run from 2 to 17 and the times from 18 to 21, and both kinds
    // together give one run.
    const TLangDateTimeFormatInfo us(UsEnglish, -1, -1, -1, {}, English);
    EXPECT_EQ(Indexes(us.FormatList(dtkTimes, false)), Range(18, 21));
    EXPECT_EQ(Indexes(us.FormatList(dtkDates, false)), Range(2, 17));
    EXPECT_EQ(Indexes(us.FormatList(dtkDates | dtkTimes, false)), Range(2, 21));

    // The system's short and long date only for the user's own language.
    const TLangDateTimeFormatInfo own(English, -1, -1, -1, { u"", u"", u"'x'" }, English);
    // Only for the user's language do indexes 0 and 1 appear; 0 is listed as ddddd, and index 2
    // shows its override instead of the built-in text.
    const std::vector<TDateTimeFormatItem> dates = own.FormatList(dtkDates, false);
    EXPECT_EQ(Indexes(dates), Range(0, 17));
    EXPECT_EQ(dates[0].Format, u"ddddd");
    EXPECT_EQ(dates[2].Format, u"'x'");
}

TEST(DateTimeFormatsTest, FormatsRenderingTheSameTextAreListedOnce)
{
    // Formats are compared by what they render for the given moment, and the later of two alike is
    // dropped. Index 4 goes as a copy of 3 and 6 as a copy of 5, while 5 itself stays.
    std::vector<std::u16string> overrides(22);
    overrides[4] = u"dd/MM/yy"; // the same as format 3
    overrides[5] = u"'Day' d";  // differs from every other
    overrides[6] = u"'Day' d";
    const TLangDateTimeFormatInfo entry(German, -1, -1, -1, overrides, English);
    const TDateTime moment = EncodeDateTime({ 2026, 3, 7, 14, 5, 9 });
    const std::vector<int32_t> all = Indexes(entry.FormatList(dtkDates, false, moment));
    const std::vector<int32_t> unique = Indexes(entry.FormatList(dtkDates, true, moment));
    EXPECT_EQ(all, Range(2, 17));
    std::vector<int32_t> expected = Range(2, 17);
    std::erase(expected, 4);
    std::erase(expected, 6);
    EXPECT_EQ(unique, expected);
}

TEST(DateTimeFormatsTest, LangInfoFindsOrAppends)
{
    TDateTimeFormatInfo formats;
    formats.UserLangIdOverride = English;
    // LangInfo hands back the entry for a language and appends a defaulted, not yet stored one on
    // first use; a change through the reference is seen by later calls.
    TLangDateTimeFormatInfo& german = formats.LangInfo(German);
    EXPECT_EQ(german.DateIndex, 2);
    EXPECT_EQ(german.TimeIndex, 18);
    EXPECT_EQ(german.LastIndex, 2);
    EXPECT_EQ(german.Stored, 0);
    german.LastIndex = 7;
    EXPECT_EQ(formats.LangInfo(English).DateIndex, 0);
    EXPECT_EQ(formats.LangInfo(German).LastIndex, 7);
    EXPECT_EQ(formats.Entries.size(), 2u);

    // A copy is validated again and keeps the stored marks.
    formats.Entries[0].Stored = 1;
    formats.Entries[0].TimeIndex = 40;
    formats.Entries[1].Overrides.resize(3);
    TDateTimeFormatInfo copy;
    copy.UserLangIdOverride = English;
    copy.LangInfo(French);
    // Assign drops copy's own French entry and takes the source entries in their order. TimeIndex
    // is reset to 18 and Overrides padded to 22, while LastIndex and Stored are kept.
    copy.Assign(formats);
    ASSERT_EQ(copy.Entries.size(), 2u);
    EXPECT_EQ(copy.Entries[0].LangId, German);
    EXPECT_EQ(copy.Entries[0].TimeIndex, 18);
    EXPECT_EQ(copy.Entries[0].LastIndex, 7);
    EXPECT_EQ(copy.Entries[0].Stored, 1);
    EXPECT_EQ(copy.Entries[1].Stored, 0);
    EXPECT_EQ(copy.Entries[1].Overrides.size(), 22u);
}
