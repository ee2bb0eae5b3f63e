/*
 * Checks SeedSpellcheckFolder, which fills a user folder from a folder of shipped spellcheckers
 * and a folder of Hunspell dictionaries. The fixture makes the three folders in a temporary
 * folder. Its helpers write two-word Hunspell pairs, link pairs under other names, and list or
 * inspect the user folder. The first test checks which files appear, which are links, the
 * descriptions written for Hunspell dictionaries, and that a manager can load them. The second
 * checks that files the user already has are kept and that missing sources add nothing.
 */
#include "language/SpellcheckFolderSeeding.h"

#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class SpellcheckFolderSeedingTest : public ::testing::Test
{
protected:
    SpellcheckFolderSeedingTest()
    {
        // Made in the constructor, so all three folders exist before any test body writes into
        // them.
        for (const char* name : { "shipped", "hunspell", "user" })
            fs::create_directory(Dir.Path() / name);
    }
    std::string Shipped() const { return Dir.File("shipped") + "/"; }
    std::string Hunspell() const { return Dir.File("hunspell") + "/"; }
    std::string User() const { return Dir.File("user") + "/"; }

    // A Hunspell dictionary of two words.
    void PutHunspell(const std::string& name) const
    {
        // Every Hunspell pair gets the same affix line and a dictionary of a count line followed
        // by two words.
        WriteFileAtomically(Hunspell() + name + ".aff", "SET ISO8859-1\n");
        WriteFileAtomically(Hunspell() + name + ".dic", "2\nbonjour\nmerci\n");
    }
    void LinkHunspell(const std::string& name, const std::string& target) const
    {
        for (const char* extension : { ".aff", ".dic" })
            fs::create_symlink(target + extension, Hunspell() + name + extension);
    }
    bool IsLinkTo(const std::string& name, const std::string& target) const
    {
        std::error_code error;
        // symlink_status looks at the link itself, not at its target, and the error_code overloads
        // return false for a missing file instead of throwing. The stored target must match the
        // expected path exactly.
        return fs::is_symlink(fs::symlink_status(User() + name, error)) &&
               fs::read_symlink(User() + name, error) == fs::path(target);
    }
    std::vector<std::string> UserFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(User()))
            names.push_back(entry.path().filename().string());
        // Sorted by bytes, so capitals come before lowercase names whatever order the folder lists
        // them in.
        std::ranges::sort(names);
        return names;
    }

    TempDir Dir;
};

TEST_F(SpellcheckFolderSeedingTest, ShippedSpellcheckersComeFirstAndEachSystemLanguageOnce)
{
    TSpellcheckerDescription english;
    english.Language = 1033;
    english.FixedLexicons = { Shipped() + "english.zlx" };
    WriteSpellcheckerDescription(Shipped() + "English (United States).ozc", english);
    WriteFileAtomically(Shipped() + "english.zlx", "table");
    WriteFileAtomically(Shipped() + "NOTICE", "notice");

    PutHunspell("en_US"); // served by the shipped spellchecker already
    PutHunspell("fr");    // a bare language: its main variety
    PutHunspell("de_DE");
    LinkHunspell("de_AT", "de_DE"); // the same dictionary under another name
    LinkHunspell("de_BE", "de_DE");
    PutHunspell("de_CH_frami"); // a variant after the region
    PutHunspell("hi_IN");       // no ANSI code page can hold its words
    PutHunspell("xx_YY");       // a language nobody knows
    WriteFileAtomically(Hunspell() + "it_IT.dic", "1\nciao\n"); // no affix file

    // Results below: en_US adds nothing, de_AT and de_BE are not seeded beside de_DE, and hi_IN,
    // xx_YY and it_IT leave no files.
    SeedSpellcheckFolder(User(), Shipped(), Hunspell());

    EXPECT_EQ(UserFiles(), (std::vector<std::string> {
                               "English (United States).ozc", "NOTICE", "de_CH_frami.aff",
                               "de_CH_frami.dic", "de_CH_frami.ozc", "de_DE.aff", "de_DE.dic",
                               "de_DE.ozc", "english.zlx", "fr.aff", "fr.dic", "fr.ozc" }));
    // The description is the user's own copy; the tables stay the program's.
    EXPECT_FALSE(fs::is_symlink(User() + "English (United States).ozc"));
    EXPECT_TRUE(IsLinkTo("english.zlx", Shipped() + "english.zlx"));
    EXPECT_TRUE(IsLinkTo("fr.dic", Hunspell() + "fr.dic"));
    EXPECT_TRUE(IsLinkTo("fr.aff", Hunspell() + "fr.aff"));

    const struct
    {
        const char* File;
        int32_t Language;
    } written[] = { { "fr.ozc", 1036 }, { "de_DE.ozc", 1031 }, { "de_CH_frami.ozc", 2055 } };
    for (const auto& w : written) {
        SCOPED_TRACE(w.File);
        // Each description names the .dic of the same stem in the user folder as its only fixed
        // lexicon.
        const auto description = ReadSpellcheckerDescription(User() + w.File, User());
        ASSERT_TRUE(description);
        EXPECT_EQ(description->Language, w.Language);
        EXPECT_TRUE(description->UsesHunspell);
        EXPECT_EQ(description->FixedLexicons,
                  std::vector<std::string> { User() +
                                             fs::path(w.File).replace_extension(".dic").string() });
        EXPECT_TRUE(description->EditableLexicons.empty());
    }

    // What was written starts: the French spellchecker checks with the system's dictionary.
    TSpellcheckManager manager;
    manager.LoadSpellcheckers(User());
    // Asked for 3084 with the true flag, the lookup still returns the spellchecker of language
    // 1036.
    TSpellchecker* french = manager.FindSpellchecker(3084, true);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->Language, 1036);
    EXPECT_TRUE(french->Initialized);
    EXPECT_NE(french->HunspellHandle, nullptr);
}

TEST_F(SpellcheckFolderSeedingTest, WhatTheUserAlreadyHasStaysAndMissingSourcesSeedNothing)
{
    // A description with its own Language line is already in the user folder while a French
    // Hunspell pair is available. It is kept as it is, and its Language stays 3084.
    WriteFileAtomically(User() + "fr.ozc", "[General]\r\nLanguage=3084\r\n");
    PutHunspell("fr");
    SeedSpellcheckFolder(User(), Dir.File("nowhere") + "/", Hunspell());
    EXPECT_EQ(UserFiles(), std::vector<std::string> { "fr.ozc" });
    EXPECT_EQ(ReadSpellcheckerDescription(User() + "fr.ozc", User())->Language, 3084);

    fs::remove(User() + "fr.ozc");
    // An empty shipped path together with a missing Hunspell folder seeds nothing.
    SeedSpellcheckFolder(User(), "", Dir.File("nowhere") + "/");
    EXPECT_TRUE(UserFiles().empty());
}

} // namespace
