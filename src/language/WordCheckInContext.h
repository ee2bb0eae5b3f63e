#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <string>
#include <string_view>

class TDoc;

// The word as the dictionaries of its language write it ("paris" gives "Paris"), for
// statistics that count a word once whatever its case; the word itself when no
// spellchecker serves the language, empty for an empty word.
std::string GetDictionaryCase(std::string_view word, int32_t langId);

// Whether the current word repeats the one before it ("the the", "The the"): the same
// length and letters ignoring case, in the same paragraph, separated by spaces alone, and
// the first no number. pairText then holds both with the spaces between.
bool IsDoubledWord(TDoc& doc, const TTextSpan& previous, const TTextSpan& current,
                   std::string& pairText, std::string_view currentText,
                   std::string_view previousText);

// Digits, possibly with "-" and "." ("1998", "3.5", "2-3"): a number, never a word.
bool IsNumberText(std::string_view text);
