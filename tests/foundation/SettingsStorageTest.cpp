/*
 * Tests the shared operations of TSettingsStorage in two ways: the base class alone, which acts as
 * a null store, and a map-backed subclass that shows what long strings, wide strings and binary
 * data become when written through the virtual reads and writes. Long strings and binary go into a
 * section named after the key, with KeyPrefix in front, holding a Count value and chunks named 0,
 * 1, 2 and so on. The tests check chunk lengths, round trips, absent and damaged data, and which
 * section stays open afterwards.
 */
#include "foundation/SettingsStorage.h"

#include "support/Hex.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

// Keeps every value as text in a map, so that tests see exactly what the shared
// operations write through the eight virtual ones.
class TMapStorage : public TSettingsStorage
{
public:
    // Maps a full section name, already prefixed, to value names and their text; tests also fill
    // it directly to stand for stored or damaged data.
    std::map<std::string, std::map<std::string, std::string>> Sections;
    // How many strings were read, found or not.
    mutable int64_t StringReads { 0 };

    void OpenSection(std::string_view section) override
    {
        // The prefix is added here, so the keys of Sections are full names such as "Prefix\\Long"
        // while callers pass only "Long".
        m_section = KeyPrefix + std::string(section);
    }
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                        int32_t defaultValue) const override
    {
        const std::string* text = Find(name);
        // A stored value is parsed and clamped to [min, max]; an absent one returns defaultValue
        // as given, without clamping.
        return text ? std::clamp(std::stoi(*text), min, max) : defaultValue;
    }
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override
    {
        // Counted before the lookup, so misses count as well; the huge-count test uses this to
        // bound how much the reader tries.
        ++StringReads;
        const std::string* text = Find(name);
        return text ? *text : std::string(defaultValue);
    }
    void WriteInteger(std::string_view name, int32_t value) override
    {
        Sections[m_section][std::string(name)] = std::to_string(value);
    }
    void WriteString(std::string_view name, std::string_view value) override
    {
        Sections[m_section][std::string(name)] = value;
    }

    // The chunk lengths of a long string, in the order of their numbers.
    std::vector<size_t> ChunkLengths(const std::string& section) const
    {
        std::vector<size_t> lengths;
        const auto& values = Sections.at(section);
        // Walks the names 0, 1, 2 and so on up to the first gap, so chunks after a hole are not
        // counted.
        for (int i = 0; values.contains(std::to_string(i)); ++i)
            lengths.push_back(values.at(std::to_string(i)).size());
        // Count must be the only value besides the chunks, and it must equal the number of chunks
        // found.
        EXPECT_EQ(values.size(), lengths.size() + 1) << "values besides Count and the chunks";
        EXPECT_EQ(values.at("Count"), std::to_string(lengths.size()));
        return lengths;
    }

private:
    const std::string* Find(std::string_view name) const
    {
        const auto section = Sections.find(m_section);
        if (section == Sections.end())
            return nullptr;
        const auto value = section->second.find(std::string(name));
        // The pointer points into the map and stays valid until that value is erased or the map is
        // destroyed.
        return value == section->second.end() ? nullptr : &value->second;
    }

    std::string m_section;
};

} // namespace

TEST(SettingsStorage, NullStoreGivesDefaultsAndDropsWrites)
{
    TSettingsStorage store;
    store.OpenSection("General");
    store.WriteInteger("Value", 5);
    store.WriteString("Text", "x");
    store.WriteLongString("Long", "x");
    EXPECT_FALSE(store.SectionExists("General"));
    EXPECT_EQ(store.ReadInteger("Value", 10, 20, 99), 99);
    EXPECT_EQ(store.ReadInteger("Value", 10, 20, -5), -5);
    EXPECT_TRUE(store.ReadBool("Flag", true));
    EXPECT_EQ(store.ReadString("Text", "default"), "default");
    EXPECT_EQ(store.ReadWideString("Text", u"wide"), u"wide");
    EXPECT_EQ(store.ReadLongString("Long", "long default"), "long default");
    EXPECT_TRUE(store.ReadBinary("Bytes").empty());
}

