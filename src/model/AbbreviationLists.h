#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The abbreviations of each language's AutoCorrect data, which sentence detection asks
// about: a period after one does not end a sentence. The data lives with the language
// tools, which install the question at start-up; without it nothing is listed, so any
// period can end a sentence.

// Whether the word, with its trailing marks ("Dr."), is a listed abbreviation of the
// language. Lists belong to primary languages: English (United States) and English
// (United Kingdom) share one.
bool IsListedAbbreviation(int32_t language, std::u16string_view word);

using TAbbreviationQuery = std::function<bool(int32_t language, std::u16string_view word)>;
// An empty query lists nothing.
void SetAbbreviationQuery(TAbbreviationQuery query);
