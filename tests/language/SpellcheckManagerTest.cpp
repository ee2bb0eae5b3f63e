#include "language/SpellcheckManager.h"

#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "language/SpellcheckFolderSeeding.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "model/SpellcheckerLanguages.h"
#include "platform/Files.h"
#include "support/IsolatedUserFolders.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class SpellcheckManagerTest : public ::testing::Test
{
protected:
    SpellcheckManagerTest()
    {
        Manager.ReportError = [this](const std::string& text) { Reports.push_back(text); };
    }

    std::string Folder() const { return Dir.Path().string() + "/"; }
    // A description that starts without any dictionary; with hunspell, one whose
    // dictionary is missing, so that it cannot start.
    std::string Describe(const std::string& name, int32_t language, bool brokenEngine = false) const
    {
        const fs::path path = Dir.Path() / name;
        fs::create_directories(path.parent_path());
        TSpellcheckerDescription description;
        description.Language = language;
        if (brokenEngine) {
            description.UsesHunspell = true;
            description.FixedLexicons = { Folder() + "missing.dic" };
        }
        WriteSpellcheckerDescription(path.string(), description);
        return path.string();
    }
    // Lists one spellchecker per language, in that order: the folder scan's order is the
    // file system's, so the list is built by hand.
    void Install(const std::vector<int32_t>& languages)
    {
        Manager.UnloadSpellcheckers();
        for (const int32_t language : languages)
            Manager.AddSpellchecker(Describe(std::to_string(language) + ".ozc", language),
                                    language);
    }
    static int32_t LanguageOf(const TSpellchecker* spellchecker)
    {
        return spellchecker ? spellchecker->Language : 0;
    }

    TempDir Dir;
    TSpellcheckManager Manager;
    std::vector<std::string> Reports;
};

