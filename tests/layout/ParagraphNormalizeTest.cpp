/*
 * Tests paragraph stream normalisation: collapsing format tags between positions, ordering field
 * boundary tags around format tags and note marks, recording content flags, building the wide
 * text, and mapping positions to stream offsets. NormalizeTest writes each case through a fresh
 * builder, clears pfNormalized and normalises, then compares StreamText with an expected string
 * built from Tag. Each case is normalised twice, so a second pass must leave the stream unchanged.
 */
#include "LayoutFixture.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/ParagraphStream.h"

#include <functional>
#include <memory>
#include <span>

namespace {

// A paragraph as a test writes it, and its stream as normalisation must leave it.
struct TNormalizeCase
{
    // Write puts the case's content into the builder, and Stream is the expected StreamText after
    // normalising.
    std::function<void(TParagraphBuilder&)> Write;
    std::string Stream;
};

class NormalizeTest : public LayoutTest
{
protected:
    void ExpectNormalizedStreams(std::span<const TNormalizeCase> cases)
    {
        for (const TNormalizeCase& c : cases) {
            TParagraphBuilder builder = Build();
            c.Write(builder);
            builder.Finish();
            EXPECT_EQ(Normalized(), c.Stream);
            EXPECT_EQ(Normalized(), c.Stream) << "normalising again changes nothing";
        }
    }

    // Registers a field in doc.FieldTable and returns the id that Add hands out, which field tags
    // then carry as their value.
    int32_t AddField(uint8_t kind, uint8_t typeCode = 0)
    {
        auto field = std::make_unique<TField>();
        field->Kind = kind;
        field->TypeCode = typeCode;
        return doc.FieldTable.Add(std::move(field));
    }

    std::string Normalized()
    {
        // The flag is cleared on every call, so the repeated call in ExpectNormalizedStreams goes
        // through normalisation again.
        par->Flags &= ~TPar::pfNormalized;
        NormalizeParagraphStream(*par);
        return StreamText(*par);
    }

