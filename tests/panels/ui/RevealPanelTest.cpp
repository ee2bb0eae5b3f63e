/*
 * Tests for the reveal-formatting panel. The fixture builds a two-paragraph document, makes it
 * active, and puts the panel on a board at a side panel's size. It saves the internal options so
 * that each test can flip the whole-document flag and still leave the options as it found them.
 * Each test changes the document or the options, calls RefreshPage, and then reads the scope box,
 * the labels or the report box. Links in the report are found by scanning the box for a link id
 * and clicking there, so a test does not depend on where the report puts them.
 */
#include "panels/RevealPanel.h"

#include "commandbars/ToolbarMetrics.h"
#include "controls/HyperBox.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/HeaderFooters.h"
#include "support/DocumentSelection.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page at a side panel's size on the active document.
class RevealPanelTest : public EditingTest
{
protected:
    // The internal options are copied before any test changes them. The destructor writes them
    // back, so the reveal flag and the category mask do not carry over into later tests.
    RevealPanelTest() : m_savedInternal(GetOptions().Internal)
    {
        Paragraphs({ "alpha beta gamma", "delta epsilon" });
        SetActiveDoc(&doc);
        board.resize(240, 360);
        board.show();
        panel = new TRevealPanel(&board);
        panel->setGeometry(board.rect());
        panel->show();
    }
    ~RevealPanelTest() override
    {
        // This body runs before the members and the base are destroyed, so the active document is
        // cleared while doc still exists.
        SetActiveDoc(nullptr);
        GetOptions().Internal = m_savedInternal;
    }

    void SetWholeDocument(bool on)
    {
        // Only the ifRevealForDoc bit changes and the other flags keep their values. The braced
        // uint32_t makes the complement a 32-bit mask.
        uint32_t& flags = GetOptions().Internal.Flags;
        flags = on ? (flags | TInternalOptions::ifRevealForDoc)
                   : (flags & ~uint32_t { TInternalOptions::ifRevealForDoc });
    }

    // The middle of the first link of the action in the report box.
    QPoint LinkPoint(int32_t action)
    {
        // Every other pixel is probed, row by row from the top, so the first hit is the topmost
        // and then leftmost probed point of that link. The point is nudged 4 right and 2 down to
        // land inside the link.
        THyperBox& box = *panel->ReportBox();
        for (int y = 0; y < box.height(); y += 2)
            for (int x = 0; x < box.width(); x += 2)
                if (const THyperBoxHLink* link = box.LinkAtPoint(x, y);
                    link && link->LinkId == action)
                    return { x + 4, y + 2 };
        // (-1, -1) means no link has that id; callers assert x >= 0 before clicking.
        return { -1, -1 };
    }

    QWidget board;
    TRevealPanel* panel { nullptr };

private:
    TInternalOptions m_savedInternal;
};

TEST_F(RevealPanelTest, ScopeBoxNamesTheWholeDocumentOrTheEditedFooter)
{
    // With the whole-document flag on, the box has two items and the second is current. Its
    // wording then follows the context: the whole document, the edited footer, and finally a
    // selection.
    SetWholeDocument(true);
    PlaceCaret(0, 2);
    panel->RefreshPage();
    QComboBox& scope = *panel->ScopeBox();
    ASSERT_EQ(scope.count(), 2);
    EXPECT_EQ(scope.currentIndex(), 1);
    EXPECT_EQ(scope.currentText(), "of whole document");
    EXPECT_EQ(scope.itemText(0), "at current cursor position");
    EXPECT_EQ(panel->TitleLbl()->text(), "Reveal formatting");

    // A footer field is placed in the last section and marked as the one being edited, so the
    // scope names the footer. Both pointers are cleared again afterwards, which leaves the
    // document as it was.
    TField* footer = NewTestField(doc, fkHeaderFooter, 0, u"");
    doc.Sections.back()->HeadersFooters[hfFooter] = footer;
    doc.EditedHeaderFooter = footer;
    panel->RefreshPage();
    EXPECT_EQ(scope.currentText(), "of active footer");
    doc.EditedHeaderFooter = nullptr;
    doc.Sections.back()->HeadersFooters[hfFooter] = nullptr;

    // Choosing the first item limits the report to the caret.
    scope.setCurrentIndex(0);
    // Picking item 0 in the box clears the whole-document bit in the options.
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifRevealForDoc, 0u);
    SelectText(doc, 0, 0, 0, 5);
    panel->RefreshPage();
    EXPECT_EQ(scope.currentText(), "of current selection");
}

