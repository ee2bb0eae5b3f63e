/*
 * Tests the routines that mend a document after it is read. These cover style resolution, bullet
 * symbols, table repair, note reference marks, list merging, linked pictures, position bookmarks
 * and picture bullets. Some tests build a document by hand with TFixUpDoc and call one fix-up
 * directly on its TOpenState, so the routine's own effect is seen in isolation. The others open
 * RTF from memory and check what the whole load produces, often saving and reopening to see the
 * result survive a round trip. The global load/save options, the linked-picture fetcher and the
 * message presenter are shared state, which the tests set and then put back.
 */
#include "io/PostLoadFixUps.h"

#include "DocumentIoSupport.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "io/OpenState.h"
#include "io/RtfActionsInternal.h"
#include "io/SaveDocument.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableCache.h"
#include "model/TableRow.h"
#include "platform/Fonts.h"
#include "support/ParagraphBuilder.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A document built paragraph by paragraph, with the reading state the fix-ups take.
class TFixUpDoc
{
public:
    // A new TDoc already holds paragraphs. They are freed here so that paragraph indices and story
    // counts start at zero and are controlled only by Add.
    TFixUpDoc()
    {
        for (TPar* par : Doc.Paragraphs)
            FreeParagraph(par);
        Doc.Paragraphs.clear();
        // The four story counts partition Doc.Paragraphs in order, so they must be zeroed together
        // with the paragraph list.
        Doc.StoryCounts = { 0, 0, 0, 0 };
        // The open state is made only after the document is emptied, so the fix-ups see just the
        // paragraphs the test adds.
        State = std::make_unique<TOpenState>(Doc, m_options);
    }

    // Appends a paragraph to a story (stories are filled in order) ending in mark.
    TPar& Add(int32_t story, const std::string& text, uint8_t mark, bool inTable)
    {
        // Each paragraph is pushed onto the single paragraph vector and its story's count is
        // raised. Callers must therefore add all main-text paragraphs before any footnote
        // paragraph, and so on, or the counts would assign paragraphs to the wrong story.
        TPar* par = NewParagraph(&Doc);
        par->Format = DefaultParFormat();
        // The in-table flag lives in the paragraph format, while the mark written by End decides
        // whether the paragraph ends a cell, a row or a plain paragraph.
        par->Format[TParAttr::InTable] = inTable ? 1 : 0;
        TParagraphBuilder builder(*par);
        builder.Text(text);
        builder.End(mark);
        Doc.Paragraphs.push_back(par);
        ++Doc.StoryCounts[static_cast<size_t>(story)];
        return *par;
    }

    TStyle& AddStyle(const std::string& name, int32_t builtInType, int32_t basedOn)
    {
        // The style is created for the document's style list, and that list takes ownership once
        // it is added.
        auto style = std::make_unique<TStyle>(Doc.Styles.get());
        style->Name = name;
        style->BuiltInType = builtInType;
        style->BasedOn = basedOn;
        // The reference is taken before the unique_ptr is moved into the list, since the pointer
        // is empty after the move.
        TStyle& added = *style;
        // The index returned by Add is written into the style's own Style attribute. The first
        // style added gets 0, the second 1 and the third 2, and the tests later compare against
        // these indices.
        added.ParDiffs[TParAttr::Style] = Doc.Styles->Add(std::move(style));
        return added;
    }

    TDoc Doc;
    // This state is the argument every fix-up takes. It is built over Doc and m_options.
    std::unique_ptr<TOpenState> State;

private:
    TDocOpeningOptions m_options;
};

} // namespace

// The heading is based on Normal (index 0) and Child is based on the heading (index 1). After
// resolution each style should keep only what differs from its base chain.
TEST(ResolveLoadedStyles, ReducesStylesAndPassesHeadingLevelsToParagraphs)
{
    TFixUpDoc fix;
    TStyle& normal = fix.AddStyle("Normal", 0, -1);
    normal.CharDiffs[TCharAttr::Size] = 24;
    TStyle& heading = fix.AddStyle("heading 1", 1, 0);
    heading.CharDiffs[TCharAttr::Bold] = 1;
    heading.CharDiffs[TCharAttr::Language] = 1031;
    heading.ParDiffs[TParAttr::OutlineLevel] = 4;
    TStyle& child = fix.AddStyle("Child", -1, 1);
    child.CharDiffs[TCharAttr::Bold] = 1;   // the same as its base: no difference
    child.CharDiffs[TCharAttr::Italic] = 1; // its own
    child.CharDiffs[TCharAttr::Size] = 24;  // inherited from Normal: no difference
    // The check below expects this list value to come out as 0.
    child.ParDiffs[TParAttr::List] = static_cast<int32_t>(0x80000000);
    TPar& par = fix.Add(siMainText, "Title", ccParagraphMark, false);
    par.Format[TParAttr::Style] = 1;
    par.Format[TParAttr::OutlineLevel] = 6;
    // With StyleDifferences false, the call is expected to reduce each style against its base, as
    // the checks below show.
    fix.State->StyleDifferences = false;

    ResolveLoadedStyles(*fix.State);

    EXPECT_EQ(heading.CharDiffs[TCharAttr::Bold], 1);
    // The heading's language does not survive resolution, although its bold does.
    EXPECT_EQ(heading.CharDiffs[TCharAttr::Language], NotSet);
    EXPECT_EQ(heading.ParDiffs[TParAttr::OutlineLevel], 0);
    EXPECT_EQ(child.CharDiffs[TCharAttr::Bold], NotSet);
    // Child's size equals the 24 it inherits from Normal through the heading, so it is dropped
    // even though its direct base never set it.
    EXPECT_EQ(child.CharDiffs[TCharAttr::Size], NotSet);
    EXPECT_EQ(child.CharDiffs[TCharAttr::Italic], 1);
    EXPECT_EQ(child.ParDiffs[TParAttr::List], 0);
    // Child was the third style added, so its own style index is 2.
    EXPECT_EQ(child.ParDiffs[TParAttr::Style], 2);
    // The paragraph uses style 1 (the heading), and its own outline level of 6 is expected to end
    // at 0.
    EXPECT_EQ(par.Format[TParAttr::OutlineLevel], 0);
}

// A style list with no style named Normal is expected to gain one, so later lookups of Normal find
// an index of zero or above.
TEST(ResolveLoadedStyles, AddsNormalToAListWithoutOne)
{
    TFixUpDoc fix;
    fix.AddStyle("Body", -1, -1);
    ResolveLoadedStyles(*fix.State);
    EXPECT_GE(fix.Doc.Styles->IndexOfName("Normal"), 0);
}

