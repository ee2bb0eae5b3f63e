/*
 * Drives the table command executor through a real command manager. Each test builds or edits a
 * small document and sets the fake object dialogs' answers or the stored internal options. It then
 * asks the manager whether a command id is enabled, executes it and compares the document's text,
 * rows, selection or options with the expected result. The fixtures register the executor for the
 * object command range, make their document active, and save and restore the global options and
 * message suppression they touch, so tests may change those globals. TShownMessages swaps the
 * message presenter for a recorder that answers OK, for tests that expect a message.
 */
#include "commands/TableCommands.h"

#include "ObjectDialogsFake.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "documents/FakeDocWindows.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/VarCommandParam.h"
#include "support/IsolatedUserFolders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every message shown while it lives is noted and answered OK.
class TShownMessages
{
public:
    // Turning suppression off returns the earlier state, kept so the destructor can put it back.
    // Inside TableCommandsTest this is the fixture's suppressed state, and because members are
    // destroyed in reverse order the recorder restores it before the fixture's destructor restores
    // the original.
    TShownMessages() : m_wasSuppressed(SetMessagesSuppressed(false))
    {
        Current() = this;
        // The presenter lambda captures nothing and reaches the recorder through the static
        // Current(), so only one recorder may live at a time: a second one would take Current
        // over, and the first one's destructor would clear it.
        SetMessagePresenter([](TMsgDlgType, const std::string& text, TMsgDlgButtons) {
            Current()->Texts.push_back(text);
            return static_cast<int32_t>(mrOk);
        });
    }
    ~TShownMessages()
    {
        // The presenter is removed before Current is cleared, so no message can reach a null
        // recorder.
        SetMessagePresenter(nullptr);
        SetMessagesSuppressed(m_wasSuppressed);
        Current() = nullptr;
    }
    // Copying is barred because Current holds this object's address.
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    std::vector<std::string> Texts;

private:
    // A function-local static gives one shared slot without a definition outside the class.
    static TShownMessages*& Current()
    {
        static TShownMessages* current = nullptr;
        return current;
    }
    bool m_wasSuppressed { false };
};

