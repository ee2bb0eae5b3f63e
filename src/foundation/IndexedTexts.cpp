/*
 * Reads number-keyed text tables from a byte span, either one text by binary search on the
 * ascending identifiers or every readable text into a list. EntryCount bounds the identifier and
 * entry arrays before either reader indexes them, and TextAt bounds each text, so both readers
 * call EntryCount first.
 */
#include "foundation/IndexedTexts.h"

#include "foundation/ByteOrder.h"

namespace {

uint32_t ReadUint32(std::span<const uint8_t> bytes, size_t offset)
{
    return GetLE32(bytes.data() + offset);
}

// The number of entries whose identifiers and entry words lie inside the table.
size_t EntryCount(std::span<const uint8_t> table)
{
    if (table.size() < 4)
        return 0;
    const uint64_t count = ReadUint32(table, 0);
    // The count is widened to 64 bits so 8 * count cannot wrap; with 3 entries the table needs at
    // least 4 + 24 = 28 bytes.
    if (4 + 8 * count > table.size())
        return 0;
    return static_cast<size_t>(count);
}

int32_t IdAt(std::span<const uint8_t> table, size_t index)
{
    return static_cast<int32_t>(ReadUint32(table, 4 + 4 * index));
}

// The entry's text, or false when it points outside the table.
bool TextAt(std::span<const uint8_t> table, size_t count, size_t index, std::string& text)
{
    const uint32_t entry = ReadUint32(table, 4 + 4 * count + 4 * index);
    // An entry of 0x1405 gives offset 5 and length 5; a length never exceeds 1023.
    const size_t offset = entry >> 10;
    const size_t length = entry & 0x3FF;
    if (offset > table.size() || length > table.size() - offset)
        return false;
    text.assign(reinterpret_cast<const char*>(table.data()) + offset, length);
    return true;
}

} // namespace

std::string FindIndexedText(std::span<const uint8_t> table, int32_t id)
{
    const size_t count = EntryCount(table);
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int32_t found = IdAt(table, middle);
        if (found == id) {
            std::string text;
            // A matching entry whose text lies outside the table leaves the text empty, the same
            // result as a missing identifier.
            TextAt(table, count, middle, text);
            return text;
        }
        if (found < id)
            low = middle + 1;
        else
            high = middle;
    }
    return {};
}

void LoadIndexedTexts(std::span<const uint8_t> table, std::vector<TIndexedText>& list)
{
    list.clear();
    const size_t count = EntryCount(table);
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TIndexedText item;
        item.Id = IdAt(table, i);
        if (TextAt(table, count, i, item.Text))
            list.push_back(std::move(item));
    }
}
