/*
 * Tests the View command executor's header and footer editing. They cover entering and leaving
 * edit mode, walking to the previous or next page whose header differs, and switching between
 * header and footer. They also cover the areas-only toggle and linking a section's header to the
 * previous section's. The fixture routes message dialogs to Answer, which records each question
 * and returns a scripted reply, makes its own document active and gives the View range to the
 * executor. Helpers build and paginate a document; tests then run command ids through the manager
 * and read doc.EditedHeaderFooter and doc.EditedPage.
 */
#include "commands/CommandManager.h"
#include "commands/ViewCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/Page.h"
#include "model/Section.h"
#include "model/UndoNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The slot in OptionalMessageAnswers that the last SameAsPrevious step fills; the test resizes the
// vector to LinkQuestion + 1 so the index exists.
constexpr int32_t LinkQuestion = 20;

// Every question text shown since the fixture started; g_answer is the reply handed back, reset to
// mrYes by each fixture.
std::vector<std::string> g_questions;
int32_t g_answer = mrYes;

// Stands in for the dialog: ignores type and buttons, keeps the text and returns g_answer, so a
// test can count questions and script Yes or No.
int32_t Answer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_questions.push_back(text);
    return g_answer;
}

// Header and footer editing through the View executor, on a document shown in the page
// view.
class ViewCommandsHeaderFooterTest : public EditingTest
{
protected:
    // Options are copied before any test changes View flags or remembered answers, so the
    // destructor can put them back for later tests.
    ViewCommandsHeaderFooterTest() : m_savedOptions(GetOptions())
    {
        SetMessagePresenter(Answer);
        g_questions.clear();
        g_answer = mrYes;
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::View, &executor);
    }
    ~ViewCommandsHeaderFooterTest() override
    {
        // Clears the active document and the presenter so later tests neither reach this fixture's
        // document nor record into g_questions.
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        GetOptions() = m_savedOptions;
    }

    // Two sections: "first" on the first firstPages pages, "second" on the page after.
    void TwoSections(int32_t firstPages = 1)
    {
        Paragraphs({ "first", "second" });
        // The new section is given a next-page break; second keeps the last section in
        // doc.Sections, whose header the SameAsPrevious test inspects.
        TSection* first = doc.NewSection();
        first->Format.BreakKind = sbNextPage;
        second = doc.Sections.back().get();
        TPar& end = *doc.Par(0);
        // The first paragraph's stream is rebuilt by hand so page breaks and the section-break tag
        // can be placed in it.
        end.Stream.Clear();
        TParagraphBuilder builder(end);
        // Adds firstPages - 1 page breaks; with firstPages = 3 the first section fills pages 0 to
        // 2 and the second paragraph lands on page 3, so PageCount is 4.
        for (int32_t page = 1; page < firstPages; ++page)
            builder.Text("first").Special(ccPageBreak);
        builder.Text("first").Tag(tkSectionBreak, first->Id).Finish();
        // The stream was rewritten directly, so the section bounds are flagged dirty before Settle
        // and PaginateAll run.
        doc.SetFlag(dfSectionBoundsDirty, true);
        Settle();
        doc.PaginateAll();
        // An ASSERT in a void helper only returns from the helper, so the calling test keeps
        // running after a failure here.
        ASSERT_EQ(doc.PageCount(), firstPages + 1);
    }

    // One section of three pages, with a header of its own on the first when titlePage.
    void ThreePages(bool titlePage)
    {
        Paragraphs({ "one" });
        TParagraphBuilder(*doc.Par(0))
            .Text("one")
            .Special(ccPageBreak)
            .Text("two")
            .Special(ccPageBreak)
            .Text("three")
            .End();
        if (titlePage)
            doc.Sections.front()->PageParams[TPageParams::ppFlags] |= 0x00010000;
        Settle();
        doc.PaginateAll();
        ASSERT_EQ(doc.PageCount(), 3);
    }

    // The manager dispatches the id to the executor registered for its range.
    void Run(int32_t id) { manager.ExecuteCommand(id); }

    // Indexes doc.Pages unchecked: only valid for pages the last pagination produced.
    TField* PageHeader(int32_t page) { return doc.Pages[static_cast<size_t>(page)]->HeaderField; }
    TField* PageFooter(int32_t page) { return doc.Pages[static_cast<size_t>(page)]->FooterField; }

    TViewCommands executor;
    TCommandManager manager;
    TSection* second { nullptr };

private:
    TOptions m_savedOptions;
};

TEST_F(ViewCommandsHeaderFooterTest, WalkingGoesToTheOtherSectionsPagesAndStopsAtTheEnds)
{
    TwoSections();
    Run(cmHeaderFooter);
    ASSERT_NE(doc.EditedHeaderFooter, nullptr);
    ASSERT_EQ(doc.EditedPage, 0);
    EXPECT_EQ(doc.EditedHeaderFooter, PageHeader(0));

    // The second section shows the first's header, but it is another section's page.
    Run(cmShowNextHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 1);
    EXPECT_EQ(doc.EditedHeaderFooter, PageHeader(1));
    Run(cmShowNextHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 1) << "no page after the last";

    Run(cmShowPreviousHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 0);
    Run(cmShowPreviousHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 0) << "no page before the first";

    // The footer walks the same way.
    Run(cmSwitchHeaderFooter);
    EXPECT_EQ(doc.EditedHeaderFooter, PageFooter(0));
    Run(cmShowNextHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 1);
    EXPECT_EQ(doc.EditedHeaderFooter, PageFooter(1));
    Run(cmSwitchHeaderFooter);
    EXPECT_EQ(doc.EditedHeaderFooter, PageHeader(1));

    Run(cmCloseHeaderFooter);
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
}

