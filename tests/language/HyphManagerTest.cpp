/*
 * Tests the hyphenation data file and THyphManager's data for each language. The file holds a
 * signature, then zlib-compressed sections, then a directory of 12-byte entries (language, offset,
 * size), and ends with the directory's size in bytes. Each inflated section holds the pattern and
 * exception texts, each after its length, then four free bytes and one bit mask per exception.
 * THyphManager reads the file, answers GetLangData by primary language and adds the user's
 * hyphenated words, read through a settings callback; SaveSettings writes those lists back. Files
 * are built with the encoders, written in damaged forms, or taken from a fixture.
 */
#include "language/HyphManager.h"

#include "foundation/IniFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionsHolder.h"
#include "language/HyphenationFile.h"
#include "support/LittleEndian.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An inflated section written by hand: the texts with their lengths, 4 free bytes, masks.
std::string InflatedSection(const std::string& patterns, const std::string& exceptions,
                            const std::string& masks)
{
    // The lengths are 4-byte values from Uint32Bytes and count only the text that follows them;
    // the masks come straight after the four free bytes.
    return Uint32Bytes(static_cast<uint32_t>(patterns.size())) + patterns +
           Uint32Bytes(static_cast<uint32_t>(exceptions.size())) + exceptions + "free" + masks;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

THyphenationSection Section(std::vector<std::string> patterns,
                            std::vector<THyphenationException> exceptions)
{
    return { std::move(patterns), std::move(exceptions) };
}

class HyphManagerTest : public testing::Test
{
protected:
    // Clears the messages queued during a test so they do not reach the next one.
    void TearDown() override { ClearQueuedMessages(); }

    std::string DataPath() const { return Dir.File("Hyphenation.dat"); }
    std::string IniPath() const { return Dir.File("user.ini"); }

    // A manager over the data file, with the user lists of user.ini.
    std::unique_ptr<THyphManager> Manager()
    {
        // Store is reopened on each call and kept as a member, because the callback gives the
        // manager a reference to it rather than a copy.
        Store = std::make_unique<TIniFile>(IniPath(), IniFileMode::Read);
        return std::make_unique<THyphManager>(
            DataPath(), [this]() -> TSettingsStorage& { return *Store; });
    }

    void WriteUserList(int32_t language, const std::string& value) const
    {
        TIniFile store(IniPath(), IniFileMode::Write);
        // User lists are stored under HyphenationSettingsPrefix, keyed by the language number as
        // text, with the forms separated by ||.
        store.KeyPrefix = HyphenationSettingsPrefix;
        store.WriteLongString(std::to_string(language), value);
        store.Flush();
    }

    TempDir Dir;
    std::unique_ptr<TIniFile> Store;
};

TEST(HyphenationFileTest, FrontCodedLinesExpandAgainstTheLineBefore)
{
    // "3ting" after "setter"; a line from 'Z' up, lower-case or not, is whole; "0" keeps a
    // word that begins below 'Z' whole.
    const std::string inflated = InflatedSection(
        ".a2ch4\r\n", "setter\r\n3ting\nzebra\r[bracket\r\n0Abc\r\n2cd\r\n",
        std::string("\x01\x02\x03\x04", 4) + std::string("\x05\x06", 2) + "\x07\x08");
    // Lines may end in \r\n, \n or \r. A leading digit counts characters taken from the line
    // before: "3ting" after "setter" gives "set" plus "ting", and "2cd" after "Abc" gives "Abcd".
    // All six words have 8 characters or fewer, so each takes one mask byte, 1 to 6 in order, and
    // the last two bytes are left over.
    const std::optional<THyphenationSection> section = ParseHyphenationSection(inflated);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->Patterns, std::vector<std::string> { ".a2ch4" });
    const std::vector<std::string> expected { "setter", "setting", "zebra", "[bracket", "Abc", "Abcd" };
    ASSERT_EQ(section->Exceptions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(section->Exceptions[i].Word, expected[i]);
        EXPECT_EQ(section->Exceptions[i].Mask, i + 1);
    }
}

