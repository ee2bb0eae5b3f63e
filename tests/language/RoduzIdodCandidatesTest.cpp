/*
 * Checks how completion candidates are gathered, ranked and trimmed for the word before the caret.
 * The fixture turns word completion on and serves test spellcheckers from a temporary folder. Each
 * case writes paragraphs in one language, puts the caret at the end of the last one, calls
 * RoduzIdodOnChar on the spell check manager and reads the result back from its
 * RoduzIdodCandidates list. The later tests call the lookup, the dropping of short candidates and
 * the grouping of inflected forms directly on lists built by hand. Serve must be called before
 * AlsoServe or CandidatesAfter, because both use the manager's spellcheckers.
 */
#include "language/RoduzIdodCandidates.h"

#include "OverusedLangDataFixture.h"
#include "foundation/Options.h"
#include "language/LanguageCollation.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUs = 1033;
constexpr int32_t EnglishUk = 2057;
constexpr int32_t French = 1036;
// Passed as the spell check flags of every scope, so the served spellchecker checks as the user
// types.
constexpr uint16_t CheckAsYouType = TSpellCheckOptions::scCheckAsYouType;

using TCounts = std::vector<std::pair<std::string, int32_t>>;

// Each pair becomes one Add call on the list, in the order given, so a test states the learnt
// counts it ranks against.
void Learn(TLangStringList& list, const TCounts& counts)
{
    for (const auto& [text, count] : counts)
        list.Add(text, count);
}

// A document checked as the user types, with completion on and one spellchecker of a few
// words; the options are put back afterwards.
class RoduzIdodCandidatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The whole Edit block is saved, so flags that a test clears or sets are all put back in
        // TearDown.
        m_savedEdit = GetOptions().Edit;
        GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
        // Set here so every test starts from the same value, whatever the stored options hold.
        GetOptions().Edit.SuggestionAddedLength = 2;
    }
    void TearDown() override
    {
        // The spellchecker scope goes first, then the saved edit options are restored.
        m_scope.reset();
        GetOptions().Edit = m_savedEdit;
    }

    TSpellchecker& Serve(int32_t language, const std::vector<std::string>& dictionary)
    {
        // emplace destroys any scope already held, so a second Serve, as in the French loop,
        // replaces the first test spellchecker instead of adding one.
        m_scope.emplace(m_dir.Path().string() + "/", language, dictionary, CheckAsYouType);
        // The result is dereferenced unchecked, so the scope must have registered a spellchecker
        // for this language.
        return *SpellcheckManager().FindSpellchecker(language, true);
    }
    // A second spellchecker beside the first.
    TSpellchecker& AlsoServe(int32_t language, const std::vector<std::string>& dictionary)
    {
        TSpellcheckManager& manager = SpellcheckManager();
        // Registered directly with the manager, outside m_scope, so it sits beside the
        // spellchecker that Serve made.
        manager.AddSpellchecker(
            WriteTestSpellchecker(m_dir.Path().string() + "/", language, dictionary), language);
        TSpellchecker* checker = manager.FindSpellchecker(language, true);
        // FindSpellchecker can hand back a spellchecker of another language, so this confirms that
        // the new one was found and not the first.
        EXPECT_EQ(checker->Language, language);
        return *checker;
    }

    // Types nothing: writes the paragraphs and puts the caret at the end of the last one.
    std::vector<std::string> CandidatesAfter(const std::vector<std::string>& paragraphs,
                                             int32_t language)
    {
        // The document is cut back to one paragraph on every call, so calls made in a loop never
        // see an earlier case's text.
        KeepOnlyFirstMainParagraph(m_doc);
        m_doc.Par(0)->Format = DefaultParFormat();
        TTableBuilder builder(m_doc);
        // Adds one empty paragraph for each paragraph after the first. For example, two paragraphs
        // give one extra, making indices 0 and 1.
        for (size_t i = 1; i < paragraphs.size(); ++i)
            builder.Text({});
        for (size_t i = 0; i < paragraphs.size(); ++i)
            TParagraphBuilder(*m_doc.Par(static_cast<int32_t>(i)))
                .Attr(TCharAttr::Language, language)
                .Text(paragraphs[i])
                .End();
        const int32_t last = static_cast<int32_t>(paragraphs.size()) - 1;
        // The column is the byte length of the last paragraph, so the caret ends up right after
        // the typed prefix, with no selection.
        m_doc.SetCursorPos(last, static_cast<int32_t>(paragraphs.back().size()), 0,
                           TDoc::scRemoveSelection);
        TSpellcheckManager& manager = SpellcheckManager();
        // Fills the manager's RoduzIdodCandidates, which the loop below copies out in ranked
        // order.
        manager.RoduzIdodOnChar(m_doc);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < manager.RoduzIdodCandidates.Count(); ++i)
            texts.push_back(manager.RoduzIdodCandidates[i]);
        return texts;
    }

    TempDir m_dir;
    std::optional<TTestSpellcheckerScope> m_scope;
    TEditOptions m_savedEdit;
    TDoc m_doc;
};

