#pragma once

#include <array>
#include <cstdint>

// Classes of the 8-bit character codes of paragraph text (codes below 32 are the
// paragraph's own character codes: breaks, dashes, fixed spaces and so on). Most are
// byte tables built once, on first use or by InitStartupTables, because word scanning,
// layout and the file formats test characters against them in their inner loops.

using TByteTable = std::array<uint8_t, 256>;

// The classes kept as byte tables: 1 for members, 0 otherwise.
enum class TCharClass : uint8_t
{
    WordSeparators,     // blanks, breaks, punctuation, brackets, most quotation marks
    NonBlankSeparators, // the word separators without the blank
    BreakMarks,         // paragraph, section, cell, row, column, line and page ends
    LineBreakPoints,    // where a line may break: tab, dashes, fixed spaces, blank, "-"
    SentenceEnds,       // ! . ?
    BlanksAndBreaks,
    // Sets 5 to 8, 10 and 11 are named by the layout, editing and file-format code that
    // tests against them.
    Set5,
    Set6,
    Set7,
    Set8,
    DecimalDigits,
    Set10, // every code but the controls, "\", "{", "}", the dashes and no-break space
    Set11,
};
inline constexpr int CharClassCount = 13;

// The table of a class.
const TByteTable& CharClassTable(TCharClass charClass);

inline bool IsInCharClass(uint8_t code, TCharClass charClass)
{
    return CharClassTable(charClass)[code] != 0;
}

// Whether the code ends a word. The apostrophe and the single quotation marks count as
// letters unless SetApostrophesAreSeparators is in force; for Spanish users the
// inverted marks are separators.
bool IsWordSeparator(uint8_t code);
bool IsNonBlankSeparator(uint8_t code);
bool IsBreakMark(uint8_t code);
bool IsSentenceEnd(uint8_t code);
bool IsBlankOrBreak(uint8_t code);

// Classes that need no table.
bool IsInvertedMark(uint8_t code); // the Spanish "¡" and "¿"
bool IsQuotationMark(uint8_t code);
bool IsStructureMark(uint8_t code); // paragraph, section, cell, row ends, objects, notes

// "A".."Z" to "a".."z", every other code unchanged.
uint8_t LowerCaseAscii(uint8_t code);
// The lower-case form of an ASCII letter; 0 for every other code.
uint8_t AsciiLetterKey(uint8_t code);

// Builds the tables from the constant sets. Users whose language is Spanish (primary
// language 10) get the inverted marks as word separators. Rebuilding forgets
// SetApostrophesAreSeparators.
void BuildCharClassTables(int32_t userLangId);

// Word processing that must split at apostrophes ("l'homme", the single quotes around
// a word) brackets its work with these two; they change both separator tables.
void SetApostrophesAreSeparators();
void SetApostrophesAreLetters();