TEST(HyphenationFileTest, MaskWidthFollowsTheWordLength)
{
    const struct
    {
        size_t Length;
        size_t Width;
    } cases[] { { 8, 1 }, { 9, 2 }, { 16, 2 }, { 17, 3 }, { 24, 3 }, { 25, 4 }, { 31, 4 } };
    // A mask takes one byte for every eight characters, rounded up: 9 characters need 2 bytes and
    // 25 need 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        EXPECT_EQ(HyphenationMaskWidth(c.Length), c.Width);
        const std::string word(c.Length, 'a');
        const std::string mask = std::string("\x24\x81\x42\x10", 4).substr(0, c.Width);
        // The mask's bytes exactly, then one short: the section no longer holds it.
        const std::string whole = InflatedSection("", word + "\r\n", mask);
        const std::optional<THyphenationSection> section = ParseHyphenationSection(whole);
        ASSERT_TRUE(section);
        ASSERT_EQ(section->Exceptions.size(), 1u);
        // Mask bytes are read lowest first: 24 81 42 10 give 0x10428124, and the narrower widths
        // use only the first bytes.
        const uint32_t expected = c.Width == 1 ? 0x24 : c.Width == 2 ? 0x8124 : c.Width == 3 ? 0x428124 : 0x10428124;
        EXPECT_EQ(section->Exceptions[0].Mask, expected);
        // Dropping the mask's last byte makes the whole section fail; it does not give a shorter
        // mask.
        EXPECT_FALSE(ParseHyphenationSection(whole.substr(0, whole.size() - 1)));
    }
}

TEST(HyphenationFileTest, EncodedSectionsReadBack)
{
    // Sorted words share prefixes; one begins below 'Z' and one shares more characters
    // than a count byte can say.
    const std::string longWord(40, 'x');
    // The two 41-character words share 40 characters, more than one count byte can hold, and one
    // mask has bit 31 set.
    const THyphenationSection section = Section(
        { ".a2ch4", "1ba" }, { { "Abc", 0x2 }, { "setter", 0x8 }, { "setting", 0x8 },
                               { longWord + "a", 0x80000004 }, { longWord + "b", 0x10 } });
    const std::optional<THyphenationSection> read =
        DecodeHyphenationSection(EncodeHyphenationSection(section));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Patterns, section.Patterns);
    ASSERT_EQ(read->Exceptions.size(), section.Exceptions.size());
    for (size_t i = 0; i < section.Exceptions.size(); ++i) {
        EXPECT_EQ(read->Exceptions[i].Word, section.Exceptions[i].Word);
        EXPECT_EQ(read->Exceptions[i].Mask, section.Exceptions[i].Mask);
    }
}

TEST_F(HyphManagerTest, FirstDirectoryEntryWinsAndRegionalIdsShareTheirPrimary)
{
    // Two entries name language 9; GetLangData keeps the first, so "1first" and its exception are
    // seen and "1second" is not.
    const std::pair<uint32_t, std::string> sections[] {
        { 12, EncodeHyphenationSection(Section({ "1fr" }, {})) },
        { 9, EncodeHyphenationSection(Section({ "1first" }, { { "setting", 0x8 } })) },
        { 9, EncodeHyphenationSection(Section({ "1second" }, {})) },
    };
    WriteBytes(DataPath(), EncodeHyphenationFile(sections));
    const auto manager = Manager();
    ASSERT_TRUE(manager->FileValid());
    TLangHyphData& us = manager->GetLangData(1033);
    // 1033 and 2057 share primary language 9 and therefore the same TLangHyphData object.
    EXPECT_EQ(&us, &manager->GetLangData(2057));
    EXPECT_EQ(us.Language, 9);
    EXPECT_TRUE(us.HasData);
    // Each language's own patterns: "1first" and "1fr" speak for the gap before the f.
    EXPECT_EQ(us.Patterns.Levels(".first."), "#1#####");
    EXPECT_EQ(us.Patterns.Levels(".second."), "########");
    ASSERT_EQ(us.Exceptions.size(), 1u);
    EXPECT_EQ(us.Exceptions.Words()[0].Mask, 0x8u);
    EXPECT_EQ(manager->GetLangData(1036).Patterns.Levels(".fr."), "#1##");
}

TEST_F(HyphManagerTest, ExceptionsAreSortedWithTheirMasks)
{
    const std::pair<uint32_t, std::string> sections[] { { 9, EncodeHyphenationSection(Section(
                                                                  {}, { { "zebra", 1 }, { "apple", 2 }, { "mango", 4 } })) } };
    WriteBytes(DataPath(), EncodeHyphenationFile(sections));
    const auto manager = Manager();
    // The section stores zebra, apple and mango in that order; loading sorts them, and each mask
    // moves with its word.
    const TLangHyphData& data = manager->GetLangData(9);
    ASSERT_EQ(data.Exceptions.size(), 3u);
    const std::vector<THyphenationException> words = data.Exceptions.Words();
    EXPECT_EQ(words[0].Word, "apple");
    EXPECT_EQ(words[0].Mask, 2u);
    EXPECT_EQ(words[2].Word, "zebra");
    EXPECT_EQ(words[2].Mask, 1u);
    // Find ignores case and returns the mask, or an empty result for a word that is not listed.
    EXPECT_EQ(data.Exceptions.Find("MANGO"), 4u);
    EXPECT_FALSE(data.Exceptions.Find("kiwi"));
}

