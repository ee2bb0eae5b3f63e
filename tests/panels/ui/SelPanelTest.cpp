/*
 * Tests for the selection panel on a two-paragraph document. The fixture turns hover previews on,
 * saves the view flags, and shows an active board so that mouse events reach the list. Tests set
 * selections with SelectRanges, or lock them through a toggle request, and then call RefreshPage.
 * They check the caption label and the list box. Hover and double-click go to the list's viewport.
 */
#include "panels/SelPanel.h"

#include "editing/EditingTestSupport.h"
#include "support/DocumentSelection.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A panel of a side panel's size on the active document, shown and active, with hover
// previews on.
class SelPanelTest : public EditingTest
{
protected:
    SelPanelTest() : m_savedViewFlags(GetOptions().View.Flags)
    {
        GetOptions().View.Flags |= TViewOptions::vfControlBoardPreviews;
        Paragraphs({ "alpha beta gamma", "delta epsilon" });
        SetActiveDoc(&doc);
        board.resize(220, 300);
        board.show();
        board.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&board);
        panel = new TSelPanel(&board);
        panel->setGeometry(board.rect());
        panel->show();
    }
    ~SelPanelTest() override
    {
        SetActiveDoc(nullptr);
        GetOptions().View.Flags = m_savedViewFlags;
    }

    void MoveOverRow(int row)
    {
        TSelListBox& list = *panel->ListBox();
        const QPoint point = list.visualItemRect(list.item(row)).center();
        QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }

    QWidget board;
    TSelPanel* panel { nullptr };

private:
    uint16_t m_savedViewFlags;
};

TEST_F(SelPanelTest, ShowsTheSelectedRangesInRowsTwiceTheTextHeight)
{
    // With only a caret, the caption says there are no fragments, is not bold, and the list is
    // hidden.
    PlaceCaret(0, 1);
    panel->RefreshPage();
    EXPECT_EQ(panel->CaptionLbl()->text(), "<No selected fragments>");
    EXPECT_FALSE(panel->CaptionLbl()->font().bold());
    EXPECT_TRUE(panel->ListBox()->isHidden());

    // Three ranges give three rows in single-selection mode. Each row is twice the font height,
    // and the list starts on the pixel below the caption.
    SelectRanges(doc, { Range(0, 0, 0, 5), Range(0, 11, 0, 16), Range(1, 0, 1, 5) });
    panel->RefreshPage();
    EXPECT_EQ(panel->CaptionLbl()->text(), "Selected fragments (3):");
    EXPECT_TRUE(panel->CaptionLbl()->font().bold());
    TSelListBox& list = *panel->ListBox();
    ASSERT_FALSE(list.isHidden());
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 2 * panel->fontMetrics().height());
    EXPECT_EQ(list.geometry().top(), panel->CaptionLbl()->geometry().bottom() + 1);

    // Fewer ranges take the surplus rows away.
    SelectRanges(doc, { Range(1, 6, 1, 13) });
    // A single range leaves one row, and the caption count drops to match.
    panel->RefreshPage();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(panel->CaptionLbl()->text(), "Selected fragments (1):");
}

TEST_F(SelPanelTest, HighlightedLockedRowsAreTheChosenFragments)
{
    // Each range is selected on its own and then locked, so two locked fields result. With locked
    // fragments, the caption says so and the list allows extended selection.
    for (const TTextRange& range : { Range(1, 0, 1, 5), Range(0, 6, 0, 10) }) {
        SelectRanges(doc, { range });
        doc.Perform(TToggleSelectionLockRequest {});
    }
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 2u);
    panel->RefreshPage();
    TSelListBox& list = *panel->ListBox();
    EXPECT_EQ(panel->CaptionLbl()->text(), "Locked fragments (2):");
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(panel->HasSelectedLockedFragment());

    // Rows are selected in the order 1 then 0, yet the chosen fields come back as [0, 1], which is
    // row order rather than click order.
    list.item(1)->setSelected(true);
    list.item(0)->setSelected(true);
    EXPECT_TRUE(panel->HasSelectedLockedFragment());
    EXPECT_EQ(panel->ChosenLockedFragments(),
              (std::vector<TField*> { doc.LockedFields[0], doc.LockedFields[1] }));

    // The rows of another document choose nothing in the active one.
    TDoc other { TDocVisibility::WithWindow };
    // The rows still show doc, but once another document is active, no locked fragment is chosen.
    SetActiveDoc(&other);
    EXPECT_TRUE(panel->ChosenLockedFragments().empty());
}

TEST_F(SelPanelTest, HoverPreviewsARowAndDoubleClickGoesThere)
{
    SelectRanges(doc, { Range(0, 0, 0, 5), Range(1, 6, 1, 13) });
    panel->RefreshPage();
    TSelListBox& list = *panel->ListBox();

    // Hovering row 1 previews its range, paragraph 1 at offset 6, and leaving the list ends the
    // preview.
    MoveOverRow(1);
    EXPECT_NE(doc.SelectionPreviewState, 0);
    EXPECT_EQ(doc.PreviewSet->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc.PreviewSet->Item(0).Start.Offset, 6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    EXPECT_EQ(doc.SelectionPreviewState, 0);

    // Previews off: none starts.
    GetOptions().View.Flags &= ~TViewOptions::vfControlBoardPreviews;
    MoveOverRow(1);
    EXPECT_EQ(doc.SelectionPreviewState, 0);

    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    // A double-click puts the caret at the start of the row's range and keeps both ranges
    // selected.
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 6);
    EXPECT_EQ(doc.Selection->Count(), 2);
}

} // namespace
