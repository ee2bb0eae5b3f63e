/*
 * Drives the Table Properties dialog through the real command path. The fixture registers itself
 * as the object-dialog service, routes the object command range to TTableCommands and makes the
 * test document active, so running command 16000 ends in ShowTablePropertiesForm. Each test builds
 * a table of one-inch cells and places the caret or a selection. ExecuteCommand does not return
 * until the modal dialog closes, so the form is handed to a callback from a zero-delay timer.
 * Assertions then read the rows back from the document, compare the serialized streams and the
 * undo stack, or inspect the form's model while it is still open.
 */
#include "dialogs/TablePropsForm.h"

#include "commands/CommandManager.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/EditingTestSupport.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableQueries.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Units.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "model/TableCache.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int32_t TablePropertiesCommand = 16000;

// The Table Properties dialog installed as the program installs it.
class TTablePropsTable : public TObjectDialogServices
{
public:
    // Registration lasts exactly as long as this object, and copying is deleted so that no second
    // instance could clear the registration when it is destroyed.
    TTablePropsTable() { SetObjectDialogServices(this); }
    ~TTablePropsTable() override { SetObjectDialogServices(nullptr); }
    TTablePropsTable(const TTablePropsTable&) = delete;
    TTablePropsTable& operator=(const TTablePropsTable&) = delete;

    bool HasTablePropertiesDialog() const override { return true; }
    // Forwards document and request to the form, so the command sees the form's own result.
    bool EditTableProperties(TDoc& doc, TRowFormatRequest& request) override
    {
        return ShowTablePropertiesForm(doc, request);
    }
};

// Clears the edit with select-all and Backspace before typing. The text then arrives as key events
// through the edit's own handlers, as a user's typing would, and replaces the old value instead of
// being appended to it.
void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// QComboBox::setCurrentIndex does not emit activated, which Qt keeps for user choices, so the
// signal is emitted by hand to reach handlers connected to it.
void Choose(QComboBox* combo, int row)
{
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

// Clicks the button in the dialog's button row, so whatever the form connects to that button runs.
void ClickOk(TTablePropsForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
}

void ClickCancel(TTablePropsForm& form)
{
    form.DlgButtons().RowButtons()[bkCancel]->click();
}

class TablePropsFormTest : public EditingTest
{
protected:
    // Measurements are forced to inches so texts such as 1" and the twip values read back are
    // fixed, one inch being 1440 twips. The remembered page is reset to the Table page so a test's
    // starting page does not depend on an earlier test.
    TablePropsFormTest() : m_savedUnit(GetOptions().General.Measurements)
    {
        GetOptions().General.Measurements = muInches;
        RememberedTablePropsPage() = tpTable;
        // Routes the object command range to executor so ExecuteCommand(16000) has a handler.
        manager.SetExecutor(TCommandRange::Objects, &executor);
        SetActiveDoc(&doc);
    }
    // Reverses the constructor's global changes, including a remembered page a test may have
    // changed.
    ~TablePropsFormTest() override
    {
        SetActiveDoc(nullptr);
        RememberedTablePropsPage() = tpTable;
        GetOptions().General.Measurements = m_savedUnit;
    }

    // A table of rows x columns cells of one inch, from paragraph 1 on.
    void BuildTable(int rows, int columns)
    {
        // Paragraph 0 holds "before", so the first row's first cell is paragraph 1, which
        // CellParagraph and TableRows rely on. Each cell's text names its row and column, e.g.
        // "r1c2".
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        for (int r = 0; r < rows; ++r) {
            std::vector<std::vector<std::string>> cells;
            for (int c = 0; c < columns; ++c)
                cells.push_back({ "r" + std::to_string(r) + "c" + std::to_string(c) });
            builder.Row(cells);
        }
        builder.Text("after");
        Settle();
        // CellParagraph uses the column count of the last table built, so it is meaningful only
        // after BuildTable.
        m_columns = columns;
    }

    int32_t CellParagraph(int32_t row, int32_t cell) const
    {
        // Each row takes columns + 1 paragraphs. With 3 columns, row 1 cell 2 is 1 + 1*4 + 2 = 7.
        return 1 + row * (m_columns + 1) + cell;
    }

    std::vector<TTableRow*> TableRows()
    {
        std::vector<TTableRow*> rows;
        // Takes the rows of the table containing paragraph 1, the one BuildTable made. Tests also
        // change rows through these pointers.
        doc.GetTableRowsOf(1, rows);
        return rows;
    }

    // Runs command 16000; the dialog it shows modally is handed to drive.
    void RunCommand(const std::function<void(TTablePropsForm&)>& drive)
    {
        // The zero-delay timer fires inside the modal loop that ExecuteCommand starts, where the
        // form is the active modal widget, and reached proves the callback ran at all. If drive
        // leaves the form open, Cancel closes it so ExecuteCommand can return. ASSERT_NE inside
        // the lambda only leaves the lambda.
        bool reached = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TTablePropsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            reached = true;
            drive(*form);
            if (form->isVisible())
                ClickCancel(*form);
        });
        timer.start(0);
        // Checked after the timer starts but before execution; if it fails the test stops and the
        // local timer is destroyed unfired.
        ASSERT_TRUE(manager.IsCommandEnabled(TablePropertiesCommand));
        manager.ExecuteCommand(TablePropertiesCommand);
        EXPECT_TRUE(reached);
    }

    // Declared first, so it is built before executor and manager and destroyed after them.
    TTablePropsTable table;
    TTableCommands executor;
    TCommandManager manager;
    TRecordedMessages messages;