TEST_F(RevealPanelTest, AComparisonTakesThePlaceOfTheScope)
{
    SetWholeDocument(false);
    PlaceCaret(0, 2);
    panel->RefreshPage();
    EXPECT_TRUE(panel->ComparingLbl()->isHidden());
    // csFirst puts the page into a comparison. The comparing label replaces the scope box and the
    // title, and the report asks for the first fragment.
    doc.Panels.RevealCompareState = csFirst;
    panel->RefreshPage();
    EXPECT_FALSE(panel->ComparingLbl()->isHidden());
    EXPECT_TRUE(panel->ComparingLbl()->font().bold());
    EXPECT_TRUE(panel->ScopeBox()->isHidden());
    EXPECT_TRUE(panel->TitleLbl()->isHidden());
    EXPECT_NE(panel->ReportBox()->MarkupText.find("first fragment"), std::string::npos);

    // The Cancel link ends it.
    const QPoint cancel = LinkPoint(rl::CompareCancel);
    ASSERT_GE(cancel.x(), 0);
    QTest::mouseClick(panel->ReportBox(), Qt::LeftButton, Qt::NoModifier, cancel);
    EXPECT_EQ(doc.Panels.RevealCompareState, csNone);
    EXPECT_TRUE(panel->ComparingLbl()->isHidden());
    EXPECT_FALSE(panel->ScopeBox()->isHidden());
}

TEST_F(RevealPanelTest, CtrlClickLocksTheFragmentWithoutChangingTheSelection)
{
    SetWholeDocument(false);
    // The comparison is in its second step. The first fragment is offsets 6 to 10 of paragraph 0,
    // and the selection is offsets 0 to 5 of paragraph 1.
    doc.Panels.RevealCompareState = csSecond;
    doc.Panels.RevealFragment1 = { Range(0, 6, 0, 10) };
    SelectText(doc, 1, 0, 1, 5);
    panel->RefreshPage();
    const QPoint first = LinkPoint(rlSelectFragment);
    ASSERT_GE(first.x(), 0);

    // A Ctrl+click locks the fragment as a field and leaves the selection as it was. A plain click
    // on the same link selects the fragment instead.
    QTest::mouseClick(panel->ReportBox(), Qt::LeftButton, Qt::ControlModifier, first);
    // The field list is refreshed so that LockedFields includes the lock just made.
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 1u);
    EXPECT_EQ(doc.LockedFields[0]->Range.Start.Offset, 6);
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 5);

    QTest::mouseClick(panel->ReportBox(), Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 0);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 6);
}

TEST_F(RevealPanelTest, TheWholeDocumentReportWaitsForIdleAfterAnEdit)
{
    SetWholeDocument(true);
    panel->RefreshPage();
    // The request describes the whole-document report, so the test can ask the model whether the
    // document's current inputs would need a new build.
    const TRevealRequest request { .Subject = rsDocument,
                                   .WholeDocument = true,
                                   .PanelColour = ToolbarBackColor() };
    const TTextRange word = Range(0, 0, 0, 5);
    TCharFormat bold = UnsetCharFormat();
    bold[TCharAttr::Bold] = 1;
    doc.Perform(TFormatFontRequest { .Range = &word, .Format = bold });

    panel->RefreshPage();
    // After an edit, a refresh only marks a rebuild as pending, and the model still needs a build.
    EXPECT_TRUE(panel->RebuildPending());
    EXPECT_TRUE(panel->Model().NeedsBuild(RevealInputsOf(doc, request)));
    // More edits while it waits do not build either.
    doc.Perform(TFormatFontRequest { .Range = &word, .Format = UnsetCharFormat() });
    panel->RefreshPage();
    EXPECT_TRUE(panel->RebuildPending());

    // qWaitFor runs the event loop until the pending build has run, or until its timeout.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panel->RebuildPending(); }));
    EXPECT_FALSE(panel->Model().NeedsBuild(RevealInputsOf(doc, request)));
}

TEST_F(RevealPanelTest, TheBoxMenuCollapsesAndExpandsEveryCategory)
{
    panel->RefreshPage();
    THyperBox& box = *panel->ReportBox();
    box.ShowPopupMenu(box.mapToGlobal(QPoint(5, 5)));
    ASSERT_NE(box.PopupMenu(), nullptr);
    const QList<QAction*> actions = box.PopupMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // The second action sets the category mask to 0 and the first sets it to 127.
    actions[1]->trigger();
    EXPECT_EQ(GetOptions().Internal.RevealCategories, 0);
    EXPECT_EQ(box.MarkupText.find(":\v"), std::string::npos) << "a category left expanded";
    actions[0]->trigger();
    EXPECT_EQ(GetOptions().Internal.RevealCategories, 127);
    // The menu is hidden so that it does not stay open after the test.
    box.PopupMenu()->hide();
}

} // namespace
