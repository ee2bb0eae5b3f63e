/*
 * Exercises how the document works out character and paragraph formats. This covers the format at
 * an offset, field results that take some attributes from outside the field, locating the field at
 * a position, common formats over a set of ranges, the current format that follows the caret or
 * selection, and the typing formats prepared before an insertion. The fixture writes main-text
 * paragraphs through TParagraphBuilder and registers fields in the field table, and their start
 * and end tags are then placed in the text by hand. Several tests call UpdateCurrentFormat before
 * PrepareTypingFormat, in the same order the window uses.
 */
#include "RangeText.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/Fonts.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Attributes as plain indices into a TCharFormat, so that tables of cases can list them as ints.
constexpr int Bold = static_cast<int>(TCharAttr::Bold);
constexpr int Underline = static_cast<int>(TCharAttr::Underline);
constexpr int Color = static_cast<int>(TCharAttr::Color);
constexpr int Font = static_cast<int>(TCharAttr::Font);
constexpr int VertPosition = static_cast<int>(TCharAttr::VertPosition);
constexpr int Highlight = static_cast<int>(TCharAttr::Highlight);
constexpr int32_t Blue = 0x00FF0000;
constexpr int32_t Yellow = 0x0000FFFF;

// A document whose main-text paragraphs a test writes; the first one added reuses the
// document's own first paragraph.
class CurrentFormatsTest : public testing::Test
{
protected:
    // The first call reuses paragraph 0. Later calls insert at the end of the main-text story, at
    // index StoryCounts[siMainText], and only then raise that count, so paragraphs of later
    // stories stay after it.
    TParagraphBuilder Add()
    {
        TPar* par = nullptr;
        if (!m_firstUsed) {
            m_firstUsed = true;
            par = doc.Par(0);
        } else {
            par = NewParagraph(&doc);
            par->Format = DefaultParFormat();
            doc.Paragraphs.insert(doc.Paragraphs.begin() + doc.StoryCounts[siMainText], par);
            ++doc.StoryCounts[siMainText];
        }
        return TParagraphBuilder(*par);
    }

    // Registers a field with the given kind, type code and range, and returns its id for the tags
    // a test writes into the text.
    int32_t AddField(uint8_t kind, uint8_t typeCode, const std::string& range)
    {
        auto field = std::make_unique<TField>();
        field->Kind = kind;
        field->TypeCode = typeCode;
        field->Range = ParseRange(range);
        doc.SetFlag(dfFieldListDirty, true); // as every edit of markers does
        return doc.FieldTable.Add(std::move(field));
    }

    // The character format that GetCharFormatInPar reports for one offset, filled into a fresh
    // format.
    TCharFormat FormatAt(int32_t paragraph, int32_t offset)
    {
        TCharFormat format;
        doc.GetCharFormatInPar(paragraph, offset, format);
        return format;
    }

    void Select(const std::string& range)
    {
        const TTextRange r = ParseRange(range);
        doc.Selection->SetRange(r.Start.Paragraph, r.Start.Offset, r.End.Paragraph, r.End.Offset);
    }

    // Typing at the caret as the window does it: the current format first.
    void PrepareAtCaret(int32_t paragraph, int32_t offset)
    {
        MakePosition(paragraph, offset, doc.Caret);
        doc.UpdateCurrentFormat();
        doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    }

    TDoc doc;

private:
    bool m_firstUsed { false };
};

// A main form that does nothing on update requests and reports whatever pending typing format the
// test sets in Pending.
class FakePendingFormatForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    TPendingTypingFormat PendingTypingFormat() const override { return Pending; }

    TPendingTypingFormat Pending;
};

} // namespace

// The format at offset n is that of character n - 1. An offset past the end takes the last
// character, so offset 99 gives 0.
TEST_F(CurrentFormatsTest, FormatAtOffsetIsThatOfTheCharacterBefore)
{
    Add().Attr(TCharAttr::Bold, 1).Text("A").Attr(TCharAttr::Bold, 0).Text("B").End();
    // Offset 0 has no character before it: the first one speaks for it.
    const int32_t expected[] = { 1, 1, 0, 0 };
    for (int32_t offset = 0; offset < 4; ++offset)
        EXPECT_EQ(FormatAt(0, offset)[Bold], expected[offset]) << "offset " << offset;
    EXPECT_EQ(FormatAt(0, 99)[Bold], 0);
    EXPECT_EQ(FormatAt(5, 0), DefaultCharFormat()) << "a paragraph that does not exist";
}

