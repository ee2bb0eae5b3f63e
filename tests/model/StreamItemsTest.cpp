/*
 * Tests the walker that splits a paragraph's byte stream into runs of plain characters and
 * fixed-size tags. Tag builds tag bytes through AppendObjectItem so that cases can be made by
 * concatenating strings. Walk turns each yielded TStreamItem into a TExpected record, and
 * ExpectSame compares those records field by field with the case's list. Separate tests cover the
 * single item or tag at a byte offset and the walk backwards over tags that come before an offset.
 */
#include "model/Par.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TKind = TStreamItem::TKind;

// Writes one object item into a fresh TMemory and returns its raw bytes, so the item can sit
// between text characters in a std::string.
std::string Tag(int kind, int32_t value)
{
    TMemory stream;
    AppendObjectItem(stream, kind, value);
    return std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size());
}

// The bold attribute as a plain int, since tag kinds are compared as ints in TExpected.
const int Bold = static_cast<int>(TCharAttr::Bold);

// "ab", a bold tag, "c", a Unicode character, a field start, "d".
const std::string Mixed =
    "ab" + Tag(Bold, 1) + "c" + Tag(tkUnicodeChar, 0x03A9) + Tag(tkFieldStart, 7) + "d";

// A run reported by Walk gets TagKind -1, so a run matches only when the walker also gives it Code
// -1, the default that RunItem leaves.
struct TExpected
{
    TKind Kind { TKind::Run };
    int32_t Offset { 0 };
    int32_t Position { 0 };
    int32_t Length { 0 };
    int TagKind { -1 }; // tags only
    int Code { -1 };
};

TExpected RunItem(int32_t offset, int32_t position, int32_t length)
{
    return { TKind::Run, offset, position, length };
}

TExpected TagItem(int32_t offset, int32_t position, int kind, int code = -1)
{
    // Every tag spans ParTagSize bytes, so its Length is fixed. Code stays -1 for tags that carry
    // no character code, such as bold or a field start.
    return { TKind::Tag, offset, position, ParTagSize, kind, code };
}

// From is the first byte to walk and Position is the text position at that byte; Runs chooses
// between whole runs and one item per character.
struct TCase
{
    const char* Name { "" };
    std::string Stream;
    int32_t From { 0 };
    int32_t End { -1 }; // -1: the stream's size
    int32_t Position { 0 };
    TRuns Runs { TRuns::Whole };
    std::vector<TExpected> Items;
};

// Resolves End, walks the half-open byte range [From, end) and records every item in order.
std::vector<TExpected> Walk(const TCase& c)
{
    const auto* data = reinterpret_cast<const uint8_t*>(c.Stream.data());
    const int32_t end = c.End < 0 ? static_cast<int32_t>(c.Stream.size()) : c.End;
    std::vector<TExpected> items;
    for (const TStreamItem& item : TStreamItems(data, end, c.From, c.Position, c.Runs)) {
        // The item's byte pointer must agree with its offset, so later code can read the tag
        // straight from Bytes.
        EXPECT_EQ(item.Bytes, data + item.Offset) << c.Name;
        items.push_back({ item.Kind, item.Offset, item.Position, item.Length,
                          item.IsTag() ? item.Tag.Kind : -1, item.Code });
    }
    return items;
}

void ExpectSame(const std::vector<TExpected>& got, const TCase& c)
{
    // Stopping on a count mismatch keeps the loop from indexing past the shorter vector.
    ASSERT_EQ(got.size(), c.Items.size()) << c.Name;
    for (size_t i = 0; i < got.size(); ++i) {
        const TExpected& want = c.Items[i];
        EXPECT_EQ(got[i].Kind, want.Kind) << c.Name << " item " << i;
        EXPECT_EQ(got[i].Offset, want.Offset) << c.Name << " item " << i;
        EXPECT_EQ(got[i].Position, want.Position) << c.Name << " item " << i;
        EXPECT_EQ(got[i].Length, want.Length) << c.Name << " item " << i;
        EXPECT_EQ(got[i].TagKind, want.TagKind) << c.Name << " item " << i;
        EXPECT_EQ(got[i].Code, want.Code) << c.Name << " item " << i;
    }
}

} // namespace