TEST(ResolveLoadedStyles, TurnsRtfOverrideNumbersIntoListsAndClampsTheLevel)
{
    TFixUpDoc fix;
    // RTF format together with a read list table is the case in which style list numbers are taken
    // as source numbers from the file.
    fix.Doc.FormatCode = fmtRtf;
    fix.State->ListTable = true;
    auto list = std::make_unique<TAutoList>();
    // A style naming either 3 or 7 should map to this list's table id.
    list->SourceNumbers = { 3, 7 };
    const int32_t id = fix.Doc.ListTable.Add(std::move(list));
    fix.AddStyle("Normal", 0, -1);
    TStyle& listed = fix.AddStyle("Listed", -1, 0);
    listed.ParDiffs[TParAttr::List] = 7;
    // A level of 12 is expected to be clamped down to 0.
    listed.ParDiffs[TParAttr::ListLevel] = 12;
    TStyle& unknown = fix.AddStyle("Unknown list", -1, 0);
    // 99 matches no list's source numbers, so this style's list is expected to be cleared to 0.
    unknown.ParDiffs[TParAttr::List] = 99;
    TPar& par = fix.Add(siMainText, "Item", ccParagraphMark, false);
    // The paragraph names the Listed style (index 1). It should receive the style's mapped list id
    // and clamped level in its own format.
    par.Format[TParAttr::Style] = 1;

    ResolveLoadedStyles(*fix.State);

    EXPECT_EQ(listed.ParDiffs[TParAttr::List], id);
    EXPECT_EQ(listed.ParDiffs[TParAttr::ListLevel], 0);
    EXPECT_EQ(unknown.ParDiffs[TParAttr::List], 0);
    EXPECT_EQ(par.Format[TParAttr::List], id);
    EXPECT_EQ(par.Format[TParAttr::ListLevel], 0);
}

TEST(FixBulletSymbols, MovesSymbolFontBulletsAndSetsIndents)
{
    TFixUpDoc fix;
    TFontManager& fonts = GetFontManager();
    // The lookup passes the symbol character set, which gives an id different from the plain
    // font's. Only levels using the symbol font id are changed.
    const int32_t symbol = fonts.FindFont("Symbol", csSymbol, false);
    const int32_t plain = fonts.FindFont("Liberation Serif", 0, false);
    auto list = std::make_unique<TAutoList>();
    for (TListLevel& level : list->Levels) {
        level.NumberingType = FirstBulletType;
        // Every level starts as a bullet with U+00B7 text, so only the font and text differences
        // below decide which levels change.
        level.LevelText = u"\u00B7";
    }
    list->Levels[0].CharFormat[TCharAttr::Font] = symbol;
    list->Levels[1].CharFormat[TCharAttr::Font] = plain;
    list->Levels[2].CharFormat[TCharAttr::Font] = symbol;
    list->Levels[2].LevelText = u"\u2022"; // beyond 8 bits: kept
    // Level 3 has an explicit left indent, which must survive. Level 0 has none and is expected to
    // get zero for both its first and left indents.
    list->Levels[3].ParFormat[TParAttr::LeftIndent] = 720;
    TAutoList& added = *list;
    fix.Doc.ListTable.Add(std::move(list));

    FixBulletSymbols(*fix.State);

    EXPECT_EQ(added.Levels[0].LevelText, u"\uF0B7");
    EXPECT_EQ(added.Levels[1].LevelText, u"\u00B7");
    EXPECT_EQ(added.Levels[2].LevelText, u"\u2022");
    // Level 0 had no indents set, and after the fix both read 0.
    EXPECT_EQ(added.Levels[0].ParFormat[TParAttr::FirstIndent], 0);
    EXPECT_EQ(added.Levels[0].ParFormat[TParAttr::LeftIndent], 0);
    EXPECT_EQ(added.Levels[3].ParFormat[TParAttr::LeftIndent], 720);
}

// The record a row-end paragraph's tag names; nullptr when none.
const TTableRow* RowRecordOf(const TDoc& doc, const TPar& par)
{
    // A row-end paragraph carries its record id in a tag at the very end of its stream. A stream
    // shorter than one tag cannot hold it, so nullptr is returned.
    const int32_t size = par.Stream.Size();
    if (size < ParTagSize)
        return nullptr;
    const TParTag tag = ReadParTag(par.Stream.Data() + size - ParTagSize);
    // Any trailing tag of another kind also gives nullptr.
    return tag.Kind == tkRowEnd ? doc.TableRowById(tag.Value) : nullptr;
}

TEST(NormalizeLoadedTables, EndsAnUnendedRowWithARowEndInsideItsStory)
{
    TFixUpDoc fix;
    // The main text holds a complete row (a, row end), then b, c and d in the table with no row
    // end after them.
    TPar& a = fix.Add(siMainText, "a", ccCellEnd, true);
    fix.Add(siMainText, "", ccRowEnd, true);
    TPar& b = fix.Add(siMainText, "b", ccCellEnd, true);
    TPar& c = fix.Add(siMainText, "c", ccParagraphMark, true);
    TPar& d = fix.Add(siMainText, "d", ccParagraphMark, true);
    // A whole row in the note story must not count as the end of the main text's row.
    TPar& note = fix.Add(siFootnotes, "n", ccCellEnd, true);
    // This footnote row is complete. The fix must not treat its row end as closing the main text's
    // open row, because it lies in another story.
    TPar& noteRow = fix.Add(siFootnotes, "", ccRowEnd, true);
    // The caret starts on paragraph 5, the first footnote paragraph. The insertion before it must
    // move the caret to 6 so that it stays on the same paragraph.
    fix.State->CaretParagraph = 5;

    NormalizeLoadedTables(*fix.State);

    TDoc& doc = fix.Doc;
    // The main story grows from 5 to 6 paragraphs by the row end inserted after d, so the footnote
    // paragraphs move to indices 6 and 7.
    ASSERT_EQ(doc.StoryCounts[siMainText], 6);
    EXPECT_EQ(doc.StoryCounts[siFootnotes], 2);
    EXPECT_EQ(doc.Par(0), &a);
    EXPECT_EQ(doc.Par(2), &b);
    EXPECT_EQ(doc.Par(6), &note);
    EXPECT_EQ(doc.Par(7), &noteRow);
    EXPECT_EQ(fix.State->CaretParagraph, 6) << "the caret keeps its paragraph";
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(doc.Par(i)->IsTableParagraph()) << i;
    // b closes the first cell; c and d form the last one, d getting its end.
    EXPECT_EQ(StreamText(c), "c<23:2>");
    EXPECT_EQ(StreamText(d), "d<26:0>");
    const TPar& rowEnd = *doc.Par(5);
    EXPECT_EQ(rowEnd.Length(), 1);
    EXPECT_EQ(rowEnd.CodeAt(0), ccRowEnd);
    // The inserted row end must carry a tag naming a new row record.
    const TTableRow* record = RowRecordOf(doc, rowEnd);
    ASSERT_NE(record, nullptr);
    // No earlier row has a record: equal cells over the text width.
    const TPageParams& page = doc.Sections.front()->PageParams;
    // The text width is the page width minus both margins. For example, a width of 9000 gives cell
    // rights of 4500 and 9000.
    const int32_t width = page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                          page[TPageParams::ppRightMargin];
    ASSERT_EQ(record->CellCount, 2);
    EXPECT_EQ(record->Cells[0].Right, width / 2);
    EXPECT_EQ(record->Cells[1].Right, width);

    // Table info for paragraph 0 sees two rows, and the second ends at the inserted paragraph 5
    // with two cells (b, and c with d).
    const auto table = doc.GetTableInfo(0);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Rows.size(), 2u);
    EXPECT_TRUE(table->Rows[1].HasRowEnd);
    EXPECT_EQ(table->Rows[1].LastParagraph, 5);
    EXPECT_EQ(table->Rows[1].CellCount(), 2);
    // Paragraphs were inserted, so the field list is expected to be marked for rebuilding.
    EXPECT_TRUE(doc.Flag(dfFieldListDirty));
}