// The table executor registered with a real command manager, on a shown document with
// a table of two rows of three cells after "before":
//   1 a | 2 b | 3 c | 4 row end
//   5 d | 6 e | 7 f | 8 row end
//   9 "after"
class TableCommandsTest : public EditingTest
{
protected:
    // Suppression is switched on before the body builds the table, and the previous state is kept
    // for the destructor.
    TableCommandsTest() : m_suppressed(SetMessagesSuppressed(true))
    {
        // The tests reach the executor only through the manager, by command id.
        BuildTable();
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~TableCommandsTest() override
    {
        // Puts back every internal option the tests set (flags, split counts, separators, insert
        // sizes), so later tests start from the saved values.
        GetOptions().Internal = m_savedInternal;
        SetActiveDoc(nullptr);
        SetMessagesSuppressed(m_suppressed);
    }

    // Called from the constructor and again at the start of each table-driven case. Every call
    // must give the same baseline text, so Paragraphs starts the document over from "before"
    // before the rows are added.
    void BuildTable()
    {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        build.Row({ { "a" }, { "b" }, { "c" } });
        build.Row({ { "d" }, { "e" }, { "f" } });
        build.Text("after");
        // Drops table information cached for earlier content, so row queries see the rows just
        // built.
        doc.ClearTableCache();
    }

    // Sets the stored Delete Cells answer: true sets ifDeleteCellsLeft, which shifts cells left as
    // the first test shows; false clears only that bit and keeps every other flag.
    void DeleteCellsLeft(bool left)
    {
        uint32_t& flags = GetOptions().Internal.Flags;
        // The cast makes the complement a 32-bit unsigned mask, so the & clears only
        // ifDeleteCellsLeft.
        flags = left ? flags | TInternalOptions::ifDeleteCellsLeft
                     : flags & ~static_cast<uint32_t>(TInternalOptions::ifDeleteCellsLeft);
    }

    // The paragraph alignment of a paragraph.
    int32_t Alignment(int32_t paragraph) { return doc.Par(paragraph)->Format[TParAttr::Alignment]; }
    // The paragraph must lie in a table row, because the returned row pointer is dereferenced as
    // it is. Tests pass a row's first paragraph, 1 or 5 here.
    TTableRow& Row(int32_t paragraph) { return *doc.GetTableRow(paragraph); }

    // form counts refresh requests in Updates; dialogs gives scripted answers and records what
    // each dialog was shown.
    TRecordingMainForm form;
    TObjectDialogsFake dialogs;
    TTableCommands executor;
    TCommandManager manager;

private:
    // Initialised with the other members before the constructor body runs, so it holds the options
    // as they were before any test code.
    const TInternalOptions m_savedInternal { GetOptions().Internal };
    bool m_suppressed { false };
};

// Each case rebuilds the table and sets the stored answer first. The expected texts read against
// the baseline "before|a]b]c]#d]e]f]#after": a plain paragraph ends in '|', a cell's last
// paragraph in ']', and a row end is '#'. With the caret in b, shifting up moves e into row 1 and
// empties row 2's middle cell. Shifting left leaves row 1 with a and c. Selecting a to c removes
// row 1.
TEST_F(TableCommandsTest, DeleteCellsTakesWhatTheSelectionAndTheLastAnswerSay)
{
    struct TCase
    {
        int32_t From;
        int32_t To; // the last selected paragraph; From for a caret
        bool Left;
        const char* Text;
    };
    const TCase cases[] = {
        { 2, 2, false, "before|a]e]c]#d]]f]#after" }, // a cell, shifting up
        { 2, 2, true, "before|a]c]#d]e]f]#after" },   // a cell, shifting left
        { 1, 3, false, "before|d]e]f]#after" },       // a row
    };
    for (const TCase& c : cases) {
        BuildTable();
        DeleteCellsLeft(c.Left);
        if (c.From == c.To)
            PlaceCaret(c.From, 0);
        else
            Select(c.From, 0, c.To, 2);
        // Checked first, so a disabled command fails the case instead of leaving the text
        // unchanged without notice.
        ASSERT_TRUE(manager.IsCommandEnabled(16150)) << c.Text;
        manager.ExecuteCommand(16150);
        EXPECT_EQ(Text(), c.Text);
    }
}

// The steps build on each other. Selecting a and b merges them into one cell of two paragraphs,
// "a|b]". Splitting that cell from the caret in it gives back three cells. The caret in d then
// splits the table before row 2, leaving an empty plain paragraph between the rows, "#|d".
TEST_F(TableCommandsTest, MergesSplitsCellsAndSplitsTheTable)
{
    Select(1, 0, 2, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(16110));
    manager.ExecuteCommand(16110);
    EXPECT_EQ(Text(), "before|a|b]c]#d]e]f]#after");

    // The split counts the command starts from; with them the merged cell splits back into a and
    // b.
    GetOptions().Internal.SplitCellsColumns = 2;
    GetOptions().Internal.SplitCellsRows = 1;
    PlaceCaret(1, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(16111));
    manager.ExecuteCommand(16111);
    EXPECT_EQ(Text(), "before|a]b]c]#d]e]f]#after");

    PlaceCaret(5, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(16112));
    manager.ExecuteCommand(16112);
    EXPECT_EQ(Text(), "before|a]b]c]#|d]e]f]#after");
}

// With the caret in a, the expected texts show the effects. 15910 and 15911 add an empty
// three-cell row above and below row 1. 15920 and 15921 add an empty cell left and right of a's
// column in both rows. 15930 adds one empty cell before a in row 1 only. 16160 turns the table
// into plain paragraphs with the stored separator.
TEST_F(TableCommandsTest, InsertsRowsColumnsAndCellsAndTurnsTheTableToText)
{
    struct TCase
    {
        int32_t Command;
        const char* Text;
    };
    const TCase cases[] = {
        { 15910, "before|]]]#a]b]c]#d]e]f]#after" }, { 15911, "before|a]b]c]#]]]#d]e]f]#after" },
        { 15920, "before|]a]b]c]#]d]e]f]#after" },   { 15921, "before|a]]b]c]#d]]e]f]#after" },
        { 15930, "before|]a]b]c]#d]e]f]#after" },    { 16160, "before|a|b|c|d|e|f|after" },
    };
    for (const TCase& c : cases) {
        BuildTable();
        // Set per case, so with 2 stored the 16160 case gives one paragraph per cell.
        GetOptions().Internal.TableToTextSeparator = 2;
        PlaceCaret(1, 0);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(Text(), c.Text) << c.Command;
        EXPECT_TRUE(TableFaults(doc).empty()) << c.Command;
    }
}

// Cancelling leaves both the document and the stored answers alone: each of the four
// small-question commands runs with dialogs.Ok false, and the ifDeleteCellsLeft bit survives all
// of them.
TEST_F(TableCommandsTest, TheSmallDialogsStoreTheirAnswersAndCancelChangesNothing)
{
    // Cancel: nothing changes, the options stay.
    dialogs.Ok = false;
    DeleteCellsLeft(true);
    for (const int32_t command : { 15930, 16111, 16150, 16160 }) {
        PlaceCaret(2, 0);
        manager.ExecuteCommand(command);
        EXPECT_EQ(Text(), "before|a]b]c]#d]e]f]#after") << command;
    }
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifDeleteCellsLeft, 0u);
    dialogs.Ok = true;

