#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Inserts a table at the caret.
void TDoc::InsertTable(int32_t, int32_t, void*, uint8_t) {}

// Moves to the next cell, adding a row after the last.
void TDoc::GoToNextCell() {}

// Inserts what the table-insertion request describes.
void TDoc::InsertRowOrColumnAt() {}

// Inserts rows above or below the selected ones.
void TDoc::InsertRows(uint8_t) {}

// Inserts columns left or right of the selected ones.
void TDoc::InsertColumns(uint8_t) {}

// Inserts cells, shifting the others right or down.
void TDoc::InsertCells(uint8_t) {}
