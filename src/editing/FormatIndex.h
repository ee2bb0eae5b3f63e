#pragma once

#include <cstdint>

// The three tables of a document's formatting index (TDoc::FormatIndex).
enum TFormatIndexTable : int32_t
{
    fiCharAttributes = 0, // entries: a TCharAttr and its value
    fiParAttributes = 1,  // entries: a TParAttr and its value
    fiSpecialChars = 2,   // entries: a character code, twice
};

// The type and value of the special-character entry of a picture or OLE object that is a
// horizontal rule; other objects are indexed under the picture code.
inline constexpr int32_t HorizontalRuleCode = 232;

// The font the index records for a registered font: the first one registered for the
// same face, so that a face registered for several character sets counts once.
int32_t IndexedFont(int32_t font);

// The paragraph attribute that must agree as well for an entry of the paragraph table to
// hold a paragraph: a left indent means another edge under another first-line indent, a
// line spacing another height under another rule. -1 for the other attributes.
int32_t QualifyingParAttr(int32_t type);