// An unended row at the end of the footnote story is ended there: the endnote story's
// table that follows is another table.
TEST(NormalizeLoadedTables, EndsARowAtTheEndOfTheFootnoteStory)
{
    // The main text has no table. The footnote story holds one cell with no row end, and the
    // endnote story holds a complete row.
    TFixUpDoc fix;
    fix.Add(siMainText, "text", ccParagraphMark, false);
    fix.Add(siFootnotes, "n", ccCellEnd, true);
    TPar& endnoteCell = fix.Add(siEndnotes, "e", ccCellEnd, true);
    TPar& endnoteRow = fix.Add(siEndnotes, "", ccRowEnd, true);

    NormalizeLoadedTables(*fix.State);

    TDoc& doc = fix.Doc;
    ASSERT_EQ(doc.StoryCounts[siFootnotes], 2);
    // The row end is inserted as the last footnote paragraph (index 2). The endnote paragraphs
    // shift to 3 and 4.
    EXPECT_EQ(doc.Par(2)->CodeAt(0), ccRowEnd);
    EXPECT_EQ(doc.StoryOfParagraph(2), siFootnotes);
    EXPECT_EQ(doc.StoryCounts[siEndnotes], 2);
    EXPECT_EQ(doc.Par(3), &endnoteCell);
    EXPECT_EQ(doc.Par(4), &endnoteRow);
}

// A row end that closes no cell would give a row without cells; it becomes a plain
// paragraph and the rows after it stay a table.
TEST(NormalizeLoadedTables, ARowEndWithoutCellsBecomesAPlainParagraph)
{
    TFixUpDoc fix;
    // The first row end has no cell end before it. Paragraph 2 (lastRow) does close the cell "x".
    TPar& row = fix.Add(siMainText, "", ccRowEnd, true);
    TPar& cell = fix.Add(siMainText, "x", ccCellEnd, true);
    TPar& lastRow = fix.Add(siMainText, "", ccRowEnd, true);
    fix.Add(siMainText, "after", ccParagraphMark, false);

    NormalizeLoadedTables(*fix.State);

    // No paragraph is added or removed; the first row end is only rewritten in place.
    EXPECT_EQ(fix.Doc.ParCount(), 4);
    EXPECT_FALSE(row.IsTableParagraph());
    EXPECT_EQ(StreamText(row), "<23:2>");
    EXPECT_EQ(row.CodeAt(0), ccParagraphMark);
    EXPECT_TRUE(cell.IsTableParagraph());
    EXPECT_TRUE(lastRow.IsTableParagraph());
}

namespace {

// Appends a row of one-paragraph cells ending at the given edges and its row end.
TTableRow& AddRow(TFixUpDoc& fix, const std::vector<int32_t>& rights)
{
    // The record is filled first. Then one cell paragraph is added per edge and the row end is
    // added last, so the paragraphs follow the record's cells in order.
    auto record = std::make_unique<TTableRow>();
    record->CellCount = static_cast<int32_t>(rights.size());
    for (size_t i = 0; i < rights.size(); ++i) {
        record->Cells[i].Right = rights[i];
        fix.Add(siMainText, "c", ccCellEnd, true);
    }
    TTableRow& row = *record;
    // The id the row table assigns is the value the row-end tag carries. RowRecordOf uses that id
    // to find this record again.
    const int32_t id = fix.Doc.TableRowTable.Add(std::move(record));
    TPar& end = fix.Add(siMainText, "", 0, true);
    // The row end is added with mark 0, and the builder then appends the row-end tag naming the
    // record.
    TParagraphBuilder(end).Tag(tkRowEnd, id).Finish();
    // The returned reference points into the row table, which owns the record, so tests can change
    // it after AddRow returns.
    return row;
}

TBorder Border(int32_t style, int32_t width)
{
    TBorder border;
    border.Style = style;
    border.Width = width;
    return border;
}

} // namespace

TEST(NormalizeLoadedTables, FlaggedTablesGetDrawableBordersAndSharedRowSettings)
{
    TFixUpDoc fix;
    // This flag asks for the border and shared-row normalisation that the checks below expect.
    fix.Doc.SetFlag(dfTablesNeedNormalisation, true);
    TTableRow& first = AddRow(fix, { 1000, 2000 });
    first.Padding = { 108, 0, 108, 0 };
    // A style 3 border of width 3 is expected to become a single border of width 10.
    first.Cells[0].Borders.Left = Border(3, 3); // a double border, too thin to show
    TTableCell& start = first.Cells[1];
    // Cell 1 of the first row starts a merge. Cell 1 of the second and third rows continues it, so
    // one merged cell spans all three rows.
    start.MergeStart = start.MergeContinuation = 1;
    // A top border width of 200 is expected to be reduced to 120.
    start.Borders.Top = Border(1, 200);
    start.Borders.Bottom = Border(1, 15);
    // The second row's last edge differs from the others by one, and its Left is 2. It is expected
    // to end with Left 0 and with the first row's padding.
    TTableRow& second = AddRow(fix, { 1000, 2001 });
    second.Left = 2;
    second.Cells[1].MergeContinuation = 1;
    TTableRow& third = AddRow(fix, { 1000, 2000 });
    third.Cells[0].MergeContinuation = 1;
    third.Cells[1].MergeContinuation = 1;
    // The bottom border of the last merged piece is expected to become the bottom border of the
    // merge's start cell.
    third.Cells[1].Borders.Bottom = Border(1, 40);

    NormalizeLoadedTables(*fix.State);

    EXPECT_EQ(first.Cells[0].Borders.Left.Style, BorderStyleSingle);
    EXPECT_EQ(first.Cells[0].Borders.Left.Width, 10);
    EXPECT_EQ(start.Borders.Top.Width, 120);
    EXPECT_EQ(second.Left, 0);
    EXPECT_EQ(second.Padding, first.Padding);
    // Only the third row is expected to receive a height; the second keeps 0.
    EXPECT_EQ(third.Height, 180);
    EXPECT_EQ(second.Height, 0);
    // The merged cell reaches down to the third row and draws its bottom border.
    EXPECT_EQ(start.Borders.Bottom.Width, 40);
    // The merge's continuation in row two gets the same reduced top width as its start cell.
    EXPECT_EQ(second.Cells[1].Borders.Top.Width, 120);
}

