#include "formats/PropertySet.h"

#include "foundation/ByteOrder.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

TPropertyValue WideText(std::u16string units)
{
    TPropertyValue property;
    property.Type = PropertyTypeWideString;
    property.Wide = std::move(units);
    return property;
}

void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The summary of a document: code page, title and author.
std::map<uint32_t, TPropertyValue> Summary(int64_t codePage, std::string title, std::string author)
{
    return { { spCodePage, IntegerProperty(PropertyTypeI2, codePage) },
             { spTitle, StringProperty(std::move(title)) },
             { spAuthor, StringProperty(std::move(author)) } };
}

// The section's offset in a stream of one section, and the offset of its n-th property.
constexpr size_t SectionAt = 48;
size_t PropertyAt(const std::vector<uint8_t>& stream, uint32_t n)
{
    return SectionAt + GetLE32(stream.data() + SectionAt + 8 + 8 * n + 4);
}

} // namespace

// Summaries in the two code pages documents use: 8-bit strings come back as the bytes they
// were, the code page as the number it is (65001 is stored in 16 bits as 0xFDE9).
TEST(PropertySet, SummaryStringsRoundTripWithTheirCodePage)
{
    for (const auto& properties :
         { Summary(1252, "Caf\xE9 na\xEFve", "Ada Tester"), Summary(65001,
                                                                    "Gr\xC3\xBC\xC3\x9F"
                                                                    "e \xE2\x82\xAC",
                                                                    "\xD0\x90\xD0\xB4\xD0\xB0") }) {
        const std::vector<uint8_t> stream =
            WritePropertySet(SummaryInformationFormatId, properties);
        EXPECT_EQ(stream.size() % 4, 0u);
        const auto read = ReadPropertySet(stream, SummaryInformationFormatId);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, properties);
    }
    const auto utf8 =
        ReadPropertySet(WritePropertySet(SummaryInformationFormatId, Summary(65001, "t", "a")),
                        SummaryInformationFormatId);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(utf8->at(spCodePage).Integer, 65001);
}

TEST(PropertySet, EveryKeptTypeRoundTrips)
{
    const std::map<uint32_t, TPropertyValue> properties = {
        { 0x11, IntegerProperty(PropertyTypeI2, -5) },
        { 0x12, IntegerProperty(PropertyTypeI4, -70000) },
        { 0x13, IntegerProperty(PropertyTypeFileTime, 0x01D9A0B0C0D0E0F0) },
        { 0x14, WideText(u"\u0416 wide") },
        { 0x15, StringProperty("") },
        { 0x16, StringProperty(std::string("in\0side", 7)) }, // NULs inside a string stay
    };
    const auto read = ReadPropertySet(WritePropertySet(SummaryInformationFormatId, properties),
                                      SummaryInformationFormatId);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, properties);

    // Types not kept are neither written nor read; the others still are.
    std::map<uint32_t, TPropertyValue> withBlob = properties;
    withBlob[0x17] = IntegerProperty(65 /* VT_BLOB */, 0);
    withBlob[0] = StringProperty("a dictionary");
    EXPECT_EQ(ReadPropertySet(WritePropertySet(SummaryInformationFormatId, withBlob),
                              SummaryInformationFormatId),
              properties);
    std::vector<uint8_t> stream = WritePropertySet(SummaryInformationFormatId, properties);
    stream[PropertyAt(stream, 0)] = 65;
    const auto withoutFirst = ReadPropertySet(stream, SummaryInformationFormatId);
    ASSERT_TRUE(withoutFirst.has_value());
    EXPECT_EQ(withoutFirst->size(), properties.size() - 1);
    EXPECT_FALSE(withoutFirst->contains(0x11));
}

// A stream of other sections, or none, has no summary.
TEST(PropertySet, SectionsAreFoundByTheirFormatId)
{
    std::array<uint8_t, 16> otherId = SummaryInformationFormatId;
    otherId[0] ^= 1;
    const std::vector<uint8_t> other = WritePropertySet(otherId, Summary(1252, "t", "a"));
    EXPECT_FALSE(ReadPropertySet(other, SummaryInformationFormatId).has_value());
    EXPECT_TRUE(ReadPropertySet(other, otherId).has_value());
    EXPECT_FALSE(ReadPropertySet({}, SummaryInformationFormatId).has_value());
    EXPECT_EQ(SummaryInformationStreamName, u"\x05SummaryInformation");
}