    // Delete Cells preselects the last answer; "up" clears it for the next time.
    dialogs.Flag = false;
    PlaceCaret(2, 0);
    manager.ExecuteCommand(16150);
    // The bit left set above is what the dialog preselects, even though the answer given is false.
    EXPECT_EQ(dialogs.ShownFlag, std::optional<bool>(true));
    EXPECT_EQ(Text(), "before|a]e]c]#d]]f]#after");
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifDeleteCellsLeft, 0u);

    // Insert Cells remembers "down".
    BuildTable();
    dialogs.Flag = true;
    PlaceCaret(2, 0);
    manager.ExecuteCommand(15930);
    // Shifting down, b's place gets an empty cell, b and e each move one row down, and a third row
    // is added to hold e.
    EXPECT_EQ(Text(), "before|a]]c]#d]b]f]#]e]]#after");
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifInsertCellsDown, 0u);
    EXPECT_TRUE(TableFaults(doc).empty());
}

// With 3 columns stored and an answer of 1 by 1, the command splits nothing and records nothing to
// undo. It still stores 2 columns and 1 row, so the next dialog starts from two columns.
TEST_F(TableCommandsTest, SplittingIntoOneCellSplitsNothingAndAsksForTwoColumnsNextTime)
{
    GetOptions().Internal.SplitCellsColumns = 3;
    dialogs.SplitCounts = std::make_pair(1, 1);
    PlaceCaret(2, 0);
    manager.ExecuteCommand(16111);
    EXPECT_EQ(Text(), "before|a]b]c]#d]e]f]#after");
    EXPECT_EQ(GetOptions().Internal.SplitCellsColumns, 2);
    EXPECT_EQ(GetOptions().Internal.SplitCellsRows, 1);
    EXPECT_FALSE(doc.CanUndo());
}

// Each case pairs the stored option with what the dialog preselects and with what is stored after
// the answer: 2 goes with csParagraphs, 44 with csCommas, ';' with csOther and 9 with csTabs. The
// Text column shows the separator the conversion then used.
TEST_F(TableCommandsTest, TableToTextStoresTheSeparatorItWasGiven)
{
    struct TCase
    {
        int32_t Stored; // the option before
        uint8_t Shown;  // what the dialog preselects
        TTableToTextChoice Answer;
        int32_t Expected;
        const char* Text;
    };
    const TCase cases[] = {
        { 2, csParagraphs, { csCommas, u"" }, 44,
          "before|a,b,c|d,e,f|after" },
        { 44, csCommas, { csOther, u";" }, ';',
          "before|a;b;c|d;e;f|after" },
        // An "Other" character that is no printable one means tabs.
        { ';', csOther, { csOther, u"\x01" }, 9,
          "before|a\tb\tc|d\te\tf|after" },
        { 9, csTabs, { csParagraphs, u"" }, 2,
          "before|a|b|c|d|e|f|after" },
    };
    for (const TCase& c : cases) {
        BuildTable();
        GetOptions().Internal.TableToTextSeparator = c.Stored;
        dialogs.TableToText = c.Answer;
        PlaceCaret(2, 0);
        manager.ExecuteCommand(16160);
        EXPECT_EQ(dialogs.ShownTableToText.Separator, c.Shown) << c.Stored;
        EXPECT_EQ(GetOptions().Internal.TableToTextSeparator, c.Expected) << c.Stored;
        EXPECT_EQ(Text(), c.Text) << c.Stored;
    }
}