private:
    // Measurement unit in effect before the fixture, restored by the destructor.
    uint8_t m_savedUnit;
    int m_columns { 0 };
};

} // namespace

TEST_F(TablePropsFormTest, ColumnWidthChangesEveryRowInOneUndoableStep)
{
    BuildTable(3, 3);
    // Caret in the second cell, so the Column page shows Column 2.
    PlaceCaret(CellParagraph(0, 1), 0);
    const std::string before = Streams();
    RunCommand([](TTablePropsForm& form) {
        form.Tabs()->setCurrentIndex(tpColumn);
        EXPECT_EQ(form.ColLbl()->text(), QStringLiteral("Column 2"));
        EXPECT_EQ(form.ColWidthCmbBx()->currentText(), QStringLiteral("Inches"));
        EXPECT_EQ(form.ColWidthEdt()->text(), QStringLiteral("1\""));
        TypeInto(*form.ColWidthEdt(), QStringLiteral("2"));
        ClickOk(form);
        EXPECT_FALSE(form.isVisible());
    });
    // Right edges are cumulative twips. The first cell keeps 1440; the second grows to 2 inches
    // and ends at 1440 + 2880 = 4320; the third moves right by the same inch to 5760. Every row
    // changes, not only the caret's.
    for (const TTableRow* row : TableRows()) {
        EXPECT_EQ(row->Cells[0].Right, 1440);
        EXPECT_EQ(row->Cells[1].Right, 4320);
        EXPECT_EQ(row->Cells[2].Right, 5760);
    }
    // One undo restores the serialized document and leaves nothing to undo, so the whole width
    // change was a single step.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(TablePropsFormTest, TablePageAndRowPageEditTheCopiesUntilOk)
{
    BuildTable(2, 2);
    PlaceCaret(CellParagraph(0, 0), 0);
    RunCommand([this](TTablePropsForm& form) {
        // Two one-inch cells give a 2" table.
        EXPECT_EQ(form.TableWidthEdt()->text(), QStringLiteral("2\""));
        EXPECT_TRUE(form.TableAlignRadBtn(taTableLeft)->isChecked());
        form.TableAlignRadBtn(taTableCentre)->click();
        // Centring the table disables the left indent.
        EXPECT_FALSE(form.LeftIndentEdt()->isEnabled());
        form.Tabs()->setCurrentIndex(tpRow);
        EXPECT_EQ(form.RowLbl()->text(), QStringLiteral("Row 1"));
        EXPECT_TRUE(form.HeaderRowChkBx()->isEnabled());
        form.RowHeightChkBx()->click();
        EXPECT_TRUE(form.RowHeightEdt()->isEnabled());
        Choose(form.RowHeightCmbBx(), 1);
        TypeInto(*form.RowHeightEdt(), QStringLiteral("0.5"));
        form.CantSplitChkBx()->click();
        // Nothing reaches the document before OK.
        EXPECT_EQ(TableRows()[0]->Height, 0);
        EXPECT_EQ(TableRows()[0]->Alignment, taTableLeft);
        ClickOk(form);
    });
    const std::vector<TTableRow*> rows = TableRows();
    // 0.5 inch is 720 twips, stored as -720 after the second height-unit choice. It lands only on
    // row 0, the caret's row, while the alignment reaches row 1 too.
    EXPECT_EQ(rows[0]->Height, -720);
    EXPECT_EQ(rows[0]->KeepTogether, 1);
    EXPECT_EQ(rows[1]->Height, 0);
    EXPECT_EQ(rows[1]->Alignment, taTableCentre);
}

TEST_F(TablePropsFormTest, NavigationMovesTheSelectionAndCancelKeepsIt)
{
    BuildTable(3, 2);
    PlaceCaret(CellParagraph(2, 0), 0);
    const std::string before = Streams();
    RunCommand([this](TTablePropsForm& form) {
        form.Tabs()->setCurrentIndex(tpRow);
        // The caret is in the third row.
        EXPECT_EQ(form.RowLbl()->text(), QStringLiteral("Row 3"));
        // Next from the last row wraps to the first and moves the caret into its first cell while
        // the dialog is still open.
        form.NextRowBtn()->click();
        EXPECT_EQ(form.RowLbl()->text(), QStringLiteral("Row 1"));
        EXPECT_EQ(doc.Caret.Paragraph, CellParagraph(0, 0));
        form.Tabs()->setCurrentIndex(tpColumn);
        // Previous from column 1 of two wraps to column 2.
        form.PrevColBtn()->click();
        EXPECT_EQ(form.ColLbl()->text(), QStringLiteral("Column 2"));
        form.CantSplitChkBx()->click();
        ClickCancel(form);
    });
    // After Cancel the selection left by navigation stays: a column selection, caret in row 0 cell
    // 1. The checkbox change is dropped, so the streams are unchanged and nothing can be undone.
    EXPECT_EQ(doc.GetTableSelectionKind(), tsColumns);
    EXPECT_EQ(doc.Caret.Paragraph, CellParagraph(0, 1));
    EXPECT_EQ(Streams(), before);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(TablePropsFormTest, OnlyTouchedInvalidNumbersKeepTheDialogOpen)
{
    BuildTable(1, 2);
    // A table wider than the edit accepts, computed from the document: no reason to refuse.
    for (TTableRow* row : TableRows())
        row->Cells[1].Right = 40000;
    PlaceCaret(CellParagraph(0, 0), 0);
    RunCommand([](TTablePropsForm& form) {
        form.Tabs()->setCurrentIndex(tpRow);
        // Only the row height field is edited, with text that is no number.
        form.RowHeightChkBx()->click();
        TypeInto(*form.RowHeightEdt(), QStringLiteral("abc"));
        form.Tabs()->setCurrentIndex(tpTable);
        // OK is pressed from the Table page. The form stays open, records one message and switches
        // to the Row page where the bad value is. The untouched table width is not checked.
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
        EXPECT_EQ(TRecordedMessages::Texts().front(), "The specified number is invalid.");
        EXPECT_EQ(form.Tabs()->currentIndex(), tpRow);
        TypeInto(*form.RowHeightEdt(), QStringLiteral("0.25"));
        ClickOk(form);
        EXPECT_FALSE(form.isVisible());
    });
    // 0.25 inch is 360 twips, and the wide cell keeps its 40000 because the width field was never
    // edited.
    EXPECT_EQ(TableRows()[0]->Height, 360);
    EXPECT_EQ(TableRows()[0]->Cells[1].Right, 40000);
}

TEST_F(TablePropsFormTest, TableWidthInPercentAppliesOnTheNextChange)
{
    BuildTable(1, 2);
    PlaceCaret(CellParagraph(0, 0), 0);
    RunCommand([this](TTablePropsForm& form) {
        const int32_t textWidth = form.Model().TextAreaWidth();
        // Guards that the text area is wider than the table's current 2880 twips.
        ASSERT_GT(textWidth, 2880);
        // Switching to percent fills RelativeWidth at once.
        Choose(form.TableWidthCmbBx(), wkiPercent);
        EXPECT_GT(form.Model().Rows()[0].RelativeWidth, 0);
        TypeInto(*form.TableWidthEdt(), QStringLiteral("50"));
        // Typing alone reflows nothing.
        EXPECT_EQ(form.Model().TableWidth(), 2880);
        // Changing the alignment applies the typed 50. Fifty percent is stored as 2500, the width
        // becomes half the text area within 2 twips of rounding, and the edit is reformatted with
        // a percent sign.
        form.TableAlignRadBtn(taTableRight)->click();
        EXPECT_EQ(form.Model().Rows()[0].RelativeWidth, 2500);
        EXPECT_NEAR(form.Model().TableWidth(), textWidth / 2, 2);
        EXPECT_EQ(form.TableWidthEdt()->text(), QStringLiteral("50%"));
        ClickOk(form);
    });
    EXPECT_EQ(TableRows()[0]->RelativeWidth, 2500);
    EXPECT_EQ(TableRows()[0]->Alignment, taTableRight);
}

TEST_F(TablePropsFormTest, TheRememberedPageOrTheSelectionChoosesThePage)
{
    BuildTable(2, 2);
    RememberedTablePropsPage() = tpCell;
    // With the Cell page remembered and a multi-cell selection, the form opens on the Cell page.
    Select(CellParagraph(0, 0), 0, CellParagraph(1, 1), 4);
    RunCommand([](TTablePropsForm& form) {
        EXPECT_EQ(form.Tabs()->currentIndex(), tpCell);
        form.Tabs()->setCurrentIndex(tpRow);
        ClickOk(form);
    });
    // OK stores the page that was showing when the dialog closed.
    EXPECT_EQ(RememberedTablePropsPage(), tpRow);
    RememberedTablePropsPage() = tpTable;
    // With the Table page remembered, selecting cell 1 of both rows, a whole column, opens the
    // Column page; RunCommand cancels afterwards.
    SelectTableCells(doc, *doc.GetTableInfo(1), { { 0, 1 }, { 1, 1 } });
    RunCommand([](TTablePropsForm& form) { EXPECT_EQ(form.Tabs()->currentIndex(), tpColumn); });
}

TEST_F(TablePropsFormTest, DefaultStoresTheEditedRowsAfterAskingAndOnlyElsewhere)
{
    IsolatedUserFolders folders;
    BuildTable(2, 2);
    PlaceCaret(CellParagraph(0, 0), 0);
    // Answers yes to the question the Default button asks.
    TRecordedMessages::Answer() = mrYes;
    RunCommand([](TTablePropsForm& form) {
        EXPECT_TRUE(form.DefBtn()->isEnabled());
        form.Tabs()->setCurrentIndex(tpRow);
        form.HeaderRowChkBx()->click();
        // Default writes the edited rows, header flag included, to the default table file,
        // although the dialog is then cancelled.
        form.DefBtn()->click();
        ClickCancel(form);
    });
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts().front(),
              "Do you want the current table properties to be used to create new tables?");
    std::unique_ptr<TDoc> stored = ReadHiddenDocument(GetDefaultTablePath());
    ASSERT_NE(stored, nullptr);
    std::vector<TTableRow*> rows;
    // In the stored document the table starts at paragraph 0.
    stored->GetTableRowsOf(0, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->HeaderRow, 1);
    // The document itself kept its rows: the dialog was cancelled.
    EXPECT_EQ(TableRows()[0]->HeaderRow, 0);

    // When the document is the default table file itself, the Default button is disabled. The name
    // is cleared again so the fixture ends with an unnamed document.
    doc.FileName = GetDefaultTablePath();
    RunCommand([](TTablePropsForm& form) { EXPECT_FALSE(form.DefBtn()->isEnabled()); });
    doc.FileName.clear();
}
