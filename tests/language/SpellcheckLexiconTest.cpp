/*
 * Checks how spellcheck lexicon files load and how TLexiconRegistry manages them. Word tables are
 * built by EncodeWordTable, user dictionaries are plain word lists, and a file that an engine
 * reads is replaced by an empty table. The registry shares one lexicon per file through a
 * reference count and writes changed word lists back on the last Release. TableOf sorts the words
 * with the language's collator before encoding, and RunOf lists the run of words equal to a given
 * word under the lexicon's comparison.
 */
#include "language/SpellcheckLexicon.h"

#include "language/LanguageCollation.h"
#include "platform/Files.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t EnglishUK = 2057;

// Taken by value, so sorting for the table leaves the caller's vector alone.
std::string TableOf(std::vector<std::string> words, int32_t language = EnglishUS)
{
    const TLocaleCollator& collator = LanguageCollator(language);
    SortForWordTable(words, collator);
    return EncodeWordTable(words, language, false, collator.CaseSwitchTable());
}

void WriteFile(const std::string& fileName, std::string_view bytes)
{
    WriteFileAtomically(fileName, bytes);
}

std::vector<std::string> RunOf(const TSpellcheckLexicon& lexicon, std::string_view word)
{
    std::vector<std::string> words;
    // The run is half-open: First up to, but not including, End.
    const TLangStringList::TRun run = lexicon.FindEqualRun(word);
    for (int32_t i = run.First; i < run.End; ++i)
        words.emplace_back(lexicon.WordAt(i));
    return words;
}

std::string Fixture(const std::string& name)
{
    return TestDataFolder() + "/language/" + name;
}

// Tables written by another writer than the program's, byte by byte: the program reads
// them, and its own writer puts the same words in the same order and the same stream.
TEST(SpellcheckLexicon, TablesOfAnotherWriterReadAndWriteAlike)
{
    // Going by the tests below, the third flag is true for user dictionaries and the fourth when
    // an engine reads the file.
    const auto lexicon = LoadLexicon({ Fixture("sample.zlx"), EnglishUS, false, false });
    ASSERT_TRUE(lexicon);
    std::vector<std::string> words;
    for (int32_t i = 0; i < lexicon->WordCount(); ++i)
        words.emplace_back(lexicon->WordAt(i));
    // Equal words keep lowercase before capitalised. The last literal is split so that the "e" is
    // not read as part of the hex escape.
    const std::vector<std::string> expected { "'tis",  "1st",   "apple", "Apple",
                                              "apples", "color", "colour", "paris",
                                              "Paris", "Strasse", "Stra\xDF" "e" };
    EXPECT_EQ(words, expected);
    EXPECT_EQ(RunOf(*lexicon, "PARIS"), (std::vector<std::string> { "paris", "Paris" }));
    // Equality ignores case, yet "STRASSE" finds only "Strasse" and not the entry after it.
    EXPECT_EQ(RunOf(*lexicon, "STRASSE"), (std::vector<std::string> { "Strasse" }));
    // FirstIndex maps a leading character to the index of the first word that starts with it.
    EXPECT_EQ(lexicon->Table.FirstIndex['\''], 0);
    EXPECT_EQ(lexicon->Table.FirstIndex['1'], 1);

    std::vector<std::string> shuffled(expected.rbegin(), expected.rend());
    // The words go in reversed, so a byte-identical result shows that TableOf restores the table's
    // order and the encoding matches the fixture.
    EXPECT_EQ(TableOf(shuffled), ReadWholeFile(Fixture("sample.zlx")));

    const auto corrections = LoadLexicon({ Fixture("corrections.zlx"), EnglishUS, false, false });
    ASSERT_TRUE(corrections);
    EXPECT_EQ(corrections->WordAt(2), "thier");
    // The length is given because the entry holds embedded NULs, which a plain C-string
    // constructor would stop at.
    EXPECT_EQ(corrections->Table.Entry(1), std::string("teh\0the\0tea", 11));

    const auto mine = LoadLexicon({ Fixture("mine.tlx"), EnglishUS, true, false });
    ASSERT_TRUE(mine);
    // Words.Text joins the sorted list with CRLF.
    EXPECT_TRUE(mine->Changed);
    EXPECT_EQ(mine->Words.Text(), "Word\r\nword\r\nzebra");
}

