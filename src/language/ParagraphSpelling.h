#pragma once

#include "model/ParSpellingState.h"

#include <cstdint>

class TDoc;
class TPar;

// Empties the paragraph's state when it belongs to another generation than the
// manager's (making it on first use).
TParSpellingState& ResetParagraphSpellState(TPar& paragraph);
// Makes the paragraph's state stale after its text changed: its marks and checked span
// no longer fit the text, and it is checked again as if never checked.
void InvalidateParagraphSpellState(TPar& paragraph);
// Records a checked span: it joins the checked span when the two overlap or touch, or
// becomes it when nothing was checked; a span apart from the checked one is dropped
// (it will be checked again).
void AddParagraphCheckedSpan(TPar& paragraph, int32_t from, int32_t to);
// Whether from..to lies inside the checked span of the current generation.
bool ParagraphSpellingValid(const TPar& paragraph, int32_t from, int32_t to);
// Adds a mark unless one with the same start and end exists.
void AddParagraphSpellMark(TPar& paragraph, int32_t start, int32_t end, int32_t kind);

// Whether the character (a code of the paragraph's code array) at the offset ends a
// word: a separator of the character table, or an apostrophe in a language whose words
// take elisions (French, Italian), where "l'eau" is two words.
bool IsWordSeparatorAt(TDoc& doc, int32_t paragraph, uint8_t code, int32_t offset);

// The apostrophe-like character bytes: "'", "`" and the single quotation marks 145 and
// 146; the acute accent 180 too where the language's code page has it there.
bool IsApostropheChar(uint8_t code, int32_t language);
// Languages whose words take elisions ("l'eau", "dell'arte"): French and Italian.
bool IsElisionLanguage(int32_t language);
