/*
 * Decodes TIFF strip data row by row, stored raw, PackBits or LZW, and encodes LZW. Each decoder
 * is made by its factory over the strip's bytes and keeps its read position between ReadRow calls,
 * so successive calls give successive rows; ReadRow returns false when the data ends before the
 * row is full. The LZW decoder and EncodeTiffLzw agree on codes of 9 to 12 bits, most significant
 * bit first, 256 to clear the table, 257 to end, and widening one code early.
 */
#include "imaging/TiffCodecs.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int LzwClear = 256;
constexpr int LzwEnd = 257;
constexpr int LzwFirstFree = 258;
constexpr int LzwMinWidth = 9;
constexpr int LzwMaxWidth = 12;
constexpr int LzwTableSize = 1 << LzwMaxWidth;

class TRawRowDecoder : public TTiffRowDecoder
{
public:
    explicit TRawRowDecoder(std::span<const uint8_t> data) : m_data(data) {}

    bool ReadRow(std::span<uint8_t> row) override
    {
        // Too few bytes for a whole row return false without copying anything or moving the
        // position.
        if (m_data.size() - m_position < row.size())
            return false;
        std::memcpy(row.data(), m_data.data() + m_position, row.size());
        m_position += row.size();
        return true;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_position { 0 };
};

class TPackBitsRowDecoder : public TTiffRowDecoder
{
public:
    explicit TPackBitsRowDecoder(std::span<const uint8_t> data) : m_data(data) {}

    bool ReadRow(std::span<uint8_t> row) override
    {
        size_t filled = 0;
        while (filled < row.size()) {
            if (m_position >= m_data.size())
                return false;
            const auto header = static_cast<int8_t>(m_data[m_position++]);
            // A header of -128 is a no-op.
            if (header == -128)
                continue;
            if (header >= 0) {
                // A header n from 0 to 127 copies the next n + 1 bytes literally.
                const size_t count = size_t(header) + 1;
                if (m_data.size() - m_position < count)
                    return false;
                // A run past the row's end is cut there: each row is packed on its own.
                const size_t taken = std::min(count, row.size() - filled);
                std::memcpy(row.data() + filled, m_data.data() + m_position, taken);
                filled += taken;
                // The position moves past the whole literal run even when only part of it fit into
                // the row.
                m_position += count;
            } else {
                if (m_position >= m_data.size())
                    return false;
                // A header n from -1 to -127 repeats the next byte 1 - n times: -3 gives 4 copies.
                const size_t count = std::min(size_t(1 - header), row.size() - filled);
                std::memset(row.data() + filled, m_data[m_position++], count);
                filled += count;
            }
        }
        return true;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_position { 0 };
};

// The decoder keeps the string of the last code that did not fit into the row, so that
// the stream runs on across the rows of a strip.
class TLzwRowDecoder : public TTiffRowDecoder
{
public:
    explicit TLzwRowDecoder(std::span<const uint8_t> data) : m_data(data) { Reset(); }

    bool ReadRow(std::span<uint8_t> row) override
    {
        size_t filled = 0;
        while (filled < row.size()) {
            // Bytes left over from the last decoded string are used first; only when they are all
            // taken is a new code read.
            if (m_pendingPosition == m_pending.size() && !DecodeCode())
                return false;
            const size_t taken =
                std::min(row.size() - filled, m_pending.size() - m_pendingPosition);
            std::memcpy(row.data() + filled, m_pending.data() + m_pendingPosition, taken);
            filled += taken;
            m_pendingPosition += taken;
        }
        return true;
    }

private:
    struct TEntry
    {
        uint16_t Prefix { 0 };
        // Length counts the string's bytes, Suffix is its last byte and First its first, so a
        // string is rebuilt backwards through the Prefix chain.
        uint16_t Length { 1 };
        uint8_t Suffix { 0 };
        uint8_t First { 0 };
    };