TEST(StreamItems, YieldRunsAndTagsWithOffsetsAndPositions)
{
    // In Mixed, "ab" is a run at byte 0 and position 0. The bold tag at byte 2 takes no position,
    // so "c" at byte 10 is still position 2. The Unicode tag at byte 11 takes position 3, the
    // field start at byte 19 takes none, and "d" at byte 27 is position 4. The sub-range 10 to 20
    // drops the field start because it crosses byte 20. In "abcdef", bytes 1 to 4 give one run of
    // length 3 that starts at position 5.
    const std::vector<TCase> cases = {
        { "empty stream", "", 0, -1, 0, TRuns::Whole, {} },
        { "runs and zero-width and positional tags",
          Mixed,
          0,
          -1,
          0,
          TRuns::Whole,
          { RunItem(0, 0, 2), TagItem(2, 2, Bold), RunItem(10, 2, 1),
            TagItem(11, 3, tkUnicodeChar, ccUnicodeChar), TagItem(19, 4, tkFieldStart),
            RunItem(27, 4, 1) } },
        { "a cut-off tag at the end is no item",
          "ab" + Tag(tkSpecialChar, ccTab).substr(0, ParTagSize - 1),
          0,
          -1,
          0,
          TRuns::Whole,
          { RunItem(0, 0, 2) } },
        { "a cut-off tag alone", std::string(3, '\0'), 0, -1, 0, TRuns::Whole, {} },
        { "a sub-range starts at its position and cuts what crosses its end",
          Mixed,
          10,
          20,
          2,
          TRuns::Whole,
          { RunItem(10, 2, 1), TagItem(11, 3, tkUnicodeChar, ccUnicodeChar) } },
        { "a run is cut at the end of a sub-range",
          "abcdef",
          1,
          4,
          5,
          TRuns::Whole,
          { RunItem(1, 5, 3) } },
        { "characters one by one",
          "ab" + Tag(tkSpecialChar, ccTab),
          0,
          -1,
          0,
          TRuns::ByCharacter,
          { RunItem(0, 0, 1), RunItem(1, 1, 1), TagItem(2, 2, tkSpecialChar, ccTab) } },
    };
    for (const TCase& c : cases)
        ExpectSame(Walk(c), c);
}

TEST(StreamItems, ItemAtAByteTakesOneCharacterAndNoCutOffTag)
{
    // "ab", a bold tag at bytes 2 to 10, then two zero bytes, which are too few for a tag.
    const std::string stream = "ab" + Tag(Bold, 1) + std::string(2, '\0');
    const auto* data = reinterpret_cast<const uint8_t*>(stream.data());
    const auto size = static_cast<int32_t>(stream.size());

    const auto character = StreamItemAt(data, size, 1);
    ASSERT_TRUE(character);
    EXPECT_TRUE(character->IsRun());
    EXPECT_EQ(character->Length, 1);
    const auto tag = StreamTagAt(data, size, 2);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->Kind, Bold);
    EXPECT_EQ(tag->Value, 1);
    // Byte 0 holds a character, so there is no tag there.
    EXPECT_FALSE(StreamTagAt(data, size, 0));
    EXPECT_FALSE(StreamItemAt(data, size, 10)); // a cut-off tag
    EXPECT_FALSE(StreamItemAt(data, size, size));
    EXPECT_FALSE(StreamTagAt(data, size, -1));
}

TEST(StreamItems, TagsBeforeAByteWalkBackUntilSomethingElse)
{
    // "x" at byte 0, bold at bytes 1 to 9, the field start at bytes 9 to 17, then "y" at byte 17.
    const std::string stream = "x" + Tag(Bold, 1) + Tag(tkFieldStart, 3) + "y";
    const auto* data = reinterpret_cast<const uint8_t*>(stream.data());
    std::vector<std::pair<int32_t, int>> tags;
    // Walking back from byte 17 yields the nearest tag first and stops at "x".
    for (const TStreamItem& item : TStreamTagsBefore(data, 17))
        tags.push_back({ item.Offset, item.Tag.Kind });
    const std::vector<std::pair<int32_t, int>> expected = { { 9, tkFieldStart }, { 1, Bold } };
    EXPECT_EQ(tags, expected);

    int behindCharacter = 0;
    // The byte before 18 is "y", so the walk ends at once.
    for ([[maybe_unused]] const TStreamItem& item : TStreamTagsBefore(data, 18))
        ++behindCharacter;
    EXPECT_EQ(behindCharacter, 0);
}
