#pragma once

#include "foundation/Memory.h"
#include "model/Formats.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class TDoc;

// A document's cache of the character formats that its lines start with, as they stood
// in the measuring state (size and kerning threshold in layout units). A line keeps
// the byte offset of its record, so re-layout can start at any line without replaying
// the stream from the paragraph start. Records are only appended, never removed, and
// each format is stored once.
class TCharFormatCache
{
public:
    static constexpr int32_t RecordSize = static_cast<int32_t>(sizeof(TCharFormat));

    // The offset of the record equal to the format, appended when there is none.
    int32_t Intern(const TCharFormat& format);
    // The record at an offset; false for an offset that starts no record.
    bool Get(int32_t offset, TCharFormat& format) const;
    int32_t Size() const { return m_records.Size(); }

private:
    struct THash
    {
        size_t operator()(const TCharFormat& format) const;
    };

    TMemory m_records;
    // The same records by value, so that interning does not compare against every
    // record of a document with many formats.
    std::unordered_map<TCharFormat, int32_t, THash> m_offsets;
    int32_t m_lastOffset { -1 };
};

// The offset of the format's record in the document's cache.
int32_t InternCharFormat(TDoc& doc, const TCharFormat& format);
// The format of a record with size and kerning threshold back in half points; the
// default character format for an offset that starts no record.
void GetCachedCharFormat(const TDoc& doc, TCharFormat& format, int32_t offset);
