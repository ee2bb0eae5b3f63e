/*
 * Checks the style services used by editing. These cover importing built-in styles (Header,
 * Footer, headings and contents styles) only once, applying a style with or without its
 * formatting, deleting styles, redefining a style from the selection, and demoting headings.
 * StyleOperationsTest runs service calls inside one recorded step through the typing hook of an
 * empty insert, so History counts show whether a step was recorded. StyleUpdateTest adds a Quote
 * style with a right indent of 360 for the update tests. Definitions flattens every style diff and
 * paragraph indent into one string so that undo and redo can be compared whole.
 */
#include "EditingTestSupport.h"
#include "editing/BuiltinStyles.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t Red = 0x000000FF;
constexpr int32_t Blue = 0x00FF0000;

class StyleOperationsTest : public EditingTest
{
protected:
    // Runs the code with the arguments as one recorded step, the way the editing methods
    // of other operations call the style services.
    template <typename Body>
    void InOperation(Body body)
    {
        // The hook is cleared again right after the call, so no later request finds this body in
        // it.
        mainForm.InsideTyping = body;
        const TMemory text;
        doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
        mainForm.InsideTyping = nullptr;
    }

    // withFormatting 1 also rewrites the paragraph's character formatting to the style's; 0
    // changes only the style index, as WithoutFormattingOnlyTheStyleIndexChanges shows.
    void ApplyStyleCode(int32_t style, uint8_t withFormatting)
    {
        doc.Perform(TApplyStyleRequest { .Style = style, .WithFormatting = withFormatting });
    }

    // Reads the attribute of the character at a zero-based offset by asking CharAttr at offset +
    // 1.
    int32_t At(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        return CharAttr(paragraph, offset + 1, attr);
    }

    // The attribute as the stream's own tags set it, without what a field lends its text.
    int32_t PlainAt(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        return At(paragraph, offset, attr);
    }

    // Appends a style whose name and display name are the same and returns its index in
    // doc.Styles.
    int32_t AddStyle(const std::string& name, int32_t basedOn)
    {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = name;
        style->DisplayName = name;
        style->BasedOn = basedOn;
        const int32_t index = doc.Styles->Add(std::move(style));
        return index;
    }
};

// The first import adds Header and Footer in one recorded step. Both share one tab table with a
// centre stop at half the text width and a right stop at the full width; a text width of 8640
// would give stops at 4320 and 8640. A second call finds both present and adds neither styles nor
// history.
TEST_F(StyleOperationsTest, HeaderAndFooterStylesAreImportedOnceWithCentreAndRightTabs)
{
    ASSERT_LT(doc.Styles->IndexOfName("Header"), 0);
    InOperation([&] { EnsureHeaderFooterStyles(doc); });
    ASSERT_EQ(doc.History.size(), 1u);
    const int32_t header = doc.Styles->IndexOfName("Header");
    const int32_t footer = doc.Styles->IndexOfName("Footer");
    ASSERT_GE(header, 0);
    ASSERT_GE(footer, 0);

    const TPageParams& page = doc.SectionOfParagraph(0)->PageParams;
    // The text width is the page width less the left and right margins.
    const int32_t width = page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                          page[TPageParams::ppRightMargin];
    const int32_t tabs = (*doc.Styles)[header].ParDiffs[TParAttr::TabTable];
    EXPECT_EQ((*doc.Styles)[footer].ParDiffs[TParAttr::TabTable], tabs);
    const TTabTable* table = GetTabManager().Table(tabs);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ((*table)[0], PackTabStop(width / 2, taCenter, tlNone));
    EXPECT_EQ((*table)[1], PackTabStop(width, taRight, tlNone));

    const int32_t count = doc.Styles->Count();
    InOperation([&] { EnsureHeaderFooterStyles(doc); });
    EXPECT_EQ(doc.Styles->Count(), count);
    EXPECT_EQ(doc.History.size(), 1u);

    doc.Undo(true);
    EXPECT_LT(doc.Styles->IndexOfName("Header"), 0);
    doc.Redo();
    EXPECT_EQ(doc.Styles->IndexOfName("Header"), header);
}