// Trace for "com": compose has the highest count (9) and comes first. Company and computer are
// tied at 5, and company's 7 letters put it before computer's 8. "cab" does not share the prefix.
// The case of the typed prefix carries over to every candidate.
TEST_F(RoduzIdodCandidatesTest, OffersFromTheThirdCharacterRankedByCountThenLength)
{
    TSpellchecker& checker = Serve(EnglishUs, { "company", "computer", "compose" });
    Learn(checker.RoduzIdodWords,
          { { "computer", 5 }, { "company", 5 }, { "compose", 9 }, { "cab", 1 } });
    struct TCase
    {
        std::string Typed;
        std::vector<std::string> Expected;
    };
    // Two typed characters offer nothing, while three do.
    const std::vector<TCase> cases {
        { "co", {} },
        { "com", { "compose", "company", "computer" } },
        { "Com", { "Compose", "Company", "Computer" } },
        { "COM", { "COMPOSE", "COMPANY", "COMPUTER" } },
        { "We com", { "compose", "company", "computer" } },
        // A prefix after a full stop is left alone.
        { "end.com", {} },
        // Nothing is left to add to the whole word.
        { "computer", {} },
    };
    for (const TCase& each : cases)
        EXPECT_EQ(CandidatesAfter({ each.Typed }, EnglishUs), each.Expected) << each.Typed;
}

// The ASSERT first proves that this setup does offer "company", so the empty results that follow
// come from the changed options alone.
TEST_F(RoduzIdodCandidatesTest, OffersNothingWhenOffOrWithASelection)
{
    TSpellchecker& checker = Serve(EnglishUs, { "company" });
    Learn(checker.RoduzIdodWords, { { "company", 3 } });
    ASSERT_EQ(CandidatesAfter({ "com" }, EnglishUs), std::vector<std::string> { "company" });
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWordCompletion);
    EXPECT_TRUE(CandidatesAfter({ "com" }, EnglishUs).empty());
    GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
    // Completion is back on here, and only the spell check Flags2 are cleared.
    GetOptions().SpellCheck.Flags2 = 0;
    EXPECT_TRUE(CandidatesAfter({ "com" }, EnglishUs).empty());
}

TEST_F(RoduzIdodCandidatesTest, TheStatisticsOfTheWordsBeforeRankFirst)
{
    TSpellchecker& checker = Serve(EnglishUs, {});
    Learn(checker.RoduzIdodWords, { { "present", 9 }, { "presume", 1 } });
    Learn(checker.RoduzIdodStatistics, { { "I presume", 4 } });
    EXPECT_EQ(CandidatesAfter({ "I pre" }, EnglishUs),
              (std::vector<std::string> { "presume", "present" }));
    EXPECT_EQ(CandidatesAfter({ "You pre" }, EnglishUs),
              (std::vector<std::string> { "present", "presume" }));
}

// Both words have count 2 and the same length. Garage comes first only because the earlier
// paragraph uses it.
TEST_F(RoduzIdodCandidatesTest, WordsUsedNearbyRankHigher)
{
    TSpellchecker& checker = Serve(EnglishUs, {});
    Learn(checker.RoduzIdodWords, { { "garden", 2 }, { "garage", 2 } });
    EXPECT_EQ(CandidatesAfter({ "The garage was full.", "Back to the gar" }, EnglishUs),
              (std::vector<std::string> { "garage", "garden" }));
}

