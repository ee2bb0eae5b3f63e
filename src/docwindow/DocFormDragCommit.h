#pragma once

#include "model/TableRow.h"

#include <cstdint>
#include <optional>
#include <vector>

class TDocObjFormatParams;

// The arithmetic of what the document window's drags commit, without the window: new
// row contents for a table drag and new scales for a resized picture. Every division
// here has a divisor that a document can make 0 (automatic row heights, cells or tables
// without width, pictures without size); each one is guarded.

// How a column boundary drag treats the rest of the row, by the keys at the release.
enum class TBorderDragMode : uint8_t
{
    Plain = 0,     // only the boundary moves; its two cells change
    Shift = 1,     // the boundary and everything right of it move
    Ctrl = 2,      // the row keeps its edges; the cells on each side are scaled
    CtrlCells = 3, // as Ctrl, scaling only the selected cells of each side
};

// The narrowest a cell gets when a Ctrl drag shrinks the cells beside a boundary, twips.
inline constexpr int32_t MinDraggedCellWidth = 180;

// The cell of the row whose left edge nearly equals left (twips); -1 for none.
int32_t CellAtLeftEdge(const TTableRow& row, int32_t left);
// Every cell of the row continues as a vertically merged cell in the next row.
bool MergedIntoNextRow(const TTableRow& row, const TTableRow& next);

// Per cell of a row: whether a Ctrl drag scales it. Empty: every cell.
using TScaledCells = std::vector<bool>;

// The change of the boundary that a Ctrl drag can make in the row so that the narrowest
// shrinking cell keeps MinDraggedCellWidth: delta cut to what the shrinking side allows,
// keeping its sign; 0 when the boundary is not in the row.
int32_t LimitCtrlBorderDelta(const TTableRow& row, int32_t boundary, int32_t delta,
                             const TScaledCells& scaled);

// Moves the column boundary (twips) of the row by delta in the mode. A row without the
// boundary stays as it is.
void MoveColumnBoundary(TTableRow& row, int32_t boundary, int32_t delta, TBorderDragMode mode,
                        const TScaledCells& scaled = {});

// The rows a drag of the column boundary (twips) changes: each table row that may take
// part (all when mayTakePart is empty) and has the boundary, with the rows above and
// below that share it, up to a row whose cells at the boundary are vertically merged;
// in table order, each once.
std::vector<TTableRow*> BorderDragRows(const std::vector<TTableRow*>& table, int32_t boundary,
                                       const std::vector<bool>& mayTakePart);

// How far (twips) a plain drag can move the boundary in the rows so that every cell
// beside it keeps MinDraggedCellWidth; -1 on a side where no row has a cell.
struct TBorderReach
{
    int32_t Left { -1 };
    int32_t Right { -1 };

    bool operator==(const TBorderReach&) const = default;
};
TBorderReach BorderDragReach(const std::vector<TTableRow*>& rows, int32_t boundary);

// What a Shift or Ctrl column drag needs to know to go ahead.
struct TBorderDragCheck
{
    // The table's rows in order, and the rows the drag changes.
    std::vector<const TTableRow*> TableRows;
    std::vector<const TTableRow*> DragRows;
    int32_t Boundary { 0 };
    int32_t Delta { 0 };
    TBorderDragMode Mode { TBorderDragMode::Shift };
    // With Ctrl: the selection lies in this table and covers whole cells, and per drag
    // row the cells it selects.
    bool WholeCellsSelected { false };
    std::vector<TScaledCells> SelectedCells;
};

// The mode a Shift or Ctrl drag runs in (Ctrl over whole selected cells becomes
// CtrlCells), or nothing when the drag would tear a vertically merged cell apart: a
// merged cell on the side that changes reaches rows the drag does not change, or, with
// Ctrl, rows holding merged cells do not share their edges.
std::optional<TBorderDragMode> ValidateBorderDrag(const TBorderDragCheck& check);

// The height a row border drag gives the row: the snapped height in the row's height
// rule. An automatic height becomes one only when the border went down; rows whose every
// cell is merged with the row below keep MinDraggedCellWidth when made lower.
int32_t DraggedRowHeight(const TTableRow& row, int32_t snapped, bool movedDown,
                         bool allCellsMergedBelow);

// A table moved sideways: every row's edges shift so that the leftmost edge stands at
// newLeft; the rows become left aligned.
void MoveTableRows(std::vector<TTableRow>& rows, int32_t newLeft);

// A table resized: the widths scale by newWidth / oldWidth around the leftmost edge
// (any width not positive leaves them), the heights by the rows' total height plus the
// change over that total (no heights: nothing), each at most maxHeight, keeping its rule.
void ResizeTableRows(std::vector<TTableRow>& rows, int32_t newWidth, int32_t oldWidth,
                     int32_t heightChange, int32_t maxHeight);

// The scales (percent, 5 to 1000) of an object resized to a frame of the given size in
// twips; nothing when the object has no size of its own to scale.
std::optional<TDocObjFormatParams> ResizedObjectFormat(const TDocObjFormatParams& format,
                                                       int32_t frameWidth, int32_t frameHeight);
