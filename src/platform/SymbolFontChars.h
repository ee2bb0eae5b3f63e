#pragma once

#include <cstdint>
#include <string_view>

// Documents name symbol families whose faces this system may lack ("Symbol",
// "Wingdings"); their text holds the codes of the family's own chart, as 8-bit codes or
// as U+F000 + code. When no face of the family is installed, each code that serves as a
// bullet or mark is shown as the Unicode character of the same shape, which common faces
// have.

// Whether the family (compared without regard to ASCII case) has such a table.
bool HasSymbolFamilyChars(std::string_view family);

// The character that shows the family's code (a code byte, or U+F000 + code); 0 when the
// family has no table or the code no character in it.
char32_t SymbolFamilyChar(std::string_view family, char32_t code);

// The first code of the private range that symbol families' text is kept in.
inline constexpr char32_t SymbolPrivateBase = 0xF000;
