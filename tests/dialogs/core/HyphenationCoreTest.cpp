/*
 * Tests for the hyphenation dialog's core logic, with no window involved. TCustomizeHyphCore keeps
 * two parallel lists, the typed forms and their keys, and is driven the way the dialog drives it:
 * SetText, Add, ClickEntry, Delete and Load, after which every test checks the order, the
 * selection and the button states. THyphBoxCore turns suggested break gaps and click positions
 * into a chosen gap inside a left and right limit. The remaining tests cover the free helpers for
 * patterns, file names, the "No limit" text and options conversion. The options test changes the
 * shared global options and puts them back.
 */
#include "dialogs/HyphenationCore.h"

#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/HyphenationOptions.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The list is built empty and then filled by Load, so each test starts from forms that Load has
// keyed and sorted rather than from lists passed straight to the constructor.
TCustomizeHyphCore ListOf(const Strings& forms)
{
    TCustomizeHyphCore core({}, {});
    core.Load(forms);
    return core;
}

// Each key is its form without "-", and the keys stand in order.
void ExpectParallelAndSorted(const TCustomizeHyphCore& core)
{
    // Asserted rather than expected, so the loop below never indexes past the shorter list.
    ASSERT_EQ(core.Keys().size(), core.Forms().size());
    for (size_t i = 0; i < core.Keys().size(); ++i) {
        EXPECT_EQ(core.Keys()[i], HyphPatternKey(core.Forms()[i]));
        if (i > 0) {
            // Only a strict reversal under the core's own HyphKeyLess fails, so equal neighbouring
            // keys still pass.
            EXPECT_FALSE(HyphKeyLess(core.Keys()[i], core.Keys()[i - 1])) << core.Keys()[i];
        }
    }
}

} // namespace

