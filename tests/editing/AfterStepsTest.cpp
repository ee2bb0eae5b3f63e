#include "OperationTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/TableBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_questions;
int32_t g_answer = mrNo;

int32_t Answer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_questions.push_back(text);
    return g_answer;
}

// The main text becomes paragraphs of these texts.
void SetParagraphsOf(TDoc& doc, const std::vector<std::string>& texts)
{
    KeepOnlyFirstMainParagraph(doc);
    for (size_t i = 0; i < texts.size(); ++i) {
        TPar* par = i == 0 ? doc.Par(0) : NewParagraph(&doc);
        par->Format = DefaultParFormat();
        TParagraphBuilder(*par).Text(texts[i]).End();
        if (i > 0) {
            doc.Paragraphs.insert(doc.Paragraphs.begin() + static_cast<ptrdiff_t>(i), par);
            ++doc.StoryCounts[siMainText];
        }
    }
    doc.SetFlag(dfFieldListDirty, true);
}

class AfterStepsTest : public testing::Test
{
protected:
    AfterStepsTest() { SetMessagePresenter(Answer); }
    ~AfterStepsTest() override
    {
        SetMessagePresenter(nullptr);
        g_questions.clear();
    }

    void SetParagraphs(const std::vector<std::string>& texts) { SetParagraphsOf(doc, texts); }

    void Sort(int32_t first, int32_t last)
    {
        doc.Perform(TSortParagraphsRequest { .First = first, .Last = last, .Order = 0 });
    }

    TRecordingMainForm mainForm;
    TDoc doc { TDocVisibility::WithWindow };
};

// After a sort, the second paragraph of each pair of equal texts is offered for
// selection; nothing is asked when no text of the run repeats.
TEST_F(AfterStepsTest, SortingOffersToSelectTheDuplicates)
{
    const std::string question = "The current selection includes several paragraphs with "
                                 "identical text. Would you like Pelorind to select all "
                                 "the duplicate items?";
    SetParagraphs({ "apple", "apple", "pear", "pear", "plum" });
    g_answer = mrYes;
    Sort(0, 4);
    ASSERT_EQ(g_questions, std::vector<std::string> { question });
    ASSERT_EQ(doc.Selection->Count(), 2);
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 0);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, doc.Par(1)->Length());
    EXPECT_EQ(doc.Selection->Item(1).Start.Paragraph, 3);
    EXPECT_EQ(doc.Caret.Paragraph, 1);

    // Only the run counts, and a No leaves the selection alone.
    g_questions.clear();
    g_answer = mrNo;
    doc.ClearSelection(0);
    Sort(2, 3);
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_FALSE(doc.HasSelection());

    g_questions.clear();
    Sort(1, 2); // "apple", "pear"
    Sort(3, 4); // "pear", "plum"
    EXPECT_TRUE(g_questions.empty());
}

// Fills the main text with one-line paragraphs, the last holding an index entry, so that
// the entry's paragraph is the last one the first page holds: a paragraph more before
// it takes it to the second page.
void FillFirstPageUpToEntry(TDoc& doc, std::vector<std::string>& texts)
{
    texts = { "x" };
    for (;;) {
        texts.push_back("x");
        SetParagraphsOf(doc, texts);
        doc.ResetPagination();
        doc.PaginateAll();
        if (doc.PageOfParagraph(static_cast<int32_t>(texts.size()) - 1) > 0)
            break;
    }
    texts.pop_back();
    SetParagraphsOf(doc, texts);
    const int32_t last = static_cast<int32_t>(texts.size()) - 1;
    doc.SetCursorPos(last, 0, 0, TDoc::scRemoveSelection);
    const std::u16string entry = u"XE \"apple\"";
    doc.Perform(TInsertIndexEntriesRequest { .Instruction = entry });
    doc.FreeHistory();
}

// The index is built in page view with the pages of its entries; when the build moves
// an entry to another page it runs again, joined, and one undo takes every run back.
TEST_F(AfterStepsTest, TheIndexIsRebuiltWhenItMovesItsEntries)
{
    std::vector<std::string> texts;
    FillFirstPageUpToEntry(doc, texts);
    doc.SwitchViewMode(1);
    const int32_t last = static_cast<int32_t>(texts.size()) - 1;
    struct TCase
    {
        int32_t Paragraph; // where the index goes: its start, or else its end
        bool AtStart;
        size_t Builds;
        const char* Pages;
    };
    // Before the entry the index takes it to page 2; after it nothing moves.
    for (const TCase c :
         { TCase { last, false, 1, "apple, 1" }, TCase { 0, true, 2, "apple, 2" } }) {
        SCOPED_TRACE(c.Paragraph);
        const int32_t offset = c.AtStart ? 0 : doc.Par(c.Paragraph)->Length() - 1;
        doc.SetCursorPos(c.Paragraph, offset, 0, TDoc::scRemoveSelection);
        const std::u16string instruction = u"INDEX";
        doc.Perform(TGenerateIndexRequest { .Instruction = instruction });
        EXPECT_EQ(doc.ViewMode, 1);
        EXPECT_FALSE(doc.Flag(dfTemporaryView));
        ASSERT_EQ(doc.History.size(), c.Builds);
        // The second run replaced the first run's index.
        int32_t indexes = 0;
        std::string shown;
        doc.UpdateFieldList();
        for (TField* field : doc.FieldList) {
            if (field->TypeCode != ftIndex || field->Kind != fkField)
                continue;
            ++indexes;
            const TTextRange range = doc.GetFieldRange(field);
            TTextRange line;
            MakeRange(range.Start.Paragraph, range.Start.Offset, range.Start.Paragraph,
                      doc.Par(range.Start.Paragraph)->Length() - 1, line);
            const std::u16string text = doc.GetRangeHeadTextW(line, 0);
            shown.assign(text.begin(), text.end());
        }
        EXPECT_EQ(indexes, 1);
        EXPECT_EQ(shown, c.Pages);
        doc.Undo(true);
        EXPECT_EQ(doc.StoryCounts[siMainText], static_cast<int32_t>(texts.size()));
        EXPECT_FALSE(doc.CanUndo());
        doc.FreeHistory();
    }
}

