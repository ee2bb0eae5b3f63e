#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Front coding of the language data the program carries: a field that begins with a byte
// from FrontCodeFirst to FrontCodeLast stands for the first (byte - 13) characters of the
// same field of the line before (1 to 18 of them), the rest of the field following. The
// first line is never abbreviated.
//
// Standard C++ only: the tools that make the data link it without the program.

inline constexpr uint8_t FrontCodeFirst = 14;
inline constexpr uint8_t FrontCodeLast = 31;
inline constexpr size_t FrontCodeMaxShared = FrontCodeLast - FrontCodeFirst + 1;

// Lines of a key, a TAB and a value (a line without a TAB is a key alone), each field
// abbreviated against the same field of the line before. A count asking for more
// characters than the field before holds takes what it has.
std::vector<std::string> ExpandFrontCodedPairs(std::span<const std::string> lines);

// Lines of comma-separated words, each word abbreviated against the word before, also
// across the end of a line; the expanded words are joined by "," again.
std::vector<std::string> ExpandFrontCodedCommaLists(std::span<const std::string> lines);

// The lines abbreviated as ExpandFrontCodedPairs reads them, joined by LF. A field shares
// at least two characters and keeps at least one of its own. Throws std::invalid_argument
// for a field that itself begins with a byte of the front-coding range.
std::string FrontCodePairs(std::span<const std::string> lines);

// Comma lists abbreviated as ExpandFrontCodedCommaLists reads them, each word against the
// word before (across line ends), joined by LF; the same rules as FrontCodePairs.
std::string FrontCodeCommaLists(std::span<const std::string> lines);
