#pragma once

#include <string_view>

// Equality of texts under the collation of the user's locale, ignoring case (and the other
// differences of the same weight, such as "ß" against "ss") but not accents: "Résumé" equals
// "RÉSUMÉ" and differs from "Resume". Punctuation and blanks count, as in a sort of strings
// rather than of words. The narrow form takes UTF-8.
bool SameTextLocale(std::u16string_view a, std::u16string_view b);
bool SameTextLocale(std::string_view a, std::string_view b);
