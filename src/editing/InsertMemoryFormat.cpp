/*
 * Writes and reads insert memories, which are paragraph content streams separated by paragraph-end
 * bytes, each end optionally followed by a format record. AppendParagraphBlock builds them and
 * carries the previous format along, so a record is written only where the format changes.
 * TInsertMemoryReader walks a memory back block by block through ParagraphEndFrom, which ignores
 * end bytes that lie inside whole tags. CountParagraphEnds and CountPositions measure a memory or
 * a stretch of content. The remaining helpers append plain text for character codes, or format
 * tags, to a memory.
 */
#include "editing/InsertMemoryFormat.h"

#include "foundation/Memory.h"
#include "model/Par.h"

#include <cstring>

namespace {

// The offset of the first paragraph end at or behind a byte (a tag's bytes are no paragraph
// end, the bytes of a cut-off tag at the end are), or the size when there is none.
int32_t ParagraphEndFrom(const uint8_t* data, int32_t size, int32_t from)
{
    // Searches count bytes starting at at. A miss yields size rather than an offset, so callers
    // test for a hit by comparing with size.
    const auto find = [&](int32_t at, int32_t count) {
        const void* mark = std::memchr(data + at, imParagraphEnd, static_cast<size_t>(count));
        return mark ? static_cast<int32_t>(static_cast<const uint8_t*>(mark) - data) : size;
    };
    int32_t walked = from;
    // Only run items are searched, so a byte equal to imParagraphEnd that is part of a tag's value
    // never ends a paragraph. walked keeps the end of the last whole item.
    for (const TStreamItem& item : TStreamItems(data, size, from)) {
        if (item.IsRun()) {
            if (const int32_t end = find(item.Offset, item.Length); end < size)
                return end;
        }
        walked = item.End();
    }
    // The bytes left after the last whole item, such as a tag cut off at the end, are searched
    // byte by byte. For example, with size 10 and the items ending at 7, bytes 7 to 9 are searched
    // and an end byte among them counts.
    return find(walked, size - walked);
}

// Writes each of the Count attributes through AppendInteger. ReadParFormat reads them back as
// 4-byte little-endian values, ParFormatRecordSize bytes in all.
void AppendParFormat(TMemory& memory, const TParFormat& format)
{
    for (int i = 0; i < TParFormat::Count; ++i)
        memory.AppendInteger(format[i]);
}

TParFormat ReadParFormat(const uint8_t* p)
{
    TParFormat format;
    for (int i = 0; i < TParFormat::Count; ++i, p += 4) {
        // The top byte is widened to unsigned before its shift of 24. The cast back to int32_t
        // restores negative attribute values.
        const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        format[i] = static_cast<int32_t>(v);
    }
    return format;
}

} // namespace

void AppendParagraphBlock(TMemory& memory, const uint8_t* stream, int32_t size,
                          const TParFormat& format, TParFormat& previous)
{
    memory.Append(stream, size);
    memory.AppendByte(imParagraphEnd);
    // A format equal to previous writes no record. A run of paragraphs sharing one format
    // therefore carries a single record, on its first paragraph.
    if (format == previous)
        return;
    memory.AppendByte(imParagraphFormat);
    AppendParFormat(memory, format);
    previous = format;
}

void AppendParagraphToMemory(TMemory& memory, const TPar& paragraph, TParFormat& previous)
{
    AppendParagraphBlock(memory, paragraph.Stream.Data(), paragraph.Stream.Size(), paragraph.Format,
                         previous);
}

TInsertMemoryReader::TInsertMemoryReader(const TMemory& memory)
    : m_data(memory.Data()), m_size(memory.Size())
{}

// Each call yields the content up to the next paragraph end and consumes a format record after it
// when there is one. Once no end is left, the rest is the tail and m_done makes the next call
// return false. For example, a memory of "ab", an end byte and "c" yields {0, 2, Ended}, then {3,
// 1, tail}, then false. An empty memory yields one empty tail.
bool TInsertMemoryReader::Next(TInsertBlock& block)
{
    if (m_done)
        return false;
    block = TInsertBlock {};
    block.Offset = m_at;
    m_at = ParagraphEndFrom(m_data, m_size, m_at);
    if (m_at < m_size) {
        block.Size = m_at - block.Offset;
        block.Ended = true;
        // Steps over the end byte, so the next block or record starts after it.
        ++m_at;
        // A record that is cut short is not consumed. Its bytes become the start of the next
        // block's content.
        if (m_at < m_size && m_data[m_at] == imParagraphFormat &&
            m_size - m_at - 1 >= ParFormatRecordSize) {
            block.HasFormat = true;
            block.Format = ReadParFormat(m_data + m_at + 1);
            m_at += 1 + ParFormatRecordSize;
        }
        return true;
    }
    block.Size = m_at - block.Offset;
    m_done = true;
    return true;
}

// Counts only blocks closed by an end byte. A memory ending in an end byte still has an empty tail
// block, which never counts.
int32_t CountParagraphEnds(const TMemory& memory)
{
    TInsertMemoryReader reader(memory);
    TInsertBlock block;
    int32_t count = 0;
    while (reader.Next(block))
        count += block.Ended ? 1 : 0;
    return count;
}

int32_t CountPositions(const uint8_t* data, int32_t size)
{
    int32_t count = 0;
    for (const TStreamItem& item : TStreamItems(data, size))
        count += item.Positions();
    return count;
}

// Bytes of 32 and above are copied unchanged. Below 32, a code produces a byte only when it is
// listed in the switch; any other code leaves b at 0 and is dropped.
void CharCodesToPlainText(const uint8_t* codes, int32_t count, std::string& text)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = codes[i];
        if (c >= 32) {
            text.push_back(static_cast<char>(c));
            continue;
        }
        uint8_t b = 0;
        switch (c) {
        case ccColumnBreak:
            b = 15;
            break;
        case ccLineBreak:
            b = 11;
            break;
        case ccPageBreak:
            b = 12;
            break;
        case ccTab:
            b = 9;
            break;
        case ccNoBreakSpace:
            b = 160;
            break;
        case ccNoBreakHyphen:
            b = 16;
            break;
        case ccEmDash:
            b = 151;
            break;
        case ccEnDash:
            b = 150;
            break;
        case ccOptionalHyphen:
            b = 31;
            break;
        case ccEnSpace:
        case ccEmSpace:
        case ccQuarterEmSpace:
            b = 32;
            break;
        case ccUnicodeChar:
            b = '?';
            break;
        default:
            break;
        }
        if (b != 0)
            text.push_back(static_cast<char>(b));
    }
}

// Attributes that are equal in both formats write nothing. Two identical formats append no bytes
// at all.
void AppendFormatDifferences(TMemory& memory, const TCharFormat& format, const TCharFormat& base)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (format[i] != base[i])
            AppendObjectItem(memory, i, format[i]);
    }
}

void AppendWholeFormat(TMemory& memory, const TCharFormat& format)
{
    for (int i = 0; i < TCharFormat::Count; ++i)
        AppendObjectItem(memory, i, format[i]);
}
