/*
 * Covers the paragraph stream and the paragraph pool. Items are appended or inserted into a
 * TMemory byte stream as fixed-size tags, and DeriveCharCodes turns that stream into one code per
 * positional item. HasBreakCodes and HasPaginationBreakCodes scan those codes. NewParagraph and
 * FreeParagraph recycle TPar objects last-in-first-out and reset them, passing owned list labels
 * back to the same pool and lines to the line pool.
 */
#include "model/Par.h"

#include "layout/Line.h"
#include "layout/LinePool.h"

#include <gtest/gtest.h>

namespace {

// The bytes are copied into a std::string, so embedded NULs take part in comparisons.
std::string Bytes(const TMemory& m)
{
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Size());
}

// DeriveCharCodes writes into a fresh buffer, and the result is returned as a vector so whole code
// sequences compare at once.
std::vector<uint8_t> CodesOf(const TMemory& stream)
{
    TMemory codes;
    DeriveCharCodes(stream, codes);
    return std::vector<uint8_t>(codes.Data(), codes.Data() + codes.Size());
}

} // namespace

TEST(ParagraphStream, TagLayout)
{
    TMemory stream;
    AppendObjectItem(stream, tkSpecialChar, -2);
    // A tag always takes eight bytes with exactly this layout, and ReadParTag reads the kind and
    // the signed value back from it.
    EXPECT_EQ(Bytes(stream), std::string("\x00\x17\x00\xFE\xFF\xFF\xFF\x01", 8));
    const TParTag tag = ReadParTag(stream.Data());
    EXPECT_EQ(tag.Kind, tkSpecialChar);
    EXPECT_EQ(tag.Value, -2);
}

TEST(ParagraphStream, InsertedTagMatchesAppendedOneAtEitherEnd)
{
    TMemory appended;
    AppendObjectItem(appended, tkUnicodeChar, 0x03A9);

    TMemory atStart;
    atStart.AppendString("ab");
    InsertObjectItem(atStart, 0, tkUnicodeChar, 0x03A9);
    TMemory atEnd;
    atEnd.AppendString("ab");
    InsertObjectItem(atEnd, 2, tkUnicodeChar, 0x03A9);

    EXPECT_EQ(Bytes(atStart).substr(8), "ab");
    EXPECT_EQ(Bytes(atEnd).substr(0, 2), "ab");
    // Every byte except index 2 must equal the appended tag, at offset 0 when inserted before "ab"
    // and at offset 2 when inserted after it.
    for (int i : { 0, 1, 3, 4, 5, 6, 7 }) {
        EXPECT_EQ(atStart.Data()[i], appended.Data()[i]) << "byte " << i;
        EXPECT_EQ(atEnd.Data()[2 + i], appended.Data()[i]) << "byte " << i;
    }
}

TEST(ParagraphStream, OnlyPositionalItemsHaveCodes)
{
    TMemory stream;
    // The attribute tag and the field start and end give no code. Plain 'A' keeps its byte, a
    // Unicode character becomes ccUnicodeChar, and a special character uses its value as its code.
    AppendObjectItem(stream, static_cast<int>(TCharAttr::Bold), 1);
    stream.AppendString("A");
    AppendObjectItem(stream, tkFieldStart, 1);
    AppendObjectItem(stream, tkUnicodeChar, 0x03A9);
    AppendObjectItem(stream, tkFieldEnd, 1);
    AppendObjectItem(stream, tkSpecialChar, ccParagraphMark);
    EXPECT_EQ(CodesOf(stream), (std::vector<uint8_t> { 'A', ccUnicodeChar, ccParagraphMark }));
}

TEST(ParagraphStream, EveryPositionalKindHasItsCode)
{
    struct Case
    {
        int kind;
        int32_t value;
        uint8_t code;
    };
    // A special character's code is its value; every other positional kind maps to its kind's code
    // whatever its value, and none of them is zero-width.
    const Case cases[] = {
        { tkSpecialChar, ccTab, ccTab },
        { tkSpecialChar, ccEmDash, ccEmDash },
        { tkUnicodeChar, 0x4E00, ccUnicodeChar },
        { tkSectionBreak, 3, ccSectionBreak },
        { tkCellEnd, 0, ccCellEnd },
        { tkRowEnd, 7, ccRowEnd },
        { tkPicture, 1, ccPicture },
        { tkOleObject, 2, ccOleObject },
    };
    for (const Case& c : cases) {
        TMemory stream;
        AppendObjectItem(stream, c.kind, c.value);
        EXPECT_EQ(CodesOf(stream), std::vector<uint8_t> { c.code }) << "kind " << c.kind;
        EXPECT_FALSE(IsZeroWidthTagKind(c.kind));
    }
    for (int kind : { 0, 1, 22, int(tkFieldStart), int(tkFieldEnd) })
        EXPECT_TRUE(IsZeroWidthTagKind(kind)) << "kind " << kind;
}

