#pragma once

#include <string_view>

class TLocaleCollator;

// Whether a typed word may stand for a dictionary entry that equals it ignoring case:
// "paris" is not "Paris", "PARIS" is, and a word of mixed case such as "pARIS" matches only
// itself.
bool CaseMatches(const TLocaleCollator& collator, std::string_view typed, std::string_view entry);
