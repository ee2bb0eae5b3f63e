#pragma once

#include "model/CompoundFragment.h"

#include <cstdint>
#include <vector>

// One table of a document's formatting index: for each distinct attribute value, the
// text ranges that carry it. The three lists run in parallel, one entry per key; the
// formatting index fills and reads them, the holder owns the ranges.
class TRevealedFormatting
{
public:
    // Attribute numbers (or character codes) and their values.
    std::vector<int32_t> Types;
    std::vector<int32_t> Values;
    // The ranges of each entry, taken from the fragment pool and given back to it.
    std::vector<TPooledFragment> Ranges;

    int32_t Count() const { return static_cast<int32_t>(Types.size()); }
    // Appends an entry with an empty set of ranges and returns that set.
    TCompoundFragment& Add(int32_t type, int32_t value);
    // Empties the table and gives the ranges back to the pool.
    void Clear();
};
