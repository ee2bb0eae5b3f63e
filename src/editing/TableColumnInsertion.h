#pragma once

#include <cstdint>

class TDoc;

// Adds a column at boundary x (twips) of the table at the paragraph: rows with a
// boundary there get a new cell, rows that x cuts through widen that cell, rows right of
// x move right. Refused with the column-limit message when a row has no room for a cell.
void InsertColumnAtBoundary(TDoc& doc, int32_t tableParagraph, int32_t x);
