#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPar;
class TSection;

enum class TPreferPrevious
{
    No,
    Yes,
};

// The byte offset in the stream of the item at a position (clamped to the paragraph),
// behind the zero-width tags that precede it.
int32_t ParagraphStreamOffset(const TPar& paragraph, int32_t offset);
// The byte just behind the item of position offset - 1 (0 at offset 0, at most the stream's
// size): where the zero-width tags that stand at the offset begin.
int32_t ParagraphItemEndBefore(const TPar& paragraph, int32_t offset);

// The index of the line that shows a position. At the first position of a wrapped line
// the line before is returned when the hint names an earlier line and either
// preferPrevious is set or that line does not end with a break: a caret at the end of a
// wrapped line belongs to the upper line.
int32_t ParagraphLineOfChar(const TPar& paragraph, int32_t offset, int32_t hint,
                            TPreferPrevious preferPrevious);

// The positions that hold Unicode characters or text in a symbol font (a SYMBOL
// field's result included), which word scanning and spelling leave alone.
std::vector<int32_t> ParagraphSymbolPositions(TPar& paragraph);

// Laid out, and the first line stands in a box.
bool ParagraphIsPlaced(const TPar& paragraph);

// The section whose break ends the paragraph; nullptr when no section break does.
TSection* ParagraphSectionTag(const TPar& paragraph);

bool ParagraphHasAutoNoteNumber(const TPar& paragraph);

// The paragraph belongs to a list of its document and its level is numbered.
bool ParagraphHasNumbering(const TPar& paragraph);

// How a list label's text gives its follower character (a tab or a blank).
enum class TLabelFollower
{
    Blank,
    Omitted,
};
// The text of the paragraph's list label, its follower character given as a blank or
// left out; empty when the paragraph has no label.
std::u16string ParagraphListLabel(TPar& paragraph, TLabelFollower follower = TLabelFollower::Blank);
