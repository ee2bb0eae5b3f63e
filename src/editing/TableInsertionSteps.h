#pragma once

#include <cstdint>

class TDoc;
struct TNewCellFormats;

// The steps the table insertion operations share.

// Adds a column at boundary x (twips) of the table at the paragraph: rows with a
// boundary there get a new cell, rows that x cuts through widen that cell, rows right of
// x move right. Refused with the column-limit message when a row has no room for a cell.
void InsertColumnAtBoundary(TDoc& doc, int32_t tableParagraph, int32_t x);

// Inserts a copy of the template row (index within the table; out of range: the
// before-row, else the last) before the row at index before (-1: after the last row), each
// new cell one empty paragraph in the formats of the template's cell, or all in
// cellFormats when given. Returns the new row's first paragraph, -1 when nothing was
// inserted.
int32_t InsertRowLike(TDoc& doc, int32_t tableParagraph, int32_t templateIndex, int32_t before,
                      const TNewCellFormats* cellFormats = nullptr);
