/*
 * Checks the packed option lists: the zlib-wrapped byte format that writing-data and e-book
 * entries are stored in, the packed language word lists, and the inflate cap. A writing-data
 * payload has a two-byte header giving the record size, then entries of a length byte, a name
 * front-coded against the previous name, and a record of 32-bit little-endian numbers. E-book
 * entries carry a 4-byte data length and that many bytes instead of a fixed record. Expected
 * payloads are built by hand with the byte helpers and compressed with DeflateOptionList, because
 * every Read function takes the compressed form.
 */
#include "foundation/OptionLists.h"

#include <gtest/gtest.h>

namespace {

// Truncates each value to its low byte, so byte tables can be written with plain int literals such
// as 13 + 5.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

void Append(std::vector<uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Appends the low size bytes of value, least significant first; 0xFFFFFFFF with size 4 gives four
// 0xFF bytes, which is how -1 is expected to be stored.
void AppendNumber(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& packed)
{
    // A failed inflate still yields a vector to compare, the single byte 0xEE, which no expected
    // payload equals.
    return InflateOptionList(packed).value_or(std::vector<uint8_t> { 0xEE });
}

} // namespace

TEST(OptionListsTest, NamesAreFrontCodedAgainstThePreviousName)
{
    const std::vector<TWritingDataEntry> entries {
        { "%Letters/a.rtf", { 1, 2, 3 } },
        { "%Letters/b.rtf", { -1, 0, 738000 } },
        { "/x", { 7, 8, 9 } },
    };
    const std::vector<uint8_t> data = Inflated(WriteWritingData(entries));

    // Header 12, 0 sets a 12-byte record, three 4-byte numbers; 14 is the length of the first
    // name, which has no previous name to share with.
    std::vector<uint8_t> expected = Bytes({ 12, 0, 14 });
    Append(expected, "%Letters/a.rtf");
    for (uint32_t value : { 1u, 2u, 3u })
        AppendNumber(expected, value, 4);
    // "%Letters/" is shared: 9 characters, stored as 9 + 13.
    expected.push_back(6);
    // With the 6 pushed before it: the length byte counts this code byte as well as the five
    // characters of b.rtf that follow, 1 + 5.
    expected.push_back(22);
    Append(expected, "b.rtf");
    for (uint32_t value : { 0xFFFFFFFFu, 0u, 738000u })
        AppendNumber(expected, value, 4);
    // "/x" shares nothing with the previous name, so it is written whole, with no code byte and a
    // length of 2.
    expected.push_back(2);
    Append(expected, "/x");
    for (uint32_t value : { 7u, 8u, 9u })
        AppendNumber(expected, value, 4);
    EXPECT_EQ(data, expected);

    // Reading undoes the front coding and gives back every entry, the negative number included.
    EXPECT_EQ(ReadWritingData(WriteWritingData(entries)), entries);
}

TEST(OptionListsTest, FrontCodingLooksAtEighteenCharactersAtMost)
{
    const std::string stem(30, 'a');
    const std::vector<TEbookMetaEntry> entries {
        { stem + "1", { 1, 2 } },
        { stem + "2", {} },
        { "ab", { 3 } },
        { "ab", { 4 } }, // the whole name shared
    };
    // E-book entries have no header: each is a length byte, the name, a 4-byte data length and the
    // data, two bytes in the first entry.
    const std::vector<uint8_t> data = Inflated(WriteEbookMeta(entries));
    // First entry: 1 + 31 + 4 + 2 bytes; the second starts with 18 + 13 and 13 characters.
    ASSERT_GT(data.size(), 40u);
    // Thirty characters are shared but only 18 are coded, so the code byte is 13 + 18 = 31 and 31
    // − 18 = 13 characters follow; with the code byte that makes the length 14.
    EXPECT_EQ(data[38], 14);
    EXPECT_EQ(data[39], 31);
    // The round trip also covers an empty data list and a name equal in full to the one before it.
    EXPECT_EQ(ReadEbookMeta(WriteEbookMeta(entries)), entries);
}

TEST(OptionListsTest, NamesTooLongForTheLengthByteAreSkippedOnWriting)
{
    // The 303-character name cannot be counted by a one-byte length, and a name beginning with
    // byte 0x10 would be read back as a code byte, so the writer leaves both out.
    const std::vector<TWritingDataEntry> entries {
        { "/a/first.rtf", { 1, 1, 1 } },
        { "/a/" + std::string(300, 'x'), { 2, 2, 2 } },
        { "/a/third.rtf", { 3, 3, 3 } },
        { std::string(1, '\x10') + "odd", { 4, 4, 4 } }, // would read as a front code
    };
    const std::vector<TWritingDataEntry> read = ReadWritingData(WriteWritingData(entries));
    const std::vector<TWritingDataEntry> expected { entries[0], entries[2] };
    EXPECT_EQ(read, expected);

    // For e-book names the limit is the same: 256 characters is one more than a length byte holds.
    const std::vector<TEbookMetaEntry> books { { std::string(256, 'b'), { 1 } },
                                               { "/b.rtf", { 2 } } };
    EXPECT_EQ(ReadEbookMeta(WriteEbookMeta(books)), (std::vector<TEbookMetaEntry> { books[1] }));
}

TEST(OptionListsTest, RecordSizeOtherThanTwelveIsHonoured)
{
    // A 4-byte record holds only the first number; the other two read as 0.
    std::vector<uint8_t> small = Bytes({ 4, 0, 1 });
    Append(small, "a");
    AppendNumber(small, 77, 4);
    // A 16-byte record carries a fourth number, 99, which is passed over so the next entry still
    // starts at its length byte.
    std::vector<uint8_t> large = Bytes({ 16, 0, 1 });
    Append(large, "a");
    for (uint32_t value : { 1u, 2u, 3u, 99u })
        AppendNumber(large, value, 4);
    large.push_back(1);
    Append(large, "b");
    for (uint32_t value : { 4u, 5u, 6u, 99u })
        AppendNumber(large, value, 4);

    EXPECT_EQ(ReadWritingData(DeflateOptionList(small)),
              (std::vector<TWritingDataEntry> { { "a", { 77, 0, 0 } } }));
    EXPECT_EQ(ReadWritingData(DeflateOptionList(large)),
              (std::vector<TWritingDataEntry> { { "a", { 1, 2, 3 } }, { "b", { 4, 5, 6 } } }));
}

TEST(OptionListsTest, DamagedListsKeepTheEntriesBeforeTheDamage)
{
    // One well-formed e-book entry: name abc, data length 1, data byte 7; each case appends its
    // damage after it, and only this entry must come back.
    auto good = [] {
        std::vector<uint8_t> bytes = Bytes({ 3 });
        Append(bytes, "abc");
        AppendNumber(bytes, 1, 4);
        bytes.push_back(7);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> tail;
    };
    // Code 18 claims five shared characters, but the previous name abc has only three.
    std::vector<uint8_t> frontCodeTooLong = Bytes({ 2, 13 + 5 });
    Append(frontCodeTooLong, "x");
    AppendNumber(frontCodeTooLong, 0, 4);
    // A data length of 0xFFFFFFF0 runs far past the bytes that remain.
    std::vector<uint8_t> dataBeyondEnd = Bytes({ 1 });
    Append(dataBeyondEnd, "d");
    AppendNumber(dataBeyondEnd, 0xFFFFFFF0u, 4);
    const Case cases[] = {
        { "name longer than the data", Bytes({ 40, 'a' }) },
        { "front code beyond the previous name", frontCodeTooLong },
        { "data length beyond the end", dataBeyondEnd },
        { "length missing", Bytes({ 1, 'e', 0, 0 }) },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good();
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(ReadEbookMeta(DeflateOptionList(bytes)),
                  (std::vector<TEbookMetaEntry> { { "abc", { 7 } } }))
            << c.what;
    }

    // Damage to the compressed stream itself, unlike damage inside the payload, gives no entries
    // at all.
    EXPECT_TRUE(ReadWritingData(Bytes({ 1, 2, 3 })).empty());               // not zlib
    EXPECT_TRUE(ReadWritingData(DeflateOptionList(Bytes({ 12 }))).empty()); // half a header
    const std::vector<uint8_t> packed =
        WriteWritingData(std::vector<TWritingDataEntry> { { "/a", { 1, 2, 3 } } });
    // Cutting the last three bytes of the stream is enough for the read to give nothing.
    EXPECT_TRUE(ReadWritingData(std::span(packed).first(packed.size() - 3)).empty());
}

TEST(OptionListsTest, InflatingStopsAtTheCap)
{
    const std::vector<uint8_t> zeros(4096, 0);
    const std::vector<uint8_t> packed = DeflateOptionList(zeros);
    // The cap is inclusive: a stream that inflates to exactly 4096 bytes passes a cap of 4096 and
    // fails one of 4095.
    EXPECT_EQ(InflateOptionList(packed, 4096), zeros);
    EXPECT_FALSE(InflateOptionList(packed, 4095).has_value());

    // A stream that inflates past the default cap gives no list at all.
    std::vector<uint8_t> bomb = Bytes({ 12, 0 });
    // Header 12, 0 padded with zeros to one byte more than MaxInflatedOptionList.
    bomb.resize(MaxInflatedOptionList + 1, 0);
    EXPECT_TRUE(ReadWritingData(DeflateOptionList(bomb)).empty());
}

TEST(OptionListsTest, EntryCountIsCapped)
{
    // Entries of a one-byte name and an empty record: the cheapest a damaged list can be.
    std::vector<uint8_t> bytes = Bytes({ 0, 0 });
    // Ten entries more than the cap; with a zero record size each costs two bytes, and the reader
    // stops after MaxOptionListEntries of them.
    for (size_t i = 0; i < MaxOptionListEntries + 10; ++i) {
        bytes.push_back(1);
        bytes.push_back('n');
    }
    EXPECT_EQ(ReadWritingData(DeflateOptionList(bytes)).size(), MaxOptionListEntries);
}

TEST(OptionListsTest, LanguageDataRoundTripsAndChecksItsLengths)
{
    const std::vector<TLangCustomData> languages {
        { 1033, { "very", "", "really||truly", "" } },
        { 1031, { "", "", "", "" } }, // lists emptied by the user: kept empty
        { 1036, { "", "", "", "tr\xc3\xa8s" } },
    };
    const std::vector<TLangCustomData> read = ReadLangCustomData(WriteLangCustomData(languages));
    EXPECT_EQ(read, languages);
    // An empty language list writes no bytes at all.
    EXPECT_TRUE(WriteLangCustomData(std::vector<TLangCustomData> {}).empty());

    // Each language is a 4-byte id followed by four strings, each a 4-byte length and its bytes;
    // the second language claims 0x7FFFFFFF bytes with only one present, so just the first
    // language is kept.
    std::vector<uint8_t> damaged;
    AppendNumber(damaged, 1033, 4);
    for (int i = 0; i < 4; ++i) {
        AppendNumber(damaged, 1, 4);
        damaged.push_back('w');
    }
    AppendNumber(damaged, 1036, 4);
    AppendNumber(damaged, 0x7FFFFFFF, 4);
    damaged.push_back('x');
    EXPECT_EQ(ReadLangCustomData(DeflateOptionList(damaged)),
              (std::vector<TLangCustomData> { { 1033, { "w", "w", "w", "w" } } }));
}

TEST(OptionListsTest, WritingDataDayNumber)
{
    // The day number is year × 365 + month × 31 + day rather than a count of calendar days, so
    // list ages are differences of such numbers.
    EXPECT_EQ(WritingDataDay(EncodeDateTime({ 2026, 12, 12 })), 2026 * 365 + 12 * 31 + 12);
}
