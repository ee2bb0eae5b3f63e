#pragma once

#include "model/ParWordLists.h"

#include <cstdint>
#include <string>
#include <vector>

class TWordFrequencies;

// One row of the shown list; a grouped row joins its words with " / ".
struct TFrequencyListEntry
{
    std::string Text;
    std::vector<TParWordRecord> Occurrences; // in document order
    bool Unwanted { false };

    int32_t Count() const { return static_cast<int32_t>(Occurrences.size()); }
};

// The shown list under the overused-words flags (TOverusedWordsOptions): numerals and
// phrases only when asked for, inflected forms grouped, alphabetical or by count (then
// by text), unwanted entries first.
std::vector<TFrequencyListEntry> BuildFrequencyList(const TWordFrequencies& data, uint8_t flags);

// The occurrence to go to from a caret: forwards, the first that starts after it, else the
// first; backwards, the last that starts before it, else the last. -1 for none.
int32_t NextOccurrence(const std::vector<TParWordRecord>& occurrences, int32_t paragraph,
                       int32_t offset, bool forwards);
// Sorts the rows as the flags ask, the rest of the list left as it is: the sort order and
// the unwanted marks change without building the list again.
void SortFrequencyList(std::vector<TFrequencyListEntry>& list, uint8_t flags, int32_t language);