TEST_F(SpellcheckManagerTest, LanguagesFallBackToTheirNearestVariety)
{
    const struct
    {
        const char* What;
        std::vector<int32_t> Installed;
        int32_t Asked;
        int32_t Found; // by FindSpellchecker; 0 for none
        bool Has;      // HasSpellchecker
    } cases[] = {
        { "exact", { 1033, 2057 }, 1033, 1033, true },
        { "Australia writes as the United Kingdom", { 1033, 2057 }, 3081, 2057, true },
        { "the Philippines write as the United States", { 1033, 2057 }, 13321, 1033, true },
        { "any English rather than none", { 1033 }, 3081, 1033, true },
        { "English without a sublanguage", { 2057 }, 9, 2057, true },
        { "any French rather than none", { 1036 }, 3084, 1036, true },
        { "no German at all", { 1033, 1036 }, 1031, 0, false },
        { "Serbian Latin reads as Croatian", { 1050 }, 2074, 1050, true },
        { "Serbian Cyrillic is served only by its own", { 1050 }, 3098, 0, false },
        { "Serbian Cyrillic by its own", { 1050, 3098 }, 3098, 3098, true },
        { "Serbo-Croatian without a sublanguage", { 3098 }, 26, 3098, false },
        { "Bosnian Cyrillic reads as Serbian Cyrillic", { 3098 }, 8218, 3098, true },
        { "Nynorsk is not Bokmal", { 1044 }, 2068, 0, false },
        { "Bokmal", { 1044 }, 1044, 1044, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Install(c.Installed);
        EXPECT_EQ(LanguageOf(Manager.FindSpellchecker(c.Asked, false)), c.Found);
        EXPECT_EQ(Manager.HasSpellchecker(c.Asked), c.Has);
    }
    EXPECT_TRUE(Reports.empty());
}

TEST_F(SpellcheckManagerTest, TheExactPassPrefersTheLastListedAndTheVarietyPassTheFirst)
{
    Install({ 1033, 3081, 1033, 2057 });
    EXPECT_EQ(Manager.FindSpellchecker(1033, false), Manager.Spellcheckers()[2].get());
    // South Africa falls back to 2057, which is there.
    EXPECT_EQ(Manager.FindSpellchecker(7177, false), Manager.Spellcheckers()[3].get());
    Install({ 3084, 4108, 1036 });
    EXPECT_EQ(Manager.FindSpellchecker(5132, false), Manager.Spellcheckers()[0].get());
    EXPECT_EQ(Manager.ServedLanguages(), (std::vector<int32_t> { 3084, 4108, 1036 }));
}

TEST_F(SpellcheckManagerTest, TheScanListsEveryDescriptionWithALanguageAndNeverFollowsLinkedFolders)
{
    Describe("French.ozc", 1036);
    Describe("more/deeper/German.ozc", 1031);
    Describe("None.ozc", 0);
    WriteFileAtomically(Folder() + "Garbage.ozc", std::string("\0\xff\xfe[", 4));
    WriteFileAtomically(Folder() + "NoLanguage.ozc", "[General]\r\nRoduzIdodCollectsWords=1\r\n");
    WriteFileAtomically(Folder() + "notes.txt", "[General]\r\nLanguage=1033\r\n");
    // A link back to the folder itself: a scan that followed it would never end.
    fs::create_directory_symlink(Dir.Path(), Dir.Path() / "more" / "loop");

    Manager.LoadSpellcheckers(Folder());
    std::vector<int32_t> languages = Manager.ServedLanguages();
    std::ranges::sort(languages);
    EXPECT_EQ(languages, (std::vector<int32_t> { 1031, 1036 }));

    // Listing again replaces the list instead of adding to it.
    Manager.LoadSpellcheckers(Folder());
    EXPECT_EQ(Manager.Spellcheckers().size(), 2u);
}

TEST_F(SpellcheckManagerTest, ASpellcheckerThatCannotStartIsReportedOnceAndLeftOutForTheRun)
{
    const std::string broken = Describe("Broken.ozc", 1031, true);
    Manager.UnloadSpellcheckers();
    Manager.AddSpellchecker(broken, 1031);
    Manager.WordAtCaret.Spellchecker = Manager.Spellcheckers()[0].get();
    Manager.ForcedSpellchecker = Manager.Spellcheckers()[0].get();

    // Without asking to initialise, it is there as it is.
    EXPECT_NE(Manager.FindSpellchecker(1031, false), nullptr);
    EXPECT_TRUE(Reports.empty());

    EXPECT_EQ(Manager.FindSpellchecker(1031, true), nullptr);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], "Error initializing the \"" + broken + "\" spellchecker.");
    EXPECT_TRUE(Manager.Spellcheckers().empty());
    EXPECT_EQ(Manager.WordAtCaret.Spellchecker, nullptr);
    EXPECT_EQ(Manager.ForcedSpellchecker, nullptr);
    EXPECT_FALSE(Manager.HasSpellchecker(1031));
    EXPECT_EQ(Manager.FindSpellchecker(1031, true), nullptr);
    // The file stays as it was: next run, or once its dictionary is back, it may start.
    EXPECT_TRUE(fs::exists(broken));
    EXPECT_FALSE(fs::exists(Folder() + "Broken._sc"));

    // Listed again and still failing, it is not reported a second time; a working
    // spellchecker of the language listed before it serves instead.
    Manager.UnloadSpellcheckers();
    TSpellchecker& working = Manager.AddSpellchecker(Describe("Working.ozc", 1031), 1031);
    Manager.AddSpellchecker(broken, 1031);
    EXPECT_EQ(Manager.FindSpellchecker(1031, true), &working);
    EXPECT_TRUE(working.Initialized);
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Manager.Spellcheckers().size(), 1u);
}

// The answer the message presenter gives, and the texts it was shown.
int32_t PresenterAnswer = mrYes;
std::vector<std::string> PresentedTexts;

int32_t AnswerMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    PresentedTexts.push_back(text);
    return PresenterAnswer;
}

TEST_F(SpellcheckManagerTest, ADictionaryThatCannotBeLoadedIsKeptOrLeftOutAsTheUserAnswers)
{
    SetMessagePresenter(AnswerMessage);
    for (const int32_t answer : { mrYes, mrNo }) {
        SCOPED_TRACE(answer);
        PresenterAnswer = answer;
        PresentedTexts.clear();
        const std::string path = Folder() + "Gone.ozc";
        TSpellcheckerDescription description;
        description.Language = 1033;
        description.FixedLexicons = { Folder() + "gone.zlx" };
        WriteSpellcheckerDescription(path, description);
        Manager.UnloadSpellcheckers();
        Manager.AddSpellchecker(path, 1033);
        TSpellchecker* spellchecker = Manager.FindSpellchecker(1033, true);
        ASSERT_NE(spellchecker, nullptr);
        ASSERT_EQ(PresentedTexts.size(), 1u);
        EXPECT_EQ(PresentedTexts[0], "Error loading spellcheck dictionary \"" + Folder() +
                                         "gone.zlx\".\r\rDo you wish to retain this dictionary "
                                         "and make another attempt later?");
        Manager.UnloadSpellcheckers();
        const auto stored = ReadSpellcheckerDescription(path, Folder());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->FixedLexicons.size(), answer == mrYes ? 1u : 0u);
    }
    SetMessagePresenter(nullptr);
}

