#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Small routines on 8-bit and UTF-16 texts that the whole program shares.

// The index of the first occurrence in the buffer; -1 when absent (also for an empty one).
int32_t FindByte(std::span<const uint8_t> buffer, uint8_t byte);
int32_t FindWideChar(std::span<const char16_t> buffer, char16_t unit);
// The index of the first byte below 32; the buffer's size when there is none.
int32_t IndexOfControlChar(std::span<const uint8_t> buffer);

// Digits grouped in threes with blanks, whatever the locale: statistics read the same
// everywhere ("1 234 567"). Rounded to a whole number, halves away from zero; values
// beyond the 64-bit range stay at its ends.
std::string FormatThousands(double value);
// An integer's digits grouped the same way.
std::string GroupThousands(int64_t value);

std::string ReplaceChar(std::string_view text, char from, char to);

// The text without the blanks and control characters at either end.
std::u16string TrimBlanks(std::u16string_view text);

// Removes what may end a phrase from the end of the text: blanks, control characters,
// ASCII punctuation, general punctuation and CJK symbols, so that a sentence proposed as
// a name or title ends with its last word.
void TrimTrailingDelimiters(std::u16string& text);

// Texts of several lines kept in one-line settings: "||" stands for CR LF. A lone CR or LF
// is left as it is.
std::string UnescapeLineBreaks(std::string_view text);
std::string EscapeLineBreaks(std::string_view text);

// The accented capitals À-Û (code page 1252) as plain capitals; other bytes or units,
// such as Ä, Ç or Ñ, stay.
std::string FoldCapitalAccents(std::string_view text);
std::u16string FoldCapitalAccentsW(std::u16string_view text);

// Whether two words in the language's code page read the same in the language's upper
// case. French words also match without their capitals' accents when the AutoCorrect
// option that accepts unaccented capitals is on. Texts of different lengths never match.
bool SameTextUpperLang(int32_t langId, std::string_view text1, std::string_view text2,
                       bool acceptUnaccentedCapitals);

// The text without bytes below 32. Names taken from documents pass through it before
// they go into markup whose control bytes are commands (links among them), so that a
// name cannot plant a command.
std::string RemoveControlBytes(std::string_view text);

// The text with A-Z made a-z; every other byte stays.
std::string AsciiLower(std::string text);
