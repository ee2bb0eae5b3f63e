/*
 * Tests the RoduzIdod pop-up that word completion shows while typing. The first three tests call
 * the layout and placement functions directly with fixed numbers: font size, row height, row
 * count, scroll bar and screen position. The typing tests run key presses through KeyTest's
 * document with a spellchecker that has learnt a few words. TRecordingPopup stands in for the
 * pop-up window, so the tests can check when it is shown and hidden and can choose which candidate
 * is highlighted.
 */
#include "KeyFixture.h"
#include "documents/DocDispatcher.h"
#include "docwindow/RoduzIdodPopupLayout.h"
#include "foundation/InputState.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Language code used both as the paragraph's language attribute and as the spellchecker's
// language, so that the typed words reach the spellchecker that holds the learnt words.
constexpr int32_t English = 1033;

// The floor comes from the case comment: 8 points at 96 pixels per inch is 8 * 96 / 72, about
// 10.67, expected as 11; at 144 it is exactly 16. A larger zoomed size is kept as its absolute
// value, so -16 gives 16 and -40 gives 40.
TEST(RoduzIdodPopupLayoutTest, TheFontIsNeverBelowEightPointsAndAnItemNeverFlat)
{
    struct TCase
    {
        int32_t ZoomedPixels;
        int32_t PixelsPerInch;
        int32_t Expected;
    };
    const std::vector<TCase> cases {
        { -16, 96, 16 }, // as the text at the caret shows
        { -5, 96, 11 },  // a tiny size at a small zoom: 8 points
        { 0, 144, 16 },
        { -40, 144, 40 },
    };
    for (const TCase& each : cases)
        EXPECT_EQ(RoduzIdodFontPixels(each.ZoomedPixels, each.PixelsPerInch), each.Expected)
            << each.ZoomedPixels;
    // An item height of zero or below is raised to 1 pixel; a positive height passes unchanged.
    EXPECT_EQ(RoduzIdodItemHeight(0), 1);
    EXPECT_EQ(RoduzIdodItemHeight(-3), 1);
    EXPECT_EQ(RoduzIdodItemHeight(17), 17);
    // A font that measures nothing still lays out rows.
    const TRoduzIdodPopupLayout flat = LayoutRoduzIdodPopup(0, 50, 6, 1000, 16);
    // All six items still get rows, and the frame still adds to the list height.
    EXPECT_EQ(flat.Rows, 6);
    EXPECT_GT(flat.Height, flat.ListHeight);
}

TEST(RoduzIdodPopupLayoutTest, RowsAndScrollBarFollowTheScreen)
{
    // 1000 pixels: a quarter holds 12 items of 20, two fifths 20.
    const TRoduzIdodPopupLayout few = LayoutRoduzIdodPopup(20, 100, 6, 1000, 16);
    // Six items of 20 pixels need 120, which fits under both screen fractions, so every item gets
    // a row and no scroll bar is needed.
    EXPECT_EQ(few.Rows, 6);
    EXPECT_FALSE(few.ScrollBar);
    // The list is 8 pixels wider than the 100 asked for, and the frame adds 4 more to each
    // dimension.
    EXPECT_EQ(few.ListWidth, 108);
    EXPECT_EQ(few.ListHeight, 6 * 20 + 4);
    EXPECT_EQ(few.Width, few.ListWidth + 4);
    EXPECT_EQ(few.Height, few.ListHeight + 4);
    // Items of 100 pixels: two fifths of 1000 gives 4 rows, so 10 items need a scroll bar, and the
    // list grows from 108 to 124 pixels wide.
    const TRoduzIdodPopupLayout tall = LayoutRoduzIdodPopup(100, 100, 10, 1000, 16);
    EXPECT_EQ(tall.Rows, 4);
    EXPECT_TRUE(tall.ScrollBar);
    EXPECT_EQ(tall.ListWidth, 124);
}