// Built-in type 2 imports "Heading 2" once. Asking again returns the same index with no new
// history, and type 9999 yields -1 even outside an operation.
TEST_F(StyleOperationsTest, EnsureBuiltinStyleImportsAMissingTypeAndFindsAPresentOne)
{
    int32_t first = -1;
    InOperation([&] { first = EnsureBuiltinStyle(doc, 2); });
    ASSERT_GE(first, 0);
    EXPECT_EQ((*doc.Styles)[first].Name, "Heading 2");
    EXPECT_EQ(doc.History.size(), 1u);

    int32_t again = -1;
    InOperation([&] { again = EnsureBuiltinStyle(doc, 2); });
    EXPECT_EQ(again, first);
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(EnsureBuiltinStyle(doc, 9999), -1);
}

// "plain bold link": "bold" is bold, "link" a red hyperlink.
TEST_F(StyleOperationsTest, AHeadingKeepsABoldWordAndTheHyperlinksColour)
{
    int32_t heading = -1;
    InOperation([&] { heading = EnsureBuiltinStyle(doc, 1); });
    ASSERT_GE(heading, 0);
    (*doc.Styles)[heading].CharDiffs[TCharAttr::Size] = 32;
    (*doc.Styles)[heading].CharDiffs[TCharAttr::Color] = Blue;
    (*doc.Styles)[heading].ParDiffs[TParAttr::SpaceBefore] = 240;

    TField* link = NewTestField(doc, fkField, ftHyperlink, u"HYPERLINK \"x\"");
    Paragraphs({ "", "next" });
    // Offsets in paragraph 0: "plain " is 0..5, "bold" is 6..9, a space is at 10 and "link" is
    // 11..14 inside the hyperlink field.
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Italic, 1)
        .Text("plain ")
        .Attr(TCharAttr::Bold, 1)
        .Text("bold")
        .Attr(TCharAttr::Bold, 0)
        .Text(" ")
        .Tag(tkFieldStart, link->Id)
        .Attr(TCharAttr::Color, Red)
        .Text("link")
        .Attr(TCharAttr::Color, ColorAuto)
        .Tag(tkFieldEnd, link->Id)
        .End();
    // Settles the built paragraph, marks the field list dirty for all paragraphs, and drops
    // history so only the style step is counted.
    Settle();
    doc.FieldListDirtyFirst = TDoc::FieldListAllParagraphs;
    doc.SetFlag(dfFieldListDirty, true);
    doc.FreeHistory();
    const std::string before = Streams();

    PlaceCaret(0, 2);
    // The caret is in paragraph 0 only, so paragraph 1 keeps style 0.
    ApplyStyleCode(heading, 1);
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], heading);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::SpaceBefore], 240);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], 0);

    // Offset 0 lies in "plain ", which takes the heading's size 32 and its blue.
    EXPECT_EQ(At(0, 0, TCharAttr::Size), 32);
    EXPECT_EQ(At(0, 0, TCharAttr::Color), Blue);
    EXPECT_EQ(At(0, 0, TCharAttr::Bold), 0);
    EXPECT_EQ(At(0, 7, TCharAttr::Bold), 1);          // "bold" keeps its bold
    EXPECT_EQ(At(0, 0, TCharAttr::Italic), 0);        // the same all over: the style's
    EXPECT_EQ(PlainAt(0, 12, TCharAttr::Color), Red); // the link keeps its colour
    // The link text still takes the heading's size; only its colour, set inside the field, is
    // kept.
    EXPECT_EQ(At(0, 12, TCharAttr::Size), 32);

    doc.Undo(true);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], 0);
    EXPECT_EQ(Streams(), before);
}

