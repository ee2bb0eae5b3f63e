#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Equality of texts under the collation of the user's locale, ignoring case (and the other
// differences of the same weight, such as "ß" against "ss") but not accents: "Résumé" equals
// "RÉSUMÉ" and differs from "Resume". Punctuation and blanks count, as in a sort of strings
// rather than of words. The narrow form takes UTF-8.
bool SameTextLocale(std::u16string_view a, std::u16string_view b);
bool SameTextLocale(std::string_view a, std::string_view b);

// Whether letters that differ only in case order apart in CompareTextLocale.
enum class TLetterCase
{
    Ignore,
    Distinguish,
};

// The order of two texts under the collation of the user's locale: -1, 0 or 1. Accents
// and punctuation always count; with TLetterCase::Distinguish case counts after them.
int32_t CompareTextLocale(std::u16string_view a, std::u16string_view b, TLetterCase letterCase);

// Equality under the collation of the user's locale at its first level only: case and
// accents are ignored, so "e" equals "É" and "é". Used by searches without exact match.
bool SameTextIgnoringAccents(std::u16string_view a, std::u16string_view b);
// The first-level sort key of a text in the user's locale: two texts have equal keys
// exactly when SameTextIgnoringAccents holds for them. A search turns single characters
// into classes with it, so that a loose comparison is one lookup. Empty for a text that
// the first level ignores altogether (a lone combining mark, a joiner).
std::string PrimaryCollationKey(std::u16string_view text);