TEST(SpellcheckLexicon, TableSearchSeesEverySpellingOfAWord)
{
    TempDir dir;
    const std::string file = dir.File("english.zlx");
    WriteFile(file, TableOf({ "apples", "Apple", "apple", "ape", "Apollo", "banana", "Zulu" }));
    const auto lexicon = LoadLexicon({ file, EnglishUK, false, false });
    ASSERT_TRUE(lexicon);
    EXPECT_EQ(lexicon->Kind, TLexiconKind::WordTable);
    // Loaded for a UK spellchecker, the lexicon still reports the US language that TableOf encoded
    // into it.
    EXPECT_EQ(lexicon->LexiconLanguage, EnglishUS);  // the table's own, not the spellchecker's
    EXPECT_EQ(lexicon->WordCount(), 7);
    const struct
    {
        const char* Word;
        std::vector<std::string> Run;
    } cases[] = {
        { "APPLE", { "apple", "Apple" } },
        { "apple", { "apple", "Apple" } },
        { "Apples", { "apples" } },
        { "apollo", { "Apollo" } },
        { "zulu", { "Zulu" } },
        { "app", {} },
        { "cherry", {} },
        { "", {} },
    };
    // Only whole words match: a prefix such as "app" and the empty string give empty runs.
    for (const auto& c : cases)
        EXPECT_EQ(RunOf(*lexicon, c.Word), c.Run) << c.Word;
    // Letters of the words, sorted under the table's language.
    std::string letters;
    for (const auto& letter : lexicon->LexiconLetters.Entries())
        letters += letter.Text;
    // Each letter appears once in the result, and capitals count as separate letters.
    EXPECT_EQ(letters, "AabelnopsuZ");
}

TEST(SpellcheckLexicon, UserDictionaryDropsCommentsAndEmptyLinesAndRewritesWithoutThem)
{
    TempDir dir;
    const std::string file = dir.File("mine.tlx");
    // Mixed CRLF, LF and CR endings. The "#" and ";" lines are the comments that get dropped, and
    // the list is sorted on load.
    WriteFile(file, "# my words\r\n\r\nzebra\n;old\rWord\r\nword\r\n");
    TLexiconRegistry registry;
    TSpellcheckLexicon* lexicon = registry.Acquire({ file, EnglishUS, true, false });
    ASSERT_TRUE(lexicon);
    EXPECT_EQ(lexicon->Kind, TLexiconKind::WordList);
    EXPECT_TRUE(lexicon->Changed);
    EXPECT_EQ(lexicon->Words.Text(), "Word\r\nword\r\nzebra");
    EXPECT_EQ(RunOf(*lexicon, "WORD").size(), 2u);
    // Release returns true when the rewrite succeeds.
    EXPECT_TRUE(registry.Release(lexicon));
    EXPECT_EQ(ReadWholeFile(file), "Word\r\nword\r\nzebra");

    // A list without such lines is not written back unless a word is added.
    lexicon = registry.Acquire({ file, EnglishUS, true, false });
    ASSERT_TRUE(lexicon);
    EXPECT_FALSE(lexicon->Changed);
    lexicon->AddWord("apple");
    EXPECT_TRUE(lexicon->Changed);
    EXPECT_TRUE(registry.Release(lexicon));
    EXPECT_EQ(ReadWholeFile(file), "apple\r\nWord\r\nword\r\nzebra");
}