// The stream's fixed layout: byte order, version, one section named by its format id at
// offset 48; the section's size, count and entries; every value at a multiple of 4 with the
// code page 65001 as the 16-bit 0xFDE9 and a string's size counting its NUL.
TEST(PropertySet, WrittenStreamHasTheFixedLayout)
{
    const std::vector<uint8_t> stream =
        WritePropertySet(SummaryInformationFormatId, Summary(65001, "Title", "Ann"));
    ASSERT_GE(stream.size(), SectionAt + 8 + 3 * 8);
    EXPECT_EQ(GetLE16(stream.data()), 0xFFFE);
    EXPECT_EQ(GetLE16(stream.data() + 2), 0);
    EXPECT_EQ(GetLE32(stream.data() + 24), 1u);
    EXPECT_TRUE(std::equal(SummaryInformationFormatId.begin(), SummaryInformationFormatId.end(),
                           stream.begin() + 28));
    EXPECT_EQ(GetLE32(stream.data() + 44), SectionAt);
    EXPECT_EQ(GetLE32(stream.data() + SectionAt), stream.size() - SectionAt);
    EXPECT_EQ(GetLE32(stream.data() + SectionAt + 4), 3u);
    const uint32_t ids[] = { spCodePage, spTitle, spAuthor };
    for (uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(GetLE32(stream.data() + SectionAt + 8 + 8 * n), ids[n]);
        EXPECT_EQ(PropertyAt(stream, n) % 4, 0u) << n;
    }
    const uint8_t* codePage = stream.data() + PropertyAt(stream, 0);
    EXPECT_EQ(GetLE16(codePage), PropertyTypeI2);
    EXPECT_EQ(GetLE16(codePage + 4), 0xFDE9);
    const uint8_t* title = stream.data() + PropertyAt(stream, 1);
    EXPECT_EQ(GetLE16(title), PropertyTypeString);
    EXPECT_EQ(GetLE32(title + 4), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 8), 6), std::string("Title", 6));
}

// Every offset, size and count is checked: a damaged stream has no properties rather than
// some read from beyond it.
TEST(PropertySet, DamagedStreamsGiveNothing)
{
    const std::vector<uint8_t> good =
        WritePropertySet(SummaryInformationFormatId, Summary(1252, "Title", "Author"));
    struct TCase
    {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
    };
    const TCase cases[] = {
        { "byte order", [](auto& s) { s[0] = 0xFF; } },
        { "section count beyond the stream", [](auto& s) { Set32(s, 24, 0xFFFFFFFF); } },
        { "section offset beyond the stream", [](auto& s) { Set32(s, 44, 0x7FFFFFF0); } },
        { "section size beyond the stream",
          [](auto& s) { Set32(s, SectionAt, static_cast<uint32_t>(s.size())); } },
        { "property count beyond the section", [](auto& s) { Set32(s, SectionAt + 4, 1000); } },
        { "property offset beyond the section",
          [](auto& s) { Set32(s, SectionAt + 8 + 8 + 4, 0xFFFFFFF0); } },
        { "string size beyond the section",
          [](auto& s) { Set32(s, PropertyAt(s, 1) + 4, 0xFFFFFFFF); } },
        { "last string longer than its section",
          [](auto& s) {
              Set32(s, PropertyAt(s, 2) + 4, GetLE32(s.data() + PropertyAt(s, 2) + 4) + 4);
          } },
    };
    for (const TCase& test : cases) {
        std::vector<uint8_t> damaged = good;
        test.Damage(damaged);
        EXPECT_FALSE(ReadPropertySet(damaged, SummaryInformationFormatId).has_value()) << test.Name;
    }
    // Cut anywhere, the section reaches beyond the stream.
    for (size_t size = 0; size < good.size(); ++size) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
        EXPECT_FALSE(ReadPropertySet(cut, SummaryInformationFormatId).has_value()) << size;
    }
}