TEST(NormalizeLoadedTables, AMissingRowEndTakesTheRowBeforeAsItsTemplate)
{
    TFixUpDoc fix;
    // The row before the open cells is the template. Its record has Left 100, padding, and cell 1
    // shaded and starting a merge.
    TTableRow& first = AddRow(fix, { 1000, 2500 });
    first.Left = 100;
    first.Padding = { 108, 0, 108, 0 };
    first.Cells[1].Shading = 0x00FF00;
    first.Cells[1].MergeStart = 1;
    // Three cell ends follow the complete row with no row end after them.
    for (const char* text : { "a", "b", "c" })
        fix.Add(siMainText, text, ccCellEnd, true);

    NormalizeLoadedTables(*fix.State);

    // Four paragraphs for the first row, plus three cells, plus the inserted row end, give 7.
    ASSERT_EQ(fix.Doc.ParCount(), 7);
    const TTableRow* added = RowRecordOf(fix.Doc, *fix.Doc.Par(6));
    ASSERT_NE(added, nullptr);
    // The new row end gets a record of its own, not a reference to the template's.
    EXPECT_NE(added, &first);
    EXPECT_EQ(added->Left, 100);
    EXPECT_EQ(added->Padding, first.Padding);
    ASSERT_EQ(added->CellCount, 3);
    EXPECT_EQ(added->Cells[0].Right, 1000);
    EXPECT_EQ(added->Cells[1].Right, 2500);
    // The cell the template lacks repeats its last cell, without its merge.
    EXPECT_EQ(added->Cells[2].Right, 4000);
    EXPECT_EQ(added->Cells[2].Shading, 0x00FF00);
    EXPECT_EQ(added->Cells[2].MergeStart, 0);
}

namespace {

// Whether every row of every table ends in its row-end paragraph inside the story and
// has a record with a cell for each of its cells.
void ExpectWellFormedTables(TDoc& doc)
{
    // Each table is checked once. After checking, p jumps to the table's last paragraph and the
    // loop's increment moves past it.
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        if (!doc.Par(p)->IsTableParagraph())
            continue;
        const auto table = doc.GetTableInfo(p);
        // A failed ASSERT here returns from this helper only, and the calling test goes on.
        ASSERT_NE(table, nullptr) << p;
        const int32_t story = doc.StoryOfParagraph(p);
        // A table must not run past the end of the story its first paragraph lies in.
        EXPECT_LE(table->Range.End.Paragraph, doc.StoryLast(story)) << p;
        for (const TTableRowSpan& row : table->Rows) {
            EXPECT_TRUE(row.HasRowEnd) << p;
            EXPECT_EQ(doc.Par(row.LastParagraph)->CodeAt(0), ccRowEnd) << p;
            const TTableRow* record = RowRecordOf(doc, *doc.Par(row.LastParagraph));
            ASSERT_NE(record, nullptr) << p;
            EXPECT_EQ(record->CellCount, row.CellCount()) << p;
            for (int32_t c = 0; c < record->CellCount; ++c)
                EXPECT_GT(record->Cells[static_cast<size_t>(c)].Right, 0) << p;
        }
        p = table->Range.End.Paragraph;
    }
}

// The characters of a story, its paragraphs joined by "|".
std::string StoryCodes(const TDoc& doc, int32_t story)
{
    std::string codes;
    // Both ends of the story range are inclusive.
    for (int32_t p = doc.StoryFirst(story); p <= doc.StoryLast(story); ++p) {
        const TPar& par = *doc.Par(p);
        if (!codes.empty())
            codes += '|';
        for (int32_t i = 0; i < par.Length(); ++i) {
            const uint8_t code = par.CodeAt(i);
            // Codes below 32 are written as a single digit. For example, a cell end of 4 shows as
            // '4' and a paragraph mark of 2 shows as '2', which is how the expected strings in the
            // tests spell them.
            codes += code >= 32 ? static_cast<char>(code) : static_cast<char>('0' + code);
        }
    }
    return codes;
}

} // namespace

// Cell text that a file never closed with a row: the open routine mends it in every
// load, a hidden document from memory as the clipboard opens them included.
TEST(NormalizeLoadedTables, RowsWithoutRowWordsOpenAsWellFormedTablesAndRoundTrip)
{
    struct TCase
    {
        const char* Name;
        const char* Body;
        int32_t Story;
        const char* Codes; // 4 cell end, 5 row end, 2 paragraph mark
    };
    // Each body uses \intbl and \cell but never \row. The expected codes show a row end (5) added
    // after the last cell.
    const TCase cases[] = {
        { "at the end of the text", "\\intbl A\\cell B\\cell}", siMainText, "A4|B4|5" },
        { "before plain text", "\\intbl A\\cell B\\cell\\pard After\\par}", siMainText,
          "A4|B4|5|After2" },
        { "at the end of a footnote", "Text{\\footnote \\pard\\intbl N\\cell M\\cell}\\par}",
          siFootnotes, "N4|M4|5|2" },
    };
    // A presenter that answers Cancel keeps any message raised during load or save from waiting
    // for a user. It is removed at the end of the test.
    SetMessagePresenter([](TMsgDlgType, const std::string&, TMsgDlgButtons) { return mrCancel; });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The prefix opens the RTF group, and each body closes it itself.
        const std::string rtf = std::string("{\\rtf1\\ansi ") + c.Body;
        TDoc doc;
        // A TDoc built without arguments is expected to be hidden, like the documents a paste
        // reads.
        ASSERT_TRUE(doc.Flag(dfHidden));
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
        EXPECT_EQ(StoryCodes(doc, c.Story), c.Codes);
        ExpectWellFormedTables(doc);
        // Pagination runs over the repaired tables to show that layout accepts them.
        doc.ResetPagination();
        doc.PaginateAll();
        EXPECT_GE(doc.PageCount(), 1);

        const std::string saved = SaveToMemory(doc);
        TDoc again;
        // The saved RTF is reopened and must give the same codes and well-formed tables.
        ASSERT_TRUE(OpenFromMemory(again, saved));
        EXPECT_EQ(StoryCodes(again, c.Story), c.Codes);
        ExpectWellFormedTables(again);
    }
    SetMessagePresenter(nullptr);
}