    void Reset()
    {
        for (int i = 0; i < 256; ++i)
            m_table[i] = { 0, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i) };
        m_nextCode = LzwFirstFree;
        m_width = LzwMinWidth;
        // -1 marks that the next code is the first after a clear and must be a literal byte.
        m_previous = -1;
    }

    int ReadCode()
    {
        // Returns -1 when fewer than m_width bits remain.
        if (m_bitPosition + m_width > m_data.size() * 8)
            return -1;
        int code = 0;
        for (int i = 0; i < m_width; ++i, ++m_bitPosition) {
            const int bit = (m_data[m_bitPosition / 8] >> (7 - m_bitPosition % 8)) & 1;
            code = code << 1 | bit;
        }
        return code;
    }

    // Decodes codes until one yields bytes into m_pending; false at the end of the
    // stream or at a code that does not exist.
    bool DecodeCode()
    {
        for (;;) {
            const int code = ReadCode();
            if (code < 0 || code == LzwEnd)
                return false;
            if (code == LzwClear) {
                Reset();
                continue;
            }
            if (m_previous < 0) {
                if (code >= 256)
                    return false;
                SetPending(code);
                m_previous = code;
                return true;
            }
            // m_nextCode itself is the entry about to be added; anything higher cannot occur.
            if (code > m_nextCode)
                return false;
            // A code not yet in the table is the previous string and its own first byte.
            const bool known = code < m_nextCode;
            const uint8_t first = known ? m_table[code].First : m_table[m_previous].First;
            if (!AddEntry(first))
                return false;
            // AddEntry has just made entry m_nextCode - 1, so for an unknown code that new entry
            // is the string to emit.
            SetPending(known ? code : m_nextCode - 1);
            m_previous = code;
            return true;
        }
    }

    bool AddEntry(uint8_t suffix)
    {
        // A table of 4096 entries cannot grow, and decoding stops with false.
        if (m_nextCode >= LzwTableSize)
            return false;
        const TEntry& prefix = m_table[m_previous];
        if (prefix.Length >= LzwTableSize)
            return false;
        m_table[m_nextCode] = { static_cast<uint16_t>(m_previous),
                                static_cast<uint16_t>(prefix.Length + 1), suffix, prefix.First };
        ++m_nextCode;
        // The early change: the width grows one code before the table needs it.
        if (m_nextCode + 1 >= (1 << m_width) && m_width < LzwMaxWidth)
            ++m_width;
        return true;
    }

    void SetPending(int code)
    {
        m_pending.resize(m_table[code].Length);
        // Fills m_pending from its end while walking the prefix chain from the last byte back to
        // the first.
        for (size_t i = m_pending.size(); i-- > 0;) {
            m_pending[i] = m_table[code].Suffix;
            code = m_table[code].Prefix;
        }
        m_pendingPosition = 0;
    }

    std::span<const uint8_t> m_data;
    size_t m_bitPosition { 0 };
    std::array<TEntry, LzwTableSize> m_table {};
    int m_nextCode { LzwFirstFree };
    int m_width { LzwMinWidth };
    int m_previous { -1 };
    std::vector<uint8_t> m_pending;
    size_t m_pendingPosition { 0 };
};

class TLzwBitWriter
{
public:
    void Put(int code, int width)
    {
        // Unwritten bits sit in the low m_bits bits of m_buffer; at most 7 left over plus a 12-bit
        // code is 19 bits.
        m_buffer = m_buffer << width | uint32_t(code);
        m_bits += width;
        while (m_bits >= 8) {
            m_bits -= 8;
            Bytes.push_back(static_cast<uint8_t>(m_buffer >> m_bits));
        }
    }
    void Flush()
    {
        if (m_bits > 0)
            Bytes.push_back(static_cast<uint8_t>(m_buffer << (8 - m_bits)));
        m_bits = 0;
    }

