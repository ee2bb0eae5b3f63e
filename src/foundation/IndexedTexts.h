#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Tables of short texts keyed by number (command hints, help pages, sound event names),
// carried as resources in one layout, little-endian: the count n, n identifiers in
// ascending order, n entries (bits 10-31 the offset of the text from the table's start,
// bits 0-9 its length), then the 8-bit texts. Every count, offset and length is checked
// against the table's size: a damaged table yields fewer texts, never a read outside it.

struct TIndexedText
{
    int32_t Id { 0 };
    std::string Text;
};

// The text of the identifier (binary search); empty when the table does not hold it.
std::string FindIndexedText(std::span<const uint8_t> table, int32_t id);

// Replaces the list's contents by every text of the table, in table order.
void LoadIndexedTexts(std::span<const uint8_t> table, std::vector<TIndexedText>& list);