TEST(RoduzIdodPopupLayoutTest, NearTheScreenBottomThePopupOpensAboveTheLine)
{
    const TPixelRect work { 0, 0, 1200, 1000 };
    // The caret at x 400 on a line from 500 to 520; the prefix starts 30 pixels left.
    const TRoduzIdodPlace below =
        PlaceRoduzIdodPopup({ 400, 500, 401, 520 }, 30, 120, 100, work, std::nullopt);
    // Line bottom 520 plus a height of 100 fits in the 1000-pixel work area, so the pop-up opens
    // below, with its top at the line bottom.
    EXPECT_FALSE(below.Above);
    EXPECT_EQ(below.Y, 520);
    // The left edge moves left by the prefix width and then 5 more pixels: 400 - 30 - 5 = 365.
    EXPECT_EQ(below.X, 400 - 30 - 5);
    const TRoduzIdodPlace above =
        PlaceRoduzIdodPopup({ 400, 930, 401, 950 }, 30, 120, 100, work, std::nullopt);
    EXPECT_TRUE(above.Above);
    // 950 + 100 passes 1000, so the pop-up's bottom is put at the line top: 930 - 100 = 830.
    EXPECT_EQ(above.Y, 830);
    // Never past the right edge; once shown at the same top it moves only left.
    EXPECT_EQ(PlaceRoduzIdodPopup({ 1190, 500, 1191, 520 }, 0, 120, 100, work, std::nullopt).X,
              1080);
    // The previous place has the same top (520) as this one, and the new X (385) is to its right,
    // so the pop-up stays at 300.
    EXPECT_EQ(
        PlaceRoduzIdodPopup({ 400, 500, 401, 520 }, 10, 120, 100, work, TPixelPoint { 300, 520 }).X,
        300);
    // The previous top (480) differs from this one, so the previous X is not kept and the usual
    // 400 - 10 - 5 = 385 applies.
    EXPECT_EQ(
        PlaceRoduzIdodPopup({ 400, 500, 401, 520 }, 10, 120, 100, work, TPixelPoint { 300, 480 }).X,
        385);
}

// The pop-up as the document window sees it: it records what it is asked to do.
class TRecordingPopup : public TRoduzIdodPopupServices
{
public:
    // Each call is counted, and only the last document is kept, so ShownDoc tells which document
    // the pop-up is showing.
    void Show(TDoc& doc) override
    {
        ShownDoc = &doc;
        ++Shows;
    }
    // Hiding leaves Shows as it was; only ShownDoc is cleared.
    void Hide() override { ShownDoc = nullptr; }
    bool ShownFor(const TDoc& doc) const override { return ShownDoc == &doc; }
    int32_t Highlighted() const override { return Highlight; }

    const TDoc* ShownDoc { nullptr };
    // Highlight is set by a test to choose which candidate Enter inserts.
    int Shows { 0 };
    int32_t Highlight { 0 };
};

// Typing in a document with completion on and a spellchecker that learnt a few words.
class RoduzIdodTypingTest : public KeyTest
{
protected:
    // The saved options and the spellchecker scope are members, so they are built before this body
    // runs: the saved values are the ones from before the changes below.
    RoduzIdodTypingTest()
    {
        // Autocorrect as you type is switched off so that it cannot change the typed words the
        // tests compare.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
        // The document is registered as borrowed; the destructor clears the list again.
        GetDocDispatcher().Documents.emplace_back(&doc, TDocDeleter::Borrowed());
        TParagraphBuilder(Add()).Attr(TCharAttr::Language, English).Text("We saw").End();
        Lay();
        // The caret goes to offset 6, the end of "We saw", so typed text follows it.
        Place(0, 6);
        // The spellchecker must already exist through m_spelling, which is built before this body.
        m_checker = SpellcheckManager().FindSpellchecker(English, true);
        // Learnt counts: computer 4 and company 2. The candidates are expected in that order, and
        // choosing company raises its count to 4.
        m_checker->RoduzIdodWords.Add("computer", 4);
        m_checker->RoduzIdodWords.Add("company", 2);
        SetRoduzIdodPopup(&popup);
    }
    // The pop-up is unhooked before the document list is cleared and the options are restored;
    // after this body, m_spelling and then m_dir are destroyed.
    ~RoduzIdodTypingTest() override
    {
        SetRoduzIdodPopup(nullptr);
        GetDocDispatcher().Documents.clear();
        GetOptions().Edit = m_savedEdit;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }

    // Each character must be handled by Type; the first one that is not stops the test.
    void TypeText(const std::string& text)
    {
        for (const char c : text)
            ASSERT_TRUE(Type(static_cast<unsigned char>(c)));
    }
    // Reads paragraph 0 as ASCII and leaves out its last code, so only the typed text is compared.
    std::string Text() const
    {
        const TPar& par = *doc.Par(0);
        std::string text;
        for (int32_t i = 0; i + 1 < par.Length(); ++i)
            text.push_back(static_cast<char>(par.CodeAt(i)));
        return text;
    }
    // The count stored with an entry, or -1 when the text is not in the list.
    int32_t CountOf(const TLangStringList& list, const std::string& text) const
    {
        const int32_t index = list.IndexOf(text);
        return index < 0 ? -1 : list.Object(index);
    }

    TRecordingPopup popup;
    TSpellchecker* m_checker { nullptr };

private:
    // Initialized in declaration order, after popup and m_checker; m_spelling uses m_dir's path,
    // so m_dir must be declared before it.
    TEditOptions m_savedEdit { GetOptions().Edit };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
    TempDir m_dir;
    // The word list is the spellchecker's dictionary, so the typed words count as correctly spelt;
    // check as you type is added to the current flags.
    TTestSpellcheckerScope m_spelling {
        m_dir.Path().string() + "/",
        English,
        { "we", "saw", "the", "computer", "company" },
        static_cast<uint16_t>(GetOptions().SpellCheck.Flags2 | TSpellCheckOptions::scCheckAsYouType)
    };
};

TEST_F(RoduzIdodTypingTest, TheThirdCharacterBringsThePopupAndEnterInsertsTheHighlightedCandidate)
{
    // The space ends "We saw", so the new word so far is "co".
    TypeText(" co");
    EXPECT_EQ(popup.ShownDoc, nullptr) << "two typed characters offer nothing";
    TypeText("m");
    ASSERT_EQ(popup.ShownDoc, &doc);
    const TLangStringList& candidates = SpellcheckManager().RoduzIdodCandidates;
    ASSERT_EQ(candidates.Count(), 2);
    EXPECT_EQ(candidates[0], "computer");
    EXPECT_EQ(candidates[1], "company");

    // Index 1 is "company", so Enter must insert it rather than the first candidate.
    popup.Highlight = 1;
    EXPECT_TRUE(Press(vk::Return));
    EXPECT_EQ(Text(), "We saw company") << "Enter takes the candidate, no paragraph break";
    // "We saw company" has 14 characters, so the caret sits at its end.
    EXPECT_EQ(doc.Caret.Offset, 14);
    EXPECT_EQ(popup.ShownDoc, nullptr);
    // Taking the candidate raises its count from 2 to 4, and records the pair and the triple that
    // end in it.
    EXPECT_EQ(CountOf(m_checker->RoduzIdodWords, "company"), 4);
    EXPECT_EQ(CountOf(m_checker->RoduzIdodStatistics, "saw company"), 1);
    EXPECT_EQ(CountOf(m_checker->RoduzIdodStatistics, "We saw company"), 1);
}

TEST_F(RoduzIdodTypingTest, EscapeClosesThePopupAndAFinishedWordIsLearnt)
{
    TypeText(" com");
    ASSERT_EQ(popup.ShownDoc, &doc);
    // Escape only hides the pop-up; the typed prefix stays in the text.
    Press(vk::Escape);
    EXPECT_EQ(popup.ShownDoc, nullptr);
    EXPECT_EQ(Text(), "We saw com");
    // The space finishes "computer", which is learnt along with the two words before it.
    TypeText("puter ");
    EXPECT_EQ(CountOf(m_checker->RoduzIdodStatistics, "saw computer"), 1);
    EXPECT_EQ(CountOf(m_checker->RoduzIdodStatistics, "We saw computer"), 1);
    // A misspelt word is not learnt.
    TypeText("comptuer ");
    // "comptuer" is not in the dictionary, so no pair ending in it is recorded.
    EXPECT_EQ(m_checker->RoduzIdodStatistics.IndexOf("computer comptuer"), -1);
}

} // namespace