    std::vector<uint8_t> Bytes;

private:
    uint32_t m_buffer { 0 };
    int m_bits { 0 };
};

// The string table of the encoder, found by hashing (prefix code, next byte) pairs.
class TLzwHashTable
{
public:
    static constexpr int Size = 5003;

    void Clear() { m_keys.fill(-1); }
    // The slot of the key: the slot holding it, or the empty slot where it belongs.
    int Find(int32_t key, uint8_t byte, int prefix) const
    {
        // The start stays below 4096 and so inside the table: byte << 4 is at most 4080 and prefix
        // codes are below 4096.
        int index = (int(byte) << 4) ^ prefix;
        const int step = index == 0 ? 1 : Size - index;
        // The encoder clears the table before it holds more than 3836 entries, so an empty slot
        // always ends the probe.
        while (m_keys[index] >= 0 && m_keys[index] != key) {
            index -= step;
            if (index < 0)
                index += Size;
        }
        return index;
    }
    bool Holds(int slot) const { return m_keys[slot] >= 0; }
    int Code(int slot) const { return m_codes[slot]; }
    void Put(int slot, int32_t key, int code)
    {
        m_keys[slot] = key;
        m_codes[slot] = static_cast<uint16_t>(code);
    }

private:
    std::array<int32_t, Size> m_keys {};
    std::array<uint16_t, Size> m_codes {};
};

} // namespace

std::unique_ptr<TTiffRowDecoder> MakeRawRowDecoder(std::span<const uint8_t> data)
{
    return std::make_unique<TRawRowDecoder>(data);
}

std::unique_ptr<TTiffRowDecoder> MakePackBitsRowDecoder(std::span<const uint8_t> data)
{
    return std::make_unique<TPackBitsRowDecoder>(data);
}

std::unique_ptr<TTiffRowDecoder> MakeLzwRowDecoder(std::span<const uint8_t> data)
{
    return std::make_unique<TLzwRowDecoder>(data);
}

std::vector<uint8_t> EncodeTiffLzw(std::span<const uint8_t> data)
{
    TLzwBitWriter writer;
    auto table = std::make_unique<TLzwHashTable>();
    table->Clear();
    int width = LzwMinWidth;
    int nextCode = LzwFirstFree;
    // The stream opens with a Clear code; empty data gives only Clear and End.
    writer.Put(LzwClear, width);
    if (data.empty()) {
        writer.Put(LzwEnd, width);
        writer.Flush();
        return std::move(writer.Bytes);
    }
    // Counts one table entry the way the decoder does, widening the codes early.
    const auto countEntry = [&] {
        ++nextCode;
        // The encoder counts one entry ahead of the decoder, so widening here at 512 matches the
        // decoder widening at 511: both switch for the same code.
        if (nextCode > (1 << width) - 1 && width < LzwMaxWidth)
            ++width;
    };
    int prefix = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint8_t byte = data[i];
        // The byte sits above the 12-bit prefix code, so each pair has its own non-negative key,
        // apart from the -1 of an empty slot.
        const int32_t key = int32_t(byte) << LzwMaxWidth | prefix;
        const int slot = table->Find(key, byte, prefix);
        if (table->Holds(slot)) {
            prefix = table->Code(slot);
            continue;
        }
        writer.Put(prefix, width);
        prefix = byte;
        // A full table starts over rather than growing past 12-bit codes.
        if (nextCode > LzwTableSize - 3) {
            // The Clear goes out at the current width, because the decoder reads it before
            // resetting to 9 bits.
            writer.Put(LzwClear, width);
            table->Clear();
            nextCode = LzwFirstFree;
            width = LzwMinWidth;
            // No entry is added for this pair; the byte starts the next string.
            continue;
        }
        table->Put(slot, key, nextCode);
        countEntry();
    }
    writer.Put(prefix, width);
    // The decoder adds an entry on reading the last prefix, so one is counted here to write End at
    // the width it then expects.
    countEntry();
    writer.Put(LzwEnd, width);
    writer.Flush();
    return std::move(writer.Bytes);
}