// Damaged files leave the language without data, never reading outside what they hold.
TEST_F(HyphManagerTest, BrokenFilesAndSectionsAreRejected)
{
    const std::string good = EncodeHyphenationSection(Section({ "1ab" }, { { "setting", 8 } }));
    const std::string signature = Uint32Bytes(HyphenationSignature);
    // A directory entry is three 4-byte values: the language, the offset from the start of the
    // file and the compressed size.
    const auto entry = [](uint32_t language, uint32_t offset, uint32_t size) {
        return Uint32Bytes(language) + Uint32Bytes(offset) + Uint32Bytes(size);
    };
    // Builds a well-formed file around the given sections and directory: signature, sections,
    // directory, and then the directory's length in bytes.
    const auto file = [&](const std::string& sections, const std::string& directory) {
        return signature + sections + directory + Uint32Bytes(static_cast<uint32_t>(directory.size()));
    };
    const uint32_t size = static_cast<uint32_t>(good.size());
    const struct
    {
        const char* Name;
        std::string Bytes;
        bool FileValid;
    } cases[] {
        { "wrong signature", Uint32Bytes(0x12345678) + good + entry(9, 4, size) + Uint32Bytes(12), false },
        { "directory larger than the file", signature + good + entry(9, 4, size) + Uint32Bytes(0x7FFFFFF0), false },
        { "too short for a directory size", signature + "\x01", false },
        { "section beyond the directory", file(good, entry(9, 4, size + 1)), true },
        { "section offset inside the signature", file(good, entry(9, 0, size)), true },
        { "offset and size wrapping around", file(good, entry(9, 0xFFFFFFF0, 0x20)), true },
        { "stream cut short", file(good.substr(0, good.size() - 3), entry(9, 4, size - 3)), true },
        { "no zlib stream", file("not zlib at all", entry(9, 4, 15)), true },
        { "size zero", file(good, entry(9, 4, 0)), true },
    };
    // A bad signature or directory makes the whole file invalid; a bad entry leaves the file valid
    // but gives language 9 no patterns or exceptions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(DataPath(), c.Bytes);
        const auto manager = Manager();
        EXPECT_EQ(manager->FileValid(), c.FileValid);
        const TLangHyphData& data = manager->GetLangData(9);
        // Whatever FileValid says, every case ends with no data and no exceptions for language 9.
        EXPECT_FALSE(data.HasData);
        EXPECT_TRUE(data.Exceptions.empty());
    }
}

TEST(HyphenationFileTest, SectionsWhoseLengthsRunPastTheirDataAreRejected)
{
    const struct
    {
        const char* Name;
        std::string Inflated;
    } cases[] {
        { "pattern length beyond the data", Uint32Bytes(100) + "1ab" },
        { "exception length beyond the data", Uint32Bytes(0) + Uint32Bytes(50) + "word\r\n" },
        { "no free bytes", Uint32Bytes(0) + Uint32Bytes(0) },
        { "mask missing", InflatedSection("", "word\r\n", "") },
        { "count beyond the line before", InflatedSection("", "ab\r\n5cdef\r\n", "\x01\x01") },
        { "count below zero", InflatedSection("", "ab\r\n cd\r\n", "\x01\x01") },
        { "empty", "" },
    };
    // Each case runs short somewhere: a length runs past the data, there is no room for the four
    // free bytes or a mask, a count exceeds the previous line, a count byte lies below '0', or
    // there are no bytes at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(ParseHyphenationSection(c.Inflated));
    }
}

TEST_F(HyphManagerTest, UserFormsAreKeyedWithoutHyphensAndTwoFormsOfOneKeyStay)
{
    WriteUserList(9, "hy-phen-ation||com-bi-na-tion||hyphen-ation");
    const auto manager = Manager();
    const TLangHyphData& data = manager->GetLangData(1033);
    // Keys lose their hyphens and are sorted; both "hyphenation" forms stay, in their stored
    // order, and the forms move with their keys.
    EXPECT_EQ(data.UserKeys, (std::vector<std::string> { "combination", "hyphenation", "hyphenation" }));
    EXPECT_EQ(data.UserForms, (std::vector<std::string> { "com-bi-na-tion", "hy-phen-ation", "hyphen-ation" }));
    // Loading the stored lists does not mark them as changed.
    EXPECT_FALSE(data.Modified);
    // No data file: the language still has its user list.
    EXPECT_FALSE(manager->FileValid());
    EXPECT_FALSE(data.HasData);
}

