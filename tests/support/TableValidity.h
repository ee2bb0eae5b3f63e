#pragma once

#include "editing/TableQueries.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// What every table must look like after an edit, checked from the paragraphs and row
// records alone (no cache, no layout), for tests and fuzz targets. Header-only and free
// of any test framework so that both can use it.

namespace table_validity {

struct TRowCells
{
    int32_t RowEnd { 0 };
    int32_t CellCount { 0 };
    std::vector<bool> EmptyCells; // a cell of one paragraph holding only its mark
    const TTableRow* Row { nullptr };
};

inline std::string At(int32_t paragraph)
{
    return "paragraph " + std::to_string(paragraph) + ": ";
}

// Cell and row marks are single positions that only ever end a paragraph.
inline void CheckMarks(const TPar& par, int32_t p, std::vector<std::string>& faults)
{
    const int32_t length = par.Length();
    if (length == 0) {
        faults.push_back(At(p) + "has no positions");
        return;
    }
    for (int32_t i = 0; i + 1 < length; ++i) {
        const uint8_t code = par.CodeAt(i);
        if (code == ccCellEnd || code == ccRowEnd || code == ccParagraphMark)
            faults.push_back(At(p) + "a paragraph, cell or row mark inside the paragraph");
    }
    const uint8_t last = par.CodeAt(length - 1);
    if (!par.IsTableParagraph() && (last == ccCellEnd || last == ccRowEnd))
        faults.push_back(At(p) + "a cell or row mark outside a table");
    if (last == ccRowEnd && length != 1)
        faults.push_back(At(p) + "a row end shares its paragraph with text");
}

inline bool BoundariesSet(const TTableRow& row, int32_t cells)
{
    for (int32_t i = 0; i < cells; ++i) {
        if (row.Cells[static_cast<size_t>(i)].Right == NotSet)
            return false;
    }
    return true;
}

// The cell of the row that spans the same columns as [left, right], -1 when none.
inline int32_t CellSpanning(const TTableRow& row, int32_t cells, int32_t left, int32_t right)
{
    for (int32_t i = 0; i < cells; ++i) {
        if (NearlyEqual(CellLeftEdge(row, i), left) &&
            NearlyEqual(row.Cells[static_cast<size_t>(i)].Right, right))
            return i;
    }
    return -1;
}

inline void CheckRecord(const TRowCells& r, std::vector<std::string>& faults)
{
    const TTableRow& row = *r.Row;
    const std::string at = At(r.RowEnd);
    if (r.CellCount < 1 || r.CellCount > MaxTableCells)
        faults.push_back(at + "a row of " + std::to_string(r.CellCount) + " cells");
    if (row.CellCount != r.CellCount)
        faults.push_back(at + "the row record counts " + std::to_string(row.CellCount) +
                         " cells, the row has " + std::to_string(r.CellCount));
    const int32_t cells = std::min(r.CellCount, row.CellsInUse());
    bool anySet = false;
    for (int32_t i = 0; i < cells; ++i)
        anySet = anySet || row.Cells[static_cast<size_t>(i)].Right != NotSet;
    if (!anySet)
        return; // boundaries not computed yet: layout spreads the cells evenly
    if (!BoundariesSet(row, cells)) {
        faults.push_back(at + "some cell boundaries are set, others not");
        return;
    }
    for (int32_t i = 0; i < cells; ++i) {
        if (row.Cells[static_cast<size_t>(i)].Right <= CellLeftEdge(row, i))
            faults.push_back(at + "cell " + std::to_string(i) + " has no width");
    }
}

// Vertical merges: a covered cell lies under a merged cell of the same columns and
// holds nothing; a merge start has a covered cell under it.
inline void CheckMerges(const std::vector<TRowCells>& rows, std::vector<std::string>& faults)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        const int32_t cells = std::min(rows[r].CellCount, row.CellsInUse());
        const bool placed = BoundariesSet(row, cells);
        for (int32_t i = 0; i < cells; ++i) {
            const TTableCell& cell = row.Cells[static_cast<size_t>(i)];
            const std::string at = At(rows[r].RowEnd) + "cell " + std::to_string(i) + " ";
            if (cell.IsMergeContinuation() && !rows[r].EmptyCells[static_cast<size_t>(i)])
                faults.push_back(at + "is covered by a merge but holds text");
            if (!placed || !cell.MergeContinuation)
                continue;
            const int32_t left = CellLeftEdge(row, i);
            if (cell.IsMergeContinuation()) {
                const bool above = r > 0 && [&] {
                    const TTableRow& up = *rows[r - 1].Row;
                    const int32_t upCells = std::min(rows[r - 1].CellCount, up.CellsInUse());
                    const int32_t c = CellSpanning(up, upCells, left, cell.Right);
                    return c >= 0 && up.Cells[static_cast<size_t>(c)].MergeContinuation;
                }();
                if (!above)
                    faults.push_back(at + "is covered by a merge that nothing above starts");
            }
            if (cell.MergeStart) {
                const bool below = r + 1 < rows.size() && [&] {
                    const TTableRow& down = *rows[r + 1].Row;
                    const int32_t downCells = std::min(rows[r + 1].CellCount, down.CellsInUse());
                    const int32_t c = CellSpanning(down, downCells, left, cell.Right);
                    return c >= 0 && down.Cells[static_cast<size_t>(c)].IsMergeContinuation();
                }();
                if (!below)
                    faults.push_back(at + "starts a merge that covers nothing below");
            }
        }
    }
}

