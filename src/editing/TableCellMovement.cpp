/*
 * Defines the table-cell caret movement methods with empty bodies.
 */
#include "model/Doc.h"

void TDoc::GoToNextCell() {}

void TDoc::GoToPreviousCell(int32_t) {}

void TDoc::MoveCaretOffRowMark() {}