    // Gives the text form of a tag used in the expected streams; Tag(5, 1), for example, gives
    // "<5:1>".
    static std::string Tag(int kind, int32_t value)
    {
        return "<" + std::to_string(kind) + ":" + std::to_string(value) + ">";
    }
};

TEST_F(NormalizeTest, KeepsOneFormatTagPerAttributeBetweenPositions)
{
    const int bold = static_cast<int>(TCharAttr::Bold);
    const int italic = static_cast<int>(TCharAttr::Italic);
    const TNormalizeCase cases[] = {
        // The last tag wins.
        { [&](TParagraphBuilder& b) {
             b.Text("a").Tag(bold, 1).Tag(bold, 0).Tag(bold, 1).Text("b");
         },
          "a" + Tag(bold, 1) + "b" },
        // A tag that ends up restating the format in effect goes, with the one it overrode.
        { [&](TParagraphBuilder& b) {
             b.Text("a").Tag(bold, 1).Tag(italic, 1).Tag(bold, 0).Text("b");
         },
          "a" + Tag(italic, 1) + "b" },
        { [&](TParagraphBuilder& b) {
             // Bold 0 at the start restates the format in effect and is dropped; the second bold
             // 1, between b and c, repeats the format in effect and is dropped too.
             b.Tag(bold, 0).Text("a").Tag(bold, 1).Text("b").Tag(bold, 1).Text("c");
         },
          "a" + Tag(bold, 1) + "bc" },
        // Tags after the last position set nothing, unless the stream is tiny.
        { [&](TParagraphBuilder& b) { b.Text("abcdefgh").Tag(bold, 1).Tag(italic, 1); },
          "abcdefgh" },
        { [&](TParagraphBuilder& b) { b.Text("ab").Tag(bold, 1); }, "ab" + Tag(bold, 1) },
    };
    ExpectNormalizedStreams(cases);
}

TEST_F(NormalizeTest, FieldBoundariesStandBeforeFormatTagsAndNoteMarksOutside)
{
    const int bold = static_cast<int>(TCharAttr::Bold);
    const int32_t field = AddField(fkField, 33);
    const int32_t note = AddField(fkNoteReference);
    const int32_t container = AddField(fkNoteText);
    const int32_t bookmark = AddField(fkBookmark);
    const int32_t entry = AddField(fkField, ftIndexEntry);
    const int32_t entry2 = AddField(fkField, ftIndexEntry);
    const auto start = [](int32_t id) { return Tag(tkFieldStart, id); };
    const auto end = [](int32_t id) { return Tag(tkFieldEnd, id); };
    const TNormalizeCase cases[] = {
        { [&](TParagraphBuilder& b) {
             b.Text("a").Tag(bold, 1).Tag(tkFieldStart, field).Text("b");
         },
          "a" + start(field) + Tag(bold, 1) + "b" },
        { [&](TParagraphBuilder& b) {
             // Two starts at one spot: the note reference's start moves ahead of the plain
             // field's, and the ends in the next case mirror this, so the note reference encloses
             // the field.
             b.Tag(tkFieldStart, field).Tag(tkFieldStart, note).Text("1");
         },
          start(note) + start(field) + "1" },
        { [&](TParagraphBuilder& b) { b.Text("1").Tag(tkFieldEnd, note).Tag(tkFieldEnd, field); },
          "1" + end(field) + end(note) },
        { [&](TParagraphBuilder& b) {
             // A note text's start moves before a bookmark's end at the same spot.
             b.Text("x").Tag(tkFieldEnd, bookmark).Tag(tkFieldStart, container);
         },
          "x" + start(container) + end(bookmark) },
        { [&](TParagraphBuilder& b) {
             // An index entry's end moves ahead of a bookmark's start at the same spot.
             b.Text("x").Tag(tkFieldStart, bookmark).Tag(tkFieldEnd, entry);
         },
          "x" + end(entry) + start(bookmark) },
        // The rule that opens note texts first wins over the one that moves index entries.
        { [&](TParagraphBuilder& b) {
             b.Text("x").Tag(tkFieldEnd, entry).Tag(tkFieldStart, container);
         },
          "x" + start(container) + end(entry) },
        { [&](TParagraphBuilder& b) { b.Text("x").Tag(tkFieldEnd, entry).Tag(tkFieldEnd, entry2); },
          "x" + end(entry) + end(entry2) },
        // A position tag or a text byte stops the move; unknown fields do not move.
        { [&](TParagraphBuilder& b) {
             b.Tag(tkUnicodeChar, 0x3A9).Tag(tkFieldEnd, entry).Text("x");
         },
          Tag(tkUnicodeChar, 0x3A9) + end(entry) + "x" },
        { [&](TParagraphBuilder& b) {
             // 999 was never added to FieldTable, so its start stays where it was written.
             b.Tag(tkFieldStart, field).Tag(tkFieldStart, 999).Text("x");
         },
          start(field) + start(999) + "x" },
    };
    ExpectNormalizedStreams(cases);
}

TEST_F(NormalizeTest, RecordsWhatTheParagraphHolds)
{
    // One plain object and one with the horizontal-rule property, so the two picture cases expect
    // different flags.
    auto picture = std::make_unique<TDocObject>(&doc);
    const int32_t pictureId = doc.ObjectTable.Add(std::move(picture));
    auto rule = std::make_unique<TDocObject>(&doc);
    rule->Format.SetProp(spHorizRule, 1);
    const int32_t ruleId = doc.ObjectTable.Add(std::move(rule));
    const int32_t symbol = AddField(fkField, ftSymbol);
    const int32_t noteReference = AddField(fkNoteReference);
    const struct
    {
        std::function<void(TParagraphBuilder&)> Write;
        uint16_t Flags;
    } cases[] = {
        { [](TParagraphBuilder& b) { b.Text("plain"); }, 0 },
        { [](TParagraphBuilder& b) { b.Tag(tkUnicodeChar, 0x3A9); }, TPar::pfPerCharText },
        { [&](TParagraphBuilder& b) { b.Tag(tkFieldStart, symbol).Text("x"); },
          TPar::pfPerCharText },
        { [](TParagraphBuilder& b) { b.Attr(TCharAttr::VertOffset, 3).Text("x"); },
          TPar::pfVertOffset },
        { [&](TParagraphBuilder& b) { b.Tag(tkPicture, pictureId); }, TPar::pfHasObject },
        { [&](TParagraphBuilder& b) { b.Tag(tkPicture, ruleId); }, TPar::pfHasHorzRule },
        { [&](TParagraphBuilder& b) {
             b.Tag(tkFieldStart, noteReference)
                 .Special(ccNoteNumber)
                 .Tag(tkFieldEnd, noteReference);
         },
          TPar::pfHasNoteReference },
    };
    for (const auto& c : cases) {
        TParagraphBuilder builder = Build();
        c.Write(builder);
        builder.End();
        // pfWideTextValid is set before each normalise, and only the bits in the mask below are
        // compared with the case's flags.
        par->Flags |= TPar::pfWideTextValid;
        Normalized();
        EXPECT_EQ(par->Flags & 0x03F8, c.Flags);
    }
}

TEST_F(NormalizeTest, WideTextHasOneUnitPerPositionInItsFontsCodePage)
{
    // A font with a Russian character set, so text bytes after the font change are converted
    // through its code page.
    const int32_t cyrillic = GetFontManager().FindFont("Liberation Sans", csRussian, false);
    Build()
        .Text("A\xE9")
        .Attr(TCharAttr::Font, cyrillic)
        .Text("\xC0")
        .Special(ccNoBreakSpace)
        .Tag(tkUnicodeChar, 0x3A9)
        .Tab()
        .Tag(tkPicture, 5)
        .End();
    BuildParagraphWideText(*par);
    ASSERT_TRUE(par->Flags & TPar::pfWideTextValid);
    // WideText holds one char16_t per position, Length() of them, so its data is read as a UTF-16
    // string of that length.
    const std::u16string wide(reinterpret_cast<const char16_t*>(par->WideText->Data()),
                              static_cast<size_t>(par->Length()));
    // Eight units for the eight positions: three text bytes, the no-break space, the Unicode tag,
    // the tab, the picture and the paragraph mark.
    EXPECT_EQ(wide, (std::u16string { u'A', u'\u00E9', u'\u0410', 12, u'\u03A9', 9, 10, 2 }));
}

TEST_F(NormalizeTest, StreamOffsetOfAPositionSkipsTheTagsBeforeIt)
{
    const int32_t field = AddField(fkField, 33);
    // Offsets: a 0, b 1, bold 2, field start 10, c 18, tab 19, mark 27.
    Build().Text("ab").Attr(TCharAttr::Bold, 1).Tag(tkFieldStart, field).Text("c").Tab().End();
    const struct
    {
        int32_t Position;
        int32_t Offset;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 18 }, { 3, 19 }, { 4, 27 }, { -3, 0 }, { 99, 27 } };
    for (const auto& c : cases)
        EXPECT_EQ(ParagraphStreamOffset(*par, c.Position), c.Offset) << c.Position;
}

} // namespace
