#pragma once

#include "foundation/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// A binary file is untrusted: every count, length and offset it holds may point anywhere.
// Readers of binary formats read through TCheckedBytes, whose every access is checked
// against the bytes it views; a read beyond them throws EFormatError, which the reader's
// entry turns into its read error. No reader can leave the bytes it was given.

class EFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TCheckedBytes
{
public:
    TCheckedBytes() = default;
    TCheckedBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    TCheckedBytes(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    size_t Size() const { return m_bytes.size(); }
    bool Empty() const { return m_bytes.empty(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    std::span<const uint8_t> Span() const { return m_bytes; }

    // Whether count bytes from offset lie inside the view (no overflow for any values).
    bool Has(size_t offset, size_t count) const
    {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }

    uint8_t U8(size_t offset) const { return *At(offset, 1); }
    uint16_t U16(size_t offset) const { return GetLE16(At(offset, 2)); }
    uint32_t U32(size_t offset) const { return GetLE32(At(offset, 4)); }
    int16_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    int32_t S32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }

    // The count bytes from offset, checked.
    TCheckedBytes Sub(size_t offset, size_t count) const
    {
        return TCheckedBytes(m_bytes.subspan(Require(offset, count), count));
    }
    // The bytes from offset to the end, checked.
    TCheckedBytes From(size_t offset) const
    {
        return Sub(offset, Has(offset, 0) ? Size() - offset : 1);
    }

private:
    size_t Require(size_t offset, size_t count) const
    {
        if (!Has(offset, count))
            throw EFormatError("read beyond a block of the file");
        return offset;
    }
    const uint8_t* At(size_t offset, size_t count) const
    {
        return m_bytes.data() + Require(offset, count);
    }

    std::span<const uint8_t> m_bytes;
};
