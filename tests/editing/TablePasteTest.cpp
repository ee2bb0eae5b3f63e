#include "UndoCheckingTest.h"
#include "editing/PasteData.h"
#include "foundation/MessageDialog.h"
#include "model/TableCache.h"
#include "support/RecordedMessages.h"
#include "support/TableValidity.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string ColumnLimitText =
    "This operation would exceed the maximum number of columns in a table row.";

// RTF of a table: rows of cells, each cell width twips wide; a table selection type when
// given.
std::string TableRtf(const std::vector<std::vector<std::string>>& rows, int32_t width,
                     int32_t selectionType = -1)
{
    std::string rtf = "{\\rtf1\\ansi ";
    if (selectionType >= 0)
        rtf += "\\tblseltype" + std::to_string(selectionType) + " ";
    for (const std::vector<std::string>& row : rows) {
        rtf += "\\trowd";
        for (size_t c = 0; c < row.size(); ++c)
            rtf += "\\cellx" + std::to_string(width * static_cast<int32_t>(c + 1));
        rtf += " ";
        for (const std::string& cell : row)
            rtf += "\\intbl " + cell + "\\cell ";
        rtf += "\\row ";
    }
    return rtf + "}";
}

std::vector<std::string> Cells(int32_t count, const std::string& prefix)
{
    std::vector<std::string> cells;
    for (int32_t i = 0; i < count; ++i)
        cells.push_back(prefix + std::to_string(i));
    return cells;
}

class TablePasteTest : public UndoCheckingTest
{
protected:
    TablePasteTest() { SetMessagesSuppressed(false); }

    // A table of rows (cells of one paragraph each, cellWidth wide) and a paragraph after.
    void Table(const std::vector<std::vector<std::string>>& rows, int32_t cellWidth = 1440)
    {
        KeepOnlyFirstMainParagraph(doc);
        // The document's first paragraph goes: the table takes its place.
        FreeParagraph(doc.Par(0));
        doc.Paragraphs.erase(doc.Paragraphs.begin());
        --doc.StoryCounts[siMainText];
        TTableBuilder builder(doc);
        for (const std::vector<std::string>& row : rows) {
            std::vector<std::vector<std::string>> cells;
            for (const std::string& cell : row)
                cells.push_back({ cell });
            builder.Row(cells, cellWidth);
        }
        builder.Text("after");
        Settle();
    }

    // Pastes the RTF as a paste command, with the caret or selection as the test left
    // them; checks that undo and redo take it back and forth and that the tables are
    // sound. Returns whether anything was pasted.
    bool Paste(const std::string& rtf, int32_t command = TPasteData::pcPaste)
    {
        const bool recorded = RunAndUndo([&] {
            TPasteData data;
            data.SourceKind = TPasteData::psMemory;
            data.Command = command;
            data.Memory.AppendString(rtf);
            doc.Perform(TPasteRequest { data });
        });
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        return recorded;
    }

    const TTableRow& RowRecord(int32_t row)
    {
        const auto table = doc.GetTableInfo(0);
        return *table->Rows[static_cast<size_t>(row)].Row;
    }

    int32_t RowCount() { return static_cast<int32_t>(doc.GetTableInfo(0)->Rows.size()); }

    // Cell cell of row merges with the same cell of the row below, which is merged away.
    void MergeDown(int32_t row, int32_t cell)
    {
        const auto table = doc.GetTableInfo(0);
        const auto cellOf = [&](int32_t r) -> TTableCell& {
            TTableRow& record = *doc.TableRowById(table->Rows[static_cast<size_t>(r)].Row->Id);
            return record.Cells[static_cast<size_t>(cell)];
        };
        // A merge's first cell carries both marks.
        cellOf(row).MergeStart = 1;
        cellOf(row).MergeContinuation = 1;
        cellOf(row + 1).MergeContinuation = 1;
        ++doc.ChangeCounter;
        Settle();
    }

private:
    TRecordedMessages m_messages;
};