// Applying without formatting touches only the paragraph's style index, so the Custom style's bold
// never reaches the text stream.
TEST_F(StyleOperationsTest, WithoutFormattingOnlyTheStyleIndexChanges)
{
    const int32_t custom = AddStyle("Custom", 0);
    (*doc.Styles)[custom].CharDiffs[TCharAttr::Bold] = 1;
    Paragraphs({ "alpha" });
    const std::string before = Streams();
    PlaceCaret(0, 1);
    ApplyStyleCode(custom, 0);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], custom);
    EXPECT_EQ(Streams(), before);
}

// C is based on B and B on A. The new list drops C and B, so paragraphs of either move to A, the
// nearest style still present. Undo restores the old indices, and redo moves them again.
TEST_F(StyleOperationsTest, ADeletedStylesParagraphsMoveToItsNearestSurvivingAncestor)
{
    const int32_t a = AddStyle("A", 0);
    const int32_t b = AddStyle("B", a);
    const int32_t c = AddStyle("C", b);
    Paragraphs({ "one", "two", "three" });
    doc.Par(0)->Format[TParAttr::Style] = c;
    doc.Par(1)->Format[TParAttr::Style] = b;
    doc.Par(2)->Format[TParAttr::Style] = a;

    TFormatStyleListInfo info;
    info.NewStyles = std::make_unique<TStyleList>(&doc);
    info.NewStyles->Assign(*doc.Styles);
    info.NewStyles->Delete(c);
    info.NewStyles->Delete(b);
    for (int32_t i = 0; i < doc.Styles->Count(); ++i)
        info.KeptStyles.push_back(i);
    doc.Perform(TFormatStyleListRequest { .Info = info });

    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.Styles->IndexOfName("C"), -1);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(doc.Par(p)->Format[TParAttr::Style], a);

    doc.Undo(true);
    EXPECT_EQ(doc.Styles->IndexOfName("C"), c);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], c);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], b);
    doc.Redo();
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], a);
}

} // namespace

namespace {

class StyleUpdateTest : public StyleOperationsTest
{
protected:
    // Adds Normal only when the list is empty, so that index 0, the base of Quote, exists.
    StyleUpdateTest()
    {
        if (doc.Styles->Count() == 0)
            AddStyle("Normal", -1);
        m_quote = AddStyle("Quote", 0);
        (*doc.Styles)[m_quote].ParDiffs[TParAttr::RightIndent] = 360;
    }

    // Style diffs come first, one line per style, then every paragraph's left indent, so a single
    // compare covers both.
    std::string Definitions()
    {
        std::string text;
        for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
            for (int a = 0; a < TParFormat::Count; ++a)
                text += std::to_string((*doc.Styles)[i].ParDiffs[a]) + ",";
            for (int a = 0; a < TCharFormat::Count; ++a)
                text += std::to_string((*doc.Styles)[i].CharDiffs[a]) + ",";
            text += "\n";
        }
        for (int32_t p = 0; p < doc.ParCount(); ++p)
            text += std::to_string(doc.Par(p)->Format[TParAttr::LeftIndent]) + " ";
        return text;
    }

    int32_t m_quote { -1 };
};

// The selection is paragraph 0 of Quote, which has a left indent of 720 that the style lacks. The
// update writes 720 into Quote, paragraph 1 of the same style follows it, and the unstyled
// paragraph 2 stays at 0. Undo and redo are checked against full snapshots.
TEST_F(StyleUpdateTest, TheSelectionsFormatsRedefineTheStyleAndReachItsOtherParagraphs)
{
    Paragraphs({ "selected", "other", "plain" });
    for (int32_t p : { 0, 1 })
        doc.Par(p)->Format[TParAttr::Style] = m_quote;
    doc.Par(0)->Format[TParAttr::LeftIndent] = 720;
    doc.Par(0)->Format[TParAttr::RightIndent] = 360;
    doc.Par(1)->Format[TParAttr::RightIndent] = 360;
    Select(0, 0, 0, 8);
    const std::string before = Definitions();

    doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ((*doc.Styles)[m_quote].ParDiffs[TParAttr::LeftIndent], 720);
    EXPECT_EQ((*doc.Styles)[m_quote].ParDiffs[TParAttr::RightIndent], 360);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::LeftIndent], 720);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::LeftIndent], 0);
    const std::string after = Definitions();
    doc.Undo(true);
    EXPECT_EQ(Definitions(), before);
    doc.Redo();
    EXPECT_EQ(Definitions(), after);

    // Nothing left to take over: nothing is recorded.
    doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
    EXPECT_EQ(doc.History.size(), 1u);
}

