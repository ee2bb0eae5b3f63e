#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

class TDoc;
class TLine;
class TOperation;

// Steps the Edit commands share between their source files.

// The steps pushed since the undo stamp, newest first.
std::vector<TOperation*> StepsSince(TDoc& doc, int32_t stamp);
// The steps pushed since the stamp take the undo name and undo as one.
void NameStepsAsOne(TDoc& doc, int32_t stamp, uint8_t undoName);

// The start of the first selected range, or the caret without a selection.
TTextPosition SelectionStart(const TDoc& doc);

// A selection that ends with the paragraph mark before a table gives that mark up, so that
// typing over it cannot join the text to the table.
void KeepMarkBeforeTable(TDoc& doc);

// The line of a laid-out paragraph that shows the position; nullptr before layout.
const TLine* LineAt(const TDoc& doc, const TTextPosition& position);
