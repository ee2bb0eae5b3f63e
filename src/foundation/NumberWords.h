#pragma once

#include <cstdint>
#include <string>

// Numbers as ordinals with digits ("21st") and as words ("Twenty-one", "Twenty-first") in
// the language of the text. The language is a primary language id (the low 10 bits of a
// Windows language id); German (7), English (9), Spanish (10) and French (12) have words of
// their own, every other language takes English words. Texts are in code page 1252.
//
// Words cover 0 to 2,147,483,647 in English, 0 to 999,999 in German, Spanish and French;
// a number outside its language's range (or negative) is written with digits instead.

// The digits followed by the language's ordinal ending ("1st", "1er", "1:a", "1.").
std::string FormatOrdinalNumber(int32_t n, int32_t language);

// The cardinal in words, its first letter upper-cased ("Twenty-one", "Einundzwanzig").
std::string NumberToWords(int32_t n, int32_t language);

// The ordinal in words, its first letter upper-cased ("Twenty-first", "Einundzwanzigste").
std::string NumberToOrdinalWords(int32_t n, int32_t language);
