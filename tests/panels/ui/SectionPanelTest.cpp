/*
 * Tests for the section panel on a three-section document read from RTF. The fixture turns hover
 * previews on, saves the view flags and the section categories, and restores them in its
 * destructor. It updates the section bounds, makes the document active, and shows an active board
 * so that mouse events reach the list. Tests place the caret or scroll, call RefreshPage, and then
 * check the list box, the labels and the properties box. Hovering is simulated by sending mouse
 * moves to the list's viewport.
 */
#include "panels/SectionPanel.h"

#include "controls/HyperBox.h"
#include "controls/ScrollBar95.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "io/DocumentIoSupport.h"
#include "model/DocumentHost.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three sections separated by \sect. The second begins on a new page (\sbkpage), the third follows
// without a break (\sbknone), and only the first has a header.
const char* const ThreeSections = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                                  "{\\header\\pard First header\\par}\n"
                                  "\\pard Section one.\\par\n"
                                  "\\sect\\sectd\\sbkpage\n"
                                  "\\pard Section two.\\par\n"
                                  "\\sect\\sectd\\sbknone\n"
                                  "\\pard Section three.\\par}";

// The page at a side panel's size on an active document of three sections, shown and
// active, with hover previews on.
class SectionPanelTest : public EditingTest
{
protected:
    SectionPanelTest()
        : m_savedViewFlags(GetOptions().View.Flags),
          m_savedCategories(GetOptions().Internal.SectionManagerCategories)
    {
        GetOptions().View.Flags |= TViewOptions::vfControlBoardPreviews;
        EXPECT_TRUE(OpenFromMemory(doc, ThreeSections));
        // Bounds are updated after loading and before the document becomes active, so Section(n)
        // and the panel's first refresh see all three sections.
        doc.UpdateSectionBounds();
        SetActiveDoc(&doc);
        board.resize(230, 420);
        board.show();
        board.activateWindow();
        // The result of waiting is ignored. Hover tests still run if the window does not become
        // active, and only their checks would fail.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&board);
        panel = new TSectionPanel(&board);
        panel->setGeometry(board.rect());
        panel->show();
    }
    ~SectionPanelTest() override
    {
        SetActiveDoc(nullptr);
        GetOptions().View.Flags = m_savedViewFlags;
        GetOptions().Internal.SectionManagerCategories = m_savedCategories;
    }

    // The index is not checked; n must be 0, 1 or 2 for this document.
    TSection& Section(int32_t n) { return *doc.SortedSections[static_cast<size_t>(n)]; }

    void MoveOverRow(int row)
    {
        TSectionListBox& list = *panel->ListBox();
        const QPoint point = list.visualItemRect(list.item(row)).center();
        QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The move goes to the viewport, where the list's mouse handling receives it, with no
        // button held.
        QApplication::sendEvent(list.viewport(), &move);
    }

    QWidget board;
    TSectionPanel* panel { nullptr };

private:
    uint32_t m_savedViewFlags;
    uint8_t m_savedCategories;
};

TEST_F(SectionPanelTest, ListsTheSectionsWithTheCaretsHighlighted)
{
    // With the caret at the start of section 1, row 1 is current and highlighted. Rows are 18
    // pixels at 100 % scaling.
    doc.SetCursorPos(Section(1).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    panel->RefreshPage();
    TSectionListBox& list = *panel->ListBox();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(panel->HighlightedSection(), 1);
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), ScaleToUiFont(18));
    EXPECT_EQ(panel->SectionsLbl()->text(), "Sections:");
    EXPECT_TRUE(panel->SectionsLbl()->font().bold());
    EXPECT_EQ(panel->PropertiesLbl()->text(), "Section properties:");
    // The properties box sits below the list, and the list is at most 100 pixels tall.
    EXPECT_GT(panel->PropertiesBox()->y(), list.geometry().bottom());
    EXPECT_LE(list.height(), 100);

    // A refresh that finds nothing changed leaves the list alone.
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    // Spies on the model's row inserts and on the current row. A second refresh with nothing
    // changed must emit neither.
    QSignalSpy current(&list, &QListWidget::currentRowChanged);
    panel->RefreshPage();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(current.count(), 0);
}

TEST_F(SectionPanelTest, ChoosingARowOrASectionLinkMovesTheHighlight)
{
    panel->RefreshPage();
    // Setting the current row moves the highlight at once, and the next refresh keeps it.
    panel->ListBox()->setCurrentRow(2);
    EXPECT_EQ(panel->HighlightedSection(), 2) << "before the refresh";
    panel->RefreshPage();
    EXPECT_EQ(panel->HighlightedSection(), 2);
    // The Section link in the report moves the list and the highlight back to row 0.
    panel->ClickLink(SectionLinkId(TSectionReportLink::Section));
    panel->RefreshPage();
    EXPECT_EQ(panel->ListBox()->currentRow(), 0);
    EXPECT_EQ(panel->HighlightedSection(), 0);
}

TEST_F(SectionPanelTest, HoveringPreviewsAnotherSectionButNotTheCaretsOwn)
{
    // The caret is in section 0. Hovering its own row starts no preview, while row 2 does, and a
    // Leave event ends it.
    doc.SetCursorPos(Section(0).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    panel->RefreshPage();
    MoveOverRow(0);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    MoveOverRow(2);
    EXPECT_NE(doc.SelectionPreviewState, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel->ListBox(), &leave);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
}

TEST_F(SectionPanelTest, EachDocumentKeepsTheReportsScrollPosition)
{
    doc.PaginateAll();
    panel->RefreshPage();
    THyperBox& box = *panel->PropertiesBox();
    ASSERT_GT(static_cast<int32_t>(box.Layout().Lines.size()), box.VisibleLines() + 2);
    TScrollBar95& bar = *box.BoxScrollBar();
    bar.SetPosition(2);
    // OnChange is called by hand, as a user scroll would call it, and it stores the position in
    // the document's panel state.
    bar.OnChange(&bar);
    EXPECT_EQ(doc.Panels.SectionReportTopLine, 2);

    {
        // A second document gets its own scroll position, starting at 0. It is made inactive again
        // before the scope ends and destroys it.
        TDoc other;
        ASSERT_TRUE(OpenFromMemory(other, ThreeSections));
        SetActiveDoc(&other);
        panel->RefreshPage();
        EXPECT_EQ(box.TopLine(), 0);
        SetActiveDoc(&doc);
    }
    // The other document is gone; nothing of the page points into it.
    panel->RefreshPage();
    EXPECT_EQ(box.TopLine(), 2);
    // A resize lays the report out again but keeps the document's top line.
    panel->resize(panel->width() + 10, panel->height());
    EXPECT_EQ(box.TopLine(), 2);
}

TEST_F(SectionPanelTest, TheBoxMenuCollapsesAndExpandsEveryCategory)
{
    panel->RefreshPage();
    THyperBox* box = panel->PropertiesBox();
    box->ShowPopupMenu(box->mapToGlobal(QPoint(5, 5)));
    QMenu* menu = box->PopupMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "&Expand All");
    EXPECT_EQ(actions[1]->text(), "&Collapse All");
    // Collapse All sets the category mask to 0, and Expand All sets it to 63.
    actions[1]->trigger();
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 0);
    actions[0]->trigger();
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 63);
    menu->hide();
}

} // namespace
