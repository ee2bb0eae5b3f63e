/*
 * Checks the learning side of completion: which sequences a finished word forms with the words
 * before it, how counting and uncounting change a statistics list, and what RoduzIdodCollect and
 * RoduzIdodAccepted do to a spellchecker's lists. RoduzIdodCollectTest serves one English test
 * spellchecker, writes a single paragraph and passes the range from a word's start to the
 * paragraph's end. TearDown restores CollectsTypedWords and the edit options because the cases
 * change both.
 */
#include "language/RoduzIdodLearning.h"

#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;

TEST(RoduzIdodSequencesTest, TheWordWithOneAndTwoWordsBeforeIt)
{
    struct TCase
    {
        std::string Text;
        size_t WordStart;
        std::vector<std::string> Expected;
    };
    const std::vector<TCase> cases {
        // The first word of a paragraph is counted alone.
        { "Hello", 0, { "Hello" } },
        { "  Hello", 2, { "Hello" } },
        { "I saw the cat", 10, { "the cat", "saw the cat" } },
        // The separators stay as typed.
        { "dogs,  cats", 7, { "dogs,  cats" } },
        // Too little room before the word before: one sequence.
        { "I cat", 2, { "I cat" } },
        { "a b cat", 4, { "b cat", "a b cat" } },
    };
    for (const TCase& each : cases)
        EXPECT_EQ(RoduzIdodSequencesOf(each.Text, each.WordStart), each.Expected) << each.Text;
}

TEST(RoduzIdodSequencesTest, CountingRaisesTheCountOfTheTextAsTyped)
{
    // A sorted list in the test's language, like the spellchecker's statistics.
    TLangStringList statistics(English);
    statistics.SetSorted(true);
    CountTypedSequence(statistics, "the cat");
    CountTypedSequence(statistics, "the cat");
    // Text is stored as typed, so "The cat" becomes a second entry instead of raising the count of
    // "the cat".
    CountTypedSequence(statistics, "The cat");
    ASSERT_EQ(statistics.Count(), 2);
    // IndexOf may find either spelling. With two entries, 1 minus that index is the other one, so
    // the sum is 3 either way.
    EXPECT_EQ(statistics.Object(statistics.IndexOf("the cat")) +
                  statistics.Object(1 - statistics.IndexOf("the cat")),
              3);
    // Uncounting twice from a count of 1: any entry other than "the cat" must read 0, so the count
    // stops at zero.
    UncountTypedSequence(statistics, "The cat");
    UncountTypedSequence(statistics, "The cat");
    for (int32_t i = 0; i < statistics.Count(); ++i)
        EXPECT_EQ(statistics.Object(i), statistics[i] == "the cat" ? 2 : 0) << statistics[i];
    // Gives each run of leading words shorter than the whole text: for three words, the first word
    // and then the first two.
    EXPECT_EQ(RoduzIdodShorterTexts("in spite of"),
              (std::vector<std::string> { "in", "in spite" }));
}

// A document and the spellchecker it learns into; the options are put back afterwards.
class RoduzIdodCollectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedEdit = GetOptions().Edit;
        m_scope.emplace(m_dir.Path().string() + "/", English, std::vector<std::string> { "cat" },
                        TSpellCheckOptions::scCheckAsYouType);
        m_checker = SpellcheckManager().FindSpellchecker(English, true);
        // A fatal failure here stops the test before its body dereferences m_checker.
        ASSERT_NE(m_checker, nullptr);
    }
    void TearDown() override
    {
        SpellcheckManager().CollectsTypedWords = true;
        GetOptions().Edit = m_savedEdit;
    }

    void Write(const std::string& text)
    {
        KeepOnlyFirstMainParagraph(m_doc);
        m_doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*m_doc.Par(0)).Attr(TCharAttr::Language, English).Text(text).End();
    }
    // Learns the word that ends the paragraph.
    void CollectLastWord(const std::string& text, size_t wordStart)
    {
        Write(text);
        // Both ends lie in paragraph 0: from the word's byte offset to the end of the text.
        const TTextRange range { { 0, static_cast<int32_t>(wordStart), 0, 0 },
                                 { 0, static_cast<int32_t>(text.size()), 0, 0 } };
        SpellcheckManager().RoduzIdodCollect(m_doc, range, *m_checker);
    }
    std::vector<std::string> Learnt() const
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < m_checker->RoduzIdodStatistics.Count(); ++i)
            texts.push_back(m_checker->RoduzIdodStatistics[i] + "=" +
                            std::to_string(m_checker->RoduzIdodStatistics.Object(i)));
        return texts;
    }

    TempDir m_dir;
    std::optional<TTestSpellcheckerScope> m_scope;
    TSpellchecker* m_checker { nullptr };
    TEditOptions m_savedEdit;
    TDoc m_doc;
};

