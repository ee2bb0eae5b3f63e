/*
 * Tests the paragraph queries: the line that holds a position given a hint and a preference for
 * the previous line, the section a closing section break names, whether a note number or list
 * numbering is present, the list label's text, and the positions of symbol characters. Each test
 * builds par through the fixture and calls one query on it.
 */
#include "layout/ParagraphQueries.h"

#include "LayoutFixture.h"
#include "model/AutoList.h"
#include "model/Field.h"
#include "model/ParagraphStream.h"

#include <memory>

namespace {

TEST_F(LayoutTest, LineOfCharAtALineStartFollowsTheHint)
{
    // Lines: "alpha " 0-5, "beta" + line break 6-10, "gamma¶" 11-16.
    Build().Text("alpha beta").Special(ccLineBreak).Text("gamma").End();
    // The width of "alpha be" fits "alpha " but not "alpha beta", so the text wraps after the
    // space.
    Layout(TwipsFor(Measure("alpha be")));
    ASSERT_EQ(LineCount(), 3);
    ASSERT_EQ(Line(1).FirstPosition, 6);
    ASSERT_EQ(Line(2).FirstPosition, 11);
    const struct
    {
        int32_t Offset;
        int32_t Hint;
        TPreferPrevious Prefer;
        int32_t Line;
    } cases[] = {
        { 3, 2, TPreferPrevious::No, 0 },
        { 8, 0, TPreferPrevious::No, 1 },
        // The start of a wrapped line is the end of the line above when the hint is there.
        { 6, 1, TPreferPrevious::No, 1 },
        { 6, 0, TPreferPrevious::No, 0 },
        { 6, -1, TPreferPrevious::Yes, 0 },
        // After a hard line break only preferring the previous line goes back.
        { 11, 0, TPreferPrevious::No, 2 },
        { 11, 1, TPreferPrevious::Yes, 1 },
        { 11, 2, TPreferPrevious::Yes, 2 },
        { 16, 0, TPreferPrevious::No, 2 },
        { 40, 0, TPreferPrevious::No, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParagraphLineOfChar(*par, c.Offset, c.Hint, c.Prefer), c.Line)
            << c.Offset << " hint " << c.Hint;

    TPar empty;
    EXPECT_EQ(ParagraphLineOfChar(empty, 3, 0, TPreferPrevious::No), 0);
}

TEST_F(LayoutTest, SectionTagIsTheBreakThatEndsTheParagraph)
{
    TSection* section = doc.NewSection();
    auto field = std::make_unique<TField>();
    const int32_t id = doc.FieldTable.Add(std::move(field));
    // A field end after the break still lets it count as the ending break; a break id that names
    // no section gives nullptr, and a break followed by text ends nothing.
    Build().Text("end").Tag(tkSectionBreak, section->Id).Tag(tkFieldEnd, id).Finish();
    EXPECT_EQ(ParagraphSectionTag(*par), section);
    Build().Text("end").Tag(tkSectionBreak, 9999).Finish();
    EXPECT_EQ(ParagraphSectionTag(*par), nullptr);
    Build().Tag(tkSectionBreak, section->Id).Text("x").End();
    EXPECT_EQ(ParagraphSectionTag(*par), nullptr);
}

TEST_F(LayoutTest, AutoNoteNumberIsFoundInTheCodes)
{
    Build().Text("note").Special(ccNoteNumber).End();
    EXPECT_TRUE(ParagraphHasAutoNoteNumber(*par));
    Build().Text("note").End();
    EXPECT_FALSE(ParagraphHasNumbering(*par));
    EXPECT_FALSE(ParagraphHasAutoNoteNumber(*par));
}

class ListLabelTest : public LayoutTest
{
protected:
    TAutoList& AddList(int32_t type, uint8_t follow)
    {
        auto list = std::make_unique<TAutoList>();
        // Only level 2 is filled in, and the paragraph is placed at level 2 of the new list.
        list->Levels[2].NumberingType = type;
        list->Levels[2].Follow = follow;
        TAutoList& added = *list;
        par->Format[TParAttr::List] = doc.ListTable.Add(std::move(list));
        par->Format[TParAttr::ListLevel] = 2;
        return added;
    }

    void GiveLabel(uint8_t follow)
    {
        // The old label is released before a new one is made, so each case's label replaces the
        // one before.
        par->ListLabel.reset();
        TPar* label = NewParagraph(&doc);
        label->Flags = TPar::pfListLabel;
        par->ListLabel.reset(label);
        TParagraphBuilder builder(*label);
        builder.Text("iii.");
        if (follow == lfTab)
            builder.Tab();
        else if (follow == lfSpace)
            builder.Text(" ");
        builder.End(0);
    }
};

TEST_F(ListLabelTest, LabelTextEndsWithABlankForItsFollower)
{
    const struct
    {
        int32_t Type;
        uint8_t Follow;
        bool Numbered;
        std::u16string Label;
    } cases[] = {
        { 2, lfTab, true, u"iii. " },    { 2, lfSpace, true, u"iii. " },
        { 2, lfNothing, true, u"iii." }, { NoNumberingType, lfNothing, true, u"iii." },
        { 23, lfTab, false, u"iii. " },
    };
    for (const auto& c : cases) {
        AddList(c.Type, c.Follow);
        GiveLabel(c.Follow);
        Build().Text("item").End();
        EXPECT_EQ(ParagraphHasNumbering(*par), c.Numbered) << c.Type;
        EXPECT_EQ(ParagraphListLabel(*par), c.Label) << c.Type;
    }
    // A paragraph of nothing but its mark takes no blank after the label.
    Build().End();
    EXPECT_EQ(ParagraphListLabel(*par), u"iii.");
    // A list id or level that names nothing gives no label.
    par->Format[TParAttr::ListLevel] = 9;
    EXPECT_EQ(ParagraphListLabel(*par), u"");
    // 4711 is not an id that ListTable handed out.
    par->Format[TParAttr::List] = 4711;
    EXPECT_FALSE(ParagraphHasNumbering(*par));
}

TEST_F(LayoutTest, SymbolPositionsAreUnicodeAndSymbolFieldCharacters)
{
    auto symbol = std::make_unique<TField>();
    symbol->TypeCode = ftSymbol;
    const int32_t id = doc.FieldTable.Add(std::move(symbol));
    Build()
        .Text("a")
        .Tag(tkUnicodeChar, 0x3A9)
        .Text("b")
        .Tag(tkFieldStart, id)
        .Text("c")
        .Tag(tkFieldEnd, id)
        .Text("d")
        .End();
    // Positions 1 and 3 are the Unicode tag and the c inside the symbol field; the field tags
    // themselves take no position.
    EXPECT_EQ(ParagraphSymbolPositions(*par), (std::vector<int32_t> { 1, 3 }));
    Build().Text("plain").End();
    EXPECT_TRUE(ParagraphSymbolPositions(*par).empty());
}

} // namespace