// A document whose index sends its entry back and forth between two pages: the page
// number of the later page is the narrower one in capital roman numerals ("VIII" on
// the eighth, "IX" on the ninth), and the entry text is as long as makes the index line
// wrap with the wider number alone.
class TSwingingIndex
{
public:
    explicit TSwingingIndex(TDoc& doc) : m_doc(doc) {}

    // The entry text, or empty when no length of it wraps that way here.
    std::string FindSwingingText()
    {
        for (int32_t wide = 20; wide < 120; ++wide) {
            for (int32_t narrow = 0; narrow < 8; ++narrow) {
                const std::string text = std::string(static_cast<size_t>(wide), 'M') +
                                         std::string(static_cast<size_t>(narrow), 'I');
                if (IndexLines(text, 8) == 2 && IndexLines(text, 9) == 1)
                    return text;
            }
        }
        return {};
    }

    // The main text: the index's paragraph, fillers, and the entry's paragraph, which the
    // eighth page holds last while the index takes one line. The index is built there.
    void Build(const std::string& text)
    {
        int32_t fits = 0;   // fillers that leave the entry on the eighth page or before
        int32_t pushes = 1; // fillers that take it further
        while (EntryPage(pushes) <= EighthPage) {
            fits = pushes;
            pushes *= 2;
        }
        while (pushes - fits > 1) {
            const int32_t middle = (fits + pushes) / 2;
            (EntryPage(middle) <= EighthPage ? fits : pushes) = middle;
        }
        Setup(fits, text);
    }

private:
    static constexpr int32_t EighthPage = 7;

    void Setup(int32_t fillers, const std::string& text)
    {
        std::vector<std::string> texts(static_cast<size_t>(fillers) + 2, "x");
        texts.front().clear();
        SetParagraphsOf(m_doc, texts);
        TSection& section = *m_doc.SectionOfParagraph(0);
        section.PageNumberFormat = pnUpperRoman;
        section.PageNumberStart = -1;
        m_entry = static_cast<int32_t>(texts.size()) - 1;
        m_doc.SetCursorPos(m_entry, 0, 0, TDoc::scRemoveSelection);
        const std::u16string entry = u"XE \"" + std::u16string(text.begin(), text.end()) + u"\"";
        m_doc.Perform(TInsertIndexEntriesRequest { .Instruction = entry });
        m_doc.FreeHistory();
        BuildIndex();
    }

    void BuildIndex()
    {
        m_doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        const std::u16string instruction = u"INDEX";
        m_doc.Perform(TGenerateIndexRequest { .Instruction = instruction });
        m_doc.PaginateAll();
    }

    // With a short entry, which always takes one line.
    int32_t EntryPage(int32_t fillers)
    {
        Setup(fillers, "a");
        return m_doc.PageOfParagraph(m_entry + 1);
    }

    // The lines of the index for an entry whose page shows the number.
    size_t IndexLines(const std::string& text, int32_t pageNumber)
    {
        Setup(0, text);
        m_doc.SectionOfParagraph(0)->PageNumberStart = pageNumber;
        BuildIndex();
        return m_doc.Par(0)->Lines.size();
    }

    TDoc& m_doc;
    int32_t m_entry { 0 };
};

// An index that keeps moving its entry is built again no more than three times.
TEST_F(AfterStepsTest, AnIndexThatKeepsMovingItsEntryStopsAfterThreeRebuilds)
{
    TSwingingIndex swinging(doc);
    const std::string text = swinging.FindSwingingText();
    ASSERT_FALSE(text.empty()) << "no entry text makes the index line wrap on one page only";
    swinging.Build(text);
    EXPECT_EQ(doc.History.size(), 4u);
    doc.Undo(true);
    EXPECT_FALSE(doc.CanUndo());
}

// A failing build still gives the user's view back.
TEST_F(AfterStepsTest, AFailingIndexBuildLeavesThePageView)
{
    doc.SwitchViewMode(2);
    const int32_t depth = doc.FlagDepth();
    mainForm.InsideTyping = [] { throw std::runtime_error("build failed"); };
    const std::u16string instruction = u"INDEX";
    EXPECT_ANY_THROW(doc.Perform(TGenerateIndexRequest { .Instruction = instruction }));
    mainForm.InsideTyping = nullptr;
    EXPECT_EQ(doc.ViewMode, 2);
    EXPECT_FALSE(doc.Flag(dfTemporaryView));
    EXPECT_EQ(doc.FlagDepth(), depth);
}

} // namespace
