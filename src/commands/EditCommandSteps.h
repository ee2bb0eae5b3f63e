#pragma once

#include "model/TextPosition.h"

class TDoc;
class TLine;

// Steps the Edit commands share between their source files.

// The start of the first selected range, or the caret without a selection.
TTextPosition SelectionStart(const TDoc& doc);

// A selection that ends with the paragraph mark before a table gives that mark up, so that
// typing over it cannot join the text to the table.
void KeepMarkBeforeTable(TDoc& doc);

// The line of a laid-out paragraph that shows the position; nullptr before layout.
const TLine* LineAt(const TDoc& doc, const TTextPosition& position);
