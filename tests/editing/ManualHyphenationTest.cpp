/*
 * Checks the manual hyphenation pass that RunManualHyphenation drives over a document. The fixture
 * installs a scripted dialog as the language dialog services in its constructor and removes it in
 * its destructor. It also supplies user hyphenation words for English and one fixed options set,
 * and counts optional hyphen codes across all paragraphs. The scripted dialog records every word
 * it is asked about and answers with a break, Don't Hyphenate or a cancel. The tests check
 * inserted and removed hyphens, undo and redo as a single step, cancelling, the range a caret or
 * selection covers, and the closing message.
 */
#include "editing/ManualHyphenation.h"

#include "EditingTestSupport.h"
#include "language/LanguageDialogServices.h"
#include "layout/Line.h"
#include "model/HyphenationOptions.h"
#include "support/RecordedMessages.h"
#include "support/UserHyphenationWords.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Language id the user words are registered under, and the one every shown word is expected to
// carry.
constexpr int32_t English = 1033;

// The manual hyphenation dialog as a script: each word shown is kept, and answered with
// the first break offered (or Don't Hyphenate when Answer says so), or cancelled once
// CancelAt words have been shown.
class TScriptedManualDialog : public TLanguageDialogServices
{
public:
    // One record per dialog call, holding a copy of its arguments so the tests can inspect them
    // after the pass has returned.
    struct TShown
    {
        std::string Word;
        int32_t Language { 0 };
        std::vector<int32_t> Breaks;
        int32_t RightLimit { 0 };
        int32_t LeftLimit { 0 };
    };

    bool HasManualHyphenationDialog() const override { return true; }
    bool ShowManualHyphenation(const std::string& word, int32_t language,
                               const std::vector<int32_t>& breaks, int32_t rightLimit,
                               int32_t leftLimit, int32_t& chosen) override
    {
        // Recording comes before the cancel check, so the cancelled call is counted too: with
        // CancelAt 2, Shown holds two entries when the pass ends.
        Shown.push_back({ word, language, breaks, rightLimit, leftLimit });
        // CancelAt defaults to -1, which a size never equals, so by default no call is cancelled.
        if (static_cast<int32_t>(Shown.size()) == CancelAt)
            return false;
        // -1 is the Don't Hyphenate answer; it is also given when no break is offered, even with
        // TakeFirstBreak set.
        chosen = TakeFirstBreak && !breaks.empty() ? breaks.front() : -1;
        return true;
    }

    std::vector<TShown> Shown;
    bool TakeFirstBreak { true };
    int32_t CancelAt { -1 };
};

class ManualHyphenationTest : public EditingTest
{
protected:
    // The dialog member is constructed before this body runs, so the pointer passed here is valid;
    // the destructor clears it before the member is destroyed.
    ManualHyphenationTest() { SetLanguageDialogServices(&dialog); }
    ~ManualHyphenationTest() override { SetLanguageDialogServices(nullptr); }

    // A paragraph of several lines whose line ends fall inside the words.
    static std::string LongText()
    {
        // Sixteen copies of the 26-character chunk give 416 characters, enough to wrap over
        // several lines.
        std::string text;
        for (int i = 0; i < 16; ++i)
            text += "hyphenation extraordinary ";
        return text;
    }

    int32_t OptionalHyphenCount() const
    {
        int32_t count = 0;
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t i = 0; i < par.Length(); ++i)
                count += par.CodeAt(i) == ccOptionalHyphen ? 1 : 0;
        }
        return count;
    }

    // The pass's options: automatic off, no zone.
    const THyphenationOptions options { .Flags = THyphenationOptions::hoCapitals,
                                        .Zone = 0,
                                        .ConsecutiveLimit = 0 };
    TScriptedManualDialog dialog;
    TRecordedMessages messages;
    // Hyphens mark the breaks: "hy-phen-ation" yields offsets 2 ("hy") and 6 ("hyphen"), as the
    // first test expects.
    TUserHyphenationWords words { English, { "hy-phen-ation", "ex-tra-or-di-nary" } };
};

