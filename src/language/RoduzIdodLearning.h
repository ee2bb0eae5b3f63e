#pragma once

#include "language/LangStringList.h"

#include <string>
#include <string_view>
#include <vector>

// What word completion learns from typing: the sequences of one, two or three words that
// end with a finished word, each counted in the spellchecker's statistics.

// The texts counted for a word that ends the text before it (the paragraph up to the
// word's end, quotes normalised) and starts at wordStart: the word alone at the
// paragraph's start, else the word with the word before it and, when at least two
// characters stand before that one, with the two words before it.
std::vector<std::string> RoduzIdodSequencesOf(std::string_view textToWordEnd, size_t wordStart);

// One more use of the text: its count raised, or the text added with count 1.
void CountTypedSequence(TLangStringList& statistics, std::string_view text);
// One use less of the text (never below 0); nothing when it is not listed.
void UncountTypedSequence(TLangStringList& list, std::string_view text);

// The shorter texts a candidate begins with that end at a word's end: "in", "in spite"
// for "in spite of".
std::vector<std::string> RoduzIdodShorterTexts(std::string_view candidate);
