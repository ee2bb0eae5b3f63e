#pragma once

#include "foundation/DateTime.h"
#include "foundation/Options.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The binary option lists: zlib-compressed byte streams kept as binary values of the
// settings. Readers take settings bytes as untrusted: every length is checked against
// the data, inflating stops at a cap, and damage ends the list where it begins.
//
// "WritingData": a 16-bit record size (12), then per entry a name length byte, the
// front-coded name and the record. "EbookMeta": per entry a name length byte, the
// front-coded name, a 32-bit data length and the data. A front-coded name starts with
// the byte n + 13 (n from 2 to 18) and continues after the first n characters of the
// previous name. "LangCustomData": per language the 32-bit id and four texts, each a
// 32-bit length and its bytes. Numbers are little-endian. Names are kept as given (the
// callers store paths in their stored form).

// Reads little-endian numbers and runs of bytes of untrusted data; a read past the end
// fails and moves nothing.
class TByteReader
{
public:
    explicit TByteReader(std::span<const uint8_t> data) : m_data(data) {}

    bool AtEnd() const { return m_at >= m_data.size(); }

    std::optional<uint32_t> Number(size_t bytes)
    {
        if (m_data.size() - m_at < bytes)
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(m_data[m_at + i]) << (8 * i);
        m_at += bytes;
        return value;
    }

    std::optional<std::span<const uint8_t>> Bytes(size_t count)
    {
        if (m_data.size() - m_at < count)
            return std::nullopt;
        const std::span<const uint8_t> bytes = m_data.subspan(m_at, count);
        m_at += count;
        return bytes;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_at { 0 };
};

inline constexpr size_t MaxInflatedOptionList = 16u << 20;
// More entries than any user makes; a damaged stream of tiny entries stops here.
inline constexpr size_t MaxOptionListEntries = 100000;

std::vector<uint8_t> DeflateOptionList(std::span<const uint8_t> data);
// Nothing when the data is no complete zlib stream or inflates beyond the cap.
std::optional<std::vector<uint8_t>> InflateOptionList(std::span<const uint8_t> packed,
                                                      size_t maxSize = MaxInflatedOptionList);

std::vector<TWritingDataEntry> ReadWritingData(std::span<const uint8_t> packed);
// Entries whose name does not fit the length byte are left out.
std::vector<uint8_t> WriteWritingData(std::span<const TWritingDataEntry> entries);

std::vector<TEbookMetaEntry> ReadEbookMeta(std::span<const uint8_t> packed);
std::vector<uint8_t> WriteEbookMeta(std::span<const TEbookMetaEntry> entries);

std::vector<TLangCustomData> ReadLangCustomData(std::span<const uint8_t> packed);
// Every language given, even with four empty lists: a language whose lists are not empty
// by default (the English ignore pairs) keeps them empty that way. No bytes for none.
std::vector<uint8_t> WriteLangCustomData(std::span<const TLangCustomData> languages);

// The day number of a "WritingData" record: year * 365 + month * 31 + day.
int32_t WritingDataDay(TDateTime value);
