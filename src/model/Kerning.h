#pragma once

#include "foundation/Memory.h"
#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TDeviceContext;

// The kerning pairs of one font, so that pair kerning during line measurement costs a
// table lookup. The bytes hold the pairs, 8 each: first and second character (16 bits
// each, 8-bit codes of the font's character set) and the amount (32 bits, device
// pixels), ordered by first then second character.
class TKerningPairs : public TMemory
{
public:
    static constexpr int32_t PairSize = 8;

    // Replaces the pairs with those of the font selected into dc.
    void ReadPairs(const TDeviceContext& dc);
    // The amount for the pair, 0 when the font does not kern it.
    int32_t GetKerning(int32_t first, int32_t second) const;
    int32_t PairCount() const { return Size() / PairSize; }

    // Where the pairs of each first character below 256 begin, and how many there are
    // with a second character below 256.
    struct TIndexEntry
    {
        int32_t FirstPair { 0 };
        int32_t Count { 0 };
    };
    std::array<TIndexEntry, 256> Index {};
    // The format the pairs were read for, its size attribute holding the device height.
    TCharFormat Key;
};

// The kerning tables of the fonts layout measures with.
class TKerningManager
{
public:
    // Makes the pairs of the font for the format at the device height current, reading
    // them from dc (which must have that font selected) the first time.
    TKerningPairs& SelectPairs(const TCharFormat& format, int32_t deviceHeight,
                               const TDeviceContext& dc);
    TKerningPairs* LastUsed() const { return m_lastUsed; }
    // Drops every table: after the installed fonts changed.
    void Clear();

    std::vector<std::unique_ptr<TKerningPairs>> Tables;

private:
    TKerningPairs* m_lastUsed { nullptr };
};

// The one kerning manager of the process.
TKerningManager& GetKerningManager();