TEST_F(StyleUpdateTest, TheStyleTakesTheParagraphsListWithTheirIndents)
{
    // The list is changed in place unless a paragraph outside the style relies on it:
    // then the style gets a copy and that paragraph keeps the list as it was.
    for (bool usedElsewhere : { false, true }) {
        SCOPED_TRACE(usedElsewhere);
        Paragraphs({ "item", "other" });
        auto created = std::make_unique<TAutoList>();
        created->SingleLevel = 1;
        // The list's single level starts at left indent 720. The selected paragraph uses the list
        // at 1440, the value the style should end up with.
        created->Levels[0].ParFormat[TParAttr::FirstIndent] = -360;
        created->Levels[0].ParFormat[TParAttr::LeftIndent] = 720;
        TAutoList& list = *created;
        const int32_t listId = doc.ListTable.Add(std::move(created));
        doc.Par(0)->Format[TParAttr::Style] = m_quote;
        doc.Par(0)->Format[TParAttr::List] = listId;
        doc.Par(0)->Format[TParAttr::FirstIndent] = -360;
        doc.Par(0)->Format[TParAttr::LeftIndent] = 1440;
        if (usedElsewhere)
            doc.Par(1)->Format[TParAttr::List] = listId;
        Select(0, 0, 0, 4);
        const std::string before = Definitions();

        doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
        ASSERT_EQ(doc.History.size(), 1u);
        const int32_t styleList = (*doc.Styles)[m_quote].ParDiffs[TParAttr::List];
        const TAutoList* taken = doc.ListById(styleList);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->Levels[0].ParFormat[TParAttr::LeftIndent], 1440);
        // A list id on the style that differs from listId means a copy was made.
        EXPECT_EQ(styleList != listId, usedElsewhere);
        EXPECT_EQ(list.Levels[0].ParFormat[TParAttr::LeftIndent], usedElsewhere ? 720 : 1440);
        if (usedElsewhere) {
            EXPECT_EQ(doc.Par(1)->Format[TParAttr::List], listId);
        }

        const std::string after = Definitions();
        doc.Undo(true);
        EXPECT_EQ(Definitions(), before);
        EXPECT_EQ(list.Levels[0].ParFormat[TParAttr::LeftIndent], 720);
        doc.Redo();
        EXPECT_EQ(Definitions(), after);
        // Clears history and resets Quote to its fixture definition, so the second pass starts as
        // the first did.
        doc.FreeHistory();
        (*doc.Styles)[m_quote].ParDiffs = UnsetParFormat();
        (*doc.Styles)[m_quote].ParDiffs[TParAttr::RightIndent] = 360;
    }
}

// Paragraph 0 already matches Normal, and a selection spanning Normal and Quote has no single
// style (NotSet). Neither update records a step.
TEST_F(StyleUpdateTest, NormalFormattedLikeNormalOrAMixedSelectionRecordsNothing)
{
    Paragraphs({ "normal", "quoted" });
    doc.Par(1)->Format[TParAttr::Style] = m_quote;
    doc.Par(1)->Format[TParAttr::RightIndent] = 360;
    Select(0, 0, 0, 6);
    doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
    EXPECT_TRUE(doc.History.empty());

    Select(0, 0, 1, 3);
    ASSERT_EQ(doc.CurrentParFormat[TParAttr::Style], NotSet);
    doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
    EXPECT_TRUE(doc.History.empty());
}

