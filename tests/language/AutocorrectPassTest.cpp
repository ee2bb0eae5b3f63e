/*
 * Tests the whole-document AutoCorrect pass and the quiet range pass on a document fixture, with a
 * scripted confirmation service in place of the dialog. Each test switches on only the rules it
 * needs, writes paragraphs as one uncorrected step, runs a pass, then checks the text, the
 * questions asked, the closing message and undo or redo. The fixture installs its scripted service
 * when built and removes it when destroyed; some tests swap in another service or none. Each
 * question records the caret's paragraph when asked, which shows the order in which the pass
 * visits paragraphs.
 */
#include "AutocorrectTestSupport.h"
#include "language/AutocorrectEngine.h"
#include "language/LanguageDialogServices.h"
#include "support/RecordedMessages.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace actest;

using TServices = TLanguageDialogServices;

// Answers the pass's questions from a script (Accept once it runs out) and notes each
// question with the paragraph the change is in.
class TScriptedConfirmation : public TLanguageDialogServices
{
public:
    // One recorded question: the message shown and the paragraph the caret was in at that moment.
    struct TQuestion
    {
        std::u16string Message;
        // Read from the caret when asked, so it follows the pass as it moves the caret to each
        // change.
        int32_t Paragraph;
    };

    explicit TScriptedConfirmation(TDoc& doc) : m_doc(doc) {}

    // Progress-only calls are counted and answered caNone without being recorded; real questions
    // are recorded and take the next scripted answer, or caAccept once the script is used up.
    uint8_t AskAutocorrectConfirmation(const std::u16string& message, const std::u16string&,
                                       int32_t, bool progressOnly) override
    {
        // Marks the manager as asked on every call, progress-only ones included.
        TAutocorrectManager::SetAsked(true);
        if (progressOnly) {
            ++ProgressShown;
            return caNone;
        }
        Questions.push_back({ message, m_doc.Caret.Paragraph });
        if (Answers.empty())
            return caAccept;
        const uint8_t answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    // Consumed from the front, one answer per recorded question.
    std::deque<uint8_t> Answers;
    std::vector<TQuestion> Questions;
    // Counts progress-only calls and is never reset by this class.
    int ProgressShown { 0 };

private:
    // Bound to the fixture's document, which is built before this member and outlives it.
    TDoc& m_doc;
};

class AutocorrectPassTest : public AutocorrectDocTest
{
protected:
    // The destructor clears the registration so nothing reaches this member once the fixture is
    // gone.
    AutocorrectPassTest() { SetLanguageDialogServices(&confirmation); }
    ~AutocorrectPassTest() override { SetLanguageDialogServices(nullptr); }

    // Paragraphs of English text, put in as one typed step with no AutoCorrect; the caret
    // goes to the start of the paragraph given.
    void WriteParagraphs(const std::vector<std::string>& paragraphs, int32_t caretParagraph = 0)
    {
        Write("", English);
        std::string text;
        for (const std::string& paragraph : paragraphs)
            text += (text.empty() ? "" : "\r") + paragraph;
        TMemory memory;
        memory.AppendString(text);
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
        // Clearing the selection makes the pass cover the whole document, starting at this
        // paragraph.
        doc.SetCursorPos(caretParagraph, 0, 0, TDoc::scRemoveSelection);
    }

    std::vector<std::u16string> Paragraphs()
    {
        std::vector<std::u16string> texts;
        // One string per paragraph, in document order.
        for (int32_t p = 0; p < doc.ParCount(); ++p)
            texts.push_back(TextOf(p));
        return texts;
    }

    // Only these switches of the options are on.
    static void SwitchOnOnly(uint16_t flags) { GetOptions().Autocorrect.Flags = flags; }

    // Captures the messages the pass shows; tests read them through TRecordedMessages::Texts().
    TRecordedMessages messages;
    TScriptedConfirmation confirmation { doc };
};

TEST_F(AutocorrectPassTest, TwoAcceptedChangesUndoInOneStep)
{
    SwitchOnOnly(TAutocorrectOptions::acReplaceText);
    WriteParagraphs({ "teh and wich" });
    // One answer each for "teh" and "wich", the only two replacements in the text.
    confirmation.Answers = { TServices::caAccept, TServices::caAccept };
    doc.RunAutocorrect();

    EXPECT_EQ(TextOf(), u"the and which");
    ASSERT_EQ(confirmation.Questions.size(), 2u);
    EXPECT_EQ(confirmation.Questions[0].Message, u"Replace\r\"teh\" with\r\"the\"");
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "AutoCorrect complete.\r2 change(s) made." });
    EXPECT_TRUE(doc.Flag(dfAutocorrectChanged));
    EXPECT_FALSE(doc.Flag(dfAutocorrectRunning));
    EXPECT_FALSE(TAutocorrectManager::ConfirmationRunning());

    // A single undo restores both changes, so the pass recorded them as one step.
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"teh and wich");
    doc.Redo();
    EXPECT_EQ(TextOf(), u"the and which");
}