// Traced through the cases: spaces and tabs go, runs of hyphens become one, and hyphens at either
// end are dropped. A text made only of spaces and hyphens normalises to empty.
TEST(HyphenationCoreTest, PatternsAreNormalisedBeforeTheyAreStored)
{
    const struct
    {
        const char* typed;
        const char* pattern;
    } cases[] = {
        { "com - bi--na-tion-", "com-bi-na-tion" },
        { "--draught", "draught" },
        { "a\t-b", "a-b" },
        { " - - ", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeHyphPattern(c.typed), c.pattern) << c.typed;
    // A key is its pattern with every hyphen removed.
    EXPECT_EQ(HyphPatternKey("com-bi-na-tion"), "combination");
}

TEST(HyphenationCoreTest, TypedPatternIsAddedNormalisedAtItsSortedPlace)
{
    TCustomizeHyphCore core = ListOf({ "zeb-ra", "ap-ple" });
    // The text is stored as "com-bi-na-tion", and its key "combination" sorts between "apple" and
    // "zebra", so it lands at index 1.
    core.SetText("com - bi--na-tion-");
    EXPECT_TRUE(core.AddEnabled());
    EXPECT_STREQ(core.AddCaption(), "&Add");
    core.Add();
    EXPECT_EQ(core.Forms(), (Strings { "ap-ple", "com-bi-na-tion", "zeb-ra" }));
    EXPECT_EQ(core.Keys()[1], "combination");
    ExpectParallelAndSorted(core);
    // Now listed as typed: nothing more to add, and the entry is selected.
    EXPECT_FALSE(core.AddEnabled());
    // Adding selects the new entry, and once the text equals a listed form Add is disabled.
    EXPECT_EQ(core.Selected(), 1);
}

TEST(HyphenationCoreTest, SameWordOtherBreaksReplacesTheEntryInPlace)
{
    TCustomizeHyphCore core = ListOf({ "ap-ple", "com-bi-na-tion", "zeb-ra" });
    // "comb-ination" has the same key as "com-bi-na-tion", so that entry is selected, the button
    // reads Replace, and Add overwrites the form at the same index.
    core.SetText("comb-ination");
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_TRUE(core.Replaces());
    EXPECT_STREQ(core.AddCaption(), "&Replace");
    core.Add();
    EXPECT_EQ(core.Forms(), (Strings { "ap-ple", "comb-ination", "zeb-ra" }));
    ExpectParallelAndSorted(core);

    // A key that only begins the same way selects the entry but adds a new one.
    core.SetText("comb");
    // "comb" is a beginning of "combination" but not equal to it, so the entry is selected without
    // Replaces. The new key sorts before the longer one, which puts "comb" at index 1.
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_FALSE(core.Replaces());
    core.Add();
    EXPECT_EQ(core.Forms(), (Strings { "ap-ple", "comb", "comb-ination", "zeb-ra" }));
    ExpectParallelAndSorted(core);

    // Case does not make another word.
    core.SetText("ZEB-RA");
    // The key "ZEBRA" matches "zebra" regardless of case, so this is a replacement. Add stays
    // enabled because the form differs from "zeb-ra" character for character.
    EXPECT_TRUE(core.Replaces());
    EXPECT_TRUE(core.AddEnabled()) << "the entry is written otherwise";
}

TEST(HyphenationCoreTest, SelectionFollowsTheTypedBeginning)
{
    TCustomizeHyphCore core = ListOf({ "ap-ple", "com-bi-na-tion" });
    // "co" begins the key at index 1, which is selected. FromListClick stays false because the
    // selection came from typing.
    core.SetText("co");
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_TRUE(core.DeleteEnabled());
    EXPECT_FALSE(core.FromListClick());
    core.SetText("xyz");
    EXPECT_EQ(core.Selected(), -1) << "nothing unrelated stays selected for Delete";
    EXPECT_FALSE(core.DeleteEnabled());

    // A click copies the entry's form into the text and marks the selection as coming from the
    // list. With the text equal to that form, Add is disabled.
    core.ClickEntry(0);
    EXPECT_EQ(core.Text(), "ap-ple");
    EXPECT_EQ(core.Selected(), 0);
    EXPECT_TRUE(core.FromListClick());
    EXPECT_FALSE(core.AddEnabled());
}

TEST(HyphenationCoreTest, DeleteSelectsTheNextEntryOrTheLastOne)
{
    TCustomizeHyphCore core = ListOf({ "a-b", "c-d", "e-f" });
    core.ClickEntry(1);
    // Deleting index 1 selects the entry that moves into that index and puts its form in the text.
    core.Delete();
    EXPECT_EQ(core.Forms(), (Strings { "a-b", "e-f" }));
    EXPECT_EQ(core.Text(), "e-f");
    EXPECT_EQ(core.Selected(), 1);
    core.Delete();
    // With the last entry selected there is no next one, so the previous entry is taken instead.
    EXPECT_EQ(core.Text(), "a-b") << "at the end the one before";
    EXPECT_EQ(core.Selected(), 0);
    core.Delete();
    EXPECT_TRUE(core.Forms().empty());
    EXPECT_EQ(core.Text(), "");
    EXPECT_FALSE(core.DeleteEnabled());
    // Delete on an empty list is made once more to check the two lists still pair up afterwards.
    core.Delete();
    ExpectParallelAndSorted(core);
}

TEST(HyphenationCoreTest, LoadedFileReplacesTheListInKeyOrderAsItStands)
{
    TCustomizeHyphCore core = ListOf({ "old" });
    core.SetText("typed");
    // SplitPatternLines drops the empty line between the two CRLFs. Load replaces the old list and
    // clears the typed text, and it does not normalise: "Ap--ple " keeps its double hyphen and
    // trailing space, and its key keeps the space.
    core.Load(SplitPatternLines("zeb-ra\r\n\r\nAp--ple \nmid-dle"));
    EXPECT_EQ(core.Forms(), (Strings { "Ap--ple ", "mid-dle", "zeb-ra" }));
    EXPECT_EQ(core.Keys(), (Strings { "Apple ", "middle", "zebra" }));
    EXPECT_EQ(core.Text(), "");
    // Every joined line ends in CRLF, the last one included.
    EXPECT_EQ(JoinPatternLines({ "a-b", "c" }), "a-b\r\nc\r\n");

    // Lists that do not pair up are rebuilt from the forms.
    const TCustomizeHyphCore damaged({ "x" }, { "b-c", "a-b" });
    // The damaged core was given one key for two forms. Because the counts differ, the keys are
    // rebuilt from the forms and sorted.
    EXPECT_EQ(damaged.Forms(), (Strings { "a-b", "b-c" }));
    ExpectParallelAndSorted(damaged);
}

TEST(HyphenationCoreTest, ProposedFileNameTakesTheFirstFreeNumber)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    // Numbering starts at 1. Once files 1 and 3 exist, the lowest number without a file is 2.
    EXPECT_EQ(ProposedPatternFileName(folder), dir.File("Hyphenation Patterns 1.txt"));
    std::ofstream(dir.File("Hyphenation Patterns 1.txt")) << "x";
    std::ofstream(dir.File("Hyphenation Patterns 3.txt")) << "x";
    EXPECT_EQ(ProposedPatternFileName(folder), dir.File("Hyphenation Patterns 2.txt"));
}