// The scan passes over paragraphs that do not hold what the candidates begin with, as it
// reads them: in any case, with curly apostrophes made straight.
TEST_F(RoduzIdodCandidatesTest, NearbyWordsCountInAnyCaseAndWithCurlyApostrophes)
{
    TSpellchecker& checker = Serve(EnglishUs, {});
    Learn(checker.RoduzIdodWords,
          { { "garden", 3 }, { "garage", 2 }, { "o'connor", 3 }, { "o'casey", 2 } });
    // With no nearby text, garden's count of 3 beats garage's 2. With "GARAGE" two paragraphs up,
    // garage comes first despite the lower count, and the paragraph in between does not stop the
    // scan.
    EXPECT_EQ(CandidatesAfter({ "Back to the gar" }, EnglishUs),
              (std::vector<std::string> { "garden", "garage" }));
    EXPECT_EQ(
        CandidatesAfter({ "THE GARAGE WAS FULL.", "Nothing here.", "Back to the gar" }, EnglishUs),
        (std::vector<std::string> { "garage", "garden" }));
    // The literal is split so that the letters after the hex escape are not read as more hex
    // digits of it.
    EXPECT_EQ(CandidatesAfter({ "O\x92"
                                "Casey wrote it.",
                                "A play by o'c" },
                              EnglishUs),
              (std::vector<std::string> { "o'casey", "o'connor" }));
}

// Only garden and bottles are learnt, yet "these" also brings in gardens and "a" swaps in bottle,
// both taken from the dictionary. After "my", each word stays in its learnt number.
TEST_F(RoduzIdodCandidatesTest, DeterminersDecideTheNumber)
{
    TSpellchecker& checker = Serve(EnglishUs, { "garden", "gardens", "bottle", "bottles" });
    Learn(checker.RoduzIdodWords, { { "garden", 3 }, { "bottles", 3 } });
    struct TCase
    {
        std::string Typed;
        std::vector<std::string> Expected;
    };
    const std::vector<TCase> cases {
        { "these gar", { "garden", "gardens" } },
        { "a bot", { "bottle" } },
        { "my gar", { "garden" } },
        { "my bot", { "bottles" } },
    };
    for (const TCase& each : cases)
        EXPECT_EQ(CandidatesAfter({ each.Typed }, EnglishUs), each.Expected) << each.Typed;
}

// In the British document, column comes from the American list with count 4 and outranks colour's
// 2. Color is left out because the British dictionary lacks it.
TEST_F(RoduzIdodCandidatesTest, ABritishDocumentRefusesAmericanOnlySpellings)
{
    TSpellchecker& british = Serve(EnglishUk, { "colour", "column" });
    Learn(british.RoduzIdodWords, { { "colour", 2 } });
    TSpellchecker& american = AlsoServe(EnglishUs, { "color", "column" });
    Learn(american.RoduzIdodWords, { { "color", 8 }, { "column", 4 } });
    const std::vector<std::string> offered = CandidatesAfter({ "col" }, EnglishUk);
    EXPECT_EQ(offered, (std::vector<std::string> { "column", "colour" }));
    // The American document takes what both lists offer that its dictionary knows.
    EXPECT_EQ(CandidatesAfter({ "col" }, EnglishUs),
              (std::vector<std::string> { "color", "column" }));
}

// Twelve words, maisona to maisonl, each with count 1. Each pass calls Serve, which replaces the
// previous language's spellchecker.
TEST_F(RoduzIdodCandidatesTest, FrenchKeepsTenCandidatesOtherLanguagesSix)
{
    for (const int32_t language : { French, EnglishUs }) {
        TSpellchecker& checker = Serve(language, {});
        for (char c = 'a'; c <= 'l'; ++c)
            checker.RoduzIdodWords.Add(std::string("maison") + c, 1);
        EXPECT_EQ(CandidatesAfter({ "mai" }, language).size(), language == French ? 10u : 6u)
            << language;
    }
}

