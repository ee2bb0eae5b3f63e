#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TLangHyphData;

// Where a word (8-bit text in the language's code page) may break at a line end: the
// user's list first, then the language's exception words, else the rule corrected by the
// patterns. Fills breaks with ascending counts of characters after which a hyphen may
// stand; empty when the word does not break.
// Stand-in until the rule is built: the user's list only.
void HyphenateWord(const TLangHyphData& data, std::string_view word, std::vector<int32_t>& breaks);