namespace {

// The stylesheet defines Normal and two character styles, one bold superscript and one italic
// superscript. They are named as the footnote and endnote reference styles, the second in lower
// case.
const std::string NoteStyles =
    "{\\stylesheet{\\s0 Normal;}{\\*\\cs15\\additive\\b\\super Footnote Reference;}"
    "{\\*\\cs16\\additive\\i\\super endnote reference;}}";

std::vector<const TField*> FieldsOfKind(TDoc& doc, uint8_t kind)
{
    // The field list is refreshed first, so fields the load created are included.
    doc.UpdateFieldList();
    std::vector<const TField*> found;
    for (const TField* field : doc.FieldList) {
        if (field->Kind == kind)
            found.push_back(field);
    }
    return found;
}

// The characters between a field's markers (one paragraph), codes below 32 as digits
// and the note number as "#".
std::string FieldText(const TDoc& doc, const TField& field)
{
    const TTextRange& range = field.Range;
    // Only a range within one paragraph is read; any other range returns a marker string.
    if (range.Start.Paragraph != range.End.Paragraph)
        return "(several paragraphs)";
    const TPar& par = *doc.Par(range.Start.Paragraph);
    std::string text;
    // The loop also stops at the paragraph's length, in case the range end lies past it.
    for (int32_t i = range.Start.Offset; i < range.End.Offset && i < par.Length(); ++i) {
        const uint8_t code = par.CodeAt(i);
        // The note-number code is tested first, so it shows as '#' rather than as a digit.
        text += code == ccNoteNumber ? '#' : code >= 32 ? static_cast<char>(code) : '0' + code;
    }
    return text;
}

} // namespace

// The reader marks a note reference with a field of its own; the file's reference style
// tells which note numbers and custom marks belong to notes.
TEST(ApplyNoteReferenceStyles, StyledMarksBecomeNoteFieldsAndTheStyleTheMarkFormat)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc,
        "{\\rtf1\\ansi " + NoteStyles +
            "Text{\\cs15\\b\\super\\chftn{\\footnote\\pard\\plain{\\cs15\\b\\super\\chftn} Auto.}}"
            " More{\\cs15\\super *){\\footnote\\pard\\plain{\\cs15\\super *)} Custom.}}"
            " End{\\cs16\\i\\super\\chftn{\\footnote\\ftnalt\\pard\\plain{\\cs16\\i\\super\\chftn} "
            "Endnote.}}\\par}"));

    // The footnote reference format is taken from style 15, so it is bold and raised.
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::Bold], 1);
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::VertPosition], 1);
    // Matched without regard to case.
    EXPECT_EQ(doc.EndnoteRefFormat[TCharAttr::Italic], 1);
    // The endnote style has no bold, so bold stays unset there.
    EXPECT_EQ(doc.EndnoteRefFormat[TCharAttr::Bold], NotSet);
    const auto references = FieldsOfKind(doc, fkNoteReference);
    // The list holds one reference field per mark: the auto-numbered footnote, the custom "*)"
    // mark and the endnote.
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(FieldText(doc, *references[2]), "#");
    EXPECT_EQ(FieldText(doc, *references[0]), "#");
    // The reader put only the custom mark's last character into its field.
    EXPECT_EQ(FieldText(doc, *references[1]), "*)");
    const auto numbers = FieldsOfKind(doc, fkNoteNumber);
    ASSERT_EQ(numbers.size(), 3u);
    // In RTF, \ftnalt makes the third note an endnote, so its number field lies in the endnote
    // story.
    const int32_t stories[] = { siFootnotes, siFootnotes, siEndnotes };
    const char* texts[] = { "#", "*)", "#" };
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(doc.StoryOfParagraph(numbers[i]->Range.Start.Paragraph), stories[i]) << i;
        EXPECT_EQ(FieldText(doc, *numbers[i]), texts[i]) << i;
    }
}

TEST(ApplyNoteReferenceStyles, WithoutTheStyleTheMarksStayAsRead)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, "{\\rtf1\\ansi Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Note.}}\\par}"));

    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::Bold], NotSet);
    // With no reference style, bold stays unset. The raised position is still expected in the
    // footnote reference format.
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::VertPosition], 1);
    EXPECT_EQ(FieldsOfKind(doc, fkNoteReference).size(), 1u);
    // Without the style, the mark inside the note gets no note-number field.
    EXPECT_TRUE(FieldsOfKind(doc, fkNoteNumber).empty());
}

// Saved notes come back with one field per mark, never a field wrapped around another.
TEST(ApplyNoteReferenceStyles, NoteMarksSurviveASaveAndOpen)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, "{\\rtf1\\ansi " + NoteStyles +
                 "Text{\\cs15\\b\\super\\chftn{\\footnote\\pard\\plain{\\cs15\\b\\super\\chftn} "
                 "Note.}}\\par}"));
    const std::string saved = SaveToMemory(doc);
    TDoc again;
    ASSERT_TRUE(OpenFromMemory(again, saved));
    // A second save must equal the first, so the note marks and formats are stable across repeated
    // loads and saves.
    EXPECT_EQ(SaveToMemory(again), saved);

    EXPECT_EQ(again.FootnoteRefFormat[TCharAttr::Bold], 1);
    EXPECT_EQ(again.FootnoteRefFormat[TCharAttr::VertPosition], 1);
    const auto references = FieldsOfKind(again, fkNoteReference);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(FieldText(again, *references[0]), "#");
    const auto numbers = FieldsOfKind(again, fkNoteNumber);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(FieldText(again, *numbers[0]), "#");
}

namespace {

// Opens RTF from memory as a hidden document, as the clipboard does.
void OpenRtf(TDoc& doc, const std::string& rtf)
{
    // A failed ASSERT here returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(OpenFromMemory(doc, rtf));
}

// Returns the paragraph's list id, which is 0 when the paragraph is in no list.
int32_t ListOf(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Format[TParAttr::List];
}

// Numbered is old-style body-level paragraph numbering in decimal, starting at 1 with "." after
// the number. Bulleted is a bullet level whose text is given as an escaped byte in font 0.
const std::string Numbered = "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}";
const std::string Bulleted = "{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb \\'b7}}";

} // namespace

