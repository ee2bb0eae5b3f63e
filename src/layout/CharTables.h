#pragma once

#include "model/Par.h"
#include "model/ParagraphStream.h"

#include <array>
#include <cstdint>

// Tables line layout consults per position. The code-page tables are built on first
// use, once per code page or language, and live as long as the program.

namespace CharClassTables {

enum : uint8_t
{
    BreakAfter = 1,
    Blank = 2,
};

inline constexpr std::array<uint8_t, 256> Bits = [] {
    std::array<uint8_t, 256> bits {};
    for (int code : { int(ccTab), int(ccEmDash), int(ccEnDash), int(ccOptionalHyphen),
                      int(ccEnSpace), int(ccEmSpace), int(ccQuarterEmSpace), int(' '), int('-') })
        bits[static_cast<size_t>(code)] |= BreakAfter;
    for (int code : { int(ccTab), int(ccNoBreakSpace), int(ccEnSpace), int(ccEmSpace),
                      int(ccQuarterEmSpace), int(' ') })
        bits[static_cast<size_t>(code)] |= Blank;
    return bits;
}();

inline bool Has(int32_t charClass, uint8_t bit)
{
    return charClass >= 0 && charClass < 256 && (Bits[static_cast<size_t>(charClass)] & bit);
}

} // namespace CharClassTables

// Whether a line may end after a position of this class (a character code of the
// stream or the value of a special character): tabs, dashes, optional hyphens, the
// typographic spaces, the blank and the hyphen-minus. Line layout asks per position.
inline bool IsBreakAfterClass(int32_t charClass)
{
    return CharClassTables::Has(charClass, CharClassTables::BreakAfter);
}

// Classes that take their ascent and descent only as a fallback: a line of them alone
// keeps the font's height, but they never make a line taller.
inline bool IsBlankClass(int32_t charClass)
{
    return CharClassTables::Has(charClass, CharClassTables::Blank);
}

// The byte whose glyph shows a mark or special character (a pilcrow for the paragraph
// mark); 0 for a code without one.
uint8_t MarkGlyph(int32_t code);

// The upper-case form of every byte under the casing rules of a language, in the
// language's code page; a byte without a single-byte capital stays as it is. Languages
// below 1025 (neutral, and 1024 "no proofing") take the user's.
const std::array<uint8_t, 256>& UpperCaseTable(int32_t langId);

// The character a decimal tab aligns on: the user's decimal separator as a byte of the
// default code page, "." when it has none.
uint8_t LayoutDecimalChar();
