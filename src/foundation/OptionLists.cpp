/*
 * Encodes and decodes the three binary option lists as zlib-compressed byte streams. Writers
 * append little-endian numbers and names to a byte vector and then deflate it; WriteNamedEntries
 * handles the names for the two named lists. Readers inflate under a size cap and walk the result
 * with TByteReader. ReadNamedEntries stops at the first damaged entry but keeps the entries read
 * before it. Names are front-coded against the previous name, so reader and writer must update
 * their previous name in step.
 */
#include "foundation/OptionLists.h"

#include <algorithm>
#include <string_view>
#include <zlib.h>

namespace {

// This is the record size written in the WritingData header. The reader decodes four bytes per
// value from a zeroed buffer of this size.
constexpr uint16_t WritingDataRecordSize = 12;
// A front-coded name starts with the byte FrontCodeBase + n, where n is the number of characters
// taken from the previous name.
constexpr uint8_t FrontCodeBase = 13;
// Sharing a single character would spend one code byte to save one byte, so nothing would be
// gained.
constexpr size_t MinFrontCode = 2; // the writer shares no fewer characters
// Caps the shared prefix so the code byte stays at 13 + 18 = 31 or below.
constexpr size_t MaxFrontCode = 18;
// Any first byte from 14 to 31 reads as a front code.
constexpr uint8_t FirstFrontCodeByte = FrontCodeBase + 1;
constexpr uint8_t LastFrontCodeByte = FrontCodeBase + MaxFrontCode;

bool IsFrontCodeByte(char c)
{
    // The value is checked as unsigned, so bytes of 128 and above are never taken for front codes,
    // whatever the signedness of char.
    const uint8_t code = static_cast<uint8_t>(c);
    return code >= FirstFrontCodeByte && code <= LastFrontCodeByte;
}
// The longest coded name that the one-byte length can state.
constexpr size_t MaxNameLength = 255;

// Writes the lowest bytes of value, least significant first: 0x0102 written with 2 bytes gives 02
// 01. Any higher bytes are dropped.
void AppendNumber(std::vector<uint8_t>& out, uint32_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendBytes(std::vector<uint8_t>& out, std::string_view bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Views the bytes as text without copying, so the view is valid only while the underlying data
// lives.
std::string_view AsText(std::span<const uint8_t> bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// Reads one length-prefixed, front-coded name; nothing when the data is damaged.
std::optional<std::string> ReadName(TByteReader& reader, const std::string& previous)
{
    // The length takes one byte, so a name is at most 255 bytes. A missing length, or fewer bytes
    // left than it states, returns nothing.
    const std::optional<uint32_t> length = reader.Number(1);
    if (!length)
        return std::nullopt;
    const std::optional<std::span<const uint8_t>> bytes = reader.Bytes(*length);
    if (!bytes)
        return std::nullopt;
    std::string_view text = AsText(*bytes);
    // An empty name reads as empty without using previous.
    if (text.empty())
        return std::string();
    if (!IsFrontCodeByte(text.front()))
        return std::string(text);
    // Example: with previous "report1.txt" and stored bytes 19 then "2.txt", 19 − 13 gives 6
    // shared characters, and the result is "report" + "2.txt". A code that asks for more
    // characters than previous holds counts as damage. The byte 14 (n = 1) is accepted here even
    // though the writer never produces it.
    const size_t shared = static_cast<uint8_t>(text.front()) - FrontCodeBase;
    if (shared > previous.size())
        return std::nullopt;
    text.remove_prefix(1);
    return previous.substr(0, shared) + std::string(text);
}

// The name in its front-coded form after the previous one.
std::string FrontCode(const std::string& name, const std::string& previous)
{
    // Counts the common prefix, bounded by both lengths and by MaxFrontCode. For "report2.txt"
    // after "report1.txt" it finds 6 and returns byte 19 followed by "2.txt". With fewer than 2
    // shared characters the name is returned plain.
    const size_t limit = std::min({ name.size(), previous.size(), MaxFrontCode });
    size_t shared = 0;
    while (shared < limit && name[shared] == previous[shared])
        ++shared;
    if (shared < MinFrontCode)
        return name;
    return static_cast<char>(FrontCodeBase + shared) + name.substr(shared);
}

// Whether a name can be written: its coded form fits the length byte, and, when not
// front-coded, its first byte cannot be taken for a front code.
bool Writable(const std::string& coded, const std::string& name)
{
    // A plain name starting with, say, byte 20 would be read back as a front code, so it is left
    // out. Any coded form over 255 bytes is left out too.
    if (coded.size() > MaxNameLength)
        return false;
    return coded != name || name.empty() || !IsFrontCodeByte(name.front());
}

// Writes the names of the entries front-coded, each followed by what writeRest adds;
// entries whose name cannot be written are skipped.
template <typename Entry, typename WriteRest>
void WriteNamedEntries(std::vector<uint8_t>& out, std::span<const Entry> entries,
                       WriteRest writeRest)
{
    // Starts empty, as ReadNamedEntries does, so the first name can never be front-coded.
    std::string previous;
    for (const Entry& entry : entries) {
        const std::string coded = FrontCode(entry.FileName, previous);
        if (!Writable(coded, entry.FileName))
            continue;
        AppendNumber(out, static_cast<uint32_t>(coded.size()), 1);
        AppendBytes(out, coded);
        writeRest(out, entry);
        // previous moves on only for entries actually written, matching the reader, which sees
        // only those entries. Moving it on for a skipped entry would decode every later name
        // against the wrong prefix.
        previous = entry.FileName;
    }
}

// Reads entries until the data ends, is damaged or holds more than the cap; readRest
// fills the entry after its name and returns false on damage. Entries without a name
// are dropped.
template <typename Entry, typename ReadRest>
std::vector<Entry> ReadNamedEntries(TByteReader& reader, ReadRest readRest)
{
    std::vector<Entry> entries;
    std::string previous;
    // The entry cap bounds the loop even when every entry is only a few bytes long.
    while (!reader.AtEnd() && entries.size() < MaxOptionListEntries) {
        std::optional<std::string> name = ReadName(reader, previous);
        Entry entry;
        // readRest runs before the empty-name check, so the data of an entry without a name is
        // still consumed and the next entry starts at the right byte.
        if (!name || !readRest(reader, entry))
            break;
        // previous follows every name read, including empty ones, just as the writer updates it
        // after each name it writes.
        previous = *name;
        if (name->empty())
            continue;
        entry.FileName = std::move(*name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::vector<uint8_t> DeflateOptionList(std::span<const uint8_t> data)
{
    // compressBound gives the most bytes compress2 can need, so one buffer is enough, and size
    // then holds the real length. On failure an empty vector is returned.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

std::optional<std::vector<uint8_t>> InflateOptionList(std::span<const uint8_t> packed,
                                                      size_t maxSize)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> data;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    // Output arrives in 16 KiB pieces. Each piece is checked against maxSize before it is kept, so
    // the result never exceeds the cap.
    uint8_t chunk[16384];
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof(chunk) - stream.avail_out;
        // Going over the cap is turned into failure; any result other than Z_STREAM_END makes the
        // function return nothing.
        if (data.size() + produced > maxSize) {
            result = Z_BUF_ERROR;
            break;
        }
        data.insert(data.end(), chunk, chunk + produced);
        // No progress with output room left: the input ended before the stream did.
        if (result == Z_OK && produced == 0 && stream.avail_in == 0)
            result = Z_BUF_ERROR;
    }
    // Runs on every path after a successful init and releases zlib's state. Only a stream that
    // reached its end counts as success; input after that end is not read.
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return data;
}

std::vector<TWritingDataEntry> ReadWritingData(std::span<const uint8_t> packed)
{
    const std::optional<std::vector<uint8_t>> data = InflateOptionList(packed);
    if (!data)
        return {};
    TByteReader reader(*data);
    // The record size comes from the data rather than the constant, so each entry's record is
    // consumed at the stored width.
    const std::optional<uint32_t> recordSize = reader.Number(2);
    if (!recordSize)
        return {};
    return ReadNamedEntries<TWritingDataEntry>(
        reader, [size = *recordSize](TByteReader& in, TWritingDataEntry& entry) {
            const std::optional<std::span<const uint8_t>> record = in.Bytes(size);
            if (!record)
                return false;
            // A record of another size is honoured: at most the known values are taken.
            uint8_t bytes[WritingDataRecordSize] {};
            // Missing bytes stay zero: with a stored size of 8, bytes 8 to 11 read as 0. Bytes
            // beyond 12 are consumed but ignored.
            std::copy_n(record->begin(), std::min<size_t>(size, sizeof(bytes)), bytes);
            // The top byte is shifted as uint32_t, because shifting a promoted int left by 24
            // could overflow into the sign bit.
            for (size_t i = 0; i < entry.Values.size(); ++i)
                entry.Values[i] = static_cast<int32_t>(
                    bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                    static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
            return true;
        });
}

std::vector<uint8_t> WriteWritingData(std::span<const TWritingDataEntry> entries)
{
    std::vector<uint8_t> data;
    AppendNumber(data, WritingDataRecordSize, 2);
    WriteNamedEntries(data, entries, [](std::vector<uint8_t>& out, const TWritingDataEntry& e) {
        for (const int32_t value : e.Values)
            AppendNumber(out, static_cast<uint32_t>(value), 4);
    });
    return DeflateOptionList(data);
}

std::vector<TEbookMetaEntry> ReadEbookMeta(std::span<const uint8_t> packed)
{
    const std::optional<std::vector<uint8_t>> data = InflateOptionList(packed);
    if (!data)
        return {};
    TByteReader reader(*data);
    return ReadNamedEntries<TEbookMetaEntry>(reader, [](TByteReader& in, TEbookMetaEntry& entry) {
        // A 32-bit length larger than the remaining data fails in Bytes, so no outsized copy is
        // made.
        const std::optional<uint32_t> length = in.Number(4);
        const std::optional<std::span<const uint8_t>> bytes =
            length ? in.Bytes(*length) : std::nullopt;
        if (!bytes)
            return false;
        entry.Data.assign(bytes->begin(), bytes->end());
        return true;
    });
}

std::vector<uint8_t> WriteEbookMeta(std::span<const TEbookMetaEntry> entries)
{
    std::vector<uint8_t> data;
    WriteNamedEntries(data, entries, [](std::vector<uint8_t>& out, const TEbookMetaEntry& e) {
        AppendNumber(out, static_cast<uint32_t>(e.Data.size()), 4);
        out.insert(out.end(), e.Data.begin(), e.Data.end());
    });
    return DeflateOptionList(data);
}

std::vector<TLangCustomData> ReadLangCustomData(std::span<const uint8_t> packed)
{
    const std::optional<std::vector<uint8_t>> data = InflateOptionList(packed);
    if (!data)
        return {};
    TByteReader reader(*data);
    std::vector<TLangCustomData> languages;
    while (!reader.AtEnd() && languages.size() < MaxOptionListEntries) {
        TLangCustomData language;
        // There are no names and no front-coding here: each language is its id followed directly
        // by its lists.
        const std::optional<uint32_t> langId = reader.Number(4);
        if (!langId)
            break;
        language.LangId = static_cast<int32_t>(*langId);
        bool complete = true;
        for (std::string& list : language.Lists) {
            const std::optional<uint32_t> length = reader.Number(4);
            const std::optional<std::span<const uint8_t>> bytes =
                length ? reader.Bytes(*length) : std::nullopt;
            // A language missing any list is dropped, and reading stops there, keeping the
            // languages read before it.
            complete = complete && bytes;
            if (!complete)
                break;
            list = AsText(*bytes);
        }
        if (!complete)
            break;
        languages.push_back(std::move(language));
    }
    return languages;
}

std::vector<uint8_t> WriteLangCustomData(std::span<const TLangCustomData> languages)
{
    std::vector<uint8_t> data;
    for (const TLangCustomData& language : languages) {
        // The id is written as its 32-bit pattern, so negative ids come back through the int32_t
        // cast on reading.
        AppendNumber(data, static_cast<uint32_t>(language.LangId), 4);
        for (const std::string& list : language.Lists) {
            AppendNumber(data, static_cast<uint32_t>(list.size()), 4);
            AppendBytes(data, list);
        }
    }
    if (data.empty())
        return {};
    return DeflateOptionList(data);
}

int32_t WritingDataDay(TDateTime value)
{
    const TDateTimeParts parts = DecodeDateTime(value);
    // Example: parts 10, 2 and 3 give 3650 + 62 + 3 = 3715.
    return parts.Year * 365 + parts.Month * 31 + parts.Day;
}