TEST(MergeImportedLists, OldStyleNumberedParagraphsShareOneListPerRun)
{
    TDoc doc;
    // Each numbered paragraph carries its own \pn group, so the reader gives each one a list. The
    // merge is expected to join consecutive ones.
    OpenRtf(doc, "{\\rtf1\\ansi " + Numbered + "One\\par " + Numbered + "Two\\par " + Numbered +
                     "Three\\par\\pard Plain\\par " + Numbered + "Again\\par}");
    const int32_t first = ListOf(doc, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(ListOf(doc, 1), first);
    EXPECT_EQ(ListOf(doc, 2), first);
    EXPECT_EQ(ListOf(doc, 3), 0);
    EXPECT_NE(ListOf(doc, 4), 0);
    EXPECT_NE(ListOf(doc, 4), first); // a paragraph without a list ends the run
    const TAutoList* list = doc.ListById(first);
    ASSERT_NE(list, nullptr);
    // The merged list's level text is two units: a zero unit followed by the period from \pntxta.
    EXPECT_EQ(list->Levels[0].LevelText, std::u16string(u"\0.", 2));
    // The lists merged away are gone.
    int32_t lists = 0;
    // Ids run from 1 to the last id issued. Removed lists give nullptr, so only the two surviving
    // lists are counted.
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id)
        lists += doc.ListById(id) != nullptr ? 1 : 0;
    EXPECT_EQ(lists, 2);
}

TEST(MergeImportedLists, EqualBulletListsBecomeOne)
{
    TDoc doc;
    OpenRtf(doc,
            "{\\rtf1\\ansi " + Bulleted + "One\\par\\pard Plain\\par " + Bulleted + "Two\\par}");
    ASSERT_NE(ListOf(doc, 0), 0);
    EXPECT_EQ(ListOf(doc, 2), ListOf(doc, 0));
}

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Red = 0xFF0000;

// A document whose one paragraph holds "a", an INCLUDEPICTURE field around the result
// the caller writes, and "b".
class LinkedPictures : public ::testing::Test
{
protected:
    // The load/save flags are saved here and put back in the destructor, because a test changes
    // the download option.
    LinkedPictures() : m_savedFlags(GetOptions().LoadSave.Flags) {}
    ~LinkedPictures() override
    {
        GetOptions().LoadSave.Flags = m_savedFlags;
        // The fetcher is cleared, so no test leaves a pointer to its own fetcher installed.
        SetLinkedPictureFetcher(nullptr);
    }

    std::string Png(const std::string& name, uint32_t color,
                    uint32_t middle = static_cast<uint32_t>(-1))
    {
        // Each picture is written into the fixture's temporary directory.
        const std::string path = m_dir.File(name);
        WriteTestPng(path, MakeTestBitmap(6, 6, [&](int32_t, int32_t y) {
                         // In a 6-pixel-high image, rows 2 and 3 are the middle third. Only those
                         // rows take the middle color, and only when one was given.
                         return y >= 2 && y < 4 && middle != static_cast<uint32_t>(-1) ? middle
                                                                                       : color;
                     }));
        return path;
    }

    // A field that stores its picture, or with \\d one that only links to it.
    TField& AddField(const std::string& target, bool linkOnly = false)
    {
        auto field = std::make_unique<TField>();
        field->TypeCode = 67;
        // The \d switch is appended only for a link-only field.
        field->Instruction = u"INCLUDEPICTURE \"" + Utf8ToWide(target) + u"\"" +
                             (linkOnly ? u" \\d" : u"");
        TField& added = *field;
        m_fix.Doc.FieldTable.Add(std::move(field));
        return added;
    }

    // The paragraph "a" {field: result} "b"; a picture result when picture is given.
    TPar& AddParagraph(TField& field, TDocObject* picture)
    {
        // The paragraph is added with mark 0 and then filled by the builder, which writes its own
        // end.
        TPar& par = m_fix.Add(siMainText, "", 0, false);
        TParagraphBuilder builder(par);
        builder.Text("a").Tag(tkFieldStart, field.Id);
        if (picture != nullptr)
            builder.Tag(tkPicture, picture->Id);
        else
            builder.Text("x");
        builder.Tag(tkFieldEnd, field.Id).Text("b").End();
        return par;
    }

    TDocObject* LoadPicture(const std::string& path)
    {
        // The picture is loaded with plQuiet, so a failure gives nullptr.
        return m_fix.Doc.LoadPictureFile(path, pfUnknown, plQuiet);
    }

    TFixUpDoc m_fix;
    TempDir m_dir;

private:
    int32_t m_savedFlags;
};

class TFakeFetcher : public TLinkedPictureFetcher
{
public:
    explicit TFakeFetcher(std::string source) : m_source(std::move(source)) {}
    std::string Fetch(const std::string& url) override
    {
        // Calls are counted per URL, so a test can see how many downloads a URL caused.
        ++Calls[url];
        // Each fetch copies the source to a new numbered file. Every call therefore returns a
        // fresh path, and the test can check later that each one was removed.
        const std::string copy = m_source + "." + std::to_string(Files.size());
        std::filesystem::copy_file(m_source, copy);
        Files.push_back(copy);
        return copy;
    }
    std::map<std::string, int> Calls;
    std::vector<std::string> Files;

private:
    std::string m_source;
};

int32_t PictureIdOf(const TPar& par)
{
    // Holds the value of the last picture tag in the paragraph, or 0 when it has none.
    int32_t id = 0;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        if (tag.Kind == tkPicture)
            id = tag.Value;
    }
    return id;
}

} // namespace

TEST_F(LinkedPictures, BlanknessLooksAtTheOuterThirdsOnly)
{
    const struct
    {
        uint32_t Color;
        uint32_t Middle;
        bool Blank;
    } cases[] = { { White, White, true }, { White, 0x000000, true }, { Red, White, false } };
    int n = 0;
    for (const auto& c : cases) {
        TDocObject* picture =
            LoadPicture(Png("p" + std::to_string(n++) + ".png", c.Color, c.Middle));
        ASSERT_NE(picture, nullptr);
        // n was already incremented, so the message shows the case number starting at 1.
        EXPECT_EQ(IsBlankPicture(*picture), c.Blank) << n;
    }
}

TEST_F(LinkedPictures, ALocalFileReplacesTheFieldAndItsText)
{
    const std::string path = Png("red.png", Red);
    TField& plain = AddField(path);
    TPar& first = AddParagraph(plain, nullptr);
    TField& asUrl = AddField("file://" + path);
    TPar& second = AddParagraph(asUrl, nullptr);
    const int32_t plainId = plain.Id;
    const int32_t urlId = asUrl.Id;

    ResolveLinkedPictures(*m_fix.State);

    for (const TPar* par : { &first, &second }) {
        const int32_t picture = PictureIdOf(*par);
        ASSERT_NE(m_fix.Doc.ObjectById(picture), nullptr);
        // The field markers and the "x" text are gone. Only "a", the picture, "b" and the
        // paragraph mark remain, which is why the length is 4.
        EXPECT_EQ(StreamText(*par), "a<28:" + std::to_string(picture) + ">b<23:2>");
        EXPECT_EQ(par->Length(), 4);
    }
    // Both fields are deleted from the field table.
    EXPECT_EQ(m_fix.Doc.FieldById(plainId), nullptr);
    EXPECT_EQ(m_fix.Doc.FieldById(urlId), nullptr);
}

