#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// The page range text of the print dialog ("1,3;5-7"): items separated by "," or ";", each
// a page number or two joined by "-"; spaces count for nothing. A text that is not a
// number counts as 0, and a number too large for a page count stays too large instead of
// wrapping into a valid page.
//
// Appends (first, last) pairs of 0-based page indexes for the items, in their order, and
// returns true; an empty text adds nothing and is valid. Returns false at the first item
// outside 1 <= first <= last <= pageCount (pairs of the items before it stay appended).
bool ParsePageRanges(std::string_view text, int32_t pageCount,
                     std::vector<std::pair<int32_t, int32_t>>& ranges);

// The longest range text the dialog reads; the rest is ignored.
inline constexpr size_t MaxPageRangeTextLength = 1024;
