#pragma once

#include "foundation/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace MetafilePlayback {

enum class TCoordinateSize
{
    Bits16,
    Bits32,
};

// Little-endian reads within one record. A read past the record's end marks the
// reader failed and gives zero, so that a record too short for what it claims draws
// nothing rather than reading beyond it.
class TRecordReader
{
public:
    explicit TRecordReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Size() const { return m_bytes.size(); }
    bool Ok() const { return m_ok; }
    bool Has(uint64_t at, uint64_t count) const
    {
        return at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    uint8_t U8(uint64_t at) { return Has(at, 1) ? m_bytes[at] : Fail(); }
    uint16_t U16(uint64_t at) { return Has(at, 2) ? GetLE16(m_bytes.data() + at) : Fail(); }
    int16_t I16(uint64_t at) { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) { return Has(at, 4) ? GetLE32(m_bytes.data() + at) : Fail(); }
    int32_t I32(uint64_t at) { return static_cast<int32_t>(U32(at)); }
    // count bytes from at; empty (and failed) when they are not all there.
    std::span<const uint8_t> Bytes(uint64_t at, uint64_t count)
    {
        if (!Has(at, count)) {
            Fail();
            return {};
        }
        return m_bytes.subspan(static_cast<size_t>(at), static_cast<size_t>(count));
    }
    // count pairs of x and y from at; empty when the record does not hold them all.
    std::vector<double> Points(uint64_t at, uint64_t count, TCoordinateSize size);

private:
    uint8_t Fail()
    {
        m_ok = false;
        return 0;
    }

    std::span<const uint8_t> m_bytes;
    bool m_ok { true };
};

// Colour references of records may carry palette flags in the top byte.
inline int32_t ColorOf(uint32_t colorRef)
{
    return static_cast<int32_t>(colorRef & 0xFFFFFF);
}

} // namespace MetafilePlayback
