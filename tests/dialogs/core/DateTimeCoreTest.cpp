/*
 * Tests the date and time dialog core. ApplyDateTimeCase drives the case list, and
 * TDateTimeDialogModel builds the per-language format list and handles edits, defaults, restore
 * and commit. DateTimeListHint, DateTimeFormatPreview and DateTimeFormatLegend serve the hints and
 * the format editor. The model is built over a TDateTimeFormatInfo store and a fixed sample time,
 * and it keeps its edits to itself until Commit writes them into a store. A model destroyed
 * without Commit leaves the store unchanged.
 */
#include "dialogs/DateTimeCore.h"

#include "foundation/DateTime.h"
#include "foundation/DateTimeFormats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Numeric language identifiers, passed wherever the core takes a language. 1040 appears below only
// as a language that is not in the list.
constexpr int32_t EnglishUs = 1033;
constexpr int32_t French = 1036;
constexpr int32_t German = 1031;

// Monday, 14 December 2026, 15:07:09.
TDateTime Sample()
{
    return EncodeDateTime(
        { .Year = 2026, .Month = 12, .Day = 14, .Hour = 15, .Minute = 7, .Second = 9 });
}

// A store for an English (United States) user.
TDateTimeFormatInfo Store()
{
    TDateTimeFormatInfo store;
    store.UserLangIdOverride = EnglishUs;
    return store;
}

// Keeps ASCII and turns every other unit into '?', so non-ASCII text can appear in gtest messages;
// "décembre" prints as "d?cembre".
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (const char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

} // namespace