// The field's range 0:2-0:6 covers "link", so offset 4 reads a character inside it and offset 1
// reads "b" before it. For each kind, only the attributes in FromOutside come from that outer
// text, and every other attribute keeps the field text's own value.
TEST_F(CurrentFormatsTest, FieldResultShowsTheAttributesOfWhereTheFieldStarts)
{
    // "ab" then a field over "link" whose text carries attributes of its own, then "c".
    struct TCase
    {
        const char* Name;
        uint8_t Kind;
        uint8_t TypeCode;
        std::vector<int> FromOutside;
    };
    const TCase cases[] = {
        { "hyperlink", fkField, ftHyperlink, { Underline, Color } },
        { "symbol", fkField, ftSymbol, { Font } },
        { "note reference", fkNoteReference, 0, { VertPosition } },
        { "note number", fkNoteNumber, 0, { VertPosition } },
        { "page number", fkField, 33, {} },
        { "bookmark", fkBookmark, 0, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case drops the previous case's field, so only one field is registered at a time.
        if (doc.FieldTable.LastId() > 0)
            doc.FieldTable.Remove(doc.FieldTable.LastId());
        const int32_t id = AddField(c.Kind, c.TypeCode, "0:2-0:6");
        TParagraphBuilder(*doc.Par(0))
            .Text("ab")
            .Tag(tkFieldStart, id)
            .Attr(TCharAttr::Underline, 1)
            .Attr(TCharAttr::Color, Blue)
            .Attr(TCharAttr::Font, 7)
            .Attr(TCharAttr::VertPosition, 1)
            .Attr(TCharAttr::Bold, 1)
            .Text("link")
            .Tag(tkFieldEnd, id)
            .Attr(TCharAttr::Underline, 0)
            .Attr(TCharAttr::Color, ColorAuto)
            .Attr(TCharAttr::Font, DefaultCharFormat()[Font])
            .Attr(TCharAttr::VertPosition, 0)
            .Attr(TCharAttr::Bold, 0)
            .Text("c")
            .End();
        const TCharFormat outside = FormatAt(0, 1);
        TCharFormat stream = outside;
        stream[Underline] = 1;
        stream[Color] = Blue;
        stream[Font] = 7;
        stream[VertPosition] = 1;
        stream[Bold] = 1;

        TCharFormat expected = stream;
        for (int attr : c.FromOutside)
            expected[attr] = outside[attr];
        EXPECT_EQ(FormatAt(0, 4), expected);
        EXPECT_EQ(FormatAt(0, 2), outside) << "typing at the field's start continues the text";

        // With dfPlainStreamFormat pushed, the stored format is returned with no substitution.
        TPushedFlags plain(doc, { dfPlainStreamFormat });
        EXPECT_EQ(FormatAt(0, 4), stream) << "plain formats are the stream's";
    }
}

// With 255 as the type and kind filters, the innermost field holding the position wins, and the
// bookmark over 0:4 is passed over unless fkBookmark is asked for. A field's end position counts
// as outside it, so 0:5 falls to the outer field and 0:9 to none.
TEST_F(CurrentFormatsTest, InnermostFieldIsFoundAndItsEndOnlyWhenAsked)
{
    const int32_t outer = AddField(fkField, ftHyperlink, "0:1-0:9");
    const int32_t inner = AddField(fkField, ftSymbol, "0:3-0:5");
    const int32_t bookmark = AddField(fkBookmark, 0, "0:4-0:5");
    Add()
        .Text("0")
        .Tag(tkFieldStart, outer)
        .Text("12")
        .Tag(tkFieldStart, inner)
        .Text("3")
        .Tag(tkFieldStart, bookmark)
        .Text("4")
        .Tag(tkFieldEnd, bookmark)
        .Tag(tkFieldEnd, inner)
        .Text("5678")
        .Tag(tkFieldEnd, outer)
        .Text("9")
        .End();

    TTextRange range;
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 4), &range, 255, 255), doc.FieldById(inner));
    EXPECT_EQ(RangeText(range), "0:3-0:5");
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 4), nullptr, ftHyperlink, 255), doc.FieldById(outer));
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 4), nullptr, 255, fkBookmark)->Kind, fkBookmark);
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 5), nullptr, 255, 255), doc.FieldById(outer));
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 9), nullptr, 255, 255), nullptr);
    TPushedFlags endInclusive(doc, { dfFieldEndInclusive }); // field ends count as inside
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 5), nullptr, 255, 255), doc.FieldById(inner));
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 9), nullptr, 255, 255), doc.FieldById(outer));
}

