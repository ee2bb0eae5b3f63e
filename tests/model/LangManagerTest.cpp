/*
 * Tests the language manager: the names it loads for language identifiers, its eight-entry
 * recent-language history, and how that history is saved to and read back from an ini file or a
 * registry store. It also tests the helper that finds a language's row in a counted table. The
 * history fixture writes ini text into a temporary folder and loads a fresh manager from it each
 * time. On first run, spell checker languages enter the history, so the fixture reloads the real
 * spellcheckers when it ends.
 */
#include "model/LangManager.h"

#include "foundation/IniFile.h"
#include "foundation/RegistryEx.h"
#include "foundation/ScopeGuard.h"
#include "language/SpellcheckManager.h"
#include "model/Formats.h"
#include "model/SpellcheckerLanguages.h"
#include "support/ListedSpellcheckers.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Russian = 1049;
constexpr int32_t German = 1031;
constexpr int32_t French = 1036;

TEST(LangManager, NamesEveryLanguageTheSystemKnowsOnce)
{
    TLangManager manager;
    manager.LoadLanguages();
    const std::vector<TLanguageName>& languages = manager.Languages();
    // Names come from the system list, so the test checks a lower bound and that no identifier
    // appears twice, rather than checking an exact list.
    EXPECT_GT(languages.size(), 200u);
    std::set<int32_t> ids;
    for (const TLanguageName& language : languages)
        EXPECT_TRUE(ids.insert(language.Id).second) << language.Name;
    struct TCase
    {
        int32_t Id;
        const char* Name;
    };
    const TCase cases[] = {
        { 1033, "English (United States)" },
        { 2057, "English (United Kingdom)" },
        { Russian, "Russian (Russia)" },
        { 1024, "<none>" },
        { static_cast<int32_t>(0x80000000), "<none>" },
        { 0x7FFF, "<Another language (ID: 32767)>" },
        // A sublanguage the system does not know is not its language's.
        { 0x7C09, "<Another language (ID: 31753)>" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(manager.GetLanguageName(c.Id), c.Name) << c.Id;
}

TEST(LangManager, WalksTheSublanguagesOfEachLanguageUntilOneHasNoName)
{
    TLangManager manager;
    // A source that names every identifier still ends: a sublanguage has six bits.
    manager.LoadLanguages([](int32_t id) { return "L" + std::to_string(id); });
    // 146 primary languages times 63 sublanguages gives 9198 entries, the bound reached when every
    // identifier has a name.
    EXPECT_EQ(manager.Languages().size(), 146u * 63u);

    const auto named = [](std::initializer_list<int32_t> ids) {
        return [set = std::set<int32_t>(ids)](int32_t id) {
            return set.contains(id) ? "L" + std::to_string(id) : std::string();
        };
    };
    // Language 5 has no first sublanguage but a second and a fourth; Latin (1142)
    // has no name of the system's.
    manager.LoadLanguages(named(
        { 1 * 1024 + 9, 2 * 1024 + 9, 2 * 1024 + 5, 4 * 1024 + 5, 3 * 1024 + 7, 1 * 1024 + 7 }));
    // Traced from the expected list: language 9 gives 1033 and 2057. Language 7 gives only 1031,
    // since its second sublanguage is unnamed and 3079 is never reached. Language 5 gives 2053 but
    // not 4101, since its unnamed third sublanguage ends the walk.
    std::vector<std::pair<std::string, int32_t>> got;
    for (const TLanguageName& language : manager.Languages())
        got.emplace_back(language.Name, language.Id);
    const std::vector<std::pair<std::string, int32_t>> expected {
        { "L1031", 1031 }, { "L1033", 1033 }, { "L2053", 2053 },
        { "L2057", 2057 }, { "Latin", 1142 },
    };
    // The result is sorted by name, which is why "Latin" (1142) comes after L2057.
    EXPECT_EQ(got, expected);
}

TEST(LangManager, HistoryKeepsEightMostRecentFirst)
{
    TLangManager manager;
    // Nine additions into the eight-entry history push out 1025, the oldest. Re-adding 1029 then
    // moves it to the front instead of storing it twice.
    for (int32_t id = 1; id <= 9; ++id)
        manager.AddToHistory(1024 + id);
    EXPECT_EQ(manager.History(),
              (std::vector<int32_t> { 1033, 1032, 1031, 1030, 1029, 1028, 1027, 1026 }));
    manager.AddToHistory(1029);
    EXPECT_EQ(manager.History(),
              (std::vector<int32_t> { 1029, 1033, 1032, 1031, 1030, 1028, 1027, 1026 }));
}

// The history of the settings, for each back end the options holder may use.
class LangHistoryTest : public testing::Test
{
protected:
    LangHistoryTest() = default;
    // The spellcheckers of the user's folder come back.
    ~LangHistoryTest() override { SpellcheckManager().LoadSpellcheckers(); }

    void WriteIni(const std::string& text)
    {
        std::ofstream(m_dir.File("Pelorind.ini"), std::ios::binary) << text;
    }
    std::vector<int32_t> LoadFromIni()
    {
        TIniFile ini(m_dir.File("Pelorind.ini"), IniFileMode::Read);
        TLangManager manager;
        manager.LoadHistory(ini);
        return manager.History();
    }

    TempDir m_dir;
};

TEST_F(LangHistoryTest, FirstRunOffersTheDefaultLanguageAndTheSpellCheckers)
{
    const int32_t defaultLanguage = ProgramDefaultLanguage();
    // An ini without a history section is a first run. The history becomes the listed spell
    // checkers' languages followed by the default, and the default is not repeated when a spell
    // checker already serves it.
    ListSpellcheckers(SpellcheckManager(), { Russian, German, defaultLanguage });
    WriteIni("[Other]\nCount=3\n");
    EXPECT_EQ(LoadFromIni(), (std::vector<int32_t> { Russian, German, defaultLanguage }));
    ListSpellcheckers(SpellcheckManager(), {});
    EXPECT_EQ(LoadFromIni(), std::vector<int32_t> { defaultLanguage });
}

// The history reads the spell checkers' languages through the installed source: none
// before the program's spell-check manager is made, the source's own once one is set.
TEST_F(LangHistoryTest, FirstRunTakesTheSpellCheckersOfTheInstalledSource)
{
    struct TFakeSource : TSpellcheckerLanguageSource
    {
        std::vector<int32_t> Languages { French, Russian };
        const std::vector<int32_t>& ServedLanguages() const override { return Languages; }
    } fake;
    TSpellcheckerLanguageSource* const installed =
        InstalledServiceTable<TSpellcheckerLanguageSource>();
    const TScopeGuard restore([&] { SetSpellcheckerLanguageSource(installed); });
    const int32_t defaultLanguage = ProgramDefaultLanguage();
    WriteIni("[Other]\nCount=3\n");

    // With no source installed, the spell checkers add nothing. The guard puts the originally
    // installed source back when the test ends.
    SetSpellcheckerLanguageSource(nullptr);
    EXPECT_EQ(LoadFromIni(), std::vector<int32_t> { defaultLanguage });
    SetSpellcheckerLanguageSource(&fake);
    EXPECT_EQ(LoadFromIni(), (std::vector<int32_t> { French, Russian, defaultLanguage }));
}

TEST_F(LangHistoryTest, RoundTripsThroughBothStores)
{
    TLangManager saved;
    for (int32_t id : { French, German, Russian })
        saved.AddToHistory(id);
    {
        TIniFile ini(m_dir.File("Pelorind.ini"), IniFileMode::Write);
        saved.SaveHistory(ini);
    }
    EXPECT_EQ(LoadFromIni(), saved.History());

    const std::string registryFile = m_dir.File("Registry.txt");
    {
        TRegistryEx registry(registryFile);
        saved.SaveHistory(registry);
    }
    TRegistryEx registry(registryFile);
    TLangManager loaded;
    // The loaded manager starts with 1033 in its history. Loading replaces that history, so the
    // result equals the saved one exactly.
    loaded.AddToHistory(1033);
    loaded.LoadHistory(registry);
    EXPECT_EQ(loaded.History(), saved.History());
}

TEST_F(LangHistoryTest, ReadsAtMostEightStoredLanguagesAndSkipsImpossibleOnes)
{
    const int32_t defaultLanguage = ProgramDefaultLanguage();
    // "Count" beyond eight reads as eight; H to E are missing and give the default
    // language; negative and oversized identifiers are passed over.
    WriteIni("[LangHistory]\nCount=50000\nA=1049\nB=-7\nC=99999999\nD=1031\nI=1036\n");
    EXPECT_EQ(LoadFromIni(), (std::vector<int32_t> { Russian, German, defaultLanguage }));
    WriteIni("[LangHistory]\nCount=0\n");
    // A stored count of zero gives an empty history, not the first-run default.
    EXPECT_TRUE(LoadFromIni().empty());
}

TEST(FindLanguageEntry, FindsTheFirstCountedRowUpToTheLastIndex)
{
    const std::vector<TLanguageCount> rows {
        { German, 0 }, { Russian, 3 }, { German, 2 }, { French, 5 }, { German, 4 },
    };
    struct TCase
    {
        int32_t Language;
        int32_t LastIndex;
        int32_t Found;
    };
    // Trace: German's rows with a nonzero count are 2 and 4, so the first is 2. French's only row
    // is 3, which is out of reach when the search stops at 2 but found with 99. A last index of -1
    // searches nothing.
    const TCase cases[] = {
        { German, 4, 2 },  { Russian, 4, 1 }, { French, 2, -1 },
        { French, 99, 3 }, { 1033, 4, -1 },   { Russian, -1, -1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindLanguageEntry(rows, c.LastIndex, c.Language), c.Found)
            << c.Language << " up to " << c.LastIndex;
}

} // namespace
