#pragma once

#include "model/PostActions.h"
#include "model/TableRow.h"

#include <cstdint>
#include <vector>

// Where the view goes after rows changed: a point in twips from the layout box of the
// line that shows Position, one for the change undone and one for the change made
// (again); an X of NoAnchor leaves the view to follow the caret.
struct TRowScrollPoints
{
    TTextPosition Position {};
    int32_t UndoX { NoAnchor };
    int32_t UndoY { 0 };
    int32_t RedoX { NoAnchor };
    int32_t RedoY { 0 };
};

// New contents for rows of one table (TDoc::FormatRows). Rows are named by id, never by
// address, so that a request or a recorded step stays valid while records move.
struct TRowFormatRequest
{
    std::vector<int32_t> RowIds;
    // One per row, in the order of RowIds: the row's new contents. What layout keeps in
    // a record (fitted widths, row numbers, links) is not read.
    std::vector<TTableRow> Contents;
    int32_t Alignment { -1 }; // paragraph alignment for the cells' paragraphs; -1 none
    int32_t TableParagraph { 0 };
    TRowScrollPoints Scroll;
};
