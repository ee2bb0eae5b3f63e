/*
 * Tests the thesaurus layer over pairs of index and data files in a fixture folder. It lists the
 * pairs by language and picks one for a text's language, with fallbacks. It looks words up through
 * each thesaurus's own character set and refuses thesauri whose files cannot be read. It also
 * passes the meanings to a replaceable window and hands back the chosen word. That window is a
 * process-wide service set through SetThesaurusWindowServices, so the fixture clears it after each
 * test.
 */
#include "language/MythesThesaurus.h"

#include "foundation/LongArrays.h"
#include "platform/CodePageConverter.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// EnglishUK and SwissGerman differ from EnglishUS and German only above the low ten bits, so the
// choosing test can check that a regional variant reaches the thesaurus of its primary language.
constexpr int32_t EnglishUS = 0x409;
constexpr int32_t EnglishUK = 0x809;
constexpr int32_t German = 0x407;
constexpr int32_t SwissGerman = 0x807;
constexpr int32_t French = 0x40C;
constexpr int32_t Italian = 0x410;
constexpr int32_t Spanish = 0xC0A;

// Ends in a slash because callers append file and folder names straight onto it.
std::string FixtureFolder()
{
    return TestDataFolder() + "/language/thesaurus/";
}

// Assertions compare bare file names so they do not depend on where the test data folder lies.
std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The replacement window of the tests: records what it was shown and answers as told.
class TScriptedWindow : public TThesaurusWindowServices
{
public:
    // Reporting a window lets the provider go on to show one; without services the provider
    // returns false before any lookup is shown.
    bool HasThesaurusWindow() const override { return true; }
    // Records every call, so a test can check what word and meanings reached the window.
    bool ShowThesaurusWindow(const std::u16string& word,
                             const std::vector<TThesaurusMeaning>& meanings,
                             std::u16string& replacement) override
    {
        ++Shown;
        Word = word;
        Meanings = meanings;
        replacement = Answer;
        return Replace;
    }

    // Counts calls, so a test can prove that a path never opened the window.
    int Shown = 0;
    std::u16string Word;
    std::vector<TThesaurusMeaning> Meanings;
    std::u16string Answer;
    bool Replace = true;
};

class MythesThesaurusTest : public ::testing::Test
{
protected:
    // The window object lives on a test's stack, so it must not stay registered once the test
    // ends.
    void TearDown() override { SetThesaurusWindowServices(nullptr); }
};

TEST_F(MythesThesaurusTest, ListsTheThesauriWithTheirDataFilesByLanguage)
{
    // The fixture folder holds four candidate index files and a README, but only three have both
    // files.
    const std::vector<TThesaurusFiles> thesauri = ListThesauri(FixtureFolder());
    // The Italian index has no data file; the README is no thesaurus.
    ASSERT_EQ(thesauri.size(), 3u);
    EXPECT_EQ(thesauri[0].Language, German);
    EXPECT_EQ(FileName(thesauri[0].IndexPath), "th_de_DE_v2.idx");
    EXPECT_EQ(FileName(thesauri[0].DataPath), "th_de_DE_v2.dat");
    EXPECT_EQ(thesauri[1].Language, EnglishUS);
    EXPECT_EQ(thesauri[2].Language, French);
    // A missing folder gives an empty list rather than a failure.
    EXPECT_TRUE(ListThesauri(FixtureFolder() + "no-such-folder/").empty());
}