TEST(HyphenationCoreTest, NoLimitIsReadAndShownForZero)
{
    int32_t value = 5;
    // Matching ignores case and surrounding spaces, and a match sets the value to 0. value is
    // reset each round, so each pass proves the write on its own.
    for (const char16_t* text : { u"No limit", u"no LIMIT", u" No limit " }) {
        value = 5;
        EXPECT_TRUE(ParseNoLimit(text, value));
        EXPECT_EQ(value, 0);
    }
    // A partial phrase and a plain number are both rejected.
    EXPECT_FALSE(ParseNoLimit(u"No", value));
    EXPECT_FALSE(ParseNoLimit(u"3", value));
    std::u16string shown;
    // Only 0 is shown as the phrase; any other value returns false.
    EXPECT_TRUE(FormatNoLimit(0, shown));
    EXPECT_EQ(shown, u"No limit");
    EXPECT_FALSE(FormatNoLimit(2, shown));
}

TEST(HyphenationCoreTest, OptionsGoThroughTheViewAndBack)
{
    TOptions& options = GetOptions();
    // The measurement unit is global, so it is saved here and restored at the end for the tests
    // that follow.
    const uint8_t unit = options.General.Measurements;
    options.General.Measurements = muInches;
    THyphenationOptions record;
    // The extra bit is not in the view, and the check after applying shows that it survives the
    // round trip.
    record.Flags = THyphenationOptions::hoAutomatic | 0x10000; // a bit the dialog does not show
    record.Zone = 360;
    record.ConsecutiveLimit = 3;
    THyphOptionsView view = HyphOptionsViewOf(record);
    EXPECT_TRUE(view.Automatic);
    EXPECT_FALSE(view.Capitals);
    // In inches the record's 360 shows as 25 and 50 goes back as 720: 14.4 record units per view
    // unit in both directions.
    EXPECT_EQ(view.Zone, 25);
    EXPECT_EQ(view.ZoneMin, 10);
    EXPECT_EQ(view.ZoneMax, 2200);
    view.Automatic = false;
    view.Capitals = true;
    view.Zone = 50;
    // A limit of 0 is written through as 0, the value the dialog shows as "No limit".
    view.Limit = 0;
    ApplyHyphOptionsView(view, record);
    EXPECT_EQ(record.Flags, THyphenationOptions::hoCapitals | 0x10000);
    EXPECT_EQ(record.Zone, 720);
    EXPECT_EQ(record.ConsecutiveLimit, 0);
    options.General.Measurements = unit;
}

namespace {

// "hyphenation" with letters 9 pixels wide: gap k at 10 * k.
THyphBoxCore Word(std::vector<int32_t> breaks, int32_t rightLimit = 0, int32_t leftLimit = 0,
                  int32_t length = 11)
{
    // Every letter is given the same width of 9. The count of letters defaults to 11, and the
    // limits are counts of characters.
    return THyphBoxCore(std::vector<int32_t>(static_cast<size_t>(length), 9), std::move(breaks),
                        rightLimit, leftLimit);
}

} // namespace