// With the caret inside b (2:1), the four commands select, in order: b's cell; b and e as two
// ranges; a through row 1's end mark; a through row 2's end mark. After the last one the anchor
// sits at the table's first paragraph.
TEST_F(TableCommandsTest, SelectsTheCaretsCellColumnRowAndTable)
{
    struct TCase
    {
        int32_t Command;
        std::vector<TTextRange> Ranges;
    };
    const TCase cases[] = {
        { 15951, { Range(2, 0, 2, 2) } },
        { 15952, { Range(2, 0, 2, 2), Range(6, 0, 6, 2) } },
        { 15953, { Range(1, 0, 4, 1) } },
        { 15954, { Range(1, 0, 8, 1) } },
    };
    for (const TCase& c : cases) {
        PlaceCaret(2, 1);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        ASSERT_EQ(doc.Selection->Count(), static_cast<int32_t>(c.Ranges.size())) << c.Command;
        for (size_t i = 0; i < c.Ranges.size(); ++i)
            EXPECT_TRUE(RangesEqual(doc.Selection->Item(static_cast<int32_t>(i)), c.Ranges[i]))
                << c.Command << " range " << i;
    }
    EXPECT_EQ(doc.Anchor.Paragraph, 1);
}

// Selecting a and b and running 16124 sets both cells to centre and their paragraphs' alignment to
// 1; c and row 2 stay at top and 0. The caret alone in f changes only f's cell and paragraph. Two
// undos, one per command, restore row 1, so each command is a single undo step.
TEST_F(TableCommandsTest, CellAlignmentCentresTheSelectedCellsOnly)
{
    Select(1, 0, 2, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(16124));
    manager.ExecuteCommand(16124);
    EXPECT_EQ(Row(1).Cells[0].VertAlign, cvaCentre);
    EXPECT_EQ(Row(1).Cells[1].VertAlign, cvaCentre);
    EXPECT_EQ(Row(1).Cells[2].VertAlign, cvaTop);
    EXPECT_EQ(Row(5).Cells[0].VertAlign, cvaTop);
    EXPECT_EQ(Alignment(1), 1);
    EXPECT_EQ(Alignment(2), 1);
    EXPECT_EQ(Alignment(3), 0);

    // The caret alone: bottom right of its own cell.
    PlaceCaret(7, 0);
    manager.ExecuteCommand(16128);
    EXPECT_EQ(Row(5).Cells[2].VertAlign, cvaBottom);
    EXPECT_EQ(Alignment(7), 2);
    EXPECT_EQ(Row(5).Cells[1].VertAlign, cvaTop);

    doc.Undo(true);
    doc.Undo(true);
    EXPECT_EQ(Row(1).Cells[0].VertAlign, cvaTop);
    EXPECT_EQ(Alignment(1), 0);
}

// Selecting d and e passes the shading value through ExecuteVarCommand's parameter. f and row 1
// keep ColorAuto, and one undo returns d to ColorAuto.
TEST_F(TableCommandsTest, CellShadingColoursTheTouchedCells)
{
    constexpr int32_t Yellow = 0x00FFFF;
    Select(5, 0, 6, 2);
    TVarCommand_Param param;
    param.Value = Yellow;
    ASSERT_TRUE(manager.IsCommandEnabled(215100));
    manager.ExecuteVarCommand(215100, param);
    EXPECT_EQ(Row(5).Cells[0].Shading, Yellow);
    EXPECT_EQ(Row(5).Cells[1].Shading, Yellow);
    EXPECT_EQ(Row(5).Cells[2].Shading, ColorAuto);
    EXPECT_EQ(Row(1).Cells[0].Shading, ColorAuto);
    doc.Undo(true);
    EXPECT_EQ(Row(5).Cells[0].Shading, ColorAuto);
}