TEST_F(ManualHyphenationTest, ChosenBreaksBecomeOptionalHyphensUndoneAsOneStep)
{
    Paragraphs({ LongText() });
    const std::string before = ParagraphText(doc, 0);
    // Differs from the pass's options, so the test can see them replaced by the pass and brought
    // back by undo.
    doc.AutoHyphenate = 1;
    const THyphenationOptions optionsBefore = GetHyphenationOptions(doc);
    PlaceCaret(0, 0);

    RunManualHyphenation(doc, options);

    ASSERT_GE(dialog.Shown.size(), 2u);
    for (const auto& shown : dialog.Shown) {
        EXPECT_EQ(shown.Language, English);
        EXPECT_EQ(shown.LeftLimit, 0);
        if (shown.Word == "hyphenation")
            EXPECT_EQ(shown.Breaks, (std::vector<int32_t> { 2, 6 }));
        else
            EXPECT_EQ(shown.Word, "extraordinary");
        // Some of the word stands on the line, some does not.
        EXPECT_GT(shown.RightLimit, 0);
        // The break point lies strictly inside the word: past its first character and before its
        // last two.
        EXPECT_LT(shown.RightLimit, static_cast<int32_t>(shown.Word.size()) - 1);
    }
    // Every shown word was answered with its first break, so each one adds exactly one hyphen.
    EXPECT_EQ(OptionalHyphenCount(), static_cast<int32_t>(dialog.Shown.size()));
    // Each line now ends at an inserted optional hyphen.
    const TPar& par = *doc.Par(0);
    // The last line is left out, since the paragraph ends there and not at a break.
    for (size_t i = 0; i + 1 < par.Lines.size(); ++i) {
        const TLine& line = *par.Lines[i];
        // FirstPosition + Count - 1 is the last code on the line.
        EXPECT_EQ(par.CodeAt(line.FirstPosition + line.Count - 1), ccOptionalHyphen) << i;
    }
    EXPECT_EQ(GetHyphenationOptions(doc), options);
    EXPECT_EQ(TRecordedMessages::Texts(),
              (std::vector<std::string> { "Hyphenation is complete." }));

    // A single undo restores text and options and leaves nothing more to undo, so the whole pass
    // was one history step.
    doc.Undo(true);
    EXPECT_EQ(ParagraphText(doc, 0), before);
    EXPECT_EQ(OptionalHyphenCount(), 0);
    EXPECT_EQ(GetHyphenationOptions(doc), optionsBefore);
    EXPECT_FALSE(doc.CanUndo());

    doc.Redo();
    EXPECT_EQ(OptionalHyphenCount(), static_cast<int32_t>(dialog.Shown.size()));
    EXPECT_EQ(GetHyphenationOptions(doc), options);
}

TEST_F(ManualHyphenationTest, DontHyphenateRemovesTheWordsOptionalHyphens)
{
    Paragraphs({ "" });
    TParagraphBuilder builder(*doc.Par(0));
    for (int i = 0; i < 16; ++i)
        builder.Text("hyphen").Special(ccOptionalHyphen).Text("ation extraordinary ");
    builder.End();
    Settle();
    const int32_t had = OptionalHyphenCount();
    ASSERT_EQ(had, 16);
    dialog.TakeFirstBreak = false;
    PlaceCaret(0, 0);

    RunManualHyphenation(doc, options);

    int32_t hyphenationWords = 0;
    for (const auto& shown : dialog.Shown)
        hyphenationWords += shown.Word == "hyphenation" ? 1 : 0;
    ASSERT_GE(hyphenationWords, 1);
    // Don't Hyphenate takes the hyphen out of each shown "hyphenation" only; unshown words keep
    // theirs.
    EXPECT_EQ(OptionalHyphenCount(), had - hyphenationWords);

    doc.Undo(true);
    EXPECT_EQ(OptionalHyphenCount(), had);
}

TEST_F(ManualHyphenationTest, CancelEndsThePassKeepingWhatWasDone)
{
    Paragraphs({ LongText() });
    dialog.CancelAt = 2;
    PlaceCaret(0, 0);

    RunManualHyphenation(doc, options);

    EXPECT_EQ(dialog.Shown.size(), 2u);
    // The first word was answered before the second call cancelled, and that one hyphen stays
    // without any completion message.
    EXPECT_EQ(OptionalHyphenCount(), 1);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    doc.Undo(true);
    EXPECT_EQ(OptionalHyphenCount(), 0);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ManualHyphenationTest, RangesTheyCover)
{
    // A caret covers its whole story: both paragraphs.
    Paragraphs({ LongText(), LongText() });
    // A caret in the second paragraph still makes the pass visit the first.
    PlaceCaret(1, 3);
    RunManualHyphenation(doc, options);
    const size_t wholeStory = dialog.Shown.size();
    for (int32_t p = 0; p < 2; ++p) {
        int32_t inParagraph = 0;
        for (int32_t i = 0; i < doc.Par(p)->Length(); ++i)
            inParagraph += doc.Par(p)->CodeAt(i) == ccOptionalHyphen ? 1 : 0;
        EXPECT_GT(inParagraph, 0) << p;
    }
    // Undone so that the second run starts from unhyphenated text.
    doc.Undo(true);

    // A selection within the first line visits that line only.
    dialog.Shown.clear();
    // Offsets 1 to 5 touch only the first word, "hyphenation".
    Select(0, 1, 0, 5);
    RunManualHyphenation(doc, options);
    EXPECT_EQ(dialog.Shown.size(), 1u);
    EXPECT_GT(wholeStory, 2 * dialog.Shown.size());
}

TEST_F(ManualHyphenationTest, SkippedParagraphsAreCountedInTheMessage)
{
    Paragraphs({ LongText(), LongText() });
    for (int32_t p = 0; p < 2; ++p)
        doc.Par(p)->Format[TParAttr::NoHyphenate] = 1;
    Select(0, 0, 1, 5);

    RunManualHyphenation(doc, options);

    EXPECT_TRUE(dialog.Shown.empty());
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_NE(TRecordedMessages::Texts()[0].find("skipped over 2 paragraph(s)"), std::string::npos);
}

} // namespace