TEST_F(TablePasteTest, NewColumnsGoInFrontOfTheCaretsCellWithTheirWidths)
{
    Table({ { "a", "b", "c" }, { "d", "e", "f" } }, 1000);
    PlaceCaret(1, 0); // cell "b" of the first row
    EXPECT_TRUE(Paste(TableRtf({ { "x", "y" }, { "z", "w" } }, 700),
                      TPasteData::pcPasteAsNewColumns));
    EXPECT_EQ(Text(), "a]x]y]b]c]#d]z]w]e]f]#after");
    const TTableRow& row = RowRecord(0);
    ASSERT_EQ(row.CellCount, 5);
    const int32_t rights[] = { 1000, 1700, 2400, 3400, 4400 };
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(row.Cells[static_cast<size_t>(i)].Right, rights[i]) << i;
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(TablePasteTest, NewColumnsStopAtTheRowCellLimit)
{
    struct TCase
    {
        const char* Name;
        int32_t TargetCells;
        int32_t PastedCells;
        bool Pasted;
    };
    const TCase cases[] = {
        { "64 cells would be reached", 40, 24, false },
        { "63 cells fit", 40, 23, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        Table({ Cells(c.TargetCells, "t") }, 100);
        PlaceCaret(0, 0);
        EXPECT_EQ(Paste(TableRtf({ Cells(c.PastedCells, "p") }, 100),
                        TPasteData::pcPasteAsNewColumns),
                  c.Pasted);
        EXPECT_EQ(TRecordedMessages::Texts(), c.Pasted
                                                  ? std::vector<std::string> {}
                                                  : std::vector<std::string> { ColumnLimitText });
        EXPECT_EQ(RowRecord(0).CellCount,
                  c.Pasted ? c.TargetCells + c.PastedCells : c.TargetCells);
    }
}

// Rows added as copies of the last row receive cells too: they are counted before
// anything changes.
TEST_F(TablePasteTest, NewColumnsCountTheRowsTheyAdd)
{
    Table({ { "a" }, { "b" } }, 100);
    PlaceCaret(0, 0);
    EXPECT_FALSE(Paste(TableRtf({ { "x" }, { "y" }, Cells(MaxTableCells, "z") }, 50),
                       TPasteData::pcPasteAsNewColumns));
    EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { ColumnLimitText });
    EXPECT_EQ(Text(), "a]#b]#after");
}

TEST_F(TablePasteTest, PasteCellsAddsTheRowsTheTableLacks)
{
    Table({ { "a", "b", "c" }, { "d", "e", "f" } });
    PlaceCaret(4, 0); // the last row's first cell
    EXPECT_TRUE(Paste(TableRtf({ { "1", "2", "3" }, { "4", "5", "6" }, { "7", "8", "9" } }, 1440),
                      TPasteData::pcPasteCells));
    EXPECT_EQ(Text(), "a]b]c]#1]2]3]#4]5]6]#7]8]9]#after");
    EXPECT_EQ(RowCount(), 4);
}

TEST_F(TablePasteTest, PasteCellsWidensAShortRow)
{
    Table({ { "a", "b" } }, 1000);
    PlaceCaret(1, 0); // cell "b"
    EXPECT_TRUE(Paste(TableRtf({ { "1", "2" } }, 600), TPasteData::pcPasteCells));
    EXPECT_EQ(Text(), "a]1]2]#after");
    const TTableRow& row = RowRecord(0);
    ASSERT_EQ(row.CellCount, 3);
    EXPECT_EQ(row.Cells[1].Right, 2000); // the overwritten cell keeps its boundary
    EXPECT_EQ(row.Cells[2].Right, 2600); // the new one is as wide as the pasted one
}

TEST_F(TablePasteTest, NewRowsGoBeforeTheCaretsRow)
{
    Table({ { "a", "b" }, { "c", "d" } });
    PlaceCaret(3, 0); // cell "c"
    EXPECT_TRUE(Paste(TableRtf({ { "1", "2" } }, 1440), TPasteData::pcPasteAsNewRows));
    EXPECT_EQ(Text(), "a]b]#1]2]#c]d]#after");
}

TEST_F(TablePasteTest, CellContentsLoseTheirTableStructure)
{
    Table({ { "a", "b" } });
    PlaceCaret(1, 1); // after "b"
    EXPECT_TRUE(Paste(TableRtf({ { "1", "2" } }, 1440), TPasteData::pcPasteAsCellContents));
    EXPECT_EQ(Text(), "a]b1|2|]#after");
}

// A caret in a table: the kind of table selection the data were copied from picks the mode.
TEST_F(TablePasteTest, PasteAtACaretInATableFollowsTheCopiedSelection)
{
    struct TCase
    {
        const char* Name;
        int32_t SelectionType;
        int32_t Caret;
        const char* Result;
    };
    const TCase cases[] = {
        { "cells overwrite", 0, 3, "a]b]#1]2]#after" },
        { "columns in the first row become columns", 1, 0, "1]2]a]b]#c]d]#after" },
        { "columns below overwrite", 1, 3, "a]b]#1]2]#after" },
        { "rows become rows", 2, 3, "a]b]#1]2]#c]d]#after" },
        { "a table without a kind becomes rows", -1, 3, "a]b]#1]2]#c]d]#after" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Table({ { "a", "b" }, { "c", "d" } });
        PlaceCaret(c.Caret, 0);
        EXPECT_TRUE(Paste(TableRtf({ { "1", "2" } }, 1440, c.SelectionType)));
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(TablePasteTest, TabbedValuesSpreadOverWholeCells)
{
    Table({ { "a", "b" }, { "c", "d" } });
    Select(0, 0, 5, 0); // all four cells
    EXPECT_TRUE(Paste("{\\rtf1\\ansi x\\tab y\\par}"));
    EXPECT_EQ(Text(), "x]y]#x]y]#after");
}

TEST_F(TablePasteTest, ATableFillsASelectedBlockOfCells)
{
    Table({ { "a", "b", "c" }, { "d", "e", "f" } });
    Select(1, 0, 6, 1); // b, c, e and f
    EXPECT_TRUE(Paste(TableRtf({ { "1", "2" } }, 1440)));
    EXPECT_EQ(Text(), "a]1]2]#d]1]2]#after");
}

// Data pasted over whole cells (spread over them) or over ranges that stay within cells
// (each range replaced): what the table looks like afterwards. Fixture: cells a, b / c, d
// (paragraphs 0, 1 / 3, 4, row ends 2 and 5) and "after" (6). Ranges are (paragraph,
// offset, paragraph, offset).
TEST_F(TablePasteTest, PastingOverCellsKeepsTheTableSound)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::array<int32_t, 4>> Ranges;
        const char* Rtf;
        const char* Result;
        bool MergeFirstColumn { false };
    };
    const std::array<int32_t, 4> allCells { 0, 0, 5, 0 };
    const TCase cases[] = {
        { "paragraphs go one a cell, from the first again",
          { allCells },
          "{\\rtf1\\ansi 1\\par 2\\par 3\\par}",
          "1]2]#3]1]#after" },
        { "a paragraph without a tab keeps them whole",
          { allCells },
          "{\\rtf1\\ansi x\\tab y\\par z\\par}",
          "x\ty]z]#x\ty]z]#after" },
        { "the last paragraph needs no end",
          { allCells },
          "{\\rtf1\\ansi 1\\par 2}",
          "1]2]#1]2]#after" },
        { "a merged-away cell is passed over",
          { allCells },
          "{\\rtf1\\ansi 1\\par 2\\par 3\\par}",
          "1]2]#]3]#after",
          true },
        { "a formatted paragraph takes the cell's format",
          { allCells },
          "{\\rtf1\\ansi \\qr 1\\par}",
          "1]1]#1]1]#after" },
        { "a word in a cell", { { 1, 0, 1, 1 } }, "{\\rtf1\\ansi x}", "a]x]#c]d]#after" },
        { "paragraphs over a whole cell end where it ends",
          { { 1, 0, 1, 2 } },
          "{\\rtf1\\ansi x\\par y\\par}",
          "a]x|y]#c]d]#after" },
        { "paragraphs over a whole cell without a last end",
          { { 1, 0, 1, 2 } },
          "{\\rtf1\\ansi x\\par y}",
          "a]x|y]#c]d]#after" },
        { "paragraphs into part of a cell",
          { { 1, 0, 1, 1 } },
          "{\\rtf1\\ansi x\\par y}",
          "a]x|y]#c]d]#after" },
        { "ranges in two cells",
          { { 1, 0, 1, 1 }, { 4, 0, 4, 1 } },
          "{\\rtf1\\ansi x}",
          "a]x]#c]x]#after" },
        { "a range in a cell and one outside",
          { { 1, 0, 1, 1 }, { 6, 0, 6, 5 } },
          "{\\rtf1\\ansi x}",
          "a]x]#c]d]#x" },
    };
    constexpr int32_t Centred = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A cell merged away holds nothing.
        Table({ { "a", "b" }, { c.MergeFirstColumn ? "" : "c", "d" } });
        if (c.MergeFirstColumn)
            MergeDown(0, 0);
        // The second cell is centred: its paragraph keeps that whatever comes in.
        doc.Par(1)->Format[TParAttr::Alignment] = Centred;
        if (c.Ranges.size() == 1) {
            const auto& r = c.Ranges.front();
            Select(r[0], r[1], r[2], r[3]);
        } else {
            doc.Selection->SetCount(static_cast<int32_t>(c.Ranges.size()));
            for (size_t i = 0; i < c.Ranges.size(); ++i) {
                const auto& r = c.Ranges[i];
                doc.Selection->Item(static_cast<int32_t>(i)) = Range(r[0], r[1], r[2], r[3]);
            }
            doc.Caret = doc.Selection->Item(0).Start;
            doc.UpdateCurrentFormat();
        }
        EXPECT_TRUE(Paste(c.Rtf));
        EXPECT_EQ(Text(), c.Result);
        // Whatever came in belongs to the table, and a spread leaves every cell its format.
        const bool spread = c.Ranges.front() == allCells;
        const int32_t tableLast = doc.StoryLast(siMainText) - 1;
        for (int32_t p = 0; p < tableLast; ++p) {
            EXPECT_GT(doc.Par(p)->Format[TParAttr::InTable], 0) << "paragraph " << p;
            if (spread) {
                EXPECT_EQ(doc.Par(p)->Format[TParAttr::Alignment], p == 1 ? Centred : 0)
                    << "paragraph " << p;
            }
        }
    }
}

} // namespace