// "Cats" starts its paragraph, so it is counted alone, once. Collecting the same paragraph twice
// gives "saw cats" and "We saw cats" a count of 2 each. The list is read in its sorted order, and
// learning marks the spellchecker's description as changed.
TEST_F(RoduzIdodCollectTest, CountsTheFinishedWordWithTheWordsBeforeIt)
{
    CollectLastWord("Cats", 0);
    CollectLastWord("We saw cats", 7);
    CollectLastWord("We saw cats", 7);
    EXPECT_EQ(Learnt(), (std::vector<std::string> { "Cats=1", "saw cats=2", "We saw cats=2" }));
    EXPECT_TRUE(m_checker->DescriptionChanged);
}

TEST_F(RoduzIdodCollectTest, LearnsNothingWhereTheUserSaysNo)
{
    struct TCase
    {
        const char* What;
        uint8_t Format;
        bool ExcludeEncrypted;
        bool Collecting;
        bool Learns;
    };
    const std::vector<TCase> cases {
        { "encrypted, excluded", fmtEncrypted, true, true, false },
        { "encrypted, allowed", fmtEncrypted, false, true, true },
        { "plain, excluded", 0, true, true, true },
        { "collecting off", 0, false, false, false },
    };
    for (const TCase& each : cases) {
        // The statistics are cleared for each case, so a case is judged only by what it learnt
        // itself.
        m_checker->RoduzIdodStatistics.Clear();
        m_doc.FormatCode = each.Format;
        // Only the encrypted-exclusion bit is toggled, and every other edit flag is kept.
        GetOptions().Edit.Flags = static_cast<uint16_t>(
            each.ExcludeEncrypted
                ? GetOptions().Edit.Flags | TEditOptions::efNoCompletionFromEncrypted
                : GetOptions().Edit.Flags & ~TEditOptions::efNoCompletionFromEncrypted);
        SpellcheckManager().CollectsTypedWords = each.Collecting;
        // Learns is true exactly when anything was stored. An encrypted document is refused only
        // with the exclusion set, and a plain one learns either way.
        CollectLastWord("We saw cats", 7);
        EXPECT_EQ(!Learnt().empty(), each.Learns) << each.What;
    }
}

TEST_F(RoduzIdodCollectTest, AWordOfTwoCharactersIsNotLearnt)
{
    // The finished word "it" is two characters, so not even the sequences with the words before it
    // are stored.
    CollectLastWord("We saw it", 7);
    EXPECT_TRUE(Learnt().empty());
}

// The candidate's object is the index of "in spite of" in RoduzIdodWords. Accepting it raises that
// count from 3 to 5 and lowers "in spite" from 2 to 1 and its statistic from 1 to 0. The shared
// manager's candidate list and spellchecker are cleared afterwards.
TEST_F(RoduzIdodCollectTest, AnAcceptedCandidateCountsTwiceAndItsBeginningsOnceLess)
{
    TSpellcheckManager& manager = SpellcheckManager();
    m_checker->RoduzIdodWords.Add("in spite of", 3);
    m_checker->RoduzIdodWords.Add("in spite", 2);
    m_checker->RoduzIdodStatistics.Add("in spite", 1);
    manager.RoduzIdodSpellchecker = m_checker;
    manager.RoduzIdodCandidates.Clear();
    manager.RoduzIdodCandidates.Insert(0, "in spite of",
                                       m_checker->RoduzIdodWords.IndexOf("in spite of"));
    manager.RoduzIdodAccepted(0);
    const TLangStringList& words = m_checker->RoduzIdodWords;
    EXPECT_EQ(words.Object(words.IndexOf("in spite of")), 5);
    EXPECT_EQ(words.Object(words.IndexOf("in spite")), 1);
    EXPECT_EQ(m_checker->RoduzIdodStatistics.Object(0), 0);
    manager.RoduzIdodCandidates.Clear();
    manager.RoduzIdodSpellchecker = nullptr;
}

} // namespace