TEST(RoduzIdodLookupTest, FindsEveryEntryBeginningWithThePrefixByBisection)
{
    TLangStringList words(EnglishUs);
    // Sorted is set before adding, so the list stays ordered for the lookup's bisection.
    words.SetSorted(true);
    for (const char* word :
         { "apple", "Apply", "apricot", "band", "bandage", "bandit", "Bandwidth", "cart" })
        words.Add(word, 1);
    const TLocaleCollator& collator = LanguageCollator(EnglishUs);
    const auto texts = [&](std::string_view prefix) {
        std::vector<std::string> result;
        for (const TRoduzIdodCandidate& candidate :
             LookupRoduzIdodCandidates(words, prefix, collator))
            result.push_back(candidate.Text);
        return result;
    };
    // A lowercase prefix keeps each entry's stored case, a capitalised prefix capitalises every
    // match, matching ignores case, and a two-letter prefix gives nothing.
    EXPECT_EQ(texts("app"), (std::vector<std::string> { "apple", "Apply" }));
    EXPECT_EQ(texts("Ban"),
              (std::vector<std::string> { "Band", "Bandage", "Bandit", "Bandwidth" }));
    EXPECT_EQ(texts("car"), std::vector<std::string> { "cart" });
    EXPECT_TRUE(texts("ap").empty());
    EXPECT_TRUE(texts("zzz").empty());
}

TEST(RoduzIdodLookupTest, ShortCandidatesGoWithThoseFarBelowThem)
{
    // The third field of each entry is the number that the comment below compares (comb 10,
    // compose 4).
    TRoduzIdodCandidates candidates { { "comb", 0, 10, 0 },
                                      { "compose", 1, 4, 0 },
                                      { "compost", 2, 6, 0 },
                                      { "comma", 3, 9, 0 },
                                      { "combine", 4, 2, 0 } };
    DropShortRoduzIdodCandidates(candidates, 3, 2);
    std::vector<std::string> texts;
    for (const TRoduzIdodCandidate& candidate : candidates)
        texts.push_back(candidate.Text);
    // "comb" adds one letter: it goes, with "compose" (4 < 10 / 2) but not "compost".
    EXPECT_EQ(texts, (std::vector<std::string> { "compost", "comma", "combine" }));
}

} // namespace

using RoduzIdodGroupingTest = OverusedLangDataFixture;

// Both grouping calls work on the same list. The first call runs before the word data is loaded
// and leaves the order as built. SKIP_WITHOUT_WORD_GROUPS skips the test where that data is
// absent.
TEST_F(RoduzIdodGroupingTest, FormsOfOneWordMoveBehindTheFirst)
{
    SKIP_WITHOUT_WORD_GROUPS();
    const auto texts = [](const TRoduzIdodCandidates& candidates) {
        std::vector<std::string> out;
        for (const TRoduzIdodCandidate& candidate : candidates)
            out.push_back(candidate.Text);
        return out;
    };
    const auto make = [](std::initializer_list<const char*> words) {
        TRoduzIdodCandidates candidates;
        int32_t index = 0;
        for (const char* word : words)
            candidates.push_back({ word, index++, 0, 0 });
        return candidates;
    };
    TRoduzIdodCandidates candidates = make({ "running", "runway", "Runs", "rune", "runs", "ran" });
    GroupInflectedRoduzIdodCandidates(candidates, nullptr, EnglishUs);
    EXPECT_EQ(texts(candidates)[0], "running") << "not before the word data was loaded";
    EXPECT_EQ(texts(candidates)[1], "runway");

    GetOverusedLangData(EnglishUs);
    // Runs and ran move up behind running, while runway and rune keep their relative order.
    GroupInflectedRoduzIdodCandidates(candidates, nullptr, EnglishUs);
    // "Runs" is written with a capital: another case class.
    EXPECT_EQ(texts(candidates),
              (std::vector<std::string> { "running", "runs", "ran", "runway", "Runs", "rune" }));
    // A moved candidate keeps the Index it was built with: runs was fifth, so it keeps index 4.
    EXPECT_EQ(candidates[1].Index, 4);
}
