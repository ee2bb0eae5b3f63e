#pragma once

#include <string>
#include <string_view>

// How font names compare, and their form at the font layer. Names are 8-bit text of
// the default code page, as documents and the font lists hold them.

// Family and registered-font names: ASCII letters ignoring case, other bytes exactly.
// Negative, zero or positive like strcmp.
int CompareFontNames(std::string_view a, std::string_view b);
inline bool SameFontName(std::string_view a, std::string_view b)
{
    return CompareFontNames(a, b) == 0;
}

// Names in the substitution pairs and the favourites: the user's locale, ignoring case.
bool SameFontNameLocale(std::string_view a, std::string_view b);

// The font layer speaks UTF-8.
std::string FontNameToPlatform(std::string_view name);
std::string FontNameFromPlatform(std::string_view name);