inline void CheckHeaderRows(const std::vector<TRowCells>& rows, std::vector<std::string>& faults)
{
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].Row->HeaderRow && !rows[r - 1].Row->HeaderRow)
            faults.push_back(At(rows[r].RowEnd) + "a header row after a row that is not one");
    }
}

// Checks the table of paragraphs first..last of one story.
inline void CheckTable(const TDoc& doc, int32_t first, int32_t last, std::set<int32_t>& ids,
                       std::vector<std::string>& faults)
{
    std::vector<TRowCells> rows;
    TRowCells current;
    bool cellEmpty = true;
    int32_t cellParagraphs = 0;
    for (int32_t p = first; p <= last; ++p) {
        const TPar& par = *doc.Par(p);
        const uint8_t code = par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
        if (code == ccRowEnd) {
            if (cellParagraphs > 0)
                faults.push_back(At(p) + "a row ends inside an unfinished cell");
            const int32_t id = RowEndTagValue(par);
            current.RowEnd = p;
            current.Row = doc.TableRowById(id);
            if (!current.Row)
                faults.push_back(At(p) + "the row end names no row record");
            else if (!ids.insert(id).second)
                faults.push_back(At(p) + "the row record is named by another row too");
            if (current.Row) {
                CheckRecord(current, faults);
                rows.push_back(current);
            }
            current = {};
            cellParagraphs = 0;
            cellEmpty = true;
            continue;
        }
        ++cellParagraphs;
        cellEmpty = cellParagraphs == 1 && par.Length() == 1;
        if (code == ccCellEnd) {
            current.EmptyCells.push_back(cellEmpty);
            ++current.CellCount;
            cellParagraphs = 0;
        }
    }
    if (current.CellCount > 0 || cellParagraphs > 0)
        faults.push_back(At(last) + "the table does not end with a row end");
    CheckMerges(rows, faults);
    CheckHeaderRows(rows, faults);
}

} // namespace table_validity

// What is wrong with the document's tables, one line a fault; empty when every table
// is valid.
inline std::vector<std::string> TableFaults(const TDoc& doc)
{
    std::vector<std::string> faults;
    std::set<int32_t> ids;
    for (int story = 0; story < StoryCount; ++story) {
        const int32_t last = doc.StoryLast(story);
        for (int32_t p = doc.StoryFirst(story); p <= last; ++p) {
            table_validity::CheckMarks(*doc.Par(p), p, faults);
            if (!doc.Par(p)->IsTableParagraph())
                continue;
            int32_t end = p;
            while (end < last && doc.Par(end + 1)->IsTableParagraph()) {
                ++end;
                table_validity::CheckMarks(*doc.Par(end), end, faults);
            }
            table_validity::CheckTable(doc, p, end, ids, faults);
            p = end;
        }
    }
    return faults;
}

// The stored contents of every row record, in the order of the row ends, one line a row:
// what undo must bring back besides the paragraphs. What layout writes into a record is
// left out.
inline std::string DescribeTableRows(const TDoc& doc)
{
    std::string text;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        if (par.Length() != 1 || par.CodeAt(0) != ccRowEnd)
            continue;
        const TTableRow* row = doc.TableRowById(RowEndTagValue(par));
        if (!row) {
            text += "none\n";
            continue;
        }
        ForEachRowContentField(*row, *row, [&text](const auto& field, const auto&) {
            text += std::to_string(static_cast<int64_t>(field)) + " ";
        });
        text += "\n";
    }
    return text;
}
