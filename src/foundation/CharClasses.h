#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

// The apostrophe and the single quotation marks: letters by default.
inline constexpr std::array<uint8_t, 4> ApostropheCodes { 39, 96, 145, 146 };

// Word processing that must split at apostrophes ("l'homme", the single quotes around
// a word) brackets its work with these two; they change both separator tables. Prefer
// TSeparatorOverride, which cannot forget the second.
void SetApostrophesAreSeparators();
void SetApostrophesAreLetters();

// Makes the named characters word characters, or separators, in both separator tables
// for the life of the object (one word search, say "-" and "." inside "e.g." and
// "well-known"), and puts back on every path what each of them was before. Guards nest;
// the blank never becomes a non-blank separator. At most MostCodes codes a guard.
class TSeparatorOverride
{
public:
    enum class TAs : uint8_t
    {
        WordCharacters,
        Separators,
    };
    static constexpr size_t MostCodes = 8;

    TSeparatorOverride(std::initializer_list<uint8_t> codes, TAs as);
    // The apostrophes, as one search needs them ("l'" cut off "homme").
    explicit TSeparatorOverride(TAs apostrophesAs);
    ~TSeparatorOverride();
    TSeparatorOverride(const TSeparatorOverride&) = delete;
    TSeparatorOverride& operator=(const TSeparatorOverride&) = delete;

private:
    void Apply(const uint8_t* codes, size_t count, TAs as);

    std::array<uint8_t, MostCodes> m_codes {};
    std::array<uint8_t, MostCodes> m_wasSeparator {};
    size_t m_count { 0 };
};
