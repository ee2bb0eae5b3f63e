#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSpellchecker;

// Teaches the spellchecker's word completion count made-up words (with use counts) and as
// many counted pairs of them, as a long session of typing would; returns the words. The
// same seed gives the same words.
std::vector<std::string> LearnMadeUpWords(TSpellchecker& checker, int32_t count, uint32_t seed);
