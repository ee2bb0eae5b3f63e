#pragma once

#include <cstdint>
#include <string_view>

// The abbreviations of each language's AutoCorrect data, which sentence detection asks
// about: a period after one does not end a sentence.

// Whether the word, with its trailing marks ("Dr."), is a listed abbreviation of the
// language. Lists belong to primary languages: English (United States) and English
// (United Kingdom) share one.
// Stand-in until the AutoCorrect data is loaded: none is listed, so any period can end a sentence.
bool IsListedAbbreviation(int32_t language, std::u16string_view word);

// Adds a word to the list of the language's primary language.
void AddListedAbbreviation(int32_t language, std::u16string_view word);
// Empties every list.
void ClearListedAbbreviations();