// Three rows a, d, g under "before".
class HeaderRowsTest : public TableCommandsTest
{
protected:
    // Runs after TableCommandsTest's constructor, so Paragraphs replaces its table. The one-cell
    // rows start at paragraphs 1, 3 and 5, with row ends at 2, 4 and 6, and "after" at 7.
    HeaderRowsTest()
    {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        build.Row({ { "a" } });
        build.Row({ { "d" } });
        build.Row({ { "g" } });
        build.Text("after");
        doc.ClearTableCache();
    }
    // One letter per row, top to bottom: "H" for a header row, "-" for a plain one.
    std::string Headers() { return Header(1) + Header(3) + Header(5); }
    std::string Header(int32_t paragraph) { return Row(paragraph).HeaderRow ? "H" : "-"; }
};

// Rows 2 and 3 marked as headers under a plain row 1 are cleared by the toggle. Later, selecting
// rows 1 and 2 again clears only them, giving "--H": the toggle acts on the selected rows alone,
// and one undo brings back all three.
TEST_F(HeaderRowsTest, RowsBecomeHeadersOnlyWhereTheyContinueTheTop)
{
    // The second and third rows below a plain first row: no headers there.
    Row(3).HeaderRow = 1;
    Row(5).HeaderRow = 1;
    Select(3, 0, 6, 1);
    ASSERT_TRUE(manager.IsCommandEnabled(16190));
    manager.ExecuteCommand(16190);
    EXPECT_EQ(Headers(), "---");

    // The top two rows become headers; again, they stop being headers.
    Select(1, 0, 4, 1);
    manager.ExecuteCommand(16190);
    EXPECT_EQ(Headers(), "HH-");
    // The row below the headers continues them.
    PlaceCaret(5, 0);
    manager.ExecuteCommand(16190);
    EXPECT_EQ(Headers(), "HHH");
    Select(1, 0, 4, 1);
    manager.ExecuteCommand(16190);
    EXPECT_EQ(Headers(), "--H");
    doc.Undo(true);
    EXPECT_EQ(Headers(), "HHH");
}

// The XOR against the earlier flags shows that exactly vfTableGridLines flips; the second run
// flips it back.
TEST_F(TableCommandsTest, GridlinesToggleTheViewFlag)
{
    const uint16_t before = GetOptions().View.Flags;
    ASSERT_TRUE(manager.IsCommandEnabled(16100));
    manager.ExecuteCommand(16100);
    EXPECT_EQ(GetOptions().View.Flags ^ before, TViewOptions::vfTableGridLines);
    manager.ExecuteCommand(16100);
    EXPECT_EQ(GetOptions().View.Flags, before);
}

// The caret in e still gives the dialog both rows (ShownRows 2). The changed heights go in as one
// step, so one undo returns row 1 to 0. A cancelled dialog leaves the heights at 0.
TEST_F(TableCommandsTest, TablePropertiesApplyTheDialogsRowsAsOneStep)
{
    PlaceCaret(6, 0);
    dialogs.ChangeRow = [](TTableRow& row) { row.Height = 720; };
    ASSERT_TRUE(manager.IsCommandEnabled(16000));
    manager.ExecuteCommand(16000);
    EXPECT_EQ(dialogs.ShownRows, 2u);
    EXPECT_EQ(Row(1).Height, 720);
    EXPECT_EQ(Row(5).Height, 720);
    doc.Undo(true);
    EXPECT_EQ(Row(1).Height, 0);

    dialogs.Ok = false;
    manager.ExecuteCommand(16000);
    EXPECT_EQ(Row(1).Height, 0);
}

// Any command leads to at least one refresh request on the form. With the object dialog services
// removed, 15900 and 16000 report disabled, while the four small-question commands stay enabled;
// the table-to-text run with separator 2 shows they use the stored answer.
TEST_F(TableCommandsTest, EveryCommandAsksForARefreshAndWithoutDialogsOnlyTheSmallQuestionsRun)
{
    const int32_t before = form.Updates;
    PlaceCaret(2, 0);
    manager.ExecuteCommand(15951);
    EXPECT_GT(form.Updates, before);

    SetObjectDialogServices(nullptr);
    for (const int32_t command : { 15900, 16000 })
        EXPECT_FALSE(manager.IsCommandEnabled(command)) << command;
    // The small questions take the last answer until their dialogs exist.
    for (const int32_t command : { 15930, 16111, 16150, 16160 })
        EXPECT_TRUE(manager.IsCommandEnabled(command)) << command;
    GetOptions().Internal.TableToTextSeparator = 2;
    PlaceCaret(1, 0);
    manager.ExecuteCommand(16160);
    EXPECT_EQ(Text(), "before|a|b|c|d|e|f|after");
    // Re-installs the fake removed above, so the services point at dialogs again before the
    // fixture is torn down.
    SetObjectDialogServices(&dialogs);
}

