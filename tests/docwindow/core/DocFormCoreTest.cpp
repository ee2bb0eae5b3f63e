/*
 * Exercises the window logic reached through Core() on a document in a 1000 by 600 window. It
 * checks which controls show for each mix of view options, view mode, zoom, full screen and
 * toolbar customising, where those controls sit, and what rectangle is left for the view. It also
 * covers how client and document points map, how a vertical thumb past nine tenths lays out more
 * pages, when the caret may show, and what closing the window asks. DocFormLayoutTest installs
 * mainForm as the main form, so full screen, customising and the tool are read from it.
 * CloseQuestionTest builds undo histories step by step to drive CloseQuestion and FormCloseQuery.
 */
#include "DocFormCoreFixture.h"
#include "commands/RuleFixture.h"
#include "editing/Operation.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/UndoNames.h"
#include "support/IsolatedUserFolders.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

class DocFormLayoutTest : public DocFormCoreTest
{
protected:
    // Paired with the reset in the destructor, so no later test reaches this form after it is
    // gone.
    DocFormLayoutTest() { SetMainForm(&mainForm); }
    ~DocFormLayoutTest() override { SetMainForm(nullptr); }

    TRuleMainForm mainForm;
};

TEST_F(DocFormLayoutTest, WhichControlsShow)
{
    // Two laid-out pages give the view a page width to compare against: below, a view 615 pixels
    // wide still needs the horizontal bar while one of 620 does not.
    MakePages(600, 300, 2);
    PaginateAll();
    doc.ArrangePages();
    struct TCase
    {
        const char* What;
        uint8_t Ruler;
        uint8_t VerticalRuler;
        uint8_t ScrollBars;
        uint8_t ViewMode;
        uint8_t ZoomMode;
        int32_t ViewWidth;
        bool FullScreen;
        uint8_t FullScreenKeeps;
        bool Customizing;
        TDocFormControls Shown; // ruler, vertical ruler, vertical bar, panel, horizontal bar
    };
    // Read from the cases: ScrollBars 1 is the horizontal bar alone, 2 the vertical alone and 3
    // both, and the navigation panel shows exactly when the vertical bar does. ViewMode 1 drops
    // the vertical ruler and 2 drops both rulers. In full screen only what FullScreenKeeps names
    // survives, and customising toolbars hides everything.
    const TCase cases[] = {
        { "everything", 1, 1, 3, 0, 0, 500, false, 0, false, { true, true, true, true, true } },
        { "page wider than the view by less than 20 pixels",
          1,
          1,
          3,
          0,
          0,
          615,
          false,
          0,
          false,
          { true, true, true, true, true } },
        { "a view wide enough for the page",
          1,
          1,
          3,
          0,
          0,
          620,
          false,
          0,
          false,
          { true, true, true, true, false } },
        { "a fitted zoom never scrolls sideways",
          1,
          1,
          3,
          0,
          3,
          500,
          false,
          0,
          false,
          { true, true, true, true, false } },
        { "draft: no vertical ruler",
          1,
          1,
          3,
          1,
          0,
          10,
          false,
          0,
          false,
          { true, false, true, true, true } },
        { "draft wide enough",
          1,
          1,
          3,
          1,
          0,
          5000,
          false,
          0,
          false,
          { true, false, true, true, false } },
        { "wrapped to the window: no rulers",
          1,
          1,
          3,
          2,
          0,
          10,
          false,
          0,
          false,
          { false, false, true, true, true } },
        { "rulers off", 0, 0, 3, 0, 0, 500, false, 0, false, { false, false, true, true, true } },
        { "horizontal bar only",
          1,
          1,
          1,
          0,
          0,
          500,
          false,
          0,
          false,
          { true, true, false, false, true } },
        { "vertical bar only",
          1,
          1,
          2,
          0,
          0,
          500,
          false,
          0,
          false,
          { true, true, true, true, false } },
        { "no bars", 1, 1, 0, 0, 0, 500, false, 0, false, { true, true, false, false, false } },
        { "full screen keeps nothing", 1, 1, 3, 0, 0, 500, true, 0, false, {} },
        { "full screen keeps the rulers",
          1,
          1,
          3,
          0,
          0,
          500,
          true,
          TViewOptions::fgRulers,
          false,
          { true, true, false, false, false } },
        { "full screen keeps the bars",
          1,
          1,
          3,
          0,
          0,
          500,
          true,
          TViewOptions::fgScrollBars,
          false,
          { false, false, true, true, true } },
        { "full-screen options without full screen",
          1,
          1,
          3,
          0,
          0,
          500,
          false,
          0,
          false,
          { true, true, true, true, true } },
        { "customising toolbars", 1, 1, 3, 0, 0, 500, false, 0, true, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case sets each option the result depends on, so the cases do not depend on their
        // order.
        TViewOptions& view = GetOptions().View;
        view.Ruler = c.Ruler;
        view.VerticalRuler = c.VerticalRuler;
        view.ScrollBars = c.ScrollBars;
        view.FullScreenInterface = c.FullScreenKeeps;
        doc.ViewMode = c.ViewMode;
        doc.ZoomMode = c.ZoomMode;
        doc.ViewRect = { 0, 0, c.ViewWidth, 400 };
        mainForm.FullScreen = c.FullScreen;
        mainForm.Customizing = c.Customizing;
        const TDocFormControls shown = Core().VisibleControls();
        EXPECT_EQ(shown.Ruler, c.Shown.Ruler);
        EXPECT_EQ(shown.VerRuler, c.Shown.VerRuler);
        EXPECT_EQ(shown.VerScrollBar, c.Shown.VerScrollBar);
        EXPECT_EQ(shown.NavPanel, c.Shown.NavPanel);
        EXPECT_EQ(shown.HorScrollBar, c.Shown.HorScrollBar);
    }
}

TEST_F(DocFormLayoutTest, ControlBoundsAndTheViewRectangle)
{
    const TPixelRect client { 0, 0, 800, 600 };
    // The first metric is the rulers' thickness and the second the scroll bars', as the expected
    // bounds show: the ruler is 24 high and the horizontal bar 16.
    const TDocFormMetrics metrics { 24, 16 };
    // In the full layout the panel takes the 16-pixel corner below its 48 pixels of buttons when a
    // horizontal bar is there, so it starts at 600 - 64 = 536, and at 552 without the bar. The
    // view is what the rulers and bars leave: 24 to 784 across and 24 to 584 down.
    const struct
    {
        const char* What;
        TDocFormControls Controls;
        TDocFormBounds Bounds;
        TPixelRect View;
    } cases[] = {
        { "everything",
          { true, true, true, true, true },
          { { 0, 0, 784, 24 },
            { 0, 24, 24, 584 },
            { 0, 584, 784, 600 },
            { 784, 0, 800, 536 },
            { 784, 536, 800, 600 } },
          { 24, 24, 784, 584 } },
        { "no horizontal bar: the panel's buttons reach the bottom",
          { true, true, true, true, false },
          { { 0, 0, 784, 24 },
            { 0, 24, 24, 600 },
            {},
            { 784, 0, 800, 552 },
            { 784, 552, 800, 600 } },
          { 24, 24, 784, 600 } },
        { "no panel: the vertical bar stops above the corner",
          { false, false, true, false, true },
          { {}, {}, { 0, 584, 784, 600 }, { 784, 0, 800, 584 }, {} },
          { 0, 0, 784, 584 } },
        { "the vertical ruler alone starts at the top",
          { false, true, false, false, false },
          { {}, { 0, 0, 24, 600 }, {}, {}, {} },
          { 24, 0, 800, 600 } },
        { "nothing", {}, {}, client },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocFormBounds bounds = Core().ControlBounds(client, c.Controls, metrics);
        EXPECT_EQ(bounds.Ruler, c.Bounds.Ruler);
        EXPECT_EQ(bounds.VerRuler, c.Bounds.VerRuler);
        EXPECT_EQ(bounds.HorScrollBar, c.Bounds.HorScrollBar);
        EXPECT_EQ(bounds.VerScrollBar, c.Bounds.VerScrollBar);
        EXPECT_EQ(bounds.NavPanel, c.Bounds.NavPanel);
        EXPECT_EQ(Core().CalcViewRect(client, c.Controls, metrics), c.View);
    }
    // Drawn off-screen for a preview, the whole client area is view.
    Core().SetFlag(dwOffscreenPreview, true);
    EXPECT_EQ(Core().CalcViewRect(client, { true, true, true, true, true }, metrics), client);
}

TEST_F(DocFormLayoutTest, ClientAndDocumentPoints)
{
    // The view's top-left corner shows the scroll origin, so a client point is the document point
    // minus ScrollOrigin plus that corner: (100, 2000) maps to (24, 30).
    doc.ViewRect = { 24, 30, 784, 584 };
    doc.ScrollOrigin = { 100, 2000 };
    EXPECT_EQ(Core().DocToClient({ 100, 2000 }), (TPixelPoint { 24, 30 }));
    EXPECT_EQ(Core().ClientToDoc({ 24, 30 }), (TPixelPoint { 100, 2000 }));
    // The round trip holds for points left of the view and at its far corner too, so neither
    // conversion clips.
    for (const TPixelPoint point :
         { TPixelPoint { 0, 0 }, TPixelPoint { -5, 7 }, TPixelPoint { 783, 583 } })
        EXPECT_EQ(Core().DocToClient(Core().ClientToDoc(point)), point);

    // {0, 500, 100, 700} is cut to the view {24, 30, 784, 584}, leaving {24, 500, 100, 584}. A
    // rectangle that only touches the view's corner leaves nothing, and IntersectWithView returns
    // false.
    TPixelRect partly { 0, 500, 100, 700 };
    EXPECT_TRUE(Core().IntersectWithView(partly));
    EXPECT_EQ(partly, (TPixelRect { 24, 500, 100, 584 }));
    TPixelRect outside { 0, 0, 24, 30 };
    EXPECT_FALSE(Core().IntersectWithView(outside));
}

TEST_F(DocFormLayoutTest, ThumbPastNineTenthsLaysOutAQuarterMorePages)
{
    MakePages(600, 300, 40);
    // Paginate(0, 7) keeps 8 of the 40 pages laid out, so pagination is unfinished and a thumb
    // drag has pages left to add.
    doc.ClearPages();
    doc.Paginate(0, 7); // pages 0 to 7
    doc.ArrangePages();
    ASSERT_EQ(doc.PageCount(), 8);
    ASSERT_FALSE(doc.PaginationComplete());
    // Set so the first change shows that any scroll clears it, even one that lays out nothing.
    doc.SetFlag(dfUnscrolled, true);

    // At 9/10 exactly nothing more is laid out; past it pages 8 to 8 + 8/4 are.
    Core().VerScrollBarChange(900, 1000);
    EXPECT_EQ(doc.PageCount(), 8);
    EXPECT_FALSE(doc.Flag(dfUnscrolled));
    Core().VerScrollBarChange(901, 1000);
    // 901 of 1000 is past 9/10, so pages 8 through 8 + 8/4 = 10 are laid out, three more, making
    // 11. The position also becomes the vertical scroll origin.
    EXPECT_EQ(doc.PageCount(), 11);
    EXPECT_EQ(doc.ScrollOrigin.Y, 901);

    // While the window moves its bars itself, their changes are no scrolls.
    Core().SetFlag(dwIgnoreScrollEvents, true);
    Core().VerScrollBarChange(10000, 10000);
    Core().HorScrollBarChange(50);
    EXPECT_EQ(doc.PageCount(), 11);
    EXPECT_EQ(doc.ScrollOrigin.Y, 901);
    EXPECT_EQ(doc.ScrollOrigin.X, 0);
}

TEST_F(DocFormLayoutTest, WhenTheCaretMayShow)
{
    AddText("some text");
    PaginateAll();
    // UpdateCaretAllowed both returns its answer and stores it in dwCaretAllowed, and focus is one
    // of its conditions.
    EXPECT_TRUE(Core().UpdateCaretAllowed());
    EXPECT_TRUE(Core().Flag(dwCaretAllowed));

    window.Focused = false;
    EXPECT_FALSE(Core().UpdateCaretAllowed());
    EXPECT_FALSE(Core().Flag(dwCaretAllowed));
    window.Focused = true;

    // A range with some extent hides the caret, while a collapsed one, start equal to end, lets it
    // show.
    doc.Selection->SetRange(0, 1, 0, 3);
    EXPECT_FALSE(Core().CanShowCaret());
    doc.Selection->SetRange(0, 1, 0, 1);
    EXPECT_TRUE(Core().CanShowCaret());

    // Cleared again afterwards, so the checks that follow see only the tracking bits.
    doc.SetFlag(dfDirectOutput, true);
    EXPECT_FALSE(Core().CanShowCaret());
    doc.SetFlag(dfDirectOutput, false);

    // A narrow tracking mode hides it; a wide one (selecting with the mouse) does not.
    window.Bits = dwPendingDrag;
    EXPECT_FALSE(Core().CanShowCaret());
    window.Bits = dwSelecting;
    EXPECT_TRUE(Core().CanShowCaret());
}

// The undo history of a modified document, and the close question it leads to.
class CloseQuestionTest : public DocFormLayoutTest
{
protected:
    // Appends an operation with that undo name and moves UndoPosition onto it, so every step
    // counts as done rather than undone.
    void Step(TUndoName name)
    {
        doc.History.push_back(std::make_unique<TOperation>(doc, name));
        doc.UndoPosition = static_cast<int32_t>(doc.History.size()) - 1;
    }
};

TEST_F(CloseQuestionTest, HarmlessChangesCloseWithoutAQuestion)
{
    // SaveMarker 0 means the first step was the last one saved, and TDoc::NoMarker means no save,
    // so every step counts. In these cases only the steps after the marker matter, and the
    // question is skipped when those steps are a header opening alone or selection locks alone.
    const struct
    {
        const char* What;
        std::vector<TUndoName> Steps;
        int32_t SaveMarker;
        TCloseQuestion Question;
    } cases[] = {
        { "modified without steps", {}, TDoc::NoMarker, TCloseQuestion::AskSave },
        { "a header opened and nothing else",
          { unHeaderAndFooter },
          TDoc::NoMarker,
          TCloseQuestion::Agree },
        { "a header opened and text typed",
          { unHeaderAndFooter, unTextInput },
          TDoc::NoMarker,
          TCloseQuestion::AskSave },
        { "a lock since the save", { unTextInput, unLockSelection }, 0, TCloseQuestion::Agree },
        { "a lock in a document never saved",
          { unLockSelection },
          TDoc::NoMarker,
          TCloseQuestion::Agree },
        { "typing since the save", { unLockSelection, unTextInput }, 0, TCloseQuestion::AskSave },
        { "a lock and more since the save",
          { unTextInput, unLockSelection },
          TDoc::NoMarker,
          TCloseQuestion::AskSave },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // History, undo position and marker are reset for each case, so no case inherits steps
        // from the one before.
        doc.History.clear();
        doc.UndoPosition = -1;
        for (const TUndoName name : c.Steps)
            Step(name);
        doc.SaveMarker = c.SaveMarker;
        // Every case is modified, so only the history decides between AskSave and Agree.
        doc.Modified = 1;
        EXPECT_EQ(Core().CloseQuestion(), c.Question);
    }
    doc.History.clear();
    doc.UndoPosition = -1;
    doc.SaveMarker = TDoc::NoMarker;

    // An unmodified document closes without a question.
    doc.Modified = 0;
    EXPECT_EQ(Core().CloseQuestion(), TCloseQuestion::Agree);
    doc.Modified = 1;
    // With dfIsDuvaveZidu set, a modified document also closes without a question.
    doc.SetFlag(dfIsDuvaveZidu, true);
    EXPECT_EQ(Core().CloseQuestion(), TCloseQuestion::Agree);
    // Customising toolbars refuses the close whatever the document's state. FormCloseQuery then
    // returns false without opening any message dialog.
    mainForm.Customizing = true;
    EXPECT_EQ(Core().CloseQuestion(), TCloseQuestion::Refuse);
    EXPECT_FALSE(Core().FormCloseQuery());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(CloseQuestionTest, TheAnswerDecides)
{
    // Outside the temporary folder, where a save in place would be turned into a Save As.
    IsolatedUserFolders folders;
    AddText("text");
    // The file name gives the question its text and the save its target. Clearing dfUntitled makes
    // the document count as having a file of its own.
    doc.FileName = folders.Data() + "/Report.rtf";
    doc.SetFlag(dfUntitled, false);
    doc.Modified = 1;

    // Cancel keeps the window open. The single question names the file and brings the window to
    // the front once.
    Answer = mrCancel;
    EXPECT_FALSE(Core().FormCloseQuery());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Document \"Report.rtf\" has been modified. Save changes?");
    EXPECT_EQ(window.BroughtToFront, 1);
    // No closes without writing the file.
    Answer = mrNo;
    EXPECT_TRUE(Core().FormCloseQuery());
    EXPECT_FALSE(std::filesystem::exists(doc.FileName));

    // Yes saves to FileName before closing and clears Modified.
    Answer = mrYes;
    EXPECT_TRUE(Core().FormCloseQuery());
    EXPECT_TRUE(std::filesystem::exists(doc.FileName));
    EXPECT_EQ(doc.Modified, 0);

    // A document without a file of its own cannot be saved here, and stays.
    doc.Modified = 1;
    doc.SetFlag(dfUntitled, true);
    EXPECT_FALSE(Core().FormCloseQuery());
}

} // namespace