TEST_F(CurrentFormatsTest, CommonCharFormatMarksWhatChanges)
{
    TFontManager& fonts = GetFontManager();
    // Arial in two character sets must have two distinct font ids, or the same-face case proves
    // nothing.
    const int32_t arial = fonts.FindFont("Arial", csAnsi, false);
    const int32_t arialCe = fonts.FindFont("Arial", csEastEurope, false);
    const int32_t times = fonts.FindFont("Times New Roman", csAnsi, false);
    ASSERT_NE(arial, arialCe);

    // 0: "A" bold, "B" not; 1: Arial then Arial in another character set, then Times
    // New Roman; 2: an empty paragraph; 3: bold "CD".
    Add().Attr(TCharAttr::Bold, 1).Text("A").Attr(TCharAttr::Bold, 0).Text("B").End();
    Add()
        .Attr(TCharAttr::Font, arial)
        .Text("xy")
        .Attr(TCharAttr::Font, arialCe)
        .Text("z")
        .Attr(TCharAttr::Font, times)
        .Text("w")
        .End();
    Add().End();
    Add().Attr(TCharAttr::Bold, 1).Text("CD").End();

    struct TCase
    {
        const char* Ranges;
        int32_t Bold;
        int32_t Font;
    };
    // A differing attribute becomes NotSet. Faces with the same name but different character sets
    // count as one font and report the first id, and an empty paragraph adds nothing.
    const TCase cases[] = {
        { "0:0-0:2", NotSet, DefaultCharFormat()[Font] },
        { "0:0-0:1", 1, DefaultCharFormat()[Font] },
        { "0:1-0:1", 0, DefaultCharFormat()[Font] },
        { "1:0-1:3", 0, arial },  // one face in two character sets
        { "1:0-1:4", 0, NotSet }, // another face
        { "0:0-0:1 3:0-3:2", 1, DefaultCharFormat()[Font] },
        { "0:0-0:1 2:0-2:1", 1, DefaultCharFormat()[Font] }, // the empty one takes no part
        { "2:0-2:1", 0, DefaultCharFormat()[Font] },         // nothing: the default format
        { "1:0-1:3 3:0-3:1", NotSet, NotSet },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ranges);
        TCompoundFragment set;
        SetRanges(set, c.Ranges);
        TCharFormat common;
        doc.GetCommonCharFormat(set, common);
        EXPECT_EQ(common[Bold], c.Bold);
        EXPECT_EQ(common[Font], c.Font);
    }
}

// TTableBuilder gives two cell paragraphs followed by the row-end paragraph. Alignments 0 and 2
// differ, so only that attribute becomes NotSet. The row end alone gives DefaultTableParFormat.
TEST_F(CurrentFormatsTest, CommonParFormatSkipsRowEnds)
{
    TTableBuilder table(doc);
    const int32_t left = table.Text("left");
    const int32_t right = table.Text("right");
    table.Row({ { "cell" } });
    const int32_t rowEnd = doc.ParCount() - 1;
    doc.Par(left)->Format[TParAttr::Alignment] = 0;
    doc.Par(right)->Format[TParAttr::Alignment] = 2;

    TParFormat common;
    TTextRange both;
    MakeRange(left, 0, right, 5, both);
    doc.GetCommonParFormat(both, common);
    EXPECT_EQ(common[TParAttr::Alignment], NotSet);
    EXPECT_EQ(common[TParAttr::LeftIndent], DefaultParFormat()[TParAttr::LeftIndent]);

    TTextRange rowMark;
    MakeRange(rowEnd, 0, rowEnd, 1, rowMark);
    doc.GetCommonParFormat(rowMark, common);
    EXPECT_EQ(common, DefaultTableParFormat());
}