// "before", "text", "after" without a table.
class InsertTableTest : public TableCommandsTest
{
protected:
    // Runs after TableCommandsTest's constructor, so the document holds three plain paragraphs and
    // no table: 0 "before", 1 "one two", 2 "after".
    InsertTableTest()
    {
        Paragraphs({ "before", "one two", "after" });
    }
    // A selection of two ranges as a multiple selection leaves them, not normalised.
    void SelectRanges(const TTextRange& first, const TTextRange& second)
    {
        // The caret goes to the second range's end first; the selection is then resized to two and
        // both items overwritten directly.
        PlaceCaret(second.End.Paragraph, second.End.Offset);
        doc.Selection->SetCount(2);
        doc.Selection->Item(0) = first;
        doc.Selection->Item(1) = second;
    }
    // Declared after the base, so it is built after TableCommandsTest switched suppression on and
    // destroyed before the base restores it. Messages in these tests are recorded, not suppressed.
    TShownMessages messages;
};

// The dialog opens with the stored 4 by 3, and the answer 2 by 1 is stored back. A row of two
// empty cells shows up as "]]#" in the text.
TEST_F(InsertTableTest, InsertsATableOfTheChosenSizeAndRemembersIt)
{
    GetOptions().Internal.InsertTableColumns = 4;
    GetOptions().Internal.InsertTableRows = 3;
    dialogs.InsertTableAnswer = [](TInsertTableChoice& choice) {
        choice.Columns = 2;
        choice.Rows = 1;
    };
    PlaceCaret(1, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(15900));
    manager.ExecuteCommand(15900);
    EXPECT_EQ(dialogs.ShownInsertTable.Mode, TInsertTableChoice::imInsert);
    EXPECT_EQ(dialogs.ShownInsertTable.Caption, "Insert Table");
    EXPECT_EQ(dialogs.ShownInsertTable.Columns, 4);
    EXPECT_EQ(dialogs.ShownInsertTable.Rows, 3);
    EXPECT_EQ(dialogs.ShownInsertTable.MaxColumns, 63);
    EXPECT_EQ(GetOptions().Internal.InsertTableColumns, 2);
    EXPECT_EQ(GetOptions().Internal.InsertTableRows, 1);
    EXPECT_NE(Text().find("]]#"), std::string::npos) << Text();
    EXPECT_TRUE(TableFaults(doc).empty());
}

// A selection in a plain paragraph switches the dialog to convert mode with its own caption. With
// a space as the Other separator and 2 columns, "one two" becomes one row with cells "one" and
// "two".
TEST_F(InsertTableTest, ConvertsTheSelectedTextWithTheChosenSeparator)
{
    dialogs.InsertTableAnswer = [](TInsertTableChoice& choice) {
        choice.Separator = csOther;
        choice.Other.assign(1, u' ');
        choice.Columns = 2;
    };
    Select(1, 0, 1, 7);
    manager.ExecuteCommand(15900);
    EXPECT_EQ(dialogs.ShownInsertTable.Mode, TInsertTableChoice::imConvert);
    EXPECT_EQ(dialogs.ShownInsertTable.Caption, "Convert Text to Table");
    EXPECT_EQ(Text(), "before|one]two]#after");
}

// The first pair leaves a gap from 0:2 to 1:0, so the message appears and no dialog is shown. The
// second pair meets at 1:3, so the dialog is shown once and no new message is added. Ok is false
// there, so the text stays as it was.
TEST_F(InsertTableTest, AMultipleSelectionIsRefusedUnlessItsRangesTouch)
{
    // Two ranges with a gap: the message, no dialog.
    SelectRanges(Range(0, 0, 0, 2), Range(1, 0, 1, 3));
    manager.ExecuteCommand(15900);
    ASSERT_EQ(messages.Texts.size(), 1u);
    // rfind from position 0 checks only whether the text starts with the given prefix.
    EXPECT_EQ(messages.Texts[0].rfind("Currently, a number of non-contiguous fragments", 0), 0u);
    EXPECT_EQ(dialogs.InsertTableShown, 0);

    // Two ranges that meet read as one: the dialog runs.
    dialogs.Ok = false;
    SelectRanges(Range(1, 0, 1, 3), Range(1, 3, 1, 7));
    manager.ExecuteCommand(15900);
    EXPECT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(dialogs.InsertTableShown, 1);
}

