#include "EnglishWordLists.h"

#include "language/LanguageCollation.h"
#include "language/SpellcheckLexicon.h"
#include "platform/Files.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t EnglishUK = 2057;

const TLocaleCollator& English()
{
    return LanguageCollator(EnglishUS);
}

TEnglishWordTables FixtureTables(int maxSize = 60)
{
    return BuildEnglishWordTables(TestDataFolder() + "/language/scowl", maxSize, English());
}

// The table as the program reads it back from its file.
std::unique_ptr<TSpellcheckLexicon> Reread(const TempDir& dir, const char* name,
                                           const std::vector<std::string>& words, int32_t language)
{
    const std::string file = dir.File(name);
    WriteFileAtomically(file, EncodeWordTable(words, language, false,
                                              LanguageCollator(language).CaseSwitchTable()));
    return LoadLexicon({ file, language, false, false });
}

std::vector<std::string> Found(const TSpellcheckLexicon& lexicon, std::string_view word)
{
    std::vector<std::string> words;
    const TLangStringList::TRun run = lexicon.FindEqualRun(word);
    for (int32_t i = run.First; i < run.End; ++i)
        words.emplace_back(lexicon.WordAt(i));
    return words;
}

} // namespace

TEST(EnglishWordLists, SplitsUsagesAndKeepsOnlyWhatTheCheckerLooksUp)
{
    const TEnglishWordTables tables = FixtureTables();
    // A word both usages write ("gray" in the -ize British list, "realize") is common; a
    // word already common ("zebra") stays out of the regional table. Possessives go,
    // contractions ending the same way stay; lists beyond the size, variants and special
    // lists are not read; repeats collapse.
    EXPECT_EQ(tables.Common,
              (std::vector<std::string> { "apple", "Apple", "caf\xE9", "don't", "gray", "it's",
                                          "let's", "\x9Cuvre", "Paris", "realize", "zebra" }));
    EXPECT_EQ(tables.American, (std::vector<std::string> { "center", "color" }));
    EXPECT_EQ(tables.British, (std::vector<std::string> { "centre", "colour", "grey" }));
    // "OhmΩ": code page 1252 has no omega.
    EXPECT_EQ(tables.Unconvertible, 1u);

    EXPECT_EQ(FixtureTables(10).Common.size(), 8u);
}

TEST(EnglishWordLists, TablesReadBackAndFindEverySpelling)
{
    const TEnglishWordTables tables = FixtureTables();
    TempDir dir;
    const auto common = Reread(dir, "english.zlx", tables.Common, EnglishUS);
    const auto british = Reread(dir, "uk.zlx", tables.British, EnglishUK);
    ASSERT_TRUE(common);
    ASSERT_TRUE(british);
    EXPECT_EQ(common->WordCount(), static_cast<int32_t>(tables.Common.size()));
    const struct
    {
        const TSpellcheckLexicon& Lexicon;
        const char* Word;
        std::vector<std::string> Expected;
    } cases[] = {
        { *common, "APPLE", { "apple", "Apple" } },
        { *common, "paris", { "Paris" } },
        { *common, "CAF\xC9", { "caf\xE9" } },
        { *common, "It's", { "it's" } },
        { *common, "zebra", { "zebra" } },
        { *common, "apple's", {} },
        { *common, "color", {} },
        { *british, "Colour", { "colour" } },
        { *british, "gray", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.Lexicon, c.Word), c.Expected) << c.Word;
}

TEST(EnglishWordLists, ConvertsOnlyWhatTheCodePageHolds)
{
    const struct
    {
        const char* Utf8;
        std::optional<std::string> Expected;
    } cases[] = {
        { "na\xC3\xAFve", "na\xEFve" },
        { "\xE2\x82\xAC", "\x80" }, // the euro sign has a byte of its own in 1252
        { "\xC5\x93uvre", "\x9Cuvre" },
        { "\xCE\xA9", std::nullopt }, // omega
        { "caf\xC3", std::nullopt },  // cut in the middle of a character
        { "\xC3(", std::nullopt },    // a lead byte without its continuation
        { "\xFF", std::nullopt },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCodePage(c.Utf8, English()), c.Expected) << c.Utf8;
}

TEST(EnglishWordLists, AFolderWithoutEnglishWordsIsRefused)
{
    TempDir dir;
    EXPECT_THROW(BuildEnglishWordTables(dir.Path(), 60, English()), std::runtime_error);
    EXPECT_THROW(BuildEnglishWordTables(dir.File("missing"), 60, English()), std::runtime_error);
}

TEST(EnglishWordLists, DescriptionNamesBothTables)
{
    EXPECT_EQ(SpellcheckerDescription(EnglishUK, "uk.zlx"),
              "[General]\r\nLanguage=2057\r\nRoduzIdodCollectsWords=1\r\n"
              "\r\n[Fixed Lexicons]\r\nCount=2\r\nLexicon1=english.zlx\r\nLexicon2=uk.zlx\r\n"
              "\r\n[Editable Lexicons]\r\nCount=0\r\n");
}

TEST(EnglishWordLists, PriorityWordsRankNamesThenCapitalsThenCommonWords)
{
    const std::string folder = TestDataFolder() + "/language/scowl-priority";
    const std::vector<std::string> names { "April", "Monday" };
    // The cut keeps the names, the all-capital abbreviations up to size 40 ("etc" and "A"
    // are none, "USA" is too rare) and the shortest common words of the smallest size; the
    // kept words come out in byte order.
    EXPECT_EQ(EnglishPriorityWords(folder, names, 7, English()),
              (std::vector<std::string> { "April", "CD", "DVD", "Monday", "TV", "apple", "the" }));
    // Every candidate: "it's" and size 35 never are.
    EXPECT_EQ(EnglishPriorityWords(folder, names, 11, English()).size(), 11u);
    EXPECT_THROW(EnglishPriorityWords(folder, names, 12, English()), std::runtime_error);
}

TEST(EnglishWordLists, MonthAndDayNamesRunFromJanuaryAndMonday)
{
    const std::vector<std::string> names = EnglishMonthAndDayNames();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names[0], "January");
    EXPECT_EQ(names[11], "December");
    EXPECT_EQ(names[12], "Monday");
    EXPECT_EQ(names[18], "Sunday");
}
