#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbers as the texts that fields, notes and lists show.

// Number styles.
enum TNumberStyle : int32_t
{
    nsDecimal = 0,
    nsLowerLetters = 1,
    nsUpperLetters = 2,
    nsLowerRoman = 3,
    nsUpperRoman = 4,
};

// Letters repeat after Z ("AA" is 27, "BB" 28) and are empty below 1; roman numerals
// write "M" per thousand and are empty below 1. A letter or roman text that would be
// longer than MaxNumberTextLength is written in decimal instead.
inline constexpr size_t MaxNumberTextLength = 255;
std::string FormatNumberInStyle(int32_t n, int32_t style);

// Upper-case letters and roman numerals under the same length cap, for list and note
// labels and number boxes: empty below 1.
std::string FormatAlphaNumber(int32_t n);
std::string FormatRomanNumber(int32_t n);
// The value of an upper-case roman numeral read leniently: a letter before a larger one
// counts as their difference ("IC" is 99, "IIII" 4). The default for any other character,
// lower case included; 0 for the empty text. Very long numerals stay at the 32-bit end.
int32_t RomanToInt(std::string_view text, int32_t defaultValue);

// A note number in a note number format: 0 decimal, 1 upper-case roman, 2 lower-case
// roman, 3 upper-case letters, 4 lower-case letters, any other the note symbols "*",
// dagger, double dagger and section sign (code page 1252), doubled after the fourth
// ("**" is 5). Empty below 1 for symbols.
std::string FormatNoteNumber(int32_t n, int32_t format);

// List numbering types: 0 to 22 number, 23 to 254 bullets, 255 none.
bool IsBulletNumberingType(int32_t type);
bool IsNumberedNumberingType(int32_t type);

// For levels 0 to 8 in order, the 1-based position of the level's placeholder (the
// character whose code is the level) in a list level text, each as one character; a
// level without a placeholder adds nothing.
std::u16string LevelNumberOffsets(std::u16string_view levelText);

// Typed text such as "1." or "(a)" read as a list label: every reading of its number
// (type and value) and the label with the number replaced by the level-1 placeholder
// (code 0). False when the text is no label.
struct TTypedListLabel
{
    std::u16string Template;
    std::vector<int32_t> Types;
    std::vector<int32_t> Numbers;
};
bool ParseTypedListLabel(std::u16string_view label, TTypedListLabel& parsed);