TEST_F(LinkedPictures, AWhitePlaceholderGivesWayButARealPictureStays)
{
    const std::string linked = Png("linked.png", Red);
    TDocObject* blank = LoadPicture(Png("blank.png", White));
    TDocObject* real = LoadPicture(Png("real.png", 0x00FF00));
    const int32_t blankId = blank->Id;
    const int32_t realId = real->Id;
    TField& replaced = AddField(linked);
    // The first field's result is a blank white picture, and the second field's result is a green
    // one.
    TPar& first = AddParagraph(replaced, blank);
    TField& kept = AddField(linked);
    TPar& second = AddParagraph(kept, real);

    ResolveLinkedPictures(*m_fix.State);

    const int32_t placed = PictureIdOf(first);
    EXPECT_NE(placed, blankId);
    EXPECT_NE(m_fix.Doc.ObjectById(placed), nullptr);
    // The blank placeholder is replaced by the linked picture and removed from the document's
    // objects.
    EXPECT_EQ(m_fix.Doc.ObjectById(blankId), nullptr);
    EXPECT_EQ(StreamText(first), "a<28:" + std::to_string(placed) + ">b<23:2>");
    // A result that is not blank is kept even though the linked file exists.
    EXPECT_EQ(StreamText(second), "a<28:" + std::to_string(realId) + ">b<23:2>");
}

TEST_F(LinkedPictures, AMissingFileLeavesThePlaceholderField)
{
    TField& field = AddField(m_dir.File("missing.png"));
    TPar& par = AddParagraph(field, nullptr);
    const std::string before = StreamText(par);
    ResolveLinkedPictures(*m_fix.State);
    // When the file is missing, the paragraph and the field stay exactly as they were.
    EXPECT_EQ(StreamText(par), before);
    EXPECT_EQ(m_fix.Doc.FieldById(field.Id), &field);
}

TEST_F(LinkedPictures, ALinkOnlyFieldStaysAndShowsItsPictureAsItsResult)
{
    const std::string path = Png("red.png", Red);
    TField& field = AddField(path, true);
    const std::u16string instruction = field.Instruction;
    const int32_t id = field.Id;
    TPar& par = AddParagraph(field, nullptr);

    ResolveLinkedPictures(*m_fix.State);

    const int32_t picture = PictureIdOf(par);
    ASSERT_NE(m_fix.Doc.ObjectById(picture), nullptr);
    // With \d the field markers remain, and the "x" result is replaced by the loaded picture.
    EXPECT_EQ(StreamText(par), "a<30:" + std::to_string(id) + "><28:" +
                                   std::to_string(picture) + "><31:" + std::to_string(id) +
                                   ">b<23:2>");
    ASSERT_EQ(m_fix.Doc.FieldById(id), &field);
    EXPECT_EQ(field.Instruction, instruction);
}