TEST_F(HyphManagerTest, SavingWritesChangedListsAndRestoresThePrefix)
{
    const auto manager = Manager();
    TLangHyphData& english = manager->GetLangData(9);
    english.UserKeys = { "hyphenation" };
    english.UserForms = { "hy-phen-ation" };
    // Only english is marked Modified; french has a form but stays unmodified, so it must not be
    // written.
    english.Modified = true;
    TLangHyphData& french = manager->GetLangData(12);
    french.UserForms = { "not-saved" };
    const std::string target = Dir.File("target.ini");
    {
        TIniFile store(target, IniFileMode::Write);
        store.KeyPrefix = SettingsKeyPrefix;
        manager->SaveSettings(store);
        // SaveSettings writes under HyphenationSettingsPrefix and must hand back the prefix the
        // caller set.
        EXPECT_EQ(store.KeyPrefix, SettingsKeyPrefix);
        store.Flush();
    }
    TIniFile saved(target, IniFileMode::Read);
    saved.KeyPrefix = HyphenationSettingsPrefix;
    EXPECT_EQ(saved.ReadLongString("9", "(missing)"), "hy-phen-ation");
    EXPECT_FALSE(saved.SectionExists("12"));
}

TEST_F(HyphManagerTest, SavingIntoANewSettingsFileCarriesEveryStoredList)
{
    WriteUserList(12, "ba-nane||pom-me");
    const auto manager = Manager();
    const std::string target = Dir.File("new.ini");
    {
        // With osSavingToIni set, SaveSettings also writes lists that were only loaded, so the new
        // file keeps French even though nothing changed.
        GetOptionsHolder().StateFlags |= TOptionsHolder::osSavingToIni;
        TIniFile store(target, IniFileMode::Write);
        manager->SaveSettings(store);
        // The flag lives in the shared options holder and is cleared again so that later tests see
        // it unset.
        GetOptionsHolder().StateFlags &= static_cast<uint8_t>(~TOptionsHolder::osSavingToIni);
        store.Flush();
    }
    TIniFile saved(target, IniFileMode::Read);
    saved.KeyPrefix = HyphenationSettingsPrefix;
    EXPECT_EQ(saved.ReadLongString("12", "(missing)"), "ba-nane||pom-me");
}

// A small file written by a writer of its own (three sections: English, French, German
// present without data), so that the reader is checked against the layout, not only
// against this program's writer.
TEST_F(HyphManagerTest, AFileOfAnotherWriterReads)
{
    // The fixture path comes from TestDataFolder; the test fails, rather than skips, when the
    // fixture is missing.
    std::ifstream fixture(TestDataFolder() + "/language/hyphenation-small.dat", std::ios::binary);
    ASSERT_TRUE(fixture);
    WriteBytes(DataPath(), std::string(std::istreambuf_iterator<char>(fixture), {}));
    const auto manager = Manager();
    const TLangHyphData& english = manager->GetLangData(1033);
    ASSERT_TRUE(english.HasData);
    // ".a2ch4", "1ba" and "hy3ph".
    EXPECT_EQ(english.Patterns.Levels(".achba."), "##2#4##");
    EXPECT_EQ(english.Patterns.Levels(".ba."), "#1##");
    EXPECT_EQ(english.Patterns.Levels(".hyph."), "###3##");
    const std::vector<std::pair<std::string, uint32_t>> expected {
        { "hyphenation", 0x44 }, { "setter", 0x8 }, { "setting", 0x8 }, { std::string(25, 'x'), 0x1000 }
    };
    const std::vector<THyphenationException> words = english.Exceptions.Words();
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(words[i].Word, expected[i].first);
        EXPECT_EQ(words[i].Mask, expected[i].second);
    }
    EXPECT_TRUE(manager->GetLangData(1036).HasData);
    // 1031 maps to German, whose entry carries no data, so HasData stays false.
    EXPECT_FALSE(manager->GetLangData(1031).HasData);
}

#ifdef PELORIND_PROGRAM_FOLDER
TEST_F(HyphManagerTest, TheBuiltDataFileHoldsEnglish)
{
    const std::string path = std::string(PELORIND_PROGRAM_FOLDER) + HyphenationFileName;
    // Skips rather than fails when the build produced no data file at that path.
    if (!std::ifstream(path))
        GTEST_SKIP() << "the build made no hyphenation data";
    Store = std::make_unique<TIniFile>(IniPath(), IniFileMode::Read);
    THyphManager manager(path, [this]() -> TSettingsStorage& { return *Store; });
    ASSERT_TRUE(manager.FileValid());
    const TLangHyphData& english = manager.GetLangData(1033);
    EXPECT_TRUE(english.HasData);
    EXPECT_GT(english.Exceptions.size(), 1000u);
    // The patterns must give a level somewhere in the word; thirteen '#' marks would mean they
    // give none.
    EXPECT_NE(english.Patterns.Levels(".hyphenation."), std::string(13, '#'));
}
#endif

} // namespace