TEST(SettingsStorage, LongStringsAreCutBetweenCharactersAboveTheBlank)
{
    struct Case
    {
        std::string text;
        std::vector<size_t> chunks;
    };
    // Chunks are 512 bytes unless a blank or control character comes right after a cut; the cut
    // then moves past the whole run and one more character. A blank at index 512 gives 514 then
    // 86; blanks at 510..519 give 521 then 99; a blank at the very end stays in a single 513-byte
    // chunk.
    std::string blankAt513(600, 'a');
    blankAt513[512] = ' ';
    std::string blanksAcrossTheCut(620, 'b');
    std::fill_n(blanksAcrossTheCut.begin() + 510, 10, ' ');
    std::string controlAfterTheCut(600, 'c');
    controlAfterTheCut[512] = '\n';
    controlAfterTheCut[513] = '\n';
    std::string blankAtTheEnd(513, 'd');
    blankAtTheEnd.back() = ' ';
    std::string highBytes(1030, '\xE9'); // 8-bit characters are not blanks
    const Case cases[] = {
        { "", {} },
        { "short", { 5 } },
        { std::string(512, 'x'), { 512 } },
        { std::string(513, 'x'), { 512, 1 } },
        { std::string(1025, 'x'), { 512, 512, 1 } },
        { blankAt513, { 514, 86 } },
        { blanksAcrossTheCut, { 521, 99 } },
        { controlAfterTheCut, { 515, 85 } },
        { blankAtTheEnd, { 513 } },
        { highBytes, { 512, 512, 6 } },
    };
    for (const Case& c : cases) {
        TMapStorage store;
        // With a prefix, the chunks land in the section "Prefix\\Long" while the write and the
        // read still name only "Long".
        store.KeyPrefix = "Prefix\\";
        store.WriteLongString("Long", c.text);
        EXPECT_EQ(store.ChunkLengths("Prefix\\Long"), c.chunks) << c.text.size();
        EXPECT_EQ(store.ReadLongString("Long", "default"), c.text) << c.text.size();
    }
}

TEST(SettingsStorage, LongStringAbsentEmptyOrDamaged)
{
    TMapStorage store;
    EXPECT_EQ(store.ReadLongString("Absent", "default"), "default");
    store.WriteLongString("Empty", "");
    EXPECT_EQ(store.ReadLongString("Empty", "default"), "");

    // Missing chunks add nothing; chunks beyond the count are ignored.
    store.Sections["Holes"] = { { "Count", "3" }, { "0", "a" }, { "2", "c" }, { "3", "d" } };
    // Count 3 with chunk 1 missing joins chunks 0 and 2 into "ac", and chunk 3 is ignored because
    // it lies beyond the count.
    EXPECT_EQ(store.ReadLongString("Holes", "default"), "ac");
    store.Sections["Negative"] = { { "Count", "-5" }, { "0", "a" } };
    // A negative count is read as no long string at all, so the default comes back, not the chunk
    // that is there.
    EXPECT_EQ(store.ReadLongString("Negative", "default"), "default");

    // A damaged count of two thousand million chunks must not keep the reader busy.
    store.Sections["Huge"] = { { "Count", "2147483647" }, { "0", "a" }, { "1", "b" } };
    // Reset so that only this read's lookups are counted; fewer than 1000 means the reader gave up
    // on the missing chunks long before the count.
    store.StringReads = 0;
    EXPECT_EQ(store.ReadLongString("Huge", "default"), "ab");
    EXPECT_LT(store.StringReads, 1000);

    // The long string's section stays current.
    store.ReadLongString("Holes", "");
    // ReadLongString leaves its own section open, so this plain read finds chunk 0 of "Holes".
    EXPECT_EQ(store.ReadString("0", ""), "a");
}

TEST(SettingsStorage, WideStringsAreStoredAsUtf8)
{
    TMapStorage store;
    store.OpenSection("General");
    store.WriteWideString("Name", u"Zoë \u0416 \U0001F600");
    store.WriteString("Empty", "");
    // Compared as hex so that a mismatch shows the bytes; the expected bytes are the UTF-8 form of
    // the same characters.
    EXPECT_EQ(Hex(store.Sections["General"]["Name"]), Hex("Zo\xC3\xAB \xD0\x96 \xF0\x9F\x98\x80"));
    EXPECT_EQ(store.ReadWideString("Name", u"default"), u"Zoë \u0416 \U0001F600");
    // A stored empty string is returned as it is; only an absent value gives the default.
    EXPECT_EQ(store.ReadWideString("Empty", u"default"), u"");
    EXPECT_EQ(store.ReadWideString("Absent", u"default"), u"default");
}

TEST(SettingsStorage, BinaryIsLowerCaseHexadecimal)
{
    struct Case
    {
        std::string text;
        std::vector<uint8_t> bytes;
    };
    // Upper-case digits read as well as lower-case ones; an odd last digit is dropped.
    const Case cases[] = {
        { "0aFF", { 0x0A, 0xFF } },
        { "0aF", { 0x0A } },
        { "0aG011", { 0x0A } }, // stops at the first pair that is not hexadecimal
        { "0a1G11", { 0x0A } },
        { "zz", {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        TMapStorage store;
        store.Sections["Bytes"] = { { "Count", "1" }, { "0", c.text } };
        EXPECT_EQ(store.ReadBinary("Bytes"), c.bytes) << c.text;
    }

    std::vector<uint8_t> all(600);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i * 7);
    TMapStorage store;
    store.WriteBinary("Bytes", all);
    // 600 bytes become 1200 hex digits; no digit counts as a blank, so the chunks are a plain 512,
    // 512 and 176.
    EXPECT_EQ(store.ChunkLengths("Bytes"), (std::vector<size_t> { 512, 512, 176 }));
    EXPECT_EQ(store.Sections["Bytes"]["0"].substr(0, 8), "00070e15");
    EXPECT_EQ(store.ReadBinary("Bytes"), all);
}
