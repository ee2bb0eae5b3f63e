/*
 * Tests the font request and the paragraph request on a document built for each test. They check
 * attributes character by character, count the steps the undo history records, and check that undo
 * and redo bring back exactly the text that Streams() returns. The helpers build a request over
 * either an explicit range or the current selection, and start each format from the unset state so
 * that only the named attributes change. The paragraph tests check how indents are stored and
 * which paragraphs a selection over a table changes.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "model/FontManager.h"
#include "platform/Fonts.h"

#include <string>

namespace {

class FormatFontTest : public EditingTest
{
protected:
    // Over the range, or over the selection when no range is given.
    void Format(const TCharFormat& format, const TTextRange* range = nullptr, uint8_t flags = 0)
    {
        // The selection is passed only when no range is given, so a request carries a fragment or
        // a range but not both. Flags pass through unchanged, and a flags value of 1 drops the
        // selection after formatting, as a later test checks.
        doc.Perform(TFormatFontRequest { .Fragment = range ? nullptr : doc.Selection.get(),
                                         .Range = range,
                                         .Format = format,
                                         .Flags = flags });
    }

    static TCharFormat With(std::initializer_list<std::pair<TCharAttr, int32_t>> values)
    {
        // Starting from the unset format leaves every attribute not listed as not given, so the
        // request changes only the listed ones.
        TCharFormat format = UnsetCharFormat();
        for (const auto& [attr, value] : values)
            format[attr] = value;
        return format;
    }

    // The attribute of the character at the offset (not of the one before it).
    int32_t At(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        // Offset 0 reads position 1, so At(0, 0, ...) gives the first character's value.
        return CharAttr(paragraph, offset + 1, attr);
    }

    static const TRegFont& Font(int32_t index) { return *GetFontManager().RegFont(index); }

    // Two font indexes with different charsets. The first test applies the Arial one over Greek
    // text.
    int32_t m_arial { GetFontManager().FindFont("Arial", csAnsi, false) };
    int32_t m_greek { GetFontManager().FindFont("Times New Roman", csGreek, false) };
};

// "aa bold cc ee ff": "bold" is bold, "ee" in a Greek font.
TEST_F(FormatFontTest, NewFaceAndBoldCoverTheRangeAndUndoRestoresEveryTag)
{
    // Offsets: "aa " is 0-2, "bold" is 3-6, " cc " is 7-10, "ee" is 11-12 in the Greek font, and "
    // ff" is 13-15. Setting Font back to the default ends the Greek run.
    TParagraphBuilder(*doc.Par(0))
        .Text("aa ")
        .Attr(TCharAttr::Bold, 1)
        .Text("bold")
        .Attr(TCharAttr::Bold, 0)
        .Text(" cc ")
        .Attr(TCharAttr::Font, m_greek)
        .Text("ee")
        .Attr(TCharAttr::Font, DefaultCharFormat()[TCharAttr::Font])
        .Text(" ff")
        .End();
    Settle();
    const std::string before = Streams();
    const TTextRange range = Range(0, 1, 0, 14); // "a bold cc ee "

    Format(With({ { TCharAttr::Font, m_arial }, { TCharAttr::Bold, 1 } }), &range);
    const std::string after = Streams();
    for (int32_t offset = 1; offset < 14; ++offset) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(At(0, offset, TCharAttr::Bold), 1);
        const TRegFont& font = Font(At(0, offset, TCharAttr::Font));
        EXPECT_EQ(font.FontId, Font(m_arial).FontId);
        // Offsets 11 and 12 are "ee". They take Arial's FontId but keep the Greek charset, so the
        // index stored there is not m_arial itself.
        EXPECT_EQ(font.Charset, offset == 11 || offset == 12 ? csGreek : csAnsi);
    }
    // Outside the range nothing changed.
    EXPECT_EQ(At(0, 0, TCharAttr::Bold), 0);
    EXPECT_EQ(At(0, 0, TCharAttr::Font), DefaultCharFormat()[TCharAttr::Font]);
    EXPECT_EQ(At(0, 14, TCharAttr::Bold), 0);
    EXPECT_EQ(At(0, 14, TCharAttr::Font), DefaultCharFormat()[TCharAttr::Font]);

    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    doc.Redo();
    EXPECT_EQ(Streams(), after);
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

TEST_F(FormatFontTest, ARangeOverParagraphsFormatsEachPieceAndKeepsTheRest)
{
    Paragraphs({ "one two", "three", "four five" });
    const std::string before = Streams();
    // The range runs from "two" to just before the space in "four five". Offset 3 of the first
    // paragraph and offset 4 of the last are those spaces, and both stay plain.
    const TTextRange range = Range(0, 4, 2, 4);

    Format(With({ { TCharAttr::Italic, 1 } }), &range);
    EXPECT_EQ(At(0, 3, TCharAttr::Italic), 0);
    EXPECT_EQ(At(0, 4, TCharAttr::Italic), 1);
    EXPECT_EQ(At(1, 0, TCharAttr::Italic), 1);
    EXPECT_EQ(At(2, 3, TCharAttr::Italic), 1);
    EXPECT_EQ(At(2, 4, TCharAttr::Italic), 0);
    EXPECT_EQ(Text(), "one two|three|four five");

    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

TEST_F(FormatFontTest, SwitchingAnEffectOnSwitchesItsRivalsOff)
{
    struct Case
    {
        TCharAttr On;
        std::vector<TCharAttr> Off;
    };
    // Each rival is written on before the text, so the one request must turn the rivals off as
    // well as turning On on.
    const Case cases[] = {
        { TCharAttr::Emboss, { TCharAttr::Shadow, TCharAttr::Outline, TCharAttr::Engrave } },
        { TCharAttr::Engrave, { TCharAttr::Shadow, TCharAttr::Outline, TCharAttr::Emboss } },
        { TCharAttr::Shadow, { TCharAttr::Emboss, TCharAttr::Engrave } },
        { TCharAttr::Strike, { TCharAttr::DoubleStrike } },
        { TCharAttr::DoubleStrike, { TCharAttr::Strike } },
        { TCharAttr::SmallCaps, { TCharAttr::AllCaps } },
        { TCharAttr::AllCaps, { TCharAttr::SmallCaps } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.On));
        TParagraphBuilder builder(*doc.Par(0));
        for (TCharAttr off : c.Off)
            builder.Attr(off, 1);
        builder.Text("word").End();
        Settle();
        const TTextRange range = Range(0, 0, 0, 4);
        Format(With({ { c.On, 1 } }), &range);
        // The request makes a single undo step. FreeHistory below empties the history so that the
        // next case counts from zero.
        EXPECT_EQ(doc.History.size(), 1u);
        EXPECT_EQ(At(0, 1, c.On), 1);
        for (TCharAttr off : c.Off)
            EXPECT_EQ(At(0, 1, off), 0);
        doc.FreeHistory();
    }
}

TEST_F(FormatFontTest, ACaretInsideAWordFormatsTheWordAndAtItsEndOnlyTheTypingFormat)
{
    // With this option set, a caret inside a word formats the whole word. Here "alpha" is offsets
    // 0-4, and the space at 5 stays plain.
    GetOptions().Edit.Flags |= TEditOptions::efFmtWithoutSel;
    Paragraphs({ "alpha beta" });

    PlaceCaret(0, 2);
    Format(With({ { TCharAttr::Bold, 1 } }));
    ASSERT_EQ(doc.History.size(), 1u);
    for (int32_t offset = 0; offset < 5; ++offset)
        EXPECT_EQ(At(0, offset, TCharAttr::Bold), 1);
    EXPECT_EQ(At(0, 5, TCharAttr::Bold), 0);

    // At the word's end there is no word to format. The streams and the history stay as they were,
    // and only the typing format takes italic, which the typed "x" at offset 10 then shows.
    PlaceCaret(0, 10); // the end of "beta"
    const std::string streams = Streams();
    Format(With({ { TCharAttr::Italic, 1 } }));
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(Streams(), streams);
    EXPECT_EQ(doc.CurrentCharFormat[TCharAttr::Italic], 1);
    Type("x");
    EXPECT_EQ(At(0, 10, TCharAttr::Italic), 1);
    EXPECT_EQ(At(0, 9, TCharAttr::Italic), 0);
}

TEST_F(FormatFontTest, WithoutWordFormattingACaretOnlySetsTheTypingFormat)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efFmtWithoutSel);
    Paragraphs({ "alpha", "" });
    PlaceCaret(0, 2);
    Format(With({ { TCharAttr::Bold, 1 } }));
    EXPECT_TRUE(doc.History.empty());
    EXPECT_EQ(At(0, 1, TCharAttr::Bold), 0);

    // An empty paragraph's mark takes the format.
    PlaceCaret(1, 0);
    Format(With({ { TCharAttr::Bold, 1 } }));
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(At(1, 0, TCharAttr::Bold), 1);
}

TEST_F(FormatFontTest, SelectionIsKeptUnlessFlagBitZeroClearsIt)
{
    Paragraphs({ "alpha beta" });
    Select(0, 0, 0, 5);
    Format(With({ { TCharAttr::Underline, 1 } }));
    EXPECT_TRUE(doc.HasSelection());
    EXPECT_EQ(At(0, 4, TCharAttr::Underline), 1);

    Format(With({ { TCharAttr::Italic, 1 } }), nullptr, 1);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(At(0, 4, TCharAttr::Italic), 1);
}

TEST_F(FormatFontTest, AnUnchangedFormatRecordsNothing)
{
    Paragraphs({ "alpha" });
    const TTextRange range = Range(0, 0, 0, 5);
    // Neither an all-unset format nor a highlight of ColorAny changes a character here, so neither
    // leaves an undo step.
    Format(UnsetCharFormat(), &range);
    Format(With({ { TCharAttr::Highlight, ColorAny } }), &range);
    EXPECT_TRUE(doc.History.empty());
}

} // namespace

namespace {

class FormatParagraphsTest : public EditingTest
{
protected:
    void Format(const TParFormat& format)
    {
        doc.Perform(TFormatParagraphsRequest { .Fragment = doc.Selection.get(), .Format = format });
    }
};

// A lone left indent is the body's visible edge; a lone first-line indent keeps that
// edge where it is.
TEST_F(FormatParagraphsTest, IndentsFollowTheVisibleEdge)
{
    struct Case
    {
        int32_t First, Left;       // the paragraph's
        int32_t NewFirst, NewLeft; // the request (NotSet: not given)
        int32_t StoredFirst, StoredLeft;
    };
    // The visible edge is the left indent plus the first-line indent when that indent is negative.
    // In row one the edge is 720-360=360. A lone left indent of 1440 is taken as the new edge, so
    // 1440+360=1800 is stored and the first-line indent stays -360. In row three a lone first-line
    // indent of -720 keeps the edge at 360, so the left indent becomes 360+720=1080. When both are
    // given, both are stored as given.
    const Case cases[] = {
        { -360, 720, NotSet, 1440, -360, 1800 }, { 0, 720, NotSet, 1440, 0, 1440 },
        { -360, 720, -720, NotSet, -720, 1080 }, { 0, 720, 360, NotSet, 360, 720 },
        { -360, 720, 0, 100, 0, 100 },
    };
    Paragraphs({ "alpha" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NewFirst);
        // The starting indents are written straight into the paragraph, so the Undo below reverts
        // only the request and the left indent returns to c.Left.
        doc.Par(0)->Format[TParAttr::FirstIndent] = c.First;
        doc.Par(0)->Format[TParAttr::LeftIndent] = c.Left;
        PlaceCaret(0, 1);
        TParFormat format = UnsetParFormat();
        format[TParAttr::FirstIndent] = c.NewFirst;
        format[TParAttr::LeftIndent] = c.NewLeft;
        Format(format);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], c.StoredFirst);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], c.StoredLeft);
        doc.Undo(true);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], c.Left);
    }
}

TEST_F(FormatParagraphsTest, EachSelectedRangeIsFormattedAndRowMarksKeepTheirFormat)
{
    Paragraphs({ "one" });
    TTableBuilder(doc).Row({ { "a" }, { "b" } });
    TTableBuilder(doc).Text("after");
    Settle();
    // The paragraphs are 0 "one", 1 "a", 2 "b", 3 the row's end mark and 4 "after". The selection
    // from 0:0 to 4:2 takes in the whole row, yet the mark keeps the table paragraph default.
    const int32_t rowMark = 3;
    ASSERT_TRUE(doc.IsRowMarkPar(rowMark));
    Select(0, 0, 4, 2);
    TParFormat format = UnsetParFormat();
    format[TParAttr::Alignment] = 1;
    Format(format);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], 1);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Alignment], 1);
    EXPECT_EQ(doc.Par(4)->Format[TParAttr::Alignment], 1);
    EXPECT_EQ(doc.Par(rowMark)->Format[TParAttr::Alignment],
              DefaultTableParFormat()[TParAttr::Alignment]);
}

} // namespace
