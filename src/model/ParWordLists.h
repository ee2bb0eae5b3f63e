#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a word or phrase of a paragraph's word lists stands.
struct TParWordRecord
{
    int32_t Paragraph { 0 };
    int32_t Start { 0 }; // paragraph offsets, end exclusive
    int32_t End { 0 };
    uint8_t Number { 0 }; // a number ("12", "3.14", "21st"); for a phrase, either end word
    uint8_t Phrase { 0 };
};

// Every word of a paragraph and every phrase of up to 33 words within a sentence, for the
// word frequencies; valid while the paragraph's pfWordListsValid flag is set.
struct TParWordLists
{
    // In the case the dictionaries write them, in sentence order, then by start.
    std::vector<std::string> Words;
    std::vector<int32_t> Sentences; // each entry's sentence number within the paragraph
    std::vector<TParWordRecord> Records;
    // The indexes of the entries, sorted by their words ignoring case.
    std::vector<int32_t> Sorted;
};
