#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TPar;

// A paragraph's content stream in its canonical form, and the walks over it that the
// text, the formats and the writers share with line layout.

// Brings the stream into its canonical form (once per change): field boundaries
// before the format tags at one place, note marks outside ordinary fields, a single
// format tag per attribute between two positions and none that restates the format
// in effect, no format tags at the end. Recomputes the paragraph's content flags.
void NormalizeParagraphStream(TPar& paragraph);

// Fills the paragraph's wide text, one UTF-16 unit per position (once per change).
void BuildParagraphWideText(TPar& paragraph);

// The byte offset in the stream of the item at a position (clamped to the paragraph),
// behind the zero-width tags that precede it.
int32_t ParagraphStreamOffset(const TPar& paragraph, int32_t offset);
// The byte just behind the item of position offset - 1 (0 at offset 0, at most the stream's
// size): where the zero-width tags that stand at the offset begin.
int32_t ParagraphItemEndBefore(const TPar& paragraph, int32_t offset);

// The positions that hold Unicode characters or text in a symbol font (a SYMBOL
// field's result included), which word scanning and spelling leave alone.
std::vector<int32_t> ParagraphSymbolPositions(TPar& paragraph);

// How a list label's text gives its follower character (a tab or a blank).
enum class TLabelFollower
{
    Blank,
    Omitted,
};
// The text of the paragraph's list label, its follower character given as a blank or
// left out; empty when the paragraph has no label.
std::u16string ParagraphListLabel(TPar& paragraph, TLabelFollower follower = TLabelFollower::Blank);

// The code page that text bytes under a font of this character set are written in: a
// symbol font and a character set whose code page lies below 1250 read as 1252.
int32_t StreamCodePage(int32_t charset);

// The UTF-16 character of every byte of a single-byte code page; a byte that is only
// half of a double-byte character gives U+FFFD.
const std::array<char16_t, 256>& ByteToWideTable(int32_t codePage);