TEST(ParagraphStream, CutOffTagIsNotReadPastTheEnd)
{
    TMemory stream;
    stream.AppendString("ab");
    // Only four of a tag's eight bytes are present, so the partial tag yields no code and the text
    // before it is kept.
    stream.Append("\x00\x17\x00\x02", 4);
    EXPECT_EQ(CodesOf(stream), (std::vector<uint8_t> { 'a', 'b' }));
}

TEST(ParagraphStream, BreakCodeQueries)
{
    struct Case
    {
        uint8_t code;
        bool lineBreaking;
        bool paginationBreaking;
    };
    // A section break breaks pagination but not lines, and a line break does the reverse; column
    // and page breaks do both.
    const Case cases[] = {
        { ccColumnBreak, true, true },   { ccLineBreak, true, false }, { ccPageBreak, true, true },
        { ccSectionBreak, false, true }, { ccTab, false, false },      { 'x', false, false },
    };
    for (const Case& c : cases) {
        const uint8_t codes[] = { 'a', c.code, ccParagraphMark };
        EXPECT_EQ(HasBreakCodes(codes, 3), c.lineBreaking) << int(c.code);
        EXPECT_EQ(HasPaginationBreakCodes(codes, 3), c.paginationBreaking) << int(c.code);
        // With a length of 1 only 'a' is scanned, so the break code at index 1 lies outside the
        // range.
        EXPECT_FALSE(HasBreakCodes(codes, 1));
    }
}

TEST(ParagraphPool, ReusesLastReleasedFirst)
{
    TPar* a = NewParagraph(nullptr);
    TPar* b = NewParagraph(nullptr);
    FreeParagraph(a);
    FreeParagraph(b);
    // The pool is a stack: b, freed last, is handed out first.
    EXPECT_EQ(NewParagraph(nullptr), b);
    EXPECT_EQ(NewParagraph(nullptr), a);
    FreeParagraph(a);
    FreeParagraph(b);
}

TEST(ParagraphPool, ReleasedParagraphComesBackEmpty)
{
    TPar* par = NewParagraph(nullptr);
    par->Stream.AppendString("text");
    par->Codes.AppendString("text");
    par->Flags = TPar::pfLaidOut | TPar::pfNormalized;
    par->ListNumber = 5;
    FreeParagraph(par);
    TPar* again = NewParagraph(nullptr);
    ASSERT_EQ(again, par);
    EXPECT_EQ(again->Stream.Size(), 0);
    // Freeing releases the stream's capacity as well as its contents, and clears flags and the
    // list number.
    EXPECT_EQ(again->Stream.Capacity(), 0);
    EXPECT_EQ(again->Length(), 0);
    EXPECT_EQ(again->Flags, 0);
    EXPECT_EQ(again->ListNumber, 0);
    FreeParagraph(again);
}

TEST(ParagraphPool, ListLabelIsPooledBeforeItsOwner)
{
    TPar* owner = NewParagraph(nullptr);
    TPar* label = NewParagraph(nullptr);
    owner->ListLabel.reset(label);
    // The owner's list label is pooled before the owner itself, so the owner sits on top of the
    // stack and comes back first.
    FreeParagraph(owner);
    EXPECT_EQ(owner->ListLabel, nullptr);
    EXPECT_EQ(NewParagraph(nullptr), owner);
    EXPECT_EQ(NewParagraph(nullptr), label);
    FreeParagraph(label);
    FreeParagraph(owner);
}

TEST(ParagraphPool, LinesGoBackToTheLinePool)
{
    TPar* par = NewParagraph(nullptr);
    par->Lines = { new TLine, new TLine };
    const int32_t before = LinePoolCount();
    FreeParagraph(par);
    // Both lines go to the line pool, whose count rises by two, and the paragraph's list is
    // emptied.
    EXPECT_EQ(LinePoolCount(), before + 2);
    EXPECT_TRUE(par->Lines.empty());
}

TEST(ParagraphPool, RecycledParagraphCarriesNoLayoutState)
{
    TPar* par = NewParagraph(nullptr);
    par->SpaceBeforeApplied = 240;
    par->SpaceAfterApplied = 120;
    par->Format[TParAttr::Alignment] = 3;
    FreeParagraph(par);
    TPar* again = NewParagraph(nullptr);
    ASSERT_EQ(again, par);
    EXPECT_EQ(again->SpaceBeforeApplied, 0);
    EXPECT_EQ(again->SpaceAfterApplied, 0);
    // Applied spacing and the paragraph format are reset too, so a reused paragraph starts with no
    // layout from its previous use.
    EXPECT_EQ(again->Format, TParFormat {});
    FreeParagraph(again);
}