TEST(HyphenationCoreTest, TheRightmostSuggestionThatFitsIsChosenFirst)
{
    // Allowed gaps leave more than the left limit before them and at least the right limit after
    // them. With 11 letters and a right limit of 3, gap 9 leaves 2, so the rightmost allowed
    // suggestion is 6.
    THyphBoxCore box = Word({ 2, 6, 9 }, 3);
    EXPECT_EQ(box.Chosen(), THyphBoxCore::NotChosenYet);
    EXPECT_TRUE(box.ChooseSuggested());
    EXPECT_EQ(box.Chosen(), 6) << "9 leaves fewer than three characters";

    // A left limit of 6 makes 7 the first allowed gap, so neither 2 nor 6 qualifies and the result
    // is NoBreak.
    THyphBoxCore left = Word({ 2, 6 }, 0, 6);
    left.ChooseSuggested();
    EXPECT_EQ(left.Chosen(), THyphBoxCore::NoBreak) << "6 stands on the earlier line";

    THyphBoxCore none = Word({});
    // With no suggestions, choosing still succeeds and settles on NoBreak instead of leaving
    // NotChosenYet.
    EXPECT_TRUE(none.ChooseSuggested());
    EXPECT_EQ(none.Chosen(), THyphBoxCore::NoBreak);
    EXPECT_FALSE(none.IsSuggested(0));
}

TEST(HyphenationCoreTest, ClicksChooseTheNearestGapWithinTheLimits)
{
    THyphBoxCore box = Word({ 2, 6 }, 2, 3);
    // Offset(k) is 10 * k, so gap 11, after the last letter, sits at 110.
    EXPECT_EQ(box.Offset(0), 0);
    EXPECT_EQ(box.Offset(11), 110);
    const int32_t inset = THyphBoxCore::TextInset;
    const struct
    {
        int32_t x;
        int32_t gap;
    } clicks[] = {
        { inset - 1, THyphBoxCore::NotChosenYet }, // left of the first character
        { inset, 0 },
        { 20 + inset + 5, 2 }, // equally near 2 and 3: the left one
        { 20 + inset + 6, 3 },
        { 200, 10 }, // far right: never the gap after the last character
    };
    // x is measured from TextInset and rounded to the nearest gap, with ties going left. At 25
    // past the inset, gaps 2 and 3 are equally near, so 2 wins; at 26 it is 3. Clicks past the end
    // stop at gap 10.
    for (const auto& click : clicks)
        EXPECT_EQ(box.GapAt(click.x), click.gap) << click.x;

    // Chosen gaps are kept within the limits: left of the left limit gives the first
    // allowed gap, right of the right limit the last.
    EXPECT_TRUE(box.SetBreak(box.GapAt(inset)));
    // Limits 3 and 2 on 11 letters allow gaps 4 through 9. Gap 0 is moved to 4 and gap 10 to 9,
    // and setting 10 again lands on the same 9, so SetBreak reports no change.
    EXPECT_EQ(box.Chosen(), 4);
    EXPECT_TRUE(box.SetBreak(box.GapAt(200)));
    EXPECT_EQ(box.Chosen(), 9);
    EXPECT_FALSE(box.SetBreak(10)) << "no change";
    EXPECT_TRUE(box.SetBreak(THyphBoxCore::NoBreak));
    EXPECT_EQ(box.Chosen(), THyphBoxCore::NoBreak);

    // A one-letter word has no gap to click, and limits that cover the word leave none.
    EXPECT_EQ(Word({}, 0, 0, 1).GapAt(50), THyphBoxCore::NotChosenYet);
    // Left 3 makes 4 the first allowed gap and right 3 on 5 letters makes 2 the last, so no gap
    // remains and the break becomes NoBreak.
    THyphBoxCore covered = Word({}, 3, 3, 5);
    covered.SetBreak(2);
    EXPECT_EQ(covered.Chosen(), THyphBoxCore::NoBreak);
}

TEST(HyphenationCoreTest, CustomizeStartsFromTheWordWithItsSuggestions)
{
    // The word is lowercased and hyphens go in at gaps 2 and 6. Gap 11 falls at the end of the
    // 11-letter word and adds nothing.
    EXPECT_EQ(PatternOfBreaks("HYPHENation", { 2, 6, 11 }), "hy-phen-ation");
    EXPECT_EQ(PatternOfBreaks("word", {}), "word");
}