// At 0:1 the character before is the bold "A". With dfTypingFormatSet on, UpdateCurrentFormat
// keeps a hand-set format. A selection over bold and plain text gives NotSet.
TEST_F(CurrentFormatsTest, CurrentFormatFollowsSelectionOrCaret)
{
    Add().Attr(TCharAttr::Bold, 1).Text("A").Attr(TCharAttr::Bold, 0).Text("B").End();
    doc.Par(0)->Format[TParAttr::Alignment] = 1;

    MakePosition(0, 1, doc.Caret);
    doc.UpdateCurrentFormat();
    EXPECT_EQ(doc.CurrentCharFormat[Bold], 1);
    EXPECT_EQ(doc.CurrentParFormat[TParAttr::Alignment], 1);

    // A format chosen for typing stays while the caret stands still.
    doc.CurrentCharFormat[Bold] = 0;
    doc.SetFlag(dfTypingFormatSet, true);
    doc.UpdateCurrentFormat();
    EXPECT_EQ(doc.CurrentCharFormat[Bold], 0);
    doc.SetFlag(dfTypingFormatSet, false);

    Select("0:0-0:2");
    doc.UpdateCurrentFormat();
    EXPECT_EQ(doc.CurrentCharFormat[Bold], NotSet);
}

// Highlight is carried into typing only inside a highlighted run. Right after "word", at a
// paragraph's end and in plain text, the typing highlight falls back to ColorAuto.
TEST_F(CurrentFormatsTest, HighlightIsNotContinuedPastItsRun)
{
    Add()
        .Attr(TCharAttr::Highlight, Yellow)
        .Text("word")
        .Attr(TCharAttr::Highlight, ColorAuto)
        .Text(" x")
        .End();
    Add().Attr(TCharAttr::Highlight, Yellow).Text("end").End();
    struct TCase
    {
        int32_t Paragraph;
        int32_t Offset;
        int32_t Highlight;
    };
    const TCase cases[] = {
        { 0, 2, Yellow },    // inside the word
        { 0, 4, ColorAuto }, // right after it
        { 1, 3, ColorAuto }, // at the paragraph's end
        { 0, 6, ColorAuto }, // plain text
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Paragraph) + ":" + std::to_string(c.Offset));
        PrepareAtCaret(c.Paragraph, c.Offset);
        EXPECT_EQ(doc.TypingFormat[Highlight], c.Highlight);
    }
}

// The field covers offsets 1 to 5, so 0:5 is just past "link" and the typing format is not
// underlined even though the character before is. TypingBefore and TypingAfter keep the stored
// formats on either side.
TEST_F(CurrentFormatsTest, TypingAfterAFieldDoesNotContinueItsLook)
{
    const int32_t id = AddField(fkField, ftHyperlink, "0:1-0:5");
    Add()
        .Text("a")
        .Tag(tkFieldStart, id)
        .Attr(TCharAttr::Underline, 1)
        .Text("link")
        .Tag(tkFieldEnd, id)
        .Attr(TCharAttr::Underline, 0)
        .Text("b")
        .End();

    PrepareAtCaret(0, 5);
    EXPECT_EQ(doc.TypingFormat[Underline], 0);
    EXPECT_EQ(doc.TypingBefore[Underline], 1) << "the plain format of the field's last character";
    EXPECT_EQ(doc.TypingAfter[Underline], 0);

    // Right before the field: after is the field's first character as it is stored.
    PrepareAtCaret(0, 1);
    EXPECT_EQ(doc.TypingAfter[Underline], 1);
    EXPECT_EQ(doc.TypingBefore[Underline], 0);
}