TEST(SpellcheckLexicon, TablesAreSharedAndKeptWhileInUse)
{
    TempDir dir;
    const std::string file = dir.File("english.zlx");
    WriteFile(file, TableOf({ "colour", "color" }));
    TLexiconRegistry registry;
    TSpellcheckLexicon* us = registry.Acquire({ file, EnglishUS, false, false });
    TSpellcheckLexicon* uk = registry.Acquire({ file, EnglishUK, false, false });
    ASSERT_TRUE(us);
    // The same file under two languages gives one shared object with two references.
    EXPECT_EQ(us, uk);
    EXPECT_EQ(us->RefCount, 2);
    // Loaded once: the file is no longer read.
    std::filesystem::remove(file);
    // The remaining reference keeps the lexicon registered and searchable, even though the file is
    // gone.
    EXPECT_TRUE(registry.Release(us));
    EXPECT_EQ(registry.Find(file), uk);
    EXPECT_EQ(RunOf(*uk, "color").size(), 1u);
    EXPECT_TRUE(registry.Release(uk));
    EXPECT_EQ(registry.Find(file), nullptr);
    EXPECT_EQ(registry.Count(), 0);
    // Tables are never written back.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SpellcheckLexicon, WhatEachFileBecomes)
{
    TempDir dir;
    std::string broken = TableOf({ "alpha", "beta" });
    // Cutting the last 4 bytes leaves a table that does not decode.
    broken.resize(broken.size() - 4);
    WriteFile(dir.File("broken.zlx"), broken);
    // No table header, so this loads as a word list of two words.
    WriteFile(dir.File("short.zlx"), "AB\r\ncd");
    WriteFile(dir.File("en_US.dic"), "2\nhello\nworld\n");

    // A table that does not decode is never read as a word list.
    EXPECT_FALSE(LoadLexicon({ dir.File("broken.zlx"), EnglishUS, false, false }));
    EXPECT_FALSE(LoadLexicon({ dir.File("broken.zlx"), EnglishUS, true, false }));
    // A file without the table's header is a word list.
    const auto list = LoadLexicon({ dir.File("short.zlx"), EnglishUS, false, false });
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Kind, TLexiconKind::WordList);
    EXPECT_EQ(list->WordCount(), 2);
    // ... unless an engine reads it: then an empty table stands for it.
    const auto engine = LoadLexicon({ dir.File("en_US.dic"), EnglishUS, false, true });
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->Kind, TLexiconKind::WordTable);
    EXPECT_EQ(engine->WordCount(), 0);
    EXPECT_TRUE(engine->FindEqualRun("hello").Empty());
    // A missing fixed file fails; a missing user dictionary is created empty.
    EXPECT_FALSE(LoadLexicon({ dir.File("gone.zlx"), EnglishUS, false, false }));
    const auto created = LoadLexicon({ dir.File("new.tlx"), EnglishUS, true, false });
    ASSERT_TRUE(created);
    EXPECT_EQ(created->WordCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("new.tlx")));
    // The folder does not exist, so the empty dictionary cannot be created and the load fails.
    EXPECT_FALSE(LoadLexicon({ dir.File("no folder/new.tlx"), EnglishUS, true, false }));
}

TEST(SpellcheckLexicon, FailedWriteKeepsTheOldFileAndIsReported)
{
    TempDir dir;
    const std::string folder = dir.File("sub");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/mine.tlx";
    WriteFile(file, "old");
    TLexiconRegistry registry;
    TSpellcheckLexicon* lexicon = registry.Acquire({ file, EnglishUS, true, false });
    ASSERT_TRUE(lexicon);
    lexicon->AddWord("new");
    // The file's place turns into a folder: no write can replace it.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(registry.Release(lexicon));
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(file));

    // Not written back when the caller says the files are out of reach.
    std::filesystem::remove(file);
    WriteFile(file, "old");
    lexicon = registry.Acquire({ file, EnglishUS, true, false });
    lexicon->AddWord("new");
    // Passing false skips the write, and Release still reports success.
    EXPECT_TRUE(registry.Release(lexicon, false));
    EXPECT_EQ(ReadWholeFile(file), "old");
}

TEST(SpellcheckLexicon, InMemoryListsCompareInTheirLanguage)
{
    // Built on the stack and never acquired, so the registry does not own it. Lookups compare
    // under language 1055, where the lowercase form matches and the capital without the dot does
    // not.
    TSpellcheckLexicon ignored(1055);
    ignored.AddWord("\xDDzmir");  // İzmir in code page 1254
    EXPECT_EQ(ignored.FindEqualRun("izmir").Count(), 1);
    EXPECT_TRUE(ignored.FindEqualRun("Izmir").Empty());
    TLexiconRegistry registry;
    EXPECT_TRUE(registry.Release(&ignored));  // not registered: left to its owner
}

} // namespace
