/*
 * Checks TLangStringList, a list of strings with optional objects that compares in a language,
 * either its own or the one a TCompareLanguageScope sets. In a sorted list, Find and FindEqualRun
 * bisect: the run spans every spelling equal to a key, and a missing key yields its insertion
 * index. The tests also cover how case-sensitive and ordinal comparison change the order, how Add
 * places an entry after its equals, and how SetSorted reorders stably. Finally they check that
 * SetText splits at any line ending and Text joins with CR LF.
 */
#include "language/LangStringList.h"

#include "language/LanguageCollation.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;

// Returns the entries' texts in the list's current order.
std::vector<std::string> TextsOf(const TLangStringList& list)
{
    std::vector<std::string> texts;
    for (const auto& item : list.Entries())
        texts.push_back(item.Text);
    return texts;
}

// Sorting is switched on before adding, so each Add puts its word straight into its sorted place.
TLangStringList SortedList(std::initializer_list<const char*> words)
{
    TLangStringList list(EnglishUS);
    list.SetSorted(true);
    for (const char* word : words)
        list.Add(word);
    return list;
}

TEST(LangStringList, EqualRunHoldsEverySpellingOfAKey)
{
    // "Apple" may sit on either side of "apple"; a bisection that stopped at the first
    // equal entry would miss the other spelling.
    for (const auto& order : { std::vector<const char*> { "Apple", "apple", "apples", "ape" },
                               std::vector<const char*> { "apple", "apples", "ape", "Apple" } }) {
        TLangStringList list(EnglishUS);
        list.SetSorted(true);
        for (const char* word : order)
            list.Add(word);
        // The run is half-open, from First up to End; "apples" and "ape" fall outside because only
        // whole-key equality counts.
        const TLangStringList::TRun run = list.FindEqualRun("APPLE");
        ASSERT_EQ(run.Count(), 2);
        std::vector<std::string> found;
        for (int32_t i = run.First; i < run.End; ++i)
            found.push_back(list[i]);
        EXPECT_NE(std::find(found.begin(), found.end(), "apple"), found.end());
        EXPECT_NE(std::find(found.begin(), found.end(), "Apple"), found.end());
        int32_t index = -1;
        // Find reports the first index of the run, whichever spelling sits there.
        EXPECT_TRUE(list.Find("apple", index));
        EXPECT_EQ(index, run.First);
    }
}

TEST(LangStringList, FindAnswersTheInsertionPlaceOfAMissingKey)
{
    // Without regard to case the order is apple, Banana, cherry.
    const TLangStringList list = SortedList({ "cherry", "apple", "Banana" });
    EXPECT_EQ(TextsOf(list), (std::vector<std::string> { "apple", "Banana", "cherry" }));
    const struct
    {
        const char* Key;
        bool Found;
        int32_t Index;
    } cases[] = {
        { "BANANA", true, 1 }, { "aardvark", false, 0 }, { "blueberry", false, 2 },
        { "date", false, 3 },  { "", false, 0 },
    };
    for (const auto& c : cases) {
        int32_t index = -1;
        EXPECT_EQ(list.Find(c.Key, index), c.Found) << c.Key;
        EXPECT_EQ(index, c.Index) << c.Key;
        // The run is empty exactly when Find fails.
        EXPECT_EQ(list.FindEqualRun(c.Key).Empty(), !c.Found) << c.Key;
    }
    EXPECT_TRUE(SortedList({}).FindEqualRun("x").Empty());
}