// dcNone returns the text unchanged, dcUpper and dcLower fold accented letters as well, dcFirstCap
// capitalises only the first letter, and an empty text stays empty.
TEST(DateTimeCase, EachCaseOfTheList)
{
    struct Case
    {
        std::u16string Text;
        uint8_t LetterCase;
        int32_t Language;
        std::u16string Expected;
    };
    const std::vector<Case> cases {
        { u"lundi 14 décembre 2026", dcNone, French, u"lundi 14 décembre 2026" },
        { u"lundi 14 décembre 2026", dcUpper, French, u"LUNDI 14 DÉCEMBRE 2026" },
        { u"Monday, December 14", dcLower, EnglishUs, u"monday, december 14" },
        { u"lundi 14 décembre", dcFirstCap, French, u"Lundi 14 décembre" },
        // Title case: every run of word characters starts with a capital.
        { u"lundi 14 décembre", dcCaps, French, u"Lundi 14 Décembre" },
        { u"MONDAY, dEcEmBeR 14", dcCaps, EnglishUs, u"Monday, December 14" },
        { u"le 1er décembre", dcCaps, French, u"Le 1er Décembre" },
        // The apostrophe belongs to the word it stands in.
        { u"o'clock tuesday", dcCaps, EnglishUs, u"O'clock Tuesday" },
        { u"", dcFirstCap, EnglishUs, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDateTimeCase(c.Text, c.LetterCase, c.Language), c.Expected)
            << Narrow(c.Text) << " " << int(c.LetterCase);
}

// CanEdit takes a list position, not a format index. In the user's language, positions 0 and 1
// hold the two system formats and cannot be edited. The French list starts at format index 2, so
// its first position can be edited.
TEST(DateTimeDialogModel, OnlyTheUsersLanguageHasTheSystemFormats)
{
    TDateTimeFormatInfo store = Store();
    TDateTimeDialogModel model(store, Sample());
    model.SetLanguage(French);
    const std::vector<TDateTimeListItem> french = model.Items();
    ASSERT_FALSE(french.empty());
    EXPECT_EQ(french.front().Index, 2);
    // Its first listed format can be edited.
    EXPECT_TRUE(model.CanEdit(0));

    model.SetLanguage(EnglishUs);
    const std::vector<TDateTimeListItem> english = model.Items();
    ASSERT_GE(english.size(), 3u);
    EXPECT_EQ(english[0].Index, SystemShortDateFormat);
    EXPECT_EQ(english[1].Index, SystemLongDateFormat);
    EXPECT_FALSE(model.CanEdit(0));
    EXPECT_FALSE(model.CanEdit(1));
    EXPECT_TRUE(model.CanEdit(2));
    EXPECT_FALSE(model.CanEdit(-1));
}

// IsTimeFormat and the CanSetDefault calls take list positions, while LanguageFormats stores
// format indices, so the check maps each position through items[].Index.
TEST(DateTimeDialogModel, ButtonsFollowTheSelectedFormat)
{
    TDateTimeFormatInfo store = Store();
    TDateTimeDialogModel model(store, Sample());
    model.SetLanguage(German);
    const std::vector<TDateTimeListItem> items = model.Items();
    const int32_t lastDate = 17 - 2; // German lists 16 dates from format 2 on
    const int32_t firstTime = lastDate + 1;
    ASSERT_GT(static_cast<int32_t>(items.size()), firstTime);
    EXPECT_FALSE(model.IsTimeFormat(lastDate));
    EXPECT_TRUE(model.IsTimeFormat(firstTime));
    EXPECT_TRUE(model.CanSetDefaultDate(lastDate));
    EXPECT_FALSE(model.CanSetDefaultTime(lastDate));
    EXPECT_TRUE(model.CanSetDefaultTime(firstTime));
    EXPECT_FALSE(model.CanSetDefaultDate(firstTime));

    model.SetDefaultDate(lastDate);
    model.SetDefaultTime(firstTime);
    EXPECT_EQ(model.LanguageFormats().DateIndex, items[static_cast<size_t>(lastDate)].Index);
    EXPECT_EQ(model.LanguageFormats().TimeIndex, items[static_cast<size_t>(firstTime)].Index);
}

// Writing back the text already at position 0 returns false and leaves restore unavailable. A real
// edit re-renders that item from the sample date, SetCase applies to the rendered text, and
// RestoreFormats drops the edit.
TEST(DateTimeDialogModel, RestoreOnlyAfterAnEdit)
{
    TDateTimeFormatInfo store = Store();
    TDateTimeDialogModel model(store, Sample());
    model.SetLanguage(French);
    EXPECT_FALSE(model.CanRestore());
    // The same text again is no change.
    EXPECT_FALSE(model.SetFormatText(0, model.FormatText(0)));
    EXPECT_FALSE(model.CanRestore());

    ASSERT_TRUE(model.SetFormatText(0, u"dddd d MMMM"));
    EXPECT_TRUE(model.CanRestore());
    EXPECT_EQ(model.Items()[0].Text, u"lundi 14 décembre");
    model.SetCase(dcCaps);
    EXPECT_EQ(model.Items()[0].Text, u"Lundi 14 Décembre");

    model.RestoreFormats();
    EXPECT_FALSE(model.CanRestore());
    EXPECT_NE(model.FormatText(0), u"dddd d MMMM");
}

// The first model goes out of scope without Commit, so the French override and the global settings
// stay empty. Commit(3, store) records German's LastIndex as 5, the format at position 3 of a list
// that starts at format 2. French is marked stored because it was edited there.
TEST(DateTimeDialogModel, CancelLeavesTheStoreAndOkKeepsEveryLanguagesEdits)
{
    TDateTimeFormatInfo store = Store();
    store.LangInfo(German).Stored = 1;
    {
        // Edits without OK touch nothing.
        TDateTimeDialogModel cancelled(store, Sample());
        cancelled.SetLanguage(French);
        ASSERT_TRUE(cancelled.SetFormatText(0, u"'le' d"));
        cancelled.SetCase(dcUpper);
        cancelled.SetAutoUpdate(true);
    }
    EXPECT_EQ(store.LangInfo(French).Overrides[2], u"");
    EXPECT_EQ(store.CaseFormat, 0);
    EXPECT_EQ(store.AutoUpdate, 0);

    TDateTimeDialogModel model(store, Sample());
    model.SetLanguage(French);
    ASSERT_TRUE(model.SetFormatText(0, u"'le' d"));
    model.SetLanguage(German);
    model.SetCase(dcLower);
    model.SetAutoUpdate(true);
    model.Commit(3, store);

    const TLangDateTimeFormatInfo& french = store.LangInfo(French);
    EXPECT_EQ(french.Overrides[2], u"'le' d");
    EXPECT_EQ(french.Stored, 1);
    const TLangDateTimeFormatInfo& german = store.LangInfo(German);
    EXPECT_EQ(german.LastIndex, 5);
    EXPECT_EQ(german.Stored, 1);
    EXPECT_EQ(store.CaseFormat, dcLower);
    EXPECT_EQ(store.AutoUpdate, 1);
}

// InitialLanguage returns the wanted language if it is listed, otherwise the user's language,
// otherwise the first listed one; 1040 with English not listed gives German. LastUsedPosition maps
// a stored LastIndex of 9 back to its list position.
TEST(DateTimeDialogModel, OpensOnTheWantedLanguageElseTheUsers)
{
    EXPECT_EQ(TDateTimeDialogModel::InitialLanguage({ German, French }, French, EnglishUs), French);
    EXPECT_EQ(TDateTimeDialogModel::InitialLanguage({ German, EnglishUs }, French, EnglishUs),
              EnglishUs);
    EXPECT_EQ(TDateTimeDialogModel::InitialLanguage({ German, French }, 1040, EnglishUs), German);

    TDateTimeFormatInfo store = Store();
    store.LangInfo(French).LastIndex = 9;
    TDateTimeDialogModel model(store, Sample());
    model.SetLanguage(French);
    EXPECT_EQ(model.Items()[static_cast<size_t>(model.LastUsedPosition())].Index, 9);
}

// X is the pointer's horizontal position in the row, scaled by the interface-font factor. A format
// has a hint only in the column that marks it, so the same format gives text at one x and none at
// another.
TEST(DateTimeListHints, ByColumnAndFormat)
{
    TDateTimeFormatInfo store = Store();
    const TLangDateTimeFormatInfo& info = store.LangInfo(EnglishUs);
    struct Case
    {
        int32_t Index;
        int32_t X;
        double Scale;
        std::string Expected;
    };
    const std::vector<Case> cases {
        { info.DateIndex, 5, 1.0, "Default date format for the selected language" },
        { info.TimeIndex, 12, 1.0, "Default time format for the selected language" },
        { SystemLongDateFormat, 5, 1.0, "" },
        { SystemShortDateFormat, 15, 1.0,
          "\"Short Date\" format from the system's regional settings" },
        { SystemLongDateFormat, 20, 1.0,
          "\"Long Date\" format from the system's regional settings" },
        { 5, 20, 1.0, "" },
        { SystemLongDateFormat, 30, 1.0, "" },
        // Scaled with the interface font.
        { info.TimeIndex, 20, 2.0, "Default time format for the selected language" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeListHint(info, c.Index, c.X, c.Scale), c.Expected)
            << c.Index << " " << c.X;
}

// An empty format previews as empty text. The full legend has 23 lines and the time-only legend
// has 12, and both end with the note on letter case followed by the note on quoted characters.
TEST(DateTimeFormatEditor, PreviewAndLegend)
{
    EXPECT_EQ(DateTimeFormatPreview(u"", EnglishUs, Sample()), u"");
    EXPECT_EQ(DateTimeFormatPreview(u"yyyy-MM-dd HH:mm", EnglishUs, Sample()), u"2026-12-14 15:07");

    const std::vector<std::u16string> full = DateTimeFormatLegend(false);
    const std::vector<std::u16string> times = DateTimeFormatLegend(true);
    ASSERT_EQ(full.size(), 23u);
    ASSERT_EQ(times.size(), 12u);
    EXPECT_EQ(
        Narrow(full.front()),
        "d\tDay of month as digits with no leading zero for single-digit days (\"2\", \"27\")");
    EXPECT_TRUE(times.front().starts_with(u"h\t"));
    for (const auto* legend : { &full, &times }) {
        EXPECT_EQ(Narrow((*legend)[legend->size() - 2]),
                  "Note that the elements must be in uppercase or lowercase as shown.");
        EXPECT_TRUE((*legend).back().starts_with(u"Characters that are enclosed"));
    }
}
