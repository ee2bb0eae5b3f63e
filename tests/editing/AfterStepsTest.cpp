#include "OperationTestSupport.h"
#include "editing/IndexBuilder.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/Field.h"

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

class AfterStepsTest : public testing::Test
{
protected:
    AfterStepsTest() { SetMessagePresenter(Answer); }
    ~AfterStepsTest() override
    {
        SetMessagePresenter(nullptr);
        SetIndexBuilderStandIn(nullptr);
        g_questions.clear();
    }

    void SetParagraphs(const std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i) {
            TPar* par = i == 0 ? doc.Par(0) : NewParagraph(&doc);
            par->Format = DefaultParFormat();
            TParagraphBuilder(*par).Text(texts[i]).End();
            if (i > 0) {
                doc.Paragraphs.insert(doc.Paragraphs.begin() + static_cast<ptrdiff_t>(i), par);
                ++doc.StoryCounts[siMainText];
            }
        }
    }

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

// The index is built in page view with the pages of its entries; when the build moves
// an entry to another page it runs again, joined, but not for ever.
TEST_F(AfterStepsTest, TheIndexIsRebuiltWhileItsEntriesMoveButNotForEver)
{
    SetParagraphs({ "one", "two", "three" });
    doc.SwitchViewMode(1);
    auto field = std::make_unique<TField>();
    field->TypeCode = ftIndexEntry;
    MakeRange(2, 0, 2, 1, field->Range);
    TField* entry = field.get();
    doc.FieldTable.Add(std::move(field));
    std::vector<uint8_t> viewModes;
    std::vector<size_t> entryCounts;
    int32_t builds = 0;
    int32_t movingBuilds = 0;
    SetIndexBuilderStandIn([&](TDoc& d, const std::u16string& instruction,
                               const std::vector<TIndexEntryPage>& entries) {
        EXPECT_EQ(instruction, u"INDEX \\c 2");
        viewModes.push_back(d.ViewMode);
        entryCounts.push_back(entries.size());
        ++builds;
        EditParagraph(d, 0, "index " + std::to_string(builds));
        // A moving build leaves one more entry behind; the list is marked current so
        // that the next look keeps it.
        if (builds <= movingBuilds) {
            d.IndexEntries.push_back(entry);
            d.SetFlag(dfIndexEntriesValid, true);
        }
    });
    struct TCase
    {
        int32_t MovingBuilds;
        int32_t Builds;
    };
    for (const TCase c : { TCase { 0, 1 }, TCase { 2, 3 }, TCase { 100, 4 } }) {
        SCOPED_TRACE(c.MovingBuilds);
        movingBuilds = c.MovingBuilds;
        builds = 0;
        viewModes.clear();
        doc.FreeHistory();
        const std::u16string instruction = u"INDEX \\c 2";
        doc.Perform(TGenerateIndexRequest { .Instruction = instruction });
        EXPECT_EQ(builds, c.Builds);
        EXPECT_EQ(viewModes, std::vector<uint8_t>(static_cast<size_t>(c.Builds), 0));
        EXPECT_EQ(doc.ViewMode, 1);
        EXPECT_FALSE(doc.Flag(dfTemporaryView));
        // One undo takes every run back.
        ASSERT_EQ(doc.History.size(), static_cast<size_t>(c.Builds));
        doc.Undo(true);
        EXPECT_EQ(ParagraphText(doc, 0), "one");
    }
}

// A failing build still gives the user's view back.
TEST_F(AfterStepsTest, AFailingIndexBuildLeavesThePageView)
{
    doc.SwitchViewMode(2);
    const int32_t depth = doc.FlagDepth();
    SetIndexBuilderStandIn([](TDoc&, const std::u16string&, const std::vector<TIndexEntryPage>&) {
        throw std::runtime_error("build failed");
    });
    const std::u16string instruction = u"INDEX";
    EXPECT_ANY_THROW(doc.Perform(TGenerateIndexRequest { .Instruction = instruction }));
    EXPECT_EQ(doc.ViewMode, 2);
    EXPECT_FALSE(doc.Flag(dfTemporaryView));
    EXPECT_EQ(doc.FlagDepth(), depth);
}

} // namespace