TEST_F(LinkedPictures, WebPicturesAreFetchedOnceAndOnlyWhenAllowed)
{
    const std::string url = "http://example.test/p.png";
    TFakeFetcher fetcher(Png("web.png", Red));
    SetLinkedPictureFetcher(&fetcher);

    // With downloads switched off, the web field is left alone and the fetcher is never called.
    GetOptions().LoadSave.Flags &= ~TLoadSaveOptions::lsDownloadPictures;
    TField& refused = AddField(url);
    TPar& stays = AddParagraph(refused, nullptr);
    ResolveLinkedPictures(*m_fix.State);
    EXPECT_TRUE(fetcher.Calls.empty());
    EXPECT_EQ(PictureIdOf(stays), 0);

    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsDownloadPictures;
    TField& again = AddField(url);
    TPar& fetched = AddParagraph(again, nullptr);
    // The second pass also reaches the field refused before. Both fields share one fetch of the
    // URL.
    ResolveLinkedPictures(*m_fix.State);
    EXPECT_EQ(fetcher.Calls[url], 1); // two fields, one download
    EXPECT_NE(PictureIdOf(stays), 0);
    EXPECT_NE(PictureIdOf(fetched), 0);
    // Every downloaded file must be removed once its picture is loaded.
    for (const std::string& file : fetcher.Files)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST(RestorePositionBookmarks, TakesTheCaretAndRemovesTheHiddenBookmarks)
{
    const struct
    {
        std::u16string Name;
        int32_t Paragraph;
        int32_t Offset;
    } cases[] = {
        { u"_CursorPos_2_3", 2, 3 },
        { u"_CursorPos_1_2_3", 0, 0 }, // not four parts: caret kept
        { u"_CursorPos_x_3", 0, 0 },
    };
    for (const auto& c : cases) {
        TFixUpDoc fix;
        // Only the Word binary format is expected to turn these hidden bookmarks into a caret
        // position and a writing target.
        fix.Doc.FormatCode = fmtWordBinary;
        int32_t ids[2] = {};
        // The second bookmark carries a writing target. Its parts are expected to set the
        // document's writing target, as the checks below show.
        const std::u16string names[2] = { c.Name, u"_WritingTarget_1_500_0" };
        for (int i = 0; i < 2; ++i) {
            auto field = std::make_unique<TField>();
            field->Kind = fkBookmark;
            field->Flags = TField::ffHiddenBookmark;
            field->Instruction = names[i];
            ids[i] = fix.Doc.FieldTable.Add(std::move(field));
        }
        TPar& par = fix.Add(siMainText, "", 0, false);
        TParagraphBuilder(par)
            .Tag(tkFieldStart, ids[0])
            .Text("x")
            .Tag(tkFieldEnd, ids[0])
            .Tag(tkFieldStart, ids[1])
            .Tag(tkFieldEnd, ids[1])
            .End();

        RestorePositionBookmarks(*fix.State);

        EXPECT_EQ(fix.State->CaretParagraph, c.Paragraph);
        EXPECT_EQ(fix.State->CaretOffset, c.Offset);
        // Both bookmarks lose their markers in every case, whether or not the caret name was
        // usable, and the text "x" stays.
        EXPECT_EQ(StreamText(par), "x<23:2>");
        EXPECT_EQ(fix.Doc.FieldById(ids[0]), nullptr);
        EXPECT_EQ(fix.Doc.FieldById(ids[1]), nullptr);
        EXPECT_EQ(fix.Doc.WritingTarget.Kind, TWritingTarget::wtCharsWithSpaces);
        EXPECT_EQ(fix.Doc.WritingTarget.Amount, 500);
    }
}

TEST(RestorePositionBookmarks, LeavesOtherFormatsAlone)
{
    TFixUpDoc fix;
    // In RTF the same bookmark is expected to stay, and the caret stays at 0.
    fix.Doc.FormatCode = fmtRtf;
    auto field = std::make_unique<TField>();
    field->Kind = fkBookmark;
    field->Instruction = u"_CursorPos_2_3";
    const int32_t id = fix.Doc.FieldTable.Add(std::move(field));
    TPar& par = fix.Add(siMainText, "", 0, false);
    TParagraphBuilder(par).Tag(tkFieldStart, id).Tag(tkFieldEnd, id).End();
    RestorePositionBookmarks(*fix.State);
    EXPECT_NE(fix.Doc.FieldById(id), nullptr);
    EXPECT_EQ(fix.State->CaretParagraph, 0);
}

TEST(ApplyPictureBullets, LevelsTakeTheirPicturesAndTheBookmarkGoesWithItsText)
{
    TFixUpDoc fix;
    TDoc& doc = fix.Doc;
    int32_t pictures[2] = {};
    for (int32_t& id : pictures)
        id = doc.AddObject(std::make_unique<TDocPicture>(&doc))->Id;
    auto list = std::make_unique<TAutoList>();
    // PendingPictureBullet indexes the pictures inside the _PictureBullets bookmark in the order
    // they appear. 1 is the second picture, 0 the first, and 2 matches nothing because there are
    // only two.
    list->Levels[0].PendingPictureBullet = 1;
    list->Levels[1].PendingPictureBullet = 0;
    list->Levels[2].PendingPictureBullet = 2; // no such picture
    TAutoList& added = *list;
    doc.ListTable.Add(std::move(list));
    int32_t ids[2] = {};
    const std::u16string names[2] = { u"_PictureBullets", u"inside" };
    for (int i = 0; i < 2; ++i) {
        auto field = std::make_unique<TField>();
        field->Kind = fkBookmark;
        field->Instruction = names[i];
        ids[i] = doc.FieldTable.Add(std::move(field));
    }
    TPar& par = fix.Add(siMainText, "", 0, false);
    TParagraphBuilder(par)
        .Text("a")
        .Tag(tkFieldStart, ids[0])
        .Tag(tkPicture, pictures[0])
        .Text("x")
        .Tag(tkFieldStart, ids[1])
        .Tag(tkPicture, pictures[1])
        .Tag(tkFieldEnd, ids[1])
        .Tag(tkFieldEnd, ids[0])
        .Text("b")
        .End();

    ApplyPictureBullets(*fix.State);

    EXPECT_EQ(added.Levels[0].PictureBullet, doc.ObjectById(pictures[1]));
    EXPECT_EQ(added.Levels[1].PictureBullet, doc.ObjectById(pictures[0]));
    EXPECT_EQ(added.Levels[2].PictureBullet, nullptr);
    // Every level's pending index is reset to -1, including the level that found no picture.
    for (const TListLevel& level : added.Levels)
        EXPECT_EQ(level.PendingPictureBullet, -1);
    // The pictures and text leave the paragraph; the other bookmark keeps its markers.
    EXPECT_EQ(StreamText(par), "a<" + std::to_string(tkFieldStart) + ":" + std::to_string(ids[1]) +
                                   "><" + std::to_string(tkFieldEnd) + ":" +
                                   std::to_string(ids[1]) + ">b<23:2>");
    // The _PictureBullets bookmark itself is deleted.
    EXPECT_EQ(doc.FieldById(ids[0]), nullptr);
}

// Text can follow every table of a document shown in a window: a table that ends the
// main text, a header or a note gets a plain paragraph after it, which takes over the
// end of the header or note. Hidden documents (what a paste reads) keep a final table.
TEST(NormalizeLoadedTables, TablesThatEndAStoryOrContainerGetAParagraphAfterThem)
{
    // The header, the footnote and the main text each end in a one-cell table row.
    const std::string rtf =
        "{\\rtf1\\ansi{\\header \\trowd\\cellx2000\\pard\\intbl H\\cell\\row}"
        "Body\\chftn{\\footnote\\pard\\chftn \\par\\trowd\\cellx3000\\pard"
        "\\intbl N\\cell\\row}\\par\\trowd\\cellx2000\\pard\\intbl M\\cell\\row}";
    for (const bool window : { true, false }) {
        SCOPED_TRACE(window ? "window" : "hidden");
        TDoc doc(window ? TDocVisibility::WithWindow : TDocVisibility::Hidden);
        // The window flag is set to match the chosen visibility, since the test expects the fix to
        // depend on whether the document is shown.
        doc.SetFlag(dfHasWindow, window);
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
        for (const int32_t story : { siMainText, siFootnotes, siHeadersFooters }) {
            const TPar& last = *doc.Par(doc.StoryLast(story));
            // Only a hidden document's main text may end in a table. Footnotes and headers always
            // get a plain paragraph after their table.
            EXPECT_EQ(last.IsTableParagraph(), !window && story == siMainText) << story;
        }
        doc.UpdateFieldList();
        // A note text or header field must end on the paragraph after its table, not inside the
        // table.
        for (const TField* field : doc.FieldList) {
            if (field == nullptr || (field->Kind != fkNoteText && field->Kind != fkHeaderFooter))
                continue;
            // The container ends after its table.
            EXPECT_FALSE(doc.Par(field->Range.End.Paragraph)->IsTableParagraph())
                << int(field->Kind);
        }
        TDoc again(TDocVisibility::Hidden);
        // The saved result must open again as a hidden document.
        EXPECT_TRUE(OpenFromMemory(again, SaveToMemory(doc)));
    }
}

// A row's end mark shows nothing: it loses its own paragraph format and the character
// formats before it, but keeps a field marker that ends there.
TEST(ResolveLoadedStyles, RowEndsTakeTheDefaultFormatAndKeepFieldMarkers)
{
    TFixUpDoc fix;
    fix.AddStyle("Normal", 0, -1);
    fix.Add(siMainText, "x", ccCellEnd, true);
    // The row end is added with mark 0. The builder below writes bold tags around a field-end
    // marker and then ends with the row-end code.
    TPar& rowEnd = fix.Add(siMainText, "", 0, true);
    rowEnd.Format[TParAttr::LeftIndent] = 720;
    const int bold = static_cast<int>(TCharAttr::Bold);
    // A character attribute number serves as the tag kind, so these tags switch bold on and off
    // around the field end.
    TParagraphBuilder(rowEnd).Tag(bold, 1).Tag(tkFieldEnd, 7).Tag(bold, 0).End(ccRowEnd);

    ResolveLoadedStyles(*fix.State);

    // Both bold tags are dropped. The field-end marker and the row-end character remain.
    EXPECT_EQ(StreamText(rowEnd), "<" + std::to_string(tkFieldEnd) + ":7><" +
                                      std::to_string(tkSpecialChar) + ":" +
                                      std::to_string(ccRowEnd) + ">");
    // The left indent of 720 is reset to the default format's value, but the in-table flag stays.
    EXPECT_EQ(rowEnd.Format[TParAttr::LeftIndent], DefaultParFormat()[TParAttr::LeftIndent]);
    EXPECT_TRUE(rowEnd.IsTableParagraph());
}