TEST_F(SpellcheckManagerTest, AnUnreadableDescriptionIsDroppedOnlyWhenInitialising)
{
    Manager.UnloadSpellcheckers();
    const std::string gone = Folder() + "Gone.ozc";
    Manager.AddSpellchecker(gone, 1036);
    Manager.AddSpellchecker(Describe("French.ozc", 1036), 1036);
    // The exact pass meets the good one first (listed last).
    EXPECT_NE(Manager.FindSpellchecker(1036, false), nullptr);
    EXPECT_EQ(Manager.Spellcheckers().size(), 2u);
    // Asking for Canadian French walks past the unreadable one, which goes when initialising.
    EXPECT_NE(Manager.FindSpellchecker(3084, true), nullptr);
    EXPECT_EQ(Manager.Spellcheckers().size(), 1u);
    EXPECT_EQ(Reports,
              std::vector<std::string> { "Error initializing the \"" + gone + "\" spellchecker." });
}

TEST_F(SpellcheckManagerTest, ResetAllStartsANewGenerationAndEmptiesTheWordCaches)
{
    Install({ 1033 });
    TSpellchecker* english = Manager.FindSpellchecker(1033, true);
    ASSERT_NE(english, nullptr);
    english->GoodWordCaches['c'].Add("colour");
    english->CompoundGoodCache.Add("wordbook");
    english->CompoundBadCache.Add("wordbok");
    EXPECT_EQ(Manager.Generation, 1);
    Manager.ResetAll();
    EXPECT_EQ(Manager.Generation, 2);
    EXPECT_TRUE(english->GoodWordCaches['c'].IsEmpty());
    EXPECT_TRUE(english->CompoundGoodCache.IsEmpty());
    EXPECT_TRUE(english->CompoundBadCache.IsEmpty());

    // Reloading keeps the ignored words and starts a generation too.
    english->IgnoreAllLexicon->Words.Add("teh");
    Manager.ReloadAll();
    EXPECT_EQ(Manager.Generation, 3);
    ASSERT_NE(english->IgnoreAllLexicon, nullptr);
    EXPECT_EQ(english->IgnoreAllLexicon->Words.Count(), 1);
}

TEST_F(SpellcheckManagerTest,
       IgnoredWordsAndNewDictionariesBelongToTheSpellcheckerOfTheWordAtTheCaret)
{
    // Without a spellchecker at the caret nothing is kept anywhere.
    Install({ 1031, 1036 });
    Manager.IgnoreAll(u"Strasse");
    EXPECT_FALSE(Manager.HasIgnoredWords());
    EXPECT_EQ(Manager.NewUserDictionary(), -1);
    EXPECT_FALSE(Manager.AddWordToDictionary(u"Strasse", -1));
    EXPECT_TRUE(Manager.UserDictionaryFiles().empty());

    TSpellchecker* german = Manager.FindSpellchecker(1031, true);
    ASSERT_NE(german, nullptr);
    Manager.WordAtCaret.Spellchecker = german;
    const int32_t generation = Manager.Generation;
    // Kept in the language's code page.
    Manager.IgnoreAll(u"Straße");
    EXPECT_TRUE(Manager.HasIgnoredWords());
    EXPECT_EQ(german->IgnoreAllLexicon->Words.Text(), "Stra\xDF"
                                                      "e");
    EXPECT_EQ(Manager.Generation, generation + 1);
    Manager.ClearIgnoredWords();
    EXPECT_FALSE(Manager.HasIgnoredWords());
    EXPECT_EQ(Manager.Generation, generation + 2);

    EXPECT_TRUE(Manager.AddWordToDictionary(u"Grüße", -1));
    EXPECT_EQ(Manager.UserDictionaryFiles(),
              std::vector<std::string> { Folder() + "My Dictionary 1.tlx" });
    EXPECT_EQ(german->EditableLexicons[0].Lexicon->Words.Text(), "Gr\xFC\xDF"
                                                                 "e");
    EXPECT_EQ(Manager.NewUserDictionary(), 1);
    EXPECT_EQ(Manager.UserDictionaryFiles().back(), Folder() + "My Dictionary 2.tlx");
}

