#pragma once

#include <cstdint>
#include <vector>

// A stretch of a paragraph the spell checker marked: a misspelling, whose kind is the
// colour of its zigzag, or text in a language without a spell checker.
struct TSpellMark
{
    int32_t Start { 0 }; // paragraph offsets, end exclusive
    int32_t End { 0 };
    int32_t Kind { 0 };
};

// The kinds of mark: a misspelling is drawn red (0x00BBGGRR).
inline constexpr int32_t MisspellingMark = 0x0000FF;
inline constexpr int32_t UnsupportedLanguageMark = 0x800000;

// What the spell checker found in a paragraph, valid for one generation of the
// spell-check manager.
struct TParSpellingState
{
    int32_t Generation { 0 };
    // The checked span; (0, 0) when nothing was checked.
    int32_t CheckedFrom { 0 };
    int32_t CheckedTo { 0 };
    std::vector<TSpellMark> Marks;
    uint8_t HasMisspellings { 0 };
    uint8_t HasUnsupportedLanguage { 0 };
};