// Each answer decides the change asked about and what the pass asks afterwards; the
// rest of the text always holds a replacement that must still be asked about.
TEST_F(AutocorrectPassTest, AnswersDecideTheChangeAndLaterQuestions)
{
    const struct
    {
        const char* Name;
        const char* Text;
        std::deque<uint8_t> Answers;
        std::u16string After;
        size_t Questions;
    } cases[] = {
        // Reject All for two initial capitals: no further question about that rule and
        // no further change by it, while replacements are still asked about.
        { "reject all capitals",
          "THis teh THat",
          { TServices::caRejectAll, TServices::caAccept },
          u"THis the THat",
          2 },
        { "reject one capital",
          "THis teh THat",
          { TServices::caReject, TServices::caAccept, TServices::caAccept },
          u"THis the That",
          3 },
        { "accept all capitals",
          "THis teh THat",
          { TServices::caAcceptAll, TServices::caReject },
          u"This teh That",
          2 },
        // A replacement rejected for the rest of the pass by its key.
        { "reject all of a key",
          "teh THis teh",
          { TServices::caRejectAll, TServices::caAccept },
          u"teh This teh",
          2 },
        // AutoCorrect All takes every later change without asking.
        { "autocorrect all",
          "THis teh THat wich",
          { TServices::caAutocorrectAll },
          u"This the That which",
          1 },
    };
    // Every case writes its text afresh and clears the recorded questions; ProgressShown keeps
    // counting across cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SwitchOnOnly(TAutocorrectOptions::acReplaceText | TAutocorrectOptions::acInitialCaps);
        WriteParagraphs({ c.Text });
        confirmation.Questions.clear();
        confirmation.Answers = c.Answers;
        doc.RunAutocorrect();
        EXPECT_EQ(TextOf(), c.After);
        EXPECT_EQ(confirmation.Questions.size(), c.Questions);
        // No redo entry remains, so rejected changes left nothing behind to redo.
        EXPECT_FALSE(doc.CanRedo());
    }
}

TEST_F(AutocorrectPassTest, RunsFromTheCaretsParagraphToTheEndAndThenFromTheStart)
{
    SwitchOnOnly(TAutocorrectOptions::acReplaceText);
    WriteParagraphs({ "teh one", "teh two", "teh three", "teh four" }, 2);
    doc.RunAutocorrect();

    std::vector<int32_t> order;
    for (const auto& question : confirmation.Questions)
        order.push_back(question.Paragraph);
    // With the caret in paragraph 2, the pass covers 2 and 3, then wraps round to 0 and 1.
    EXPECT_EQ(order, (std::vector<int32_t> { 2, 3, 0, 1 }));
    EXPECT_EQ(Paragraphs(),
              (std::vector<std::u16string> { u"the one", u"the two", u"the three", u"the four" }));
    doc.Undo(true);
    EXPECT_EQ(Paragraphs(),
              (std::vector<std::u16string> { u"teh one", u"teh two", u"teh three", u"teh four" }));
}

TEST_F(AutocorrectPassTest, CancelKeepsTheAcceptedChangesAsOneStepAndSaysNothing)
{
    SwitchOnOnly(TAutocorrectOptions::acReplaceText);
    WriteParagraphs({ "teh wich", "adn teh" });
    // Cancel answers the question about "adn" in paragraph 1: the two changes already accepted in
    // paragraph 0 stay, and paragraph 1 is left as written.
    confirmation.Answers = { TServices::caAccept, TServices::caAccept, TServices::caCancel };
    doc.RunAutocorrect();

    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"the which", u"adn teh" }));
    EXPECT_EQ(confirmation.Questions.size(), 3u);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_FALSE(TAutocorrectManager::ConfirmationRunning());
    doc.Undo(true);
    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"teh wich", u"adn teh" }));
}