// Insert Table's "Edit" choice on documents of a dispatcher with logic-only windows.
class DefaultTableTest : public ::testing::Test
{
protected:
    // Uses the global document dispatcher instead of an EditingTest document. Options are reset to
    // defaults here and in the destructor, so neither earlier nor later tests see this test's
    // options.
    DefaultTableTest()
    {
        GetOptions() = TOptions();
        windows.Logic = true;
        dispatcher.WindowFactory = &windows;
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~DefaultTableTest() override
    {
        // The dispatcher is global, so every document the test opened is closed and the fake
        // window factory detached before the fixture's members go away.
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.Flags = 0;
        SetActiveDoc(nullptr);
        GetOptions() = TOptions();
    }

    // Gives the test its own user folders.
    IsolatedUserFolders folders;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
    TRecordingMainForm form;
    TObjectDialogsFake dialogs;
    TTableCommands executor;
    TCommandManager manager;
    TShownMessages messages;
};

// The Edit choice opens a second document even though the dialog returns cancelled. The work
// document gets no table; the new document is the default table's file with a selected 10 by 10
// table, unmodified and without undo, and one hint message is shown. Running the command again
// inside that document disables the Edit choice and opens no third document.
TEST_F(DefaultTableTest, EditChoosesTheDefaultTableDocumentEvenWhenTheDialogIsCancelled)
{
    ASSERT_TRUE(dispatcher.NewDocument(std::string(), 0, false));
    // The stored entry is pointer-like, so this reference stays usable after later documents are
    // appended.
    TDoc& work = *dispatcher.Documents.back();
    dialogs.Ok = false;
    dialogs.InsertTableAnswer = [](TInsertTableChoice& choice) { choice.EditDefaults = true; };
    manager.ExecuteCommand(15900);
    EXPECT_TRUE(dialogs.ShownInsertTable.DefaultsEnabled);
    EXPECT_FALSE(dialogs.ShownInsertTable.RestoreEnabled);
    EXPECT_FALSE(work.Par(0)->IsTableParagraph());

    // A new document under the default table's path, holding a selected 10 x 10 table,
    // counting as saved and unchanged, with nothing to undo.
    ASSERT_EQ(dispatcher.Documents.size(), 2u);
    TDoc& defaults = *dispatcher.Documents.back();
    EXPECT_EQ(defaults.FileName, GetDefaultTablePath());
    TTextRange table;
    ASSERT_TRUE(defaults.GetTableRange(0, table));
    std::vector<TTableRow*> rows;
    defaults.GetTableRowsOf(0, rows);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0]->CellCount, 10);
    ASSERT_TRUE(defaults.HasSelection());
    EXPECT_TRUE(RangesEqual(defaults.Selection->Item(0), table));
    EXPECT_FALSE(defaults.NeedsSaving());
    EXPECT_FALSE(defaults.CanUndo());
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("Use the \"Table | Table Properties...\"", 0), 0u);

    // Inside the default table document its own button is off; asking again finds the
    // open document.
    SetActiveDoc(&defaults);
    // Insert Table is refused inside a table, so the caret moves to the paragraph after it, and
    // UpdateCurrentFormat follows the move before the command runs.
    defaults.SetCursorPos(table.End.Paragraph + 1, 0, 0, TDoc::scRemoveSelection);
    defaults.UpdateCurrentFormat();
    dialogs.InsertTableAnswer = nullptr;
    manager.ExecuteCommand(15900);
    EXPECT_EQ(dialogs.InsertTableShown, 2);
    EXPECT_FALSE(dialogs.ShownInsertTable.DefaultsEnabled);
    EXPECT_EQ(dispatcher.Documents.size(), 2u);
}

} // namespace
