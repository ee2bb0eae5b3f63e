#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TLocaleCollator;

// Whether a typed word may stand for a dictionary entry that equals it ignoring case:
// "paris" is not "Paris", "PARIS" is, and a word of mixed case such as "pARIS" matches only
// itself.
bool CaseMatches(const TLocaleCollator& collator, std::string_view typed, std::string_view entry);

// Typographic double quotes become '"' and every apostrophe becomes "'".
std::string NormalizeQuotes(std::string_view text, int32_t langId);
// The word as the check reads it: line breaks as hyphens, one apostrophe, and, with
// stripEndings, English and Dutch without their possessive and contracted endings.
std::string NormalizeWordForCheck(std::string_view word, int32_t langId, bool stripEndings);
bool HasUpperCaseLetter(const TLocaleCollator& collator, std::string_view text);