TEST_F(AutocorrectPassTest, CancelInTheProgressWindowEndsThePass)
{
    class TCancelOnProgress : public TScriptedConfirmation
    {
    public:
        using TScriptedConfirmation::TScriptedConfirmation;
        uint8_t AskAutocorrectConfirmation(const std::u16string& message,
                                           const std::u16string& word, int32_t language,
                                           bool progressOnly) override
        {
            const uint8_t answer = TScriptedConfirmation::AskAutocorrectConfirmation(
                message, word, language, progressOnly);
            // The base call still records the question; only progress calls are answered with
            // Cancel.
            return progressOnly ? uint8_t { caCancel } : answer;
        }
    } cancelling { doc };
    SetLanguageDialogServices(&cancelling);
    SwitchOnOnly(TAutocorrectOptions::acReplaceText);
    WriteParagraphs({ "teh", "teh", "teh" });
    doc.RunAutocorrect();

    // Only the first paragraph changed before the progress window's Cancel stopped the pass.
    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"the", u"teh", u"teh" }));
    EXPECT_EQ(cancelling.ProgressShown, 1);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(AutocorrectPassTest, WithoutAWindowEveryChangeIsMade)
{
    // With no service, nothing is asked and every change is made: "teh", "wich", "THis", "adn" and
    // "THat", five in all.
    SetLanguageDialogServices(nullptr);
    SwitchOnOnly(TAutocorrectOptions::acReplaceText | TAutocorrectOptions::acInitialCaps);
    WriteParagraphs({ "teh wich", "THis adn THat" }, 1);
    doc.RunAutocorrect();

    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"the which", u"This and That" }));
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "AutoCorrect complete.\r5 change(s) made." });
    doc.Undo(true);
    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"teh wich", u"THis adn THat" }));
}

TEST_F(AutocorrectPassTest, TheSelectionLimitsThePass)
{
    SwitchOnOnly(TAutocorrectOptions::acReplaceText);
    WriteParagraphs({ "teh", "teh", "teh", "teh" });
    // The selection covers parts of paragraphs 1 and 2, and only the words in those paragraphs
    // change.
    doc.SetSelection(1, 1, 2, 1, 0);
    SetLanguageDialogServices(nullptr);
    doc.RunAutocorrect();

    EXPECT_EQ(Paragraphs(), (std::vector<std::u16string> { u"teh", u"the", u"the", u"teh" }));
}

// The quiet pass joins its changes to the operation that ran before it.
TEST_F(AutocorrectPassTest, TheRangePassJoinsTheCallersStep)
{
    SwitchOnOnly(TAutocorrectOptions::acReplaceText | TAutocorrectOptions::acInitialCaps);
    WriteParagraphs({ "THis teh wich" });
    TTextRange range;
    MakePosition(0, 0, range.Start);
    MakePosition(0, doc.Par(0)->Length() - 1, range.End);
    // Cleared first so the check below shows that this call set the flag.
    doc.SetFlag(dfAutocorrectChanged, false);
    // No question is recorded even though the scripted service is installed.
    doc.AutocorrectRange(range, 0x1FFFF);

    EXPECT_EQ(TextOf(), u"This the which");
    EXPECT_TRUE(doc.Flag(dfAutocorrectChanged));
    EXPECT_TRUE(confirmation.Questions.empty());
    // Undo removes the written text as well as the corrections, leaving an empty paragraph,
    // because the range pass joined the insert's step.
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"");

    // A mask without the rules changes nothing.
    WriteParagraphs({ "teh" });
    doc.SetFlag(dfAutocorrectChanged, false);
    // The start from the first run is reused; only the end is moved to fit the new paragraph.
    MakePosition(0, doc.Par(0)->Length() - 1, range.End);
    // The ordinal bit alone does not enable replacements, so "teh" stays and the changed flag
    // stays false.
    doc.AutocorrectRange(range, AutocorrectRuleBit(arOrdinals));
    EXPECT_EQ(TextOf(), u"teh");
    EXPECT_FALSE(doc.Flag(dfAutocorrectChanged));
}

// As the insert-date command runs it over a French date it has typed: the ordinal of the
// first of the month is raised, also when it ends the range.
TEST_F(AutocorrectPassTest, TheOrdinalRuleRaisesAFrenchFirstOfTheMonth)
{
    SwitchOnOnly(TAutocorrectOptions::acSuperscriptOrdinals);
    const struct
    {
        const char* Text;
        const char* Superscript;
    } cases[] = {
        { "1er janvier 2027", "0110000000000000" },
        { "mardi 1er", "000000011" },
    };
    // Each digit of Superscript stands for one character, '1' where it is raised: in "1er janvier
    // 2027" only "er" at offsets 1 and 2, and in "mardi 1er" the "er" at offsets 7 and 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Write(c.Text, French);
        TTextRange range;
        MakePosition(0, 0, range.Start);
        // The range ends one before the paragraph's length, which here is right after the "er" of
        // "mardi 1er".
        MakePosition(0, doc.Par(0)->Length() - 1, range.End);
        doc.AutocorrectRange(range, AutocorrectRuleBit(arOrdinals));
        EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), c.Superscript);
    }
}

} // namespace
