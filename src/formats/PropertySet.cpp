#include "formats/PropertySet.h"

#include "formats/CheckedBytes.h"
#include "foundation/ByteOrder.h"

#include <algorithm>
#include <cstring>

const std::array<uint8_t, 16> SummaryInformationFormatId { 0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F,
                                                           0x68, 0x10, 0xAB, 0x91, 0x08, 0x00,
                                                           0x2B, 0x27, 0xB3, 0xD9 };
const std::u16string SummaryInformationStreamName = u"\x05SummaryInformation";

namespace {

constexpr uint16_t ByteOrderMark = 0xFFFE;
// The stream's header: byte order, version, system, class id and the count of sections,
// followed by a format id and an offset for each section.
constexpr size_t SectionCountOffset = 24;
constexpr size_t SectionListOffset = 28;
constexpr size_t FormatIdSize = 16;
constexpr size_t SectionListEntrySize = FormatIdSize + 4;
// A section: its size, the count of its properties, then an id and an offset for each.
constexpr size_t SectionHeaderSize = 8;
constexpr size_t PropertyListEntrySize = 8;
// The value of a property follows its 16-bit type and 16 bits of padding.
constexpr size_t ValueOffset = 4;
// Property 0 holds the section's dictionary of property names, no typed value.
constexpr uint32_t DictionaryPropertyId = 0;

template <typename TText>
void DropFinalNuls(TText& text)
{
    while (!text.empty() && text.back() == 0)
        text.pop_back();
}

// The value of the property at the offset; nullopt for a type the reader does not keep.
std::optional<TPropertyValue> ReadValue(const TCheckedBytes& section, size_t at, uint32_t id)
{
    TPropertyValue value;
    value.Type = section.U16(at);
    const size_t data = at + ValueOffset;
    switch (value.Type) {
    case PropertyTypeI2:
        // A code page is a number without sign: UTF-8's 65001 is stored as 0xFDE9.
        value.Integer = id == spCodePage ? section.U16(data) : section.S16(data);
        break;
    case PropertyTypeI4:
        value.Integer = section.S32(data);
        break;
    case PropertyTypeFileTime:
        value.Integer =
            static_cast<int64_t>(section.U32(data) | uint64_t { section.U32(data + 4) } << 32);
        break;
    case PropertyTypeString: {
        // The size counts bytes, the final NUL included.
        const TCheckedBytes text = section.Sub(data + 4, section.U32(data));
        value.Bytes.assign(reinterpret_cast<const char*>(text.Data()), text.Size());
        DropFinalNuls(value.Bytes);
        break;
    }
    case PropertyTypeWideString: {
        // The count is of UTF-16 units, the final NUL included.
        const TCheckedBytes units = section.Sub(data + 4, size_t { section.U32(data) } * 2);
        for (size_t i = 0; i < units.Size(); i += 2)
            value.Wide.push_back(static_cast<char16_t>(units.U16(i)));
        DropFinalNuls(value.Wide);
        break;
    }
    default:
        return std::nullopt;
    }
    return value;
}

std::map<uint32_t, TPropertyValue> ReadSection(const TCheckedBytes& from)
{
    const TCheckedBytes section = from.Sub(0, from.U32(0));
    const uint32_t count = section.U32(4);
    std::map<uint32_t, TPropertyValue> properties;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = SectionHeaderSize + size_t { i } * PropertyListEntrySize;
        const uint32_t id = section.U32(entry);
        const uint32_t offset = section.U32(entry + 4);
        if (id == DictionaryPropertyId)
            continue;
        if (auto value = ReadValue(section, offset, id))
            properties.emplace(id, std::move(*value));
    }
    return properties;
}

void PadTo4(std::vector<uint8_t>& out)
{
    out.resize((out.size() + 3) / 4 * 4);
}

bool IsKeptType(uint16_t type)
{
    return type == PropertyTypeI2 || type == PropertyTypeI4 || type == PropertyTypeFileTime ||
           type == PropertyTypeString || type == PropertyTypeWideString;
}

void AppendValue(std::vector<uint8_t>& out, const TPropertyValue& value)
{
    const auto integer = static_cast<uint64_t>(value.Integer);
    PutLE16(out, value.Type);
    PutLE16(out, 0);
    switch (value.Type) {
    case PropertyTypeI2:
        PutLE16(out, integer & 0xFFFF);
        break;
    case PropertyTypeI4:
        PutLE32(out, integer & 0xFFFFFFFF);
        break;
    case PropertyTypeFileTime:
        PutLE32(out, integer & 0xFFFFFFFF);
        PutLE32(out, integer >> 32);
        break;
    case PropertyTypeString:
        PutLE32(out, static_cast<uint32_t>(value.Bytes.size() + 1));
        out.insert(out.end(), value.Bytes.begin(), value.Bytes.end());
        out.push_back(0);
        break;
    case PropertyTypeWideString:
        PutLE32(out, static_cast<uint32_t>(value.Wide.size() + 1));
        for (const char16_t unit : value.Wide)
            PutLE16(out, unit);
        PutLE16(out, 0);
        break;
    }
    PadTo4(out);
}

} // namespace

std::optional<std::map<uint32_t, TPropertyValue>>
ReadPropertySet(const std::vector<uint8_t>& stream, const std::array<uint8_t, 16>& formatId)
{
    try {
        const TCheckedBytes bytes(stream);
        if (bytes.U16(0) != ByteOrderMark)
            return std::nullopt;
        const uint32_t sectionCount = bytes.U32(SectionCountOffset);
        if (!bytes.Has(SectionListOffset, size_t { sectionCount } * SectionListEntrySize))
            return std::nullopt;
        for (uint32_t i = 0; i < sectionCount; ++i) {
            const size_t entry = SectionListOffset + size_t { i } * SectionListEntrySize;
            const TCheckedBytes id = bytes.Sub(entry, FormatIdSize);
            if (std::memcmp(id.Data(), formatId.data(), FormatIdSize) == 0)
                return ReadSection(bytes.From(bytes.U32(entry + FormatIdSize)));
        }
    } catch (const EFormatError&) {
    }
    return std::nullopt;
}

std::vector<uint8_t> WritePropertySet(const std::array<uint8_t, 16>& formatId,
                                      const std::map<uint32_t, TPropertyValue>& properties)
{
    std::vector<uint8_t> values;
    std::vector<std::pair<uint32_t, size_t>> written; // id and offset in values
    for (const auto& [id, value] : properties) {
        if (id == DictionaryPropertyId || !IsKeptType(value.Type))
            continue;
        written.emplace_back(id, values.size());
        AppendValue(values, value);
    }
    const size_t valuesOffset = SectionHeaderSize + written.size() * PropertyListEntrySize;

    std::vector<uint8_t> out;
    PutLE16(out, ByteOrderMark);
    PutLE16(out, 0); // version 0: the types written need no more
    PutLE32(out, 0); // the system identifier, which readers ignore
    out.resize(SectionCountOffset);
    PutLE32(out, 1);
    out.insert(out.end(), formatId.begin(), formatId.end());
    PutLE32(out, static_cast<uint32_t>(SectionListOffset + SectionListEntrySize));
    PutLE32(out, static_cast<uint32_t>(valuesOffset + values.size()));
    PutLE32(out, static_cast<uint32_t>(written.size()));
    for (const auto& [id, at] : written) {
        PutLE32(out, id);
        PutLE32(out, static_cast<uint32_t>(valuesOffset + at));
    }
    out.insert(out.end(), values.begin(), values.end());
    return out;
}
