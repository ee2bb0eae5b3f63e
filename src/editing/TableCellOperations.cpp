#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Merges the selected cells.
void TDoc::MergeCells() {}

// Splits the selected cells.
void TDoc::SplitCells() {}

// Splits the table before the selection's row.
void TDoc::SplitTable() {}

// Deletes cells, rows or the table.
void TDoc::DeleteTablePart(uint8_t) {}

// Gives the table the column layout of the table before it.
void TDoc::JoinWithPrecedingTable(int32_t) {}
