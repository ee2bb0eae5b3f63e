// The language lists the build makes, read as the program reads them: from its resources,
// or from the "Language" folder beside it for the lists kept out of it.

#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "language/FrontCoding.h"
#include "language/SpellcheckLexicon.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The resource's text up to its first NUL, split at CR, LF or CR LF, front coding expanded.
std::optional<std::vector<std::string>> ResourceLines(const std::string& name)
{
    // A missing resource ends in nullopt, so each test can assert that its list is there.
    const auto data = LoadResourceData(name, "TXT");
    if (!data)
        return std::nullopt;
    std::string text(data->begin(), data->end());
    // When no NUL is present, find gives npos and min keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // A LF right after a CR belongs to the same ending and is skipped.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    // A last line without an ending is kept; a text ending in a line end adds no empty line. Empty
    // lines in between are kept, so the test below can find them.
    if (!line.empty())
        lines.push_back(std::move(line));
    return ExpandFrontCodedPairs(lines);
}

// The program's folder of the build, where the lists kept out of the program lie.
class LanguageResources : public testing::Test
{
protected:
    void SetUp() override
    {
        // The saved paths are copied and only the folder is changed, so TearDown can put back
        // exactly what was there.
        TProgramPaths paths = m_saved;
        paths.Folder = PELORIND_PROGRAM_FOLDER;
        SetProgramPaths(paths);
    }
    void TearDown() override { SetProgramPaths(m_saved); }

private:
    // The member is initialised when the fixture is built, before SetUp changes the paths.
    const TProgramPaths m_saved = GetProgramPaths();
};

std::string Key(const std::string& line)
{
    // This is the part before the first tab, or the whole line when there is none, because substr
    // with npos takes everything.
    return line.substr(0, line.find('\t'));
}

std::optional<std::string> ValueOf(const std::vector<std::string>& lines, const std::string& key)
{
    // Only the first line with that key counts; the tests below check that keys are unique.
    for (const std::string& line : lines) {
        if (Key(line) == key)
            return line.substr(std::min(line.size(), key.size() + 1));
    }
    return std::nullopt;
}

} // namespace

TEST_F(LanguageResources, EveryLanguageHasItsListsAtTheirSizes)
{
    const struct
    {
        const char* Name;
        size_t Lines;
    } lists[] = {
        { "CapSentEx_7", 134 },      { "CapSentEx_9", 128 }, { "CapSentEx_10", 44 },
        { "CapSentEx_12", 319 },     { "OtherEx_7", 11 },    { "OtherEx_9", 15 },
        { "OtherEx_10", 10 },        { "OtherEx_12", 24 },   { "RplcTxt_7", 402 },
        { "RplcTxt_9", 3212 },       { "RplcTxt_10", 1155 }, { "RplcTxt_12", 1216 },
        { "RplcTxt_Def", 8 },        { "Ordinals_9", 13 },   { "Ordinals_12", 84 },
        { "PRIORITYWORDS_9", 3413 },
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Name);
        const std::optional<std::vector<std::string>> lines = ResourceLines(list.Name);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(lines->size(), list.Lines);
        // Only the replacement lists are tab-separated pairs; every line of the other lists is a
        // bare entry.
        const bool pairs = std::string_view(list.Name).starts_with("RplcTxt_");
        std::vector<std::string> keys;
        for (const std::string& line : *lines) {
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(line.find('\t') != std::string::npos, pairs) << line;
            keys.push_back(Key(line));
        }
        // Sorting brings equal keys next to each other, so adjacent_find finds any key listed
        // twice.
        std::ranges::sort(keys);
        EXPECT_TRUE(std::ranges::adjacent_find(keys) == keys.end()) << "a key given twice";
    }
    // The lists made from GPL word lists are no part of the program.
    for (size_t i = 0; i < ResourceTableCount; ++i) {
        const std::string_view name = ResourceTable[i].Name;
        for (const char* separate : { "CAPSENTEX_7", "RPLCTXT_7", "CAPSENTEX_12", "RPLCTXT_12" })
            EXPECT_NE(name, separate);
    }
}

