/*
 * Tests the reading and writing of spellchecker description files, INI-style text with [General],
 * [Fixed Lexicons] and [Editable Lexicons] sections, plus helpers that reduce lexicon values to
 * file names, pick new user dictionary names and find the shipped spellcheck folder. The fixture
 * writes raw bytes into a temporary folder with Put. Read saves them as test.ozc and parses them
 * with that folder as the lexicon folder, so each expected lexicon path is Folder() plus a bare
 * file name. Writing is checked against the exact bytes produced, then read back.
 */
#include "language/SpellcheckerDescription.h"

#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SpellcheckerDescriptionTest : public ::testing::Test
{
protected:
    std::string Folder() const { return Dir.Path().string() + "/"; }
    // The empty default makes a zero-length file, which is enough where only a file's existence
    // matters, as with the default tables and the dictionary names below.
    void Put(const std::string& name, std::string_view bytes = "") const
    {
        WriteFileAtomically(Dir.File(name), bytes);
    }
    // A parse failure marks the test failed without stopping it, and a default description is
    // returned so that the caller's later checks still run.
    TSpellcheckerDescription Read(std::string_view ini) const
    {
        Put("test.ozc", ini);
        auto description = ReadSpellcheckerDescription(Dir.File("test.ozc"), Folder());
        EXPECT_TRUE(description);
        return description.value_or(TSpellcheckerDescription {});
    }
    std::string Path(const std::string& name) const { return Folder() + name; }

    TempDir Dir;
};

// Needs no folder. LexiconFileName keeps what follows the last '\\', '/' or ':', whichever style
// the path uses, so a value ending in a separator gives an empty name.
TEST(SpellcheckerDescription, LexiconValuesKeepOnlyTheFileName)
{
    const struct
    {
        std::string_view Value;
        std::string_view Name;
    } cases[] = {
        { "my.tlx", "my.tlx" },
        { "C:\\x\\my.tlx", "my.tlx" },
        { "/home/u/dicts/my.tlx", "my.tlx" },
        { "C:my.tlx", "my.tlx" },
        { "a/b\\c:d.zlx", "d.zlx" },
        { "C:\\x\\", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LexiconFileName(c.Value), c.Name) << c.Value;
}

// Both the backslash path and the slash path in the editable list come back as bare names inside
// the reading folder, so a description always points into its own folder.
TEST_F(SpellcheckerDescriptionTest, ReadsEveryKeyAndPutsLexiconsInTheFolder)
{
    const TSpellcheckerDescription d = Read("[General]\r\nLanguage=1031\r\nEngine=hunspell\r\n"
                                            "RoduzIdodCollectsWords=0\r\n"
                                            "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=de_DE.dic\r\n"
                                            "[Editable Lexicons]\r\nCount=2\r\n"
                                            "Lexicon1=C:\\Users\\x\\mine.tlx\r\nLexicon2=/tmp/other.tlx\r\n");
    EXPECT_EQ(d.Language, 1031);
    EXPECT_TRUE(d.UsesHunspell);
    EXPECT_FALSE(d.RoduzIdodCollectsWords);
    EXPECT_EQ(d.FixedLexicons, std::vector<std::string> { Path("de_DE.dic") });
    EXPECT_EQ(d.EditableLexicons, (std::vector<std::string> { Path("mine.tlx"), Path("other.tlx") }));
}

TEST_F(SpellcheckerDescriptionTest, DefaultsAndDamagedValues)
{
    // No keys at all; then a count beyond the entries, an empty entry, entries naming the
    // folder or its parent, and a negative count.
    TSpellcheckerDescription d = Read("[General]\r\nEngine=own\r\n");
    EXPECT_EQ(d.Language, 0);
    EXPECT_FALSE(d.UsesHunspell);
    EXPECT_TRUE(d.RoduzIdodCollectsWords);
    EXPECT_TRUE(d.FixedLexicons.empty());

    // Of four entries under a count of 2000000000, only a.zlx survives: the empty entry and the
    // ones that reduce to ".." or "." are skipped. A count of -5 gives no entries even though
    // Lexicon1 is present.
    d = Read("[General]\r\nLanguage=1031\r\n[Fixed Lexicons]\r\nCount=2000000000\r\n"
             "Lexicon1=\r\nLexicon2=..\r\nLexicon3=a.zlx\r\nLexicon4=C:\\x\\.\r\n[Editable Lexicons]\r\nCount=-5\r\nLexicon1=b.tlx\r\n");
    EXPECT_EQ(d.FixedLexicons, std::vector<std::string> { Path("a.zlx") });
    EXPECT_TRUE(d.EditableLexicons.empty());
}

TEST_F(SpellcheckerDescriptionTest, MissingOrDamagedFileIsNoDescription)
{
    EXPECT_FALSE(ReadSpellcheckerDescription(Dir.File("none.ozc"), Folder()));
    // The 27 bytes include a NUL after the language value, and such a file gives no description,
    // just as a missing file does.
    Put("nul.ozc", std::string_view("[General]\r\nLanguage=1033\0\r\n", 27));
    EXPECT_FALSE(ReadSpellcheckerDescription(Dir.File("nul.ozc"), Folder()));
}

TEST_F(SpellcheckerDescriptionTest, DefaultTablesReplaceTheListOnlyWhenAllArePresent)
{
    const std::string ini = "[General]\r\nLanguage=1033\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=listed.zlx\r\n";
    // english.zlx alone does not replace the listed table; only once us.zlx also exists do the two
    // defaults replace the whole list, in that order.
    Put("english.zlx");
    EXPECT_EQ(Read(ini).FixedLexicons, std::vector<std::string> { Path("listed.zlx") });
    Put("us.zlx");
    EXPECT_EQ(Read(ini).FixedLexicons, (std::vector<std::string> { Path("english.zlx"), Path("us.zlx") }));
    // The British description takes the same common table but its own.
    EXPECT_EQ(Read("[General]\r\nLanguage=2057\r\n").FixedLexicons, std::vector<std::string> {});
    // A language whose default set is this single table uses it even with no [Fixed Lexicons]
    // section.
    Put("fran\xC3\xA7" "ais.zlx");
    EXPECT_EQ(Read("[General]\r\nLanguage=1036\r\n").FixedLexicons,
              std::vector<std::string> { Path("fran\xC3\xA7" "ais.zlx") });
}

// Both spellings of the name give the same UTF-8 path. The language chooses the code page used for
// the older single-byte form, so the same byte would read differently under 1036 and 1049.
TEST_F(SpellcheckerDescriptionTest, NamesInTheCodePageOfOlderFilesReadAsUtf8)
{
    // "français.zlx" with ç as one Windows-1252 byte, and as UTF-8.
    EXPECT_EQ(Read("[General]\r\nLanguage=1036\r\n[Editable Lexicons]\r\nCount=2\r\n"
                   "Lexicon1=fran\xE7" "ais.tlx\r\nLexicon2=fran\xC3\xA7" "ais.tlx\r\n")
                  .EditableLexicons,
              (std::vector<std::string> { Path("fran\xC3\xA7" "ais.tlx"), Path("fran\xC3\xA7" "ais.tlx") }));
    // Russian: code page 1251, 0xEC is "м".
    EXPECT_EQ(Read("[General]\r\nLanguage=1049\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=\xEC.tlx\r\n")
                  .EditableLexicons,
              std::vector<std::string> { Path("\xD0\xBC.tlx") });
}

TEST_F(SpellcheckerDescriptionTest, WritesBareNamesAndTheEngineOnlyForHunspell)
{
    TSpellcheckerDescription d;
    d.Language = 1036;
    d.RoduzIdodCollectsWords = false;
    d.FixedLexicons = { "/elsewhere/fran\xC3\xA7" "ais.zlx" };
    d.EditableLexicons = { "C:\\x\\my.tlx", Path("second.tlx") };
    const std::string file = Dir.File("out.ozc");
    WriteSpellcheckerDescription(file, d);
    // Every list entry is written as a bare name whatever path it holds, sections are separated by
    // an empty line, and no Engine key is written while UsesHunspell is false.
    EXPECT_EQ(ReadWholeFile(file), "[General]\r\nLanguage=1036\r\nRoduzIdodCollectsWords=0\r\n\r\n"
                                   "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=fran\xC3\xA7" "ais.zlx\r\n\r\n"
                                   "[Editable Lexicons]\r\nCount=2\r\nLexicon1=my.tlx\r\nLexicon2=second.tlx\r\n");

    // The read-back fixed list equals d's only because Path puts fr_FR.dic in the same folder the
    // reader resolves names against.
    d.UsesHunspell = true;
    d.FixedLexicons = { Path("fr_FR.dic") };
    WriteSpellcheckerDescription(file, d);
    const auto back = ReadSpellcheckerDescription(file, Folder());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->UsesHunspell);
    EXPECT_EQ(back->Language, 1036);
    EXPECT_FALSE(back->RoduzIdodCollectsWords);
    EXPECT_EQ(back->FixedLexicons, d.FixedLexicons);
    EXPECT_EQ(back->EditableLexicons, (std::vector<std::string> { Path("my.tlx"), Path("second.tlx") }));
}

