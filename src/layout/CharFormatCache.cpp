/*
 * Stores each distinct character format once, as a fixed-size record in one growing byte buffer,
 * and hands out the record's byte offset as a compact handle. Intern finds or appends a record,
 * and Get copies one back out. A hash map from format to offset finds duplicates, and the last
 * interned offset is checked before the map. The document-level wrappers restore a format from its
 * offset and convert its sizes back out of layout units.
 */
#include "model/CharFormatCache.h"

#include "layout/DeviceScaling.h"
#include "model/Doc.h"

#include <cstring>

size_t TCharFormatCache::THash::operator()(const TCharFormat& format) const
{
    // Xor-then-multiply over each 32-bit value, so formats with equal values hash alike.
    uint64_t hash = 1469598103934665603ull;
    for (int32_t value : format.Values) {
        hash ^= static_cast<uint32_t>(value);
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

int32_t TCharFormatCache::Intern(const TCharFormat& format)
{
    // Lines of one paragraph mostly start with the format the previous line started with.
    if (m_lastOffset >= 0 &&
        std::memcmp(m_records.Data() + m_lastOffset, format.Values.data(), RecordSize) == 0)
        return m_lastOffset;
    const auto found = m_offsets.find(format);
    if (found != m_offsets.end()) {
        m_lastOffset = found->second;
        return m_lastOffset;
    }
    // New records go at the end, so offsets are multiples of RecordSize: the first record is at 0,
    // the next at RecordSize.
    const int32_t offset = m_records.Size();
    m_records.Append(format.Values.data(), RecordSize);
    m_offsets.emplace(format, offset);
    m_lastOffset = offset;
    return offset;
}

bool TCharFormatCache::Get(int32_t offset, TCharFormat& format) const
{
    // Rejects negative and misaligned offsets and any offset past the start of the last record, so
    // only offsets handed out by Intern succeed.
    if (offset < 0 || offset % RecordSize != 0 || offset > m_records.Size() - RecordSize)
        return false;
    std::memcpy(format.Values.data(), m_records.Data() + offset, RecordSize);
    return true;
}

int32_t InternCharFormat(TDoc& doc, const TCharFormat& format)
{
    return doc.CharFormatCache.Intern(format);
}

void GetCachedCharFormat(const TDoc& doc, TCharFormat& format, int32_t offset)
{
    if (!doc.CharFormatCache.Get(offset, format)) {
        format = DefaultCharFormat();
        return;
    }
    // With no document the conversion divides by eight, rounding half up: 100 becomes 13. A zero
    // or negative kerning threshold is left as it is.
    format[TCharAttr::Size] = FromLayoutUnitsV(format[TCharAttr::Size], nullptr);
    if (format[TCharAttr::KerningThreshold] > 0)
        format[TCharAttr::KerningThreshold] =
            FromLayoutUnitsV(format[TCharAttr::KerningThreshold], nullptr);
}