// Exact languages, regional variants and text of no or mixed language fall back as the cases list.
// A language whose only index lacks a data file gets nothing, because such an index never reaches
// the list.
TEST_F(MythesThesaurusTest, TextIsLookedUpInTheThesaurusOfItsLanguage)
{
    const std::vector<TThesaurusFiles> thesauri = ListThesauri(FixtureFolder());
    const struct
    {
        const char* Name;
        int32_t Language;
        const char* Expected; // the index file, "" for none
    } cases[] = {
        { "its own", EnglishUS, "th_en_US_v2.idx" },
        { "a variety's", EnglishUK, "th_en_US_v2.idx" },
        { "German", German, "th_de_DE_v2.idx" },
        { "Swiss German", SwissGerman, "th_de_DE_v2.idx" },
        { "several languages", NotSet, "th_en_US_v2.idx" },
        { "no particular language", 0x400, "th_en_US_v2.idx" },
        { "no thesaurus of the language", Spanish, "" },
        { "an index without data", Italian, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TThesaurusFiles> files = ChooseThesaurus(thesauri, c.Language);
        // An empty name stands for no choice, so one comparison covers both found and absent.
        EXPECT_EQ(files ? FileName(files->IndexPath) : "", c.Expected);
    }
    // Without an English thesaurus, text of no language has none.
    EXPECT_FALSE(ChooseThesaurus({ thesauri[0] }, NotSet));
}

TEST_F(MythesThesaurusTest, LooksWordsUpInTheThesaurusCharacterSet)
{
    TMythesThesaurusProvider provider(FixtureFolder());
    const TMythesThesaurus* english = provider.ThesaurusFor(EnglishUS);
    const TMythesThesaurus* german = provider.ThesaurusFor(German);
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    // The German thesaurus declares ISO8859-1, so a UTF-16 word must be converted into that set
    // before lookup and the results converted back.
    EXPECT_EQ(german->Charset(), "ISO8859-1");

    // Three meanings of the word; the first is checked whole and the third by its description
    // only.
    const std::vector<TThesaurusMeaning> happy = english->Lookup(u"happy", EnglishUS);
    ASSERT_EQ(happy.size(), 3u);
    // The description drops the note of its head word; the synonyms keep theirs.
    EXPECT_EQ(happy[0], (TThesaurusMeaning { u"(adj) blessed",
                                             { u"blessed (similar term)", u"glad (related term)",
                                               u"unhappy (antonym)" } }));
    EXPECT_EQ(happy[2].Description, u"(adj) glad");

    const struct
    {
        const TMythesThesaurus* Thesaurus;
        std::u16string Word;
        int32_t Language;
        std::u16string FirstSynonym; // empty: not found
    } cases[] = {
        { english, u"HAPPY", EnglishUS, u"blessed (similar term)" }, // found in lower case
        { english, u"Glad", EnglishUS, u"glad" },
        { english, u"Caf\u00E9", EnglishUS, u"caf\u00E9" }, // UTF-8 both ways
        { german, u"Sch\u00F6n", German, u"h\u00FCbsch" }, // ISO8859-1 both ways
        { german, u"sch\u00F6n", German, u"h\u00FCbsch" },
        { german, u"\u65E5\u672C", German, u"" }, // ISO8859-1 cannot hold the word
        { english, u"unknown", EnglishUS, u"" },
        { english, u"", EnglishUS, u"" },
        { english, std::u16string(300, u'a'), EnglishUS, u"" }, // beyond the library's buffer
        { english, std::u16string(u"glad\0x", 6), EnglishUS, u"" }, // a zero cuts no word short
    };
    for (const auto& c : cases) {
        // The trace shows the word in UTF-8, or "?" when it cannot be converted.
        SCOPED_TRACE(WideToCharset("UTF-8", c.Word).value_or("?"));
        const std::vector<TThesaurusMeaning> meanings = c.Thesaurus->Lookup(c.Word, c.Language);
        // An empty expected synonym means the lookup must return no meanings at all.
        if (c.FirstSynonym.empty()) {
            EXPECT_TRUE(meanings.empty());
            continue;
        }
        ASSERT_FALSE(meanings.empty());
        ASSERT_FALSE(meanings[0].Synonyms.empty());
        EXPECT_EQ(meanings[0].Synonyms[0], c.FirstSynonym);
    }
    // The second meaning's synonyms keep their notes, as in the English case.
    EXPECT_EQ(german->Lookup(u"sch\u00F6n", German)[1].Synonyms,
              (std::vector<std::u16string> { u"gut", u"prima (umgangssprachlich)" }));
}

TEST_F(MythesThesaurusTest, AThesaurusThatCannotBeReadIsNotOffered)
{
    TMythesThesaurusProvider provider(FixtureFolder());
    // The provider offers only thesauri it could open, not every pair that was listed.
    EXPECT_TRUE(provider.HasAnyThesaurus());
    EXPECT_TRUE(provider.HasThesaurus(EnglishUK));
    // Its character set is unknown, so no word could reach it.
    EXPECT_FALSE(provider.HasThesaurus(French));
    EXPECT_EQ(provider.ThesaurusFor(French), nullptr);
    EXPECT_FALSE(provider.HasThesaurus(Spanish));

    // An index without its data file cannot be opened, so Open yields nullptr.
    EXPECT_EQ(TMythesThesaurus::Open(FixtureFolder() + "th_it_IT_v2.idx",
                                     FixtureFolder() + "th_it_IT_v2.dat"),
              nullptr);

    TempDir empty;
    // A folder with no thesaurus files leaves the provider with nothing to offer for any language.
    TMythesThesaurusProvider none(empty.Path().string() + "/");
    EXPECT_FALSE(none.HasAnyThesaurus());
    EXPECT_FALSE(none.HasThesaurus(EnglishUS));
}

TEST_F(MythesThesaurusTest, ShowsTheMeaningsInTheWindowAndHandsBackTheChoice)
{
    TMythesThesaurusProvider provider(FixtureFolder());
    std::u16string result;
    bool found = true;
    // Without the window nothing can be shown.
    EXPECT_FALSE(provider.ShowModalWordWeb(u"happy", EnglishUS, result, found));
    EXPECT_FALSE(found);

    TScriptedWindow window;
    SetThesaurusWindowServices(&window);
    window.Answer = u"glad";
    // NotSet falls back to the English thesaurus. The window gets the word as typed, although the
    // lookup matches its lower case.
    EXPECT_TRUE(provider.ShowModalWordWeb(u"Happy", NotSet, result, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(result, u"glad");
    EXPECT_EQ(window.Word, u"Happy");
    EXPECT_EQ(window.Meanings.size(), 3u);

    // A word the thesaurus lacks still opens the window, empty, so that the user sees why.
    window.Replace = false;
    result.clear();
    // The window still opens for an unknown word and the call returns true; found stays false and
    // no replacement is handed back.
    EXPECT_TRUE(provider.ShowModalWordWeb(u"zzz", EnglishUS, result, found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(window.Meanings.empty());
    EXPECT_TRUE(result.empty());

    // A language without a thesaurus shows nothing.
    EXPECT_FALSE(provider.ShowModalWordWeb(u"bueno", Spanish, result, found));
    // Two shows in all: the Spanish call never reached the window.
    EXPECT_EQ(window.Shown, 2);
}

// Only a parenthesised note after other text is removed. A leading part of speech or a string that
// is all parentheses stays as it is.
TEST_F(MythesThesaurusTest, NotesAreTakenOffTheWord)
{
    const struct
    {
        std::u16string Text;
        std::u16string Expected;
    } cases[] = {
        { u"glad (related term)", u"glad" },
        { u"(adj) blessed (similar term)", u"(adj) blessed" },
        { u"(adj) glad", u"(adj) glad" }, // the part of speech is no note
        { u"coffee shop", u"coffee shop" },
        { u"(noun)", u"(noun)" },
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutThesaurusNote(c.Text), c.Expected);
}

} // namespace