TEST_F(SpellcheckerDescriptionTest, NewUserDictionarySkipsEveryExistingName)
{
    EXPECT_EQ(NewUserDictionaryName(Folder()), Path("My Dictionary 1.tlx"));
    Put("My Dictionary 1.tlx");
    std::filesystem::create_directory(Dir.File("My Dictionary 2.tlx"));
    // A name counts as taken when anything exists under it: a regular file, a folder, or a link
    // whose target is missing. The result is the lowest free number, 4, not the one after the
    // highest.
    std::filesystem::create_symlink(Dir.File("gone"), Dir.File("My Dictionary 3.tlx"));
    Put("My Dictionary 5.tlx");
    EXPECT_EQ(NewUserDictionaryName(Folder()), Path("My Dictionary 4.tlx"));
}

// A build keeps the spellcheckers in the program's folder, an installation beside it.
TEST_F(SpellcheckerDescriptionTest, ShippedFolderIsFoundFromTheProgramsFolder)
{
    const std::string program = Path("bin/");
    std::filesystem::create_directories(program);
    // The share/pelorind/Spellcheck folder is looked for beside the program folder, here its
    // parent. A Spellcheck folder inside the program folder takes precedence over it, and an empty
    // program folder gives an empty result.
    EXPECT_EQ(ShippedSpellcheckFolder(program), "");
    EXPECT_EQ(ShippedSpellcheckFolder(""), "");
    std::filesystem::create_directories(Path("share/pelorind/Spellcheck"));
    EXPECT_EQ(ShippedSpellcheckFolder(program), Path("share/pelorind/Spellcheck/"));
    std::filesystem::create_directories(Path("bin/Spellcheck"));
    EXPECT_EQ(ShippedSpellcheckFolder(program), Path("bin/Spellcheck/"));
}

} // namespace