TEST_F(LanguageResources, ListsHoldTheRowsTheRulesNeed)
{
    const std::vector<std::string> defaults = *ResourceLines("RplcTxt_Def");
    // The values are single bytes of the program's code page, compared raw.
    EXPECT_EQ(ValueOf(defaults, "(c)"), "\xA9");
    EXPECT_EQ(ValueOf(defaults, "(tm)"), "\x99");
    EXPECT_EQ(ValueOf(defaults, "- "), "\x96 ");
    EXPECT_EQ(ValueOf(defaults, "..."), "\x85");

    const std::vector<std::string> french = *ResourceLines("RplcTxt_12");
    // The caret sequences are compared as written; no expansion happens here.
    EXPECT_EQ(ValueOf(french, " . . ."), "^s^.^s^.^s^.");
    EXPECT_EQ(ValueOf(french, " \xBB"), "^s^\xBB");
    EXPECT_EQ(ValueOf(french, "1er "), "1^^er^s^");
    EXPECT_EQ(ValueOf(french, "E="), "\x80");
    EXPECT_EQ(ValueOf(french, "deja"), "d\xE9j\xE0");
    EXPECT_EQ(ValueOf(*ResourceLines("RplcTxt_7"), "fuer"), "f\xFCr");
    EXPECT_EQ(ValueOf(*ResourceLines("RplcTxt_10"), "cm3"), "cm^^3");

    const std::vector<std::string> english = *ResourceLines("RplcTxt_9");
    for (const auto& [typo, word] : { std::pair { "teh", "the" },
                                      { "hte", "the" },
                                      { "adn", "and" },
                                      { "dont", "don't" },
                                      { "i", "I" },
                                      { "(r)", "\xAE" } })
        EXPECT_EQ(ValueOf(english, typo), word) << typo;

    const std::vector<std::string> ordinals = *ResourceLines("Ordinals_12");
    EXPECT_TRUE(std::ranges::find(ordinals, "1\xE8res") != ordinals.end());
    EXPECT_TRUE(std::ranges::find(ordinals, "01\xE8me") != ordinals.end());
    const std::vector<std::string> units = *ResourceLines("OtherEx_12");
    EXPECT_TRUE(std::ranges::find(units, "sn.s/m\xB2") != units.end());
    const std::vector<std::string> abbreviations = *ResourceLines("CapSentEx_9");
    for (const char* word : { "e.g.", "Jan.", "Mr.", "etc." })
        EXPECT_TRUE(std::ranges::find(abbreviations, word) != abbreviations.end()) << word;
}

TEST_F(LanguageResources, NoEnglishReplacementKeyIsAWordOfTheEnglishTables)
{
    const std::vector<std::string> pairs = *ResourceLines("RplcTxt_9");
    for (const char* table : { "english.zlx", "us.zlx", "uk.zlx" }) {
        SCOPED_TRACE(table);
        // The lexicon is loaded from the build folder's Spellcheck directory under language 1033.
        const std::unique_ptr<TSpellcheckLexicon> lexicon = LoadLexicon(
            { std::string(PELORIND_PROGRAM_FOLDER) + "Spellcheck/" + table, 1033, false, false });
        // Without the table the loop below would check nothing.
        ASSERT_TRUE(lexicon);
        for (const std::string& line : pairs) {
            const std::string key = Key(line);
            // The letter "i" is a word of the tables, but written alone it is the pronoun.
            if (key == "i")
                continue;
            // The run holds every spelling equal to the key ignoring case. Only an exact match
            // fails, so a key that differs from a word only in case is allowed.
            const TLangStringList::TRun run = lexicon->FindEqualRun(key);
            for (int32_t i = run.First; i < run.End; ++i)
                EXPECT_NE(lexicon->WordAt(i), key);
        }
    }
}
