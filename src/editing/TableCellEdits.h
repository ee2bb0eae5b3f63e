#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class TDoc;
struct TTableRow;
struct TTableInfo;
struct TTableRowSpan;

// A cell by its row and its index in the row, within one table.
using TCellKey = std::pair<int32_t, int32_t>;

// Small recorded edits that the cell operations (delete, merge, split) build on. Each
// works on the document as it is now: callers fetch the table again after a change.

// Cell c of the row, from its first paragraph's start to its mark.
TTextRange SpanCellRange(const TDoc& doc, const TTableRowSpan& span, int32_t cell);
// Whether the record belongs to the document (a row end names it), not a stand-in the
// table cache made up for a damaged row: only those can be recorded.
bool IsStoredRow(const TDoc& doc, const TTableRow& row);
// Records new contents for rows of one table in one step, skipping stand-in records.
void RecordRows(TDoc& doc, int32_t tableParagraph, const std::vector<TTableRow*>& rows,
                const std::vector<TTableRow>& contents);

// Deletes paragraphs first..last with their marks (the caller has pushed
// dfDeleteLastCellParagraph).
void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last);
// Splits the paragraph in front of its end mark: its text ends in a paragraph mark and
// the mark moves on to a new empty paragraph after it.
void SplitBeforeMark(TDoc& doc, int32_t paragraph);
// Turns the paragraph's end mark (paragraph mark or end of cell) into the code.
void ChangeEndMark(TDoc& doc, int32_t paragraph, uint8_t code);
// Moves the block first..last, whose last paragraph carries its cell's mark, in place
// of the empty cell paragraph target (after the block); the paragraph before the block
// takes over the cell mark of the cell the block leaves.
void MoveTailIntoEmptyCell(TDoc& doc, int32_t first, int32_t last, int32_t target);
// The cells the selection takes (whole cells, row ends left out), or the caret's cell;
// withMergedBelow: a merge start also takes the cells that continue it below.
std::set<TCellKey> SelectedTableCells(TDoc& doc, const TTableInfo& table, bool withMergedBelow);
// Whether splitting the selected cells into that many columns keeps every row within
// MaxTableCells (the rows that continue a split merge below included); true outside a
// table.
bool SelectedCellsSplitFit(TDoc& doc, int32_t columns);