// The program's manager lists the user's spellcheck folder, which it fills when it makes
// it; the folder's contents are the user's from then on.
class ProgramSpellcheckManager : public ::testing::Test
{
protected:
    ProgramSpellcheckManager() : m_savedPaths(GetProgramPaths()) { FreeSpellcheckGlobals(); }
    ~ProgramSpellcheckManager() override
    {
        FreeSpellcheckGlobals();
        SetProgramPaths(m_savedPaths);
        ClearProgramFolderCache();
    }

    void UseProgramIn(const std::string& folder, bool portable)
    {
        TProgramPaths paths;
        paths.Folder = folder;
        paths.File = folder + "pelorind";
        paths.Portable = portable;
        SetProgramPaths(paths);
        ClearProgramFolderCache();
    }
    // An American English spellchecker with its table in the folder.
    static void Ship(const std::string& folder)
    {
        fs::create_directories(folder);
        TSpellcheckerDescription english;
        english.Language = 1033;
        english.FixedLexicons = { folder + "english.zlx" };
        WriteSpellcheckerDescription(folder + "English.ozc", english);
        WriteFileAtomically(folder + "english.zlx", "table");
    }

    IsolatedUserFolders m_folders;

private:
    TProgramPaths m_savedPaths;
};

TEST_F(ProgramSpellcheckManager,
       AnInstalledProgramFillsANewFolderOnceWithItsOwnAndTheSystemsSpellcheckers)
{
    const std::string prefix = m_folders.Root().File("usr") + "/";
    Ship(prefix + "share/pelorind/Spellcheck/");
    UseProgramIn(prefix + "bin/", false);
    const std::string folder = m_folders.Documents() + "/Pelorind/Spellcheck/";

    TSpellcheckManager& manager = SpellcheckManager();
    EXPECT_EQ(&GetSpellcheckerLanguageSource(), &manager);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "English.ozc")));
    EXPECT_TRUE(fs::is_symlink(folder + "english.zlx"));
    // The program's American English stands for the system's one.
    EXPECT_FALSE(fs::exists(folder + "en_US.ozc"));
    const TSpellchecker* english = manager.FindSpellchecker(1033, false);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->DescriptionFile, folder + "English.ozc");

    // Freed, the language lists have no spellcheckers; made again, the manager lists the
    // folder as the user left it.
    FreeSpellcheckGlobals();
    EXPECT_TRUE(GetSpellcheckerLanguageSource().ServedLanguages().empty());
    fs::remove(folder + "English.ozc");
    TSpellcheckManager& again = SpellcheckManager();
    EXPECT_EQ(again.Generation, 1);
    EXPECT_FALSE(fs::exists(folder + "English.ozc"));
    EXPECT_FALSE(fs::exists(folder + "en_US.ozc"));

    // A build keeps its spellcheckers beside the program, and they come first.
    Ship(prefix + "bin/Spellcheck/");
    EXPECT_EQ(ShippedSpellcheckFolder(GetProgramPaths().Folder), prefix + "bin/Spellcheck/");
}

TEST_F(ProgramSpellcheckManager,
       WithoutShippedSpellcheckersTheSystemsAreTakenAndAPortableCopyTakesNothing)
{
    UseProgramIn(m_folders.Root().File("bin") + "/", false);
    EXPECT_EQ(ShippedSpellcheckFolder(GetProgramPaths().Folder), "");
    SpellcheckManager();
    // The system's American English dictionary (scripts/setup installs it).
    EXPECT_TRUE(fs::exists(m_folders.Documents() + "/Pelorind/Spellcheck/en_US.ozc"));
    EXPECT_TRUE(SpellcheckManager().HasSpellchecker(1033));

    FreeSpellcheckGlobals();
    const std::string drive = m_folders.Root().File("E") + "/Pelorind/";
    UseProgramIn(drive, true);
    EXPECT_TRUE(SpellcheckManager().Spellcheckers().empty());
    EXPECT_TRUE(fs::is_directory(drive + "Spellcheck"));
    EXPECT_TRUE(fs::is_empty(drive + "Spellcheck"));
}

} // namespace
