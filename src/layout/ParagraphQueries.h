#pragma once

#include "model/ParagraphStream.h"

#include <cstdint>

class TPar;
class TSection;

enum class TPreferPrevious
{
    No,
    Yes,
};

// The index of the line that shows a position. At the first position of a wrapped line
// the line before is returned when the hint names an earlier line and either
// preferPrevious is set or that line does not end with a break: a caret at the end of a
// wrapped line belongs to the upper line.
int32_t ParagraphLineOfChar(const TPar& paragraph, int32_t offset, int32_t hint,
                            TPreferPrevious preferPrevious);

// Laid out, and the first line stands in a box.
bool ParagraphIsPlaced(const TPar& paragraph);

// The section whose break ends the paragraph; nullptr when no section break does.
TSection* ParagraphSectionTag(const TPar& paragraph);

bool ParagraphHasAutoNoteNumber(const TPar& paragraph);

// The paragraph belongs to a list of its document and its level is numbered.
bool ParagraphHasNumbering(const TPar& paragraph);
