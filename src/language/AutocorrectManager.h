#pragma once

#include <cstdint>
#include <string_view>

// The AutoCorrect data of each language. Only the abbreviation lists that sentence
// detection asks about are here so far; they stay empty until the AutoCorrect data is
// loaded, so every word ending in a period can end a sentence.

// Whether the word, with its trailing marks ("Dr."), is a listed abbreviation of the
// language. Lists belong to primary languages: English (United States) and English
// (United Kingdom) share one.
bool IsListedAbbreviation(int32_t language, std::u16string_view word);

// Adds a word to the list of the language's primary language.
void AddListedAbbreviation(int32_t language, std::u16string_view word);
// Empties every list.
void ClearListedAbbreviations();