// Paragraph 0 uses Heading 2 at level 1 and paragraph 1 uses Chapter 1 at level 0; the calls leave
// them at levels 2 and 1. Heading 3 is imported for the first, and the existing Chapter 2 replaces
// Chapter 1. All of this is one recorded step, which undo removes, imported style included.
TEST_F(StyleUpdateTest, DemotingMovesHeadingsAndNumberedStylesToTheNextLevel)
{
    Paragraphs({ "heading", "chapter", "body" });
    int32_t heading2 = -1;
    InOperation([&] { heading2 = EnsureBuiltinStyle(doc, 2); });
    ASSERT_LT(doc.Styles->IndexOfType(3), 0);
    const int32_t chapter1 = AddStyle("Chapter 1", 0);
    (*doc.Styles)[chapter1].ParDiffs[TParAttr::OutlineLevel] = 0;
    const int32_t chapter2 = AddStyle("Chapter 2", 0);
    (*doc.Styles)[chapter2].ParDiffs[TParAttr::OutlineLevel] = 1;
    doc.Par(0)->Format[TParAttr::Style] = heading2;
    doc.Par(0)->Format[TParAttr::OutlineLevel] = 1;
    doc.Par(1)->Format[TParAttr::Style] = chapter1;
    doc.Par(1)->Format[TParAttr::OutlineLevel] = 0;
    doc.FreeHistory();

    InOperation([&] {
        doc.SetOutlineLevel(0, 0, 2);
        doc.SetOutlineLevel(1, 1, 1);
    });
    const int32_t heading3 = doc.Styles->IndexOfType(3);
    ASSERT_GE(heading3, 0);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], heading3);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::OutlineLevel], 2);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], chapter2);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::OutlineLevel], 1);
    ASSERT_EQ(doc.History.size(), 1u);
    doc.Undo(true);
    EXPECT_LT(doc.Styles->IndexOfType(3), 0);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], heading2);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], chapter1);
}

} // namespace

namespace {

// With three levels, EnsureTocStyles takes level 1 (type 19) from the source, resetting its list
// 77 to 0 because the document lacks that list. It makes levels 2 and 3 (types 20 and 21) and the
// title style (type 91) itself, but no fourth level (type 22). Resolved left indents grow by 240
// per level: 100, 340, 580.
TEST_F(StyleUpdateTest, ContentsStylesComeFromTheSourcesFirstAndAreMadeWhereMissing)
{
    // A source that defines only the first level, with a list the document lacks.
    TStyleList source;
    auto toc1 = std::make_unique<TStyle>(&source);
    toc1->Name = toc1->DisplayName = "toc 1";
    toc1->BuiltInType = 19;
    toc1->ParDiffs[TParAttr::LeftIndent] = 100;
    toc1->ParDiffs[TParAttr::List] = 77;
    source.Add(std::move(toc1));
    const int32_t count = doc.Styles->Count();

    InOperation([&] { EnsureTocStyles(doc, { &source, nullptr }, 3); });
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.Styles->Count(), count + 4); // title and three levels
    const int32_t levels[] = { doc.Styles->IndexOfType(19), doc.Styles->IndexOfType(20),
                               doc.Styles->IndexOfType(21) };
    for (int32_t index : levels)
        ASSERT_GE(index, 0);
    EXPECT_GE(doc.Styles->IndexOfType(91), 0);
    EXPECT_LT(doc.Styles->IndexOfType(22), 0);
    EXPECT_EQ((*doc.Styles)[levels[0]].ParDiffs[TParAttr::List], 0);
    for (int32_t level = 0; level < 3; ++level) {
        TParFormat resolved;
        ResolveStyleFormat((*doc.Styles)[levels[level]], nullptr, &resolved, 0);
        EXPECT_EQ(resolved[TParAttr::LeftIndent], 100 + 240 * level) << level;
    }

    // All present: nothing more is recorded.
    InOperation([&] { EnsureTocStyles(doc, {}, 3); });
    // With an empty source list all four styles are found present and nothing is recorded; undo
    // then removes the four imported styles.
    EXPECT_EQ(doc.History.size(), 1u);
    doc.Undo(true);
    EXPECT_EQ(doc.Styles->Count(), count);
}

} // namespace
