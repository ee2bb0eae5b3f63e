#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TTableInfo;

class TCompoundFragment;
class TDoc;
struct TTableRow;
struct TTableRowSpan;

// What a selection takes of its table (TDoc::GetTableSelectionKind).
enum TTableSelectionKind : uint8_t
{
    tsCells = 0, // cells, or a caret without a table selection
    tsColumns = 1,
    tsRows = 2,
    tsWholeTable = 3,
};

// Whether cells firstA..lastA of row a and firstB..lastB of row b are as many and have
// exactly the same boundaries, left edges included.
bool CellBoundariesMatch(const TTableRow& a, int32_t firstA, int32_t lastA, const TTableRow& b,
                         int32_t firstB, int32_t lastB);
// Tells the user that a row cannot take more cells (MaxTableCells).
inline constexpr const char* ColumnLimitMessageText =
    "This operation would exceed the maximum number of columns in a table row.";
void ShowColumnLimitMessage();
// Whether a cell's range holds nothing but its end-of-cell mark.
bool IsEmptyCellRange(const TTextRange& range);

// Normalises the set and joins ranges that meet at a paragraph boundary (one ends its
// paragraph, the next starts the following one), so that a run of whole cells reads as
// one range however it was selected.
void JoinRangesAtParagraphBoundaries(const TDoc& doc, TCompoundFragment& set);
// Widens table ranges over the merged-away cells that follow their end cell in its row;
// fromCellEndOnly: only ranges that end at their cell's end.
void ExtendOverMergedAwayCells(TDoc& doc, TCompoundFragment& set, bool fromCellEndOnly);
// The last paragraph a range takes something of: an end at a paragraph's start takes
// nothing of that paragraph.
int32_t LastTouchedParagraph(const TTextRange& range);
// A row's cells from the first cell's start to the last cell's end, row mark left out;
// an empty range for a row without cells.
TTextRange RowCellsRange(const TDoc& doc, const TTableRowSpan& span);
// The left edge (twips) of a row's cell.
int32_t CellLeftEdge(const TTableRow& row, int32_t cell);
// The table that holds the selection's start, or the caret without a selection; nullptr
// outside a table.
std::shared_ptr<const TTableInfo> SelectionTable(TDoc& doc);
// The rows (indexes within the table) that the selection's cells lie in, or the caret's
// row without a selection; ascending, each once.
std::vector<int32_t> SelectedTableRows(TDoc& doc);
// The cells a row's record and its paragraphs both have.
int32_t UsedCells(const TTableRowSpan& span);
// The cell of the row that continues a vertical merge at the left edge; -1 when the
// merge ends above the row.
int32_t MergeContinuationIn(const TTableRowSpan& span, int32_t left);