TEST_F(ViewCommandsHeaderFooterTest, WithinASectionOnlyTheFirstPagesCanShowAnotherHeader)
{
    struct Case
    {
        const char* Name;
        bool TitlePage;
        int32_t From;
        int32_t Command;
        int32_t PageAfter;
    };
    // From is the page editing starts on, forced with BeginHeaderFooterEdit; PageAfter is both the
    // expected page and the page whose header must be edited. With a title page, Previous from
    // page 2 lands on 0 because page 1 shows the same header as page 2, and Next from page 1 stays
    // on 1 for the same reason.
    const Case cases[] = {
        { "one header for all pages", false, 0, cmShowNextHeaderFooter, 0 },
        { "title page to the second page", true, 0, cmShowNextHeaderFooter, 1 },
        { "second page repeats on the third", true, 1, cmShowNextHeaderFooter, 1 },
        { "back to the title page", true, 2, cmShowPreviousHeaderFooter, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case rebuilds the document so no edit from an earlier case carries over.
        ThreePages(c.TitlePage);
        Run(cmHeaderFooter);
        ASSERT_NE(doc.EditedHeaderFooter, nullptr);
        doc.BeginHeaderFooterEdit(PageHeader(c.From), c.From);
        ASSERT_EQ(doc.EditedPage, c.From);

        Run(c.Command);
        EXPECT_EQ(doc.EditedPage, c.PageAfter);
        EXPECT_EQ(doc.EditedHeaderFooter, PageHeader(c.PageAfter));
        // Closing leaves the next case to start outside edit mode.
        Run(cmCloseHeaderFooter);
    }
}

TEST_F(ViewCommandsHeaderFooterTest, WalkingBackEntersThePreviousSectionAtItsFirstPage)
{
    // Pages 0 to 2 hold the first section and page 3 the second.
    TwoSections(3);
    Run(cmHeaderFooter);
    doc.BeginHeaderFooterEdit(PageHeader(3), 3);
    ASSERT_EQ(doc.EditedPage, 3);
    // Pages 1 and 2 repeat the header of page 0.
    Run(cmShowPreviousHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 0);
    Run(cmShowNextHeaderFooter);
    EXPECT_EQ(doc.EditedPage, 3);
}

TEST_F(ViewCommandsHeaderFooterTest, EnteringShowsTheWhiteSpaceFirst)
{
    TwoSections();
    GetOptions().View.Flags |= TViewOptions::vfHideWhiteSpace;
    Run(cmHeaderFooter);
    EXPECT_FALSE(GetOptions().View.Has(TViewOptions::vfHideWhiteSpace));
    EXPECT_NE(doc.EditedHeaderFooter, nullptr);
}

TEST_F(ViewCommandsHeaderFooterTest, HidingTheDocumentTextTogglesItsFlag)
{
    TwoSections();
    Run(cmHeaderFooter);
    Run(7300);
    EXPECT_TRUE(doc.Flag(dfHeaderFooterAreasOnly));
    Run(7300);
    EXPECT_FALSE(doc.Flag(dfHeaderFooterAreasOnly));
}

TEST_F(ViewCommandsHeaderFooterTest, SameAsPreviousAsksOnlyWhenLinking)
{
    TwoSections();
    Run(cmHeaderFooter);
    Run(cmShowNextHeaderFooter);
    ASSERT_EQ(doc.EditedPage, 1);
    // Page 1 belongs to a section without a header of its own, so the command shows checked.
    ASSERT_EQ(manager.GetCommandCheckState(cmSameAsPrevious), csChecked);

    // Unlinking gives the section a header of its own without a question.
    doc.FreeHistory();
    Run(cmSameAsPrevious);
    EXPECT_TRUE(g_questions.empty());
    EXPECT_NE(second->HeadersFooters[hfHeader], nullptr);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unSameAsPrevious);

    // Linking again throws that header away: only on Yes.
    g_answer = mrNo;
    Run(cmSameAsPrevious);
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(g_questions.front(),
              "Do you want to remove this header/footer and use that of the previous section "
              "instead?");
    EXPECT_NE(second->HeadersFooters[hfHeader], nullptr);

    g_answer = mrYes;
    Run(cmSameAsPrevious);
    EXPECT_EQ(second->HeadersFooters[hfHeader], nullptr);
    // The header is gone and the section again follows the previous one's.
    EXPECT_EQ(manager.GetCommandCheckState(cmSameAsPrevious), csChecked);

    // An answer the user asked to remember is taken without asking.
    Run(cmSameAsPrevious);
    auto& answers = GetOptions().Internal.OptionalMessageAnswers;
    answers.resize(LinkQuestion + 1);
    answers[LinkQuestion] = 0x80 | mbYes;
    // Cleared so the empty check only sees questions from the next run.
    g_questions.clear();
    Run(cmSameAsPrevious);
    EXPECT_TRUE(g_questions.empty());
    EXPECT_EQ(second->HeadersFooters[hfHeader], nullptr);
}

} // namespace
