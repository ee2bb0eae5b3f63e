/*
 * Builds and queries per-font kerning tables. ReadPairs copies the selected font's pairs into the
 * byte buffer, sorted by first then second character, and indexes the runs whose codes are below
 * 256. GetKerning scans one first character's run. TKerningManager keeps one table per font key
 * and remembers the last one used, so repeated lookups for the same font skip the search.
 */
#include "model/Kerning.h"

#include "model/SharedFont.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

#include <algorithm>

namespace {

struct TPair
{
    uint16_t First { 0 };
    uint16_t Second { 0 };
    int32_t Amount { 0 };
};

// Decodes pair n from its 8 bytes, little-endian: bytes 0-1 the first character, 2-3 the second,
// 4-5 the low word and 6-7 the high word of the amount.
TPair PairAt(const TMemory& memory, int32_t n)
{
    const uint8_t* p = memory.Data() + static_cast<size_t>(n) * TKerningPairs::PairSize;
    const auto word = [p](int i) { return static_cast<uint16_t>(p[i] | p[i + 1] << 8); };
    const uint32_t amount = static_cast<uint32_t>(word(4)) | static_cast<uint32_t>(word(6)) << 16;
    return { word(0), word(2), static_cast<int32_t>(amount) };
}

} // namespace

void TKerningPairs::ReadPairs(const TDeviceContext& dc)
{
    Clear();
    // The index is reset here because ReadPairs replaces everything; otherwise runs from the
    // previous font would survive.
    Index.fill({});
    const TPlatformFont* font = dc.Font();
    if (!font)
        return;
    std::vector<TKerningPair> pairs = font->GetKerningPairs();
    // The index and the lookup need the pairs of one first character together, in
    // ascending order of the second.
    std::stable_sort(pairs.begin(), pairs.end(), [](const TKerningPair& a, const TKerningPair& b) {
        return a.First != b.First ? a.First < b.First : a.Second < b.Second;
    });
    for (const TKerningPair& pair : pairs) {
        AppendWord(pair.First);
        AppendWord(pair.Second);
        AppendInteger(pair.Amount);
    }
    // Pair n in the vector is pair n in the bytes, since both keep the sorted order. Seconds
    // ascend within one first character, so pairs with a second of 256 or more come after the
    // counted ones, and FirstPair to FirstPair + Count stays one contiguous run.
    for (int32_t n = 0; n < PairCount(); ++n) {
        const TKerningPair& pair = pairs[static_cast<size_t>(n)];
        if (pair.First >= 256 || pair.Second >= 256)
            continue;
        TIndexEntry& entry = Index[pair.First];
        if (entry.Count == 0)
            entry.FirstPair = n;
        ++entry.Count;
    }
}

int32_t TKerningPairs::GetKerning(int32_t first, int32_t second) const
{
    if (first < 0 || first >= 256)
        return 0;
    // The pairs of one first character ascend by the second: scanning down, a smaller
    // second character means the pair is not there.
    const TIndexEntry& entry = Index[static_cast<size_t>(first)];
    // Walks the run from its last pair down to FirstPair. For example, with seconds 65, 70 and 86
    // and a request for 72, the scan reads 86 and then 70, which is below 72, so it returns 0. A
    // first character with Count 0 skips the loop.
    for (int32_t n = entry.FirstPair + entry.Count; n-- > entry.FirstPair;) {
        const TPair pair = PairAt(*this, n);
        if (pair.Second < second)
            return 0;
        if (pair.Second == second)
            return pair.Amount;
    }
    return 0;
}

TKerningPairs& TKerningManager::SelectPairs(const TCharFormat& format, int32_t deviceHeight,
                                            const TDeviceContext& dc)
{
    const auto matches = [&](const TKerningPairs& pairs) {
        return SameFontKey(pairs.Key, pairs.Key[TCharAttr::Size], format, deviceHeight);
    };
    // The last table used is tried first, so runs of text in one font skip the search.
    if (m_lastUsed && matches(*m_lastUsed))
        return *m_lastUsed;
    // Newest tables are tried first. m_lastUsed follows the search and is overwritten below when
    // nothing matches.
    for (auto it = Tables.rbegin(); it != Tables.rend(); ++it) {
        m_lastUsed = it->get();
        if (matches(*m_lastUsed))
            return *m_lastUsed;
    }
    auto table = std::make_unique<TKerningPairs>();
    table->Key = format;
    // The key's size slot holds the device height, so later calls compare against deviceHeight
    // rather than the format's own size.
    table->Key[TCharAttr::Size] = deviceHeight;
    table->ReadPairs(dc);
    m_lastUsed = table.get();
    Tables.push_back(std::move(table));
    return *m_lastUsed;
}

void TKerningManager::Clear()
{
    // Destroys every table, so references handed out by SelectPairs no longer refer to live
    // tables. m_lastUsed is reset so it is never compared again.
    Tables.clear();
    m_lastUsed = nullptr;
}
