/*
 * Tests lookup and loading of a stored text table. The table holds a 32-bit little-endian count,
 * then the identifiers, then one word per entry with the text's byte offset shifted left by 10 and
 * its length in the low 10 bits, then the texts. MakeTable builds such tables and Patched
 * overwrites one word of a copy. The tests look texts up by identifier, load them in table order,
 * and check that a damaged table is refused or cut short without reading outside it.
 */
#include "foundation/IndexedTexts.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Writes the low byte first; bytes must already reach at + 3.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A table in the stored layout: count, identifiers, offset << 10 | length, texts.
std::vector<uint8_t> MakeTable(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    const size_t n = entries.size();
    std::vector<uint8_t> table(4 + 8 * n);
    Put32(table, 0, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        Put32(table, 4 + 4 * i, entries[i].first);
        // The offset is the table size before this text is appended, which is where its bytes will
        // start. For five entries the first text starts at 4 + 8 * 5 = 44. Lengths must stay under
        // 1024 to fit in 10 bits.
        Put32(table, 4 + 4 * n + 4 * i,
              static_cast<uint32_t>(table.size() << 10 | entries[i].second.size()));
        table.insert(table.end(), entries[i].second.begin(), entries[i].second.end());
    }
    return table;
}

std::vector<uint8_t> Patched(std::vector<uint8_t> table, size_t at, uint32_t value)
{
    Put32(table, at, value);
    return table;
}

// The identifiers rise and one text is empty, so a found empty text and a missing identifier look
// the same to FindIndexedText.
const std::vector<std::pair<uint32_t, std::string>> Hints = {
    { 5, "Open" }, { 17, "" }, { 3340, "Spelling" }, { 9000, "About" }, { 70000, "Last" },
};

TEST(IndexedTexts, FindsEveryIdentifierFromTheSmallestToTheLargest)
{
    const std::vector<uint8_t> table = MakeTable(Hints);
    for (const auto& [id, text] : Hints)
        EXPECT_EQ(FindIndexedText(table, static_cast<int32_t>(id)), text) << id;
    // Gaps between, below and above the stored identifiers, and negative ones, all give an empty
    // text.
    for (const int32_t missing : { 0, 4, 6, 3339, 70001, -1, INT32_MAX })
        EXPECT_EQ(FindIndexedText(table, missing), "") << missing;
}

TEST(IndexedTexts, LoadingReplacesTheListInTableOrder)
{
    std::vector<TIndexedText> list { { 1, "stale" } };
    LoadIndexedTexts(MakeTable(Hints), list);
    ASSERT_EQ(list.size(), Hints.size());
    for (size_t i = 0; i < Hints.size(); ++i) {
        EXPECT_EQ(list[i].Id, static_cast<int32_t>(Hints[i].first));
        EXPECT_EQ(list[i].Text, Hints[i].second);
    }
    // An empty table clears the list rather than leaving the old entries in it.
    LoadIndexedTexts({}, list);
    EXPECT_TRUE(list.empty());
}

TEST(IndexedTexts, ADamagedTableIsNeverReadOutside)
{
    const std::vector<uint8_t> good = MakeTable(Hints);
    const size_t entries = 4 + 4 * Hints.size();
    struct
    {
        const char* What;
        std::vector<uint8_t> Table;
        size_t TextsLeft;
    } cases[] = {
        { "shorter than a count", { 5, 0 }, 0 },
        { "count beyond the table", Patched(good, 0, 0x40000000), 0 },
        { "entries cut off", std::vector<uint8_t>(good.begin(), good.begin() + entries + 8), 0 },
        { "a text past the end", Patched(good, entries + 4, 0xFFFFFC00u | 3), 4 },
        { "a length past the end",
          Patched(good, entries + 16, uint32_t(good.size() - 1) << 10 | 20), 4 },
        { "the texts cut off", std::vector<uint8_t>(good.begin(), good.end() - 3), 4 },
    };
    // Here entries is 4 + 4 * 5 = 24, which is where the offset words start, so +4 patches the
    // second entry and +16 the fifth. A bad count or cut-off entries leave no texts. A single
    // entry whose text falls outside, including the last one when the texts are cut, is left out,
    // and the other four load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<TIndexedText> list;
        LoadIndexedTexts(c.Table, list);
        EXPECT_EQ(list.size(), c.TextsLeft);
        // The results are not checked; these lookups must only stay inside the table.
        for (const auto& [id, text] : Hints)
            FindIndexedText(c.Table, static_cast<int32_t>(id));
    }
}

} // namespace
