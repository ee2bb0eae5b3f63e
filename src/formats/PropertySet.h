#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Property sets (the summary information of compound files): a stream holding sections of
// properties, each section named by a format id and holding typed values by property id.
// The reader checks every offset and count against the stream and keeps the value types
// documents use for their summary: 16- and 32-bit integers, 8-bit strings (as stored, with
// the code page property to convert them), UTF-16 strings and file times.

// The format id of the summary information, F29F85E0-4FF9-1068-AB91-08002B27B3D9, as the
// 16 bytes a stream stores.
extern const std::array<uint8_t, 16> SummaryInformationFormatId;
// The name of the summary information's stream: "\x05SummaryInformation".
extern const std::u16string SummaryInformationStreamName;

// Property ids of the summary information.
enum TSummaryPropertyId : uint32_t
{
    spCodePage = 1,
    spTitle = 2,
    spSubject = 3,
    spAuthor = 4,
    spKeywords = 5,
    spComments = 6,
    spTemplate = 7,
    spLastAuthor = 8,
    spApplicationName = 18,
};

// The code page property's value for 8-bit strings in UTF-8.
inline constexpr int32_t SummaryUtf8CodePage = 65001;

// Property types (VT_ codes) the reader keeps.
inline constexpr uint16_t PropertyTypeI2 = 2;
inline constexpr uint16_t PropertyTypeI4 = 3;
inline constexpr uint16_t PropertyTypeString = 30; // 8-bit, in the code page
inline constexpr uint16_t PropertyTypeWideString = 31;
inline constexpr uint16_t PropertyTypeFileTime = 64;

struct TPropertyValue
{
    uint16_t Type { 0 };
    // I2 and I4 with their sign, but the code page (spCodePage) without: 65001 is UTF-8;
    // FILETIME as its 64 bits.
    int64_t Integer { 0 };
    std::string Bytes;   // an 8-bit string without its final NULs
    std::u16string Wide; // a UTF-16 string without its final NULs

    bool operator==(const TPropertyValue&) const = default;
};

// Values as a writer makes them.
inline TPropertyValue IntegerProperty(uint16_t type, int64_t value)
{
    TPropertyValue property;
    property.Type = type;
    property.Integer = value;
    return property;
}
inline TPropertyValue StringProperty(std::string bytes)
{
    TPropertyValue property;
    property.Type = PropertyTypeString;
    property.Bytes = std::move(bytes);
    return property;
}

// The properties of the section of that format id, by property id, those of other types
// left out; nullopt when the stream holds no such section, or an offset, size or count
// that points beyond the stream or its section.
std::optional<std::map<uint32_t, TPropertyValue>>
ReadPropertySet(const std::vector<uint8_t>& stream, const std::array<uint8_t, 16>& formatId);

// A property-set stream of one section: what the DOC writer stores and what tests build.
// Properties of types the reader does not keep are left out.
std::vector<uint8_t> WritePropertySet(const std::array<uint8_t, 16>& formatId,
                                      const std::map<uint32_t, TPropertyValue>& properties);
