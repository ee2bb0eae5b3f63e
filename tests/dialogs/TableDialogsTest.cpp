/*
 * Runs the table dialogs through the real commands and checks what each does to the document, to
 * the remembered options and to the undo history. These are insert table and convert text, split,
 * insert and delete cells, and table to text. Each test builds paragraphs or a table and clears
 * the history, then runs a command whose dialog callback types, clicks and presses OK or cancels.
 * It then compares the document text, where "|" separates paragraphs, "]" ends a cell and "#" ends
 * a row. Objects commands are routed to a TTableCommands executor, and one undo must restore the
 * earlier text exactly.
 */
#include "dialogs/TableDialogs.h"

#include "commands/CommandManager.h"
#include "commands/ObjectCommands.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/FormattingDialogs.h"
#include "documents/DefaultTable.h"
#include "editing/EditingTestSupport.h"
#include "editing/TableQueries.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/DocumentHost.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"
#include "support/SmallDialogDriving.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TableDialogsTest : public SmallDialogCommandTest
{
protected:
    // Without this executor the Objects command range, which includes the table commands, would
    // not reach table code.
    TableDialogsTest() { manager.SetExecutor(TCommandRange::Objects, &executor); }

    // A table of rows x columns one-letter cells ("a", "b"...) after "before".
    void Table(int32_t rows, int32_t columns, int32_t cellWidth = 1440)
    {
        // Resets the document to one paragraph, so a second Table call in a test replaces the
        // first table rather than adding to it. Cells are filled in row order: a 2 x 2 table reads
        // "a]b]#c]d]#".
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("before").End();
        TTableBuilder build(doc);
        char letter = 'a';
        for (int32_t r = 0; r < rows; ++r) {
            std::vector<std::vector<std::string>> cells;
            for (int32_t c = 0; c < columns; ++c)
                cells.push_back({ std::string(1, letter++) });
            build.Row(cells, cellWidth);
        }
        build.Text("after");
        // Clears cached table layouts, since the builder changes the paragraphs directly.
        doc.ClearTableCache();
        // The caret goes to "before"; tests move it into the table themselves.
        PlaceCaret(0, 0);
    }

    // Undoes one step; the document is as it was, with nothing more to undo.
    void ExpectOneUndoGivesBack(const std::string& before)
    {
        // Callers clear the history before running the command, so the command must have left
        // exactly one undo step.
        ASSERT_TRUE(doc.CanUndo());
        doc.Undo(true);
        EXPECT_EQ(Text(), before);
        EXPECT_FALSE(doc.CanUndo());
    }

    TTableCommands executor;
};