TEST(LangStringList, ThreeComparisons)
{
    TLangStringList list(EnglishUS);
    // By default case is ignored but the two spellings of the German street word stay different.
    EXPECT_EQ(list.CompareStrings("apple", "APPLE"), 0);
    EXPECT_LT(list.CompareStrings("apple", "Banana"), 0);
    EXPECT_NE(list.CompareStrings("Strasse", "Stra\xDF"
                                             "e"),
              0);
    list.SetCaseSensitive(true);
    // Case-sensitive, lower case sorts first, yet letters still order by language.
    EXPECT_LT(list.CompareStrings("apple", "Apple"), 0);
    EXPECT_LT(list.CompareStrings("apple", "Banana"), 0);
    list.SetOrdinal(true);
    // Ordinal compares bytes: 'B' (0x42) is below 'a' (0x61), so apple sorts after Banana and
    // Apple before apple.
    EXPECT_GT(list.CompareStrings("apple", "Banana"), 0);
    EXPECT_LT(list.CompareStrings("Apple", "apple"), 0);

    // A sorted case-sensitive list finds one spelling only.
    TLangStringList exact = SortedList({ "Apple", "apple" });
    // Case sensitivity is switched on after sorting, and the run for "apple" then holds only the
    // exact spelling.
    exact.SetCaseSensitive(true);
    EXPECT_EQ(exact.FindEqualRun("apple").Count(), 1);
    EXPECT_EQ(exact[exact.FindEqualRun("apple").First], "apple");
}

TEST(LangStringList, ListWithoutLanguageComparesInTheScopedLanguage)
{
    TLangStringList list;
    list.SetSorted(true);
    list.Add("\xDDstanbul");  // capital I with dot in code page 1254
    {
        TCompareLanguageScope turkish(1055);
        EXPECT_TRUE(list.FindEqualRun("istanbul").Count() == 1);
        EXPECT_TRUE(list.FindEqualRun("Istanbul").Empty());
    }
}

TEST(LangStringList, AddKeepsOrderAndObjects)
{
    TLangStringList list = SortedList({ "b", "a" });
    // "A" equals "a" and goes after it at index 1, which pushes "b" to index 2.
    EXPECT_EQ(list.Add("A", 7), 1);  // after the entries equal to it
    EXPECT_EQ(list.Object(1), 7);
    EXPECT_EQ(list.IndexOf("B"), 2);
    list.Delete(0);
    // An index past the end changes nothing, as the texts below show.
    list.Delete(9);
    EXPECT_EQ(TextsOf(list), (std::vector<std::string> { "A", "b" }));

    TLangStringList unsorted(EnglishUS);
    unsorted.Add("z");
    unsorted.Add("Y", 1);
    unsorted.Add("y", 2);
    // The list is now q, z, Y, y.
    unsorted.Insert(0, "q");
    // IndexOf ignores case, so "Y" at index 2 matches before "y".
    EXPECT_EQ(unsorted.IndexOf("y"), 2);
    EXPECT_EQ(unsorted.FindEqualRun("y").Count(), 2);
    int32_t index = -1;
    EXPECT_FALSE(unsorted.Find("w", index));
    // In an unsorted list a missing key answers the count, 4.
    EXPECT_EQ(index, 4);
    unsorted.SetSorted(true);
    // Sorting is stable, so "Y", added first, stays before "y".
    EXPECT_EQ(TextsOf(unsorted), (std::vector<std::string> { "q", "Y", "y", "z" }));
    EXPECT_EQ(unsorted.Object(1), 1);  // equal entries keep their order
}

TEST(LangStringList, LinesSplitAtAnyEndingAndJoinWithCrLf)
{
    const struct
    {
        std::string_view Text;
        std::vector<std::string> Lines;
    } cases[] = {
        { "", {} },
        { "one", { "one" } },
        { "one\r\ntwo\ntwo b\rthree", { "one", "two", "two b", "three" } },
        { "one\r\n", { "one" } },
        { "one\n\ntwo", { "one", "", "two" } },
        { "one\n\r\ntwo", { "one", "", "two" } },
        { "\r\n", { "" } },
        { "a\r\rb", { "a", "", "b" } },
    };
    for (const auto& c : cases) {
        TLangStringList list(EnglishUS);
        // A trailing line end adds no empty line, but an ending right after another gives one, so
        // "\n\r\n" gives one empty line.
        list.SetText(c.Text);
        EXPECT_EQ(TextsOf(list), c.Lines) << c.Text;
    }
    TLangStringList list(EnglishUS);
    list.SetText("b\na");
    // Text ends lines with CR LF and puts no ending after the last.
    EXPECT_EQ(list.Text(), "b\r\na");
    list.SetSorted(true);
    EXPECT_EQ(list.Text(), "a\r\nb");
    list.Clear();
    EXPECT_EQ(list.Text(), "");
}

} // namespace