// The caret at the selection's end does not decide the format. The typing format comes from "a",
// the character before the start at 0:1, and TypingAfter from "d", the character at the end. For
// the whole first paragraph nothing precedes it, so TypingBefore is the default format.
TEST_F(CurrentFormatsTest, TypingOverASelectionTakesItsStartFormat)
{
    Add().Text("a").Attr(TCharAttr::Bold, 1).Text("bc").Attr(TCharAttr::Bold, 0).Text("d").End();
    Add().Attr(TCharAttr::Color, Blue).Text("next").End();

    Select("0:1-0:3");
    MakePosition(0, 3, doc.Caret);
    doc.UpdateCurrentFormat();
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    EXPECT_EQ(doc.TypingFormat[Bold], 0) << "the format at the start is the character before";
    EXPECT_EQ(doc.TypingBefore, doc.TypingFormat);
    EXPECT_EQ(doc.TypingAfter[Bold], 0);

    // A whole paragraph is followed by the next one's first character.
    Select("0:0-0:5");
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    EXPECT_EQ(doc.TypingBefore, DefaultCharFormat());
    EXPECT_EQ(doc.TypingAfter[Color], Blue);
}

// A position other than the caret's reads the text there: 0:2 follows the bold, highlighted "b",
// and the highlight carries on because the position is inside its run.
TEST_F(CurrentFormatsTest, TypingElsewhereUsesTheTextThere)
{
    Add().Text("a").Attr(TCharAttr::Bold, 1).Attr(TCharAttr::Highlight, Yellow).Text("bc").End();
    MakePosition(0, 0, doc.Caret);
    doc.UpdateCurrentFormat();

    doc.PrepareTypingFormat(Pos(0, 2), TDoc::TForceTyping::No);
    EXPECT_EQ(doc.TypingFormat[Bold], 1);
    EXPECT_EQ(doc.TypingBefore, doc.TypingAfter);
    EXPECT_EQ(doc.TypingFormat[Highlight], Yellow);

    // One past the last paragraph stands for the end of the text.
    doc.PrepareTypingFormat(Pos(doc.ParCount(), 0), TDoc::TForceTyping::No);
    EXPECT_EQ(doc.TypingFormat[Bold], 1);
}

// In pmCharFormat mode only the attributes set in the pending format are laid over the typing
// format. In pmColor mode only the text colour is taken, and Bold comes from the plain "a". The
// fake form is a local, so it is unregistered before the test ends.
TEST_F(CurrentFormatsTest, PendingFormatOfTheMainWindowComesOnTop)
{
    Add().Text("abc").End();
    FakePendingFormatForm form;
    SetMainForm(&form);
    form.Pending.Mode = TPendingTypingFormat::pmCharFormat;
    form.Pending.Format = UnsetCharFormat();
    form.Pending.Format[TCharAttr::Bold] = 1;
    PrepareAtCaret(0, 1);
    EXPECT_EQ(doc.TypingFormat[Bold], 1);
    EXPECT_EQ(doc.TypingFormat[Color], ColorAuto) << "attributes not set stay";

    form.Pending.Mode = TPendingTypingFormat::pmColor;
    form.Pending.TextColor = Blue;
    PrepareAtCaret(0, 1);
    EXPECT_EQ(doc.TypingFormat[Bold], 0);
    EXPECT_EQ(doc.TypingFormat[Color], Blue);
    SetMainForm(nullptr);
}

// The seam formats are the stored formats at the two ends of the range. The start takes the
// underlined field text and the end the plain "cd", and the plain-stream flag is left off
// afterwards.
TEST_F(CurrentFormatsTest, SeamFormatsArePlainStreamFormats)
{
    const int32_t id = AddField(fkField, ftHyperlink, "0:0-0:2");
    Add()
        .Tag(tkFieldStart, id)
        .Attr(TCharAttr::Underline, 1)
        .Text("ab")
        .Tag(tkFieldEnd, id)
        .Attr(TCharAttr::Underline, 0)
        .Text("cd")
        .End();
    doc.SaveSeamFormats(ParseRange("0:0-0:2"));
    EXPECT_EQ(doc.SeamStartFormat[Underline], 1);
    EXPECT_EQ(doc.SeamEndFormat[Underline], 0);
    EXPECT_FALSE(doc.Flag(dfPlainStreamFormat));
}