TEST_F(TableDialogsTest, InsertTableMakesTheTypedSizeAndRemembersIt)
{
    Paragraphs({ "before", "after" });
    doc.FreeHistory();
    // The remembered counts fill the form; typing 2 columns and 3 rows gives three rows of two
    // empty cells and stores both counts.
    GetOptions().Internal.InsertTableColumns = 4;
    GetOptions().Internal.InsertTableRows = 2;
    PlaceCaret(1, 0);
    RunCommand<TInsTableForm>(cmInsertTable, [](TInsTableForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Table"));
        EXPECT_FALSE(form.ParRadBtn()->isVisible()) << "no separator when inserting";
        EXPECT_EQ(form.ColEdt()->Value(), 4);
        EXPECT_EQ(form.RowEdt()->Value(), 2);
        EXPECT_TRUE(form.RowEdt()->isEnabled());
        Shoot(form, "insert-table");
        ExpectTextsWhole(form);
        TypeInto(*form.ColEdt(), QStringLiteral("2"));
        TypeInto(*form.RowEdt(), QStringLiteral("3"));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(Text(), "before|]]#]]#]]#after");
    EXPECT_EQ(GetOptions().Internal.InsertTableColumns, 2);
    EXPECT_EQ(GetOptions().Internal.InsertTableRows, 3);
    ExpectOneUndoGivesBack("before|after");
}

TEST_F(TableDialogsTest, InvalidCountsKeepInsertTableOpenAndCancelStoresNothing)
{
    Paragraphs({ "text" });
    GetOptions().Internal.InsertTableColumns = 5;
    RunCommand<TInsTableForm>(cmInsertTable, [](TInsTableForm& form) {
        // 64 columns is refused and the form stays open. The valid 3 typed next is discarded by
        // the cancel, so the stored 5 remains.
        TypeInto(*form.ColEdt(), QStringLiteral("64"));
        EXPECT_FALSE(PressOk(form));
        TypeInto(*form.ColEdt(), QStringLiteral("3"));
        form.reject();
    });
    EXPECT_EQ(GetOptions().Internal.InsertTableColumns, 5);
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_FALSE(messages.Texts().empty()) << "the box says why";
}

TEST_F(TableDialogsTest, ConvertTextProposesCommasAndMakesAThreeByThreeTable)
{
    Paragraphs({ "a,b,c", "d,e,f", "g,h,i", "after" });
    doc.FreeHistory();
    // Selects the first three paragraphs, up to column 5 of the third. A text selection turns the
    // dialog into the converter.
    Select(0, 0, 2, 5);
    RunCommand<TInsTableForm>(cmInsertTable, [](TInsTableForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Convert Text to Table"));
        EXPECT_TRUE(form.CommaRadBtn()->isChecked());
        EXPECT_EQ(form.ColEdt()->Value(), 3);
        EXPECT_EQ(form.RowEdt()->Value(), 3);
        // The row count follows from the text and the separator, so it cannot be edited.
        EXPECT_FALSE(form.RowEdt()->isEnabled());
        EXPECT_FALSE(form.OtherEdt()->isEnabled());
        Shoot(form, "convert-text-to-table");
        ExpectTextsWhole(form);
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(Text(), "a]b]c]#d]e]f]#g]h]i]#after");
    ExpectOneUndoGivesBack("a,b,c|d,e,f|g,h,i|after");
}

TEST_F(TableDialogsTest, ParagraphMarksShareTheParagraphsOutAmongTheTypedColumns)
{
    Paragraphs({ "1", "2", "3", "4", "5", "6,x", "7", "after" });
    doc.FreeHistory();
    Select(0, 0, 6, 1);
    RunCommand<TInsTableForm>(cmInsertTable, [](TInsTableForm& form) {
        // One paragraph holds a comma the others lack: paragraph marks.
        EXPECT_TRUE(form.ParRadBtn()->isChecked());
        EXPECT_EQ(form.ColEdt()->Value(), 1);
        EXPECT_EQ(form.RowEdt()->Value(), 7);
        // With paragraph marks, seven paragraphs in 3 columns need 3 rows. The last row holds "7"
        // and two empty cells.
        TypeInto(*form.ColEdt(), QStringLiteral("3"));
        EXPECT_EQ(form.RowEdt()->Value(), 3);
        // Back to commas and to the proposal they make.
        form.CommaRadBtn()->click();
        EXPECT_EQ(form.ColEdt()->Value(), 1);
        EXPECT_EQ(form.RowEdt()->Value(), 7);
        form.ParRadBtn()->click();
        TypeInto(*form.ColEdt(), QStringLiteral("3"));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(Text(), "1]2]3]#4]5]6,x]#7]]]#after");
    ExpectOneUndoGivesBack("1|2|3|4|5|6,x|7|after");
}

TEST_F(TableDialogsTest, OtherSeparatorNeedsItsCharacterAndAControlCharacterCutsParagraphs)
{
    Paragraphs({ "a;b", "c;d", "after" });
    doc.FreeHistory();
    Select(0, 0, 1, 3);
    RunCommand<TInsTableForm>(cmInsertTable, [](TInsTableForm& form) {
        form.OtherRadBtn()->click();
        EXPECT_TRUE(form.OtherEdt()->isEnabled());
        EXPECT_TRUE(form.OtherEdt()->hasFocus());
        TypeInto(*form.OtherEdt(), QStringLiteral(";"));
        // With ";", each paragraph splits into two cells.
        EXPECT_EQ(form.ColEdt()->Value(), 2) << "the proposal follows the character";
        form.OtherEdt()->clear();
        // An empty separator is refused with a message, and focus returns to the edit.
        EXPECT_FALSE(PressOk(form));
        EXPECT_TRUE(form.OtherEdt()->hasFocus());
        // A control character is no separator: the paragraphs are the cells.
        form.OtherEdt()->setText(QString(QChar(1)));
        TypeInto(*form.ColEdt(), QStringLiteral("2"));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "Please specify character to separate cells." });
    EXPECT_EQ(Text(), "a;b]c;d]#after");
    ExpectOneUndoGivesBack("a;b|c;d|after");
}

TEST_F(TableDialogsTest, DefaultPropertiesOfferRestoreOnlyWhileAStoredTableExists)
{
    // Points the user folders at a separate place, so the stored default table written below
    // cannot touch real settings.
    const IsolatedUserFolders folders;
    Paragraphs({ "text" });
    TInsertTableChoice choice;
    choice.MaxColumns = MaxTableCells;
    choice.MaxRows = 100;
    choice.RestoreEnabled = DefaultTableExists();
    {
        TInsTableForm form(choice);
        EXPECT_TRUE(form.DefBtn()->isEnabled());
        EXPECT_FALSE(form.RestoreAction()->isEnabled());
    }
    std::filesystem::create_directories(std::filesystem::path(GetDefaultTablePath()).parent_path());
    // Any file at the path is enough for DefaultTableExists, which decides whether Restore is
    // enabled.
    std::ofstream(GetDefaultTablePath()) << "{\\rtf1 }";
    choice.RestoreEnabled = DefaultTableExists();
    TInsTableForm form(choice);
    ASSERT_TRUE(form.RestoreAction()->isEnabled());
    // No: the stored table stays.
    TRecordedMessages::Answer() = mrNo;
    form.RestoreAction()->trigger();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> {
                  "Do you want to revert to the built-in default properties for new tables?" });
    EXPECT_TRUE(DefaultTableExists());
    EXPECT_TRUE(form.RestoreAction()->isEnabled());
    // Yes: "Restore" stays offered exactly while the stored table is still there.
    TRecordedMessages::Answer() = mrYes;
    form.RestoreAction()->trigger();
    // Compared with existence rather than a fixed value, so the check holds whichever way the
    // restore leaves the file.
    EXPECT_EQ(form.RestoreAction()->isEnabled(), DefaultTableExists());

    // "Edit" closes the dialog as cancelled with the request for the command.
    form.show();
    // Editing the defaults ends the dialog as cancelled, and the request shows up in
    // choice.EditDefaults.
    form.EditAction()->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_TRUE(choice.EditDefaults);
}

TEST_F(TableDialogsTest, SplitCellsRefusesARowOfMoreThanItsCellsAndSplitsOtherwise)
{
    // 62 cells of width 100 in a row, which leaves no room to split.
    Table(1, 62, 100);
    doc.FreeHistory();
    Select(1, 0, 2, 1);
    RunCommand<TSplitCellsForm>(cmSplitCells, [this](TSplitCellsForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Split Cells"));
        TypeInto(*form.ColEdt(), QStringLiteral("2"));
        TypeInto(*form.RowEdt(), QStringLiteral("1"));
        // The refusal keeps the form open, and after the cancel there is nothing to undo.
        EXPECT_FALSE(PressOk(form)) << "62 + 1 + 1 = 64 cells";
        EXPECT_EQ(
            messages.Texts(),
            std::vector<std::string> {
                "This operation would exceed the maximum number of columns in a table row." });
        form.reject();
    });
    EXPECT_FALSE(doc.CanUndo());

    Table(2, 2);
    doc.FreeHistory();
    GetOptions().Internal.SplitCellsColumns = 2;
    GetOptions().Internal.SplitCellsRows = 1;
    PlaceCaret(1, 0);
    const std::string before = Text();
    // The remembered 2 x 1 fills the form; typing 3 splits cell "a" into three, with its text kept
    // in the first, and stores 3.
    RunCommand<TSplitCellsForm>(cmSplitCells, [](TSplitCellsForm& form) {
        EXPECT_EQ(form.ColEdt()->Value(), 2);
        EXPECT_EQ(form.RowEdt()->Value(), 1);
        Shoot(form, "split-cells");
        ExpectTextsWhole(form);
        TypeInto(*form.ColEdt(), QStringLiteral("3"));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(Text(), "before|a]]]b]#c]d]#after");
    EXPECT_EQ(GetOptions().Internal.SplitCellsColumns, 3);
    ExpectOneUndoGivesBack(before);
}

TEST_F(TableDialogsTest, DeleteCellsShiftsTheChosenWayAndRemembersIt)
{
    Table(2, 2);
    doc.FreeHistory();
    // Clearing the flag makes "up" the proposed direction; choosing left sets it afterwards.
    GetOptions().Internal.Flags &= ~TInternalOptions::ifDeleteCellsLeft;
    PlaceCaret(1, 0);
    const std::string before = Text();
    RunCommand<TShiftCellsForm>(cmDeleteCells, [](TShiftCellsForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Delete Cells"));
        EXPECT_EQ(form.FirstRadBtn()->text(), QStringLiteral("Shift cells &left"));
        EXPECT_TRUE(form.SecondRadBtn()->isChecked()) << "up";
        Shoot(form, "delete-cells");
        ExpectTextsWhole(form);
        form.FirstRadBtn()->click();
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifDeleteCellsLeft, 0U);
    // Cell "a" is removed and "b" moves left, leaving the first row one cell shorter.
    EXPECT_EQ(Text(), "before|b]#c]d]#after");
    ExpectOneUndoGivesBack(before);

    // Whole rows go without a question.
    PlaceCaret(1, 0);
    manager.ExecuteCommand(cmSelectRow);
    ASSERT_EQ(doc.GetTableSelectionKind(), tsRows);
    bool asked = false;
    // Fires inside any modal loop or in the processEvents below, and closes whatever dialog is up
    // while recording that one appeared.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    manager.ExecuteCommand(cmDeleteCells);
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(Text(), "before|c]d]#after");
}

TEST_F(TableDialogsTest, InsertCellsShiftsTheChosenWayAndCancelChangesNothing)
{
    Table(2, 2);
    doc.FreeHistory();
    // With the flag cleared, "right" is proposed. Clicking down and then cancelling must not store
    // down.
    GetOptions().Internal.Flags &= ~TInternalOptions::ifInsertCellsDown;
    PlaceCaret(1, 0);
    const std::string before = Text();
    RunCommand<TShiftCellsForm>(cmInsertCells, [](TShiftCellsForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Cells"));
        EXPECT_TRUE(form.FirstRadBtn()->isChecked()) << "right";
        form.SecondRadBtn()->click();
        form.reject();
    });
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifInsertCellsDown, 0U);
    EXPECT_EQ(Text(), before);
    EXPECT_FALSE(doc.CanUndo());

    RunCommand<TShiftCellsForm>(cmInsertCells, [](TShiftCellsForm& form) {
        Shoot(form, "insert-cells");
        ExpectTextsWhole(form);
        form.SecondRadBtn()->click();
        EXPECT_TRUE(PressOk(form));
    });
    // After OK the down choice is stored, and one undo removes the inserted cells.
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifInsertCellsDown, 0U);
    EXPECT_NE(Text(), before);
    ExpectOneUndoGivesBack(before);
}

TEST_F(TableDialogsTest, TableToTextStoresTheSeparatorAControlCharacterAsATab)
{
    Table(2, 2);
    doc.FreeHistory();
    // With paragraphs stored, the edit is disabled and shows "-"; choosing another character
    // enables and focuses it.
    GetOptions().Internal.TableToTextSeparator = SeparateByParagraphs;
    PlaceCaret(1, 0);
    const std::string before = Text();
    RunCommand<TTableToTextForm>(cmTableToText, [](TTableToTextForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Convert Table to Text"));
        EXPECT_TRUE(form.ParRadBtn()->isChecked());
        EXPECT_FALSE(form.Edt()->isEnabled());
        EXPECT_EQ(form.Edt()->text(), QStringLiteral("-"));
        form.OtherRadBtn()->click();
        EXPECT_TRUE(form.Edt()->isEnabled());
        EXPECT_TRUE(form.Edt()->hasFocus());
        form.Edt()->clear();
        // An empty character is refused with the message checked below.
        EXPECT_FALSE(PressOk(form));
        TypeInto(*form.Edt(), QStringLiteral(";"));
        Shoot(form, "table-to-text");
        ExpectTextsWhole(form);
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "Please specify character to separate cells." });
    EXPECT_EQ(GetOptions().Internal.TableToTextSeparator, ';');
    // Each row becomes a paragraph, with ";" between its cells.
    EXPECT_EQ(Text(), "before|a;b|c;d|after");
    ExpectOneUndoGivesBack(before);

    // The stored character comes back checked; a control character is stored as a tab.
    PlaceCaret(1, 0);
    RunCommand<TTableToTextForm>(cmTableToText, [](TTableToTextForm& form) {
        EXPECT_TRUE(form.OtherRadBtn()->isChecked());
        EXPECT_EQ(form.Edt()->text(), QStringLiteral(";"));
        // A control character is accepted but stored as SeparateByTabs, not as itself.
        form.Edt()->setText(QString(QChar(1)));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(GetOptions().Internal.TableToTextSeparator, SeparateByTabs);
}

} // namespace
