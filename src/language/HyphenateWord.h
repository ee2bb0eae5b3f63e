#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TLangHyphData;

// The longest word (in characters, after PrepareWordForHyphenation) that is hyphenated.
constexpr size_t LongestHyphenatedWord = 48;

// Where a word (8-bit text in the language's code page) may break at a line end: the
// user's list first, then the language's exception words, else the rule corrected by the
// patterns; a language without a section of the data file has the user's list only. Both
// lists are searched by HyphenationKey, so the case the word is given in does not matter.
// Fills breaks with ascending counts of characters after which a hyphen may stand, each
// once and each inside the word; empty when the word does not break.
//
// The word is taken as it is: text taken from a document goes through
// PrepareWordForHyphenation first.
void HyphenateWord(const TLangHyphData& data, std::string_view word, std::vector<int32_t>& breaks);

// The word that text at a line end is hyphenated as, or nothing when it is not hyphenated
// at all. language is the text's language id. English (primary id 9) words lose a final
// possessive "'s" or "'S", or a final apostrophe, which after "n" or "N" stands for a
// dropped "g" ("runnin'" is hyphenated as "running"); the apostrophe may be any of 0x27,
// 0x60 (grave accent), 0x91 and 0x92 (single quotation marks of code page 1252). Only
// words of 1 to LongestHyphenatedWord characters are hyphenated.
//
// The prepared word differs from the word at its end only and is never longer, so its
// breaks are breaks of the word as well.
std::optional<std::string> PrepareWordForHyphenation(int32_t language, std::string_view word);
