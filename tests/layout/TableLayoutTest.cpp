#include "layout/TableLayout.h"

#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Flow.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/TableRow.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

inline constexpr int32_t AreaWidth = 9000;

std::string Words(int32_t count)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i)
        text += "word ";
    return text;
}

// Tables flowed into the main-text area of pages the test makes: a page of its own
// for each call of Flow, added to the document's pages so that a table part finds the
// part before it.
class TableLayoutTest : public testing::Test
{
protected:
    TableLayoutTest()
    {
        doc.BaseResolution = 96;
        TParagraphBuilder(*doc.Par(0)).Text("Before").End();
    }

    // Flows the range into a new page's area of the given height; returns the flags.
    uint8_t Flow(TTextRange& range, int32_t areaHeight = 15000)
    {
        TPage* page = NewPage(&doc);
        page->PageIndex = doc.PageCount();
        page->Rect = { 0, 0, 12240, areaHeight };
        doc.Pages.push_back(page);
        area = NewBox(page, bkBox);
        area->Flags = bfArea;
        area->AreaKind = siMainText;
        area->Rect.Right = AreaWidth;
        area->MaxHeight = areaHeight;
        page->Children.push_back(area);
        return FlowIntoBox(area, range);
    }
    // Everything from paragraph from to the end of the main text.
    TTextRange Rest(int32_t from = 0) const
    {
        TTextRange range;
        const int32_t last = doc.StoryLast(siMainText);
        MakeRange(from, 0, last, doc.Par(last)->Length(), range);
        return range;
    }

    TTableBox* Table() const
    {
        for (TBox* child : area->Children) {
            if (child->Has(bfTable))
                return static_cast<TTableBox*>(child);
        }
        return nullptr;
    }
    // The visible cell boxes of the table part whose row record is row, by cell index.
    std::vector<TCellBox*> Cells(const TTableRow& row,
                                 uint16_t skip = bfRowEnd | bfMergedContinuation) const
    {
        std::vector<TCellBox*> cells;
        for (TBox* child : Table()->Children) {
            auto* cell = static_cast<TCellBox*>(child);
            if (child->Has(bfCell) && !child->Has(skip) && cell->Row == &row)
                cells.push_back(cell);
        }
        return cells;
    }
    TCellBox* RowEnd(const TTableRow& row) const
    {
        for (TBox* child : Table()->Children) {
            auto* cell = static_cast<TCellBox*>(child);
            if (child->Has(bfRowEnd) && cell->Row == &row)
                return cell;
        }
        return nullptr;
    }
    int32_t LineTwips(const TLine& line) const { return doc.LayoutPixelsToTwips(line.Height); }

    TDoc doc;
    TTableBuilder table { doc };
    TBox* area { nullptr };
};

TEST_F(TableLayoutTest, CellsFollowTheFittedColumnEdgesAndTheRowEndSitsBeyondThem)
{
    TTableRow& first = table.Row({ { "a" }, { "b" }, { "c" } });
    TTableRow& second = table.Row({ { "d" }, { "e" } });
    for (TTableRow* row : { &first, &second }) {
        for (auto& cell : row->Cells)
            cell.Right = NotSet; // placed by fitting: evenly over the width
    }
    first.RelativeWidth = 2500; // half of the available width
    second.RelativeWidth = 2500;
    table.Text("After");
    TTextRange range = Rest();
    EXPECT_EQ(Flow(range), frComplete);

    ASSERT_NE(Table(), nullptr);
    EXPECT_TRUE(Table()->Has(bfTableStarts | bfTableEnds));
    const std::vector<TCellBox*> top = Cells(first);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->Rect.Left, 0);
    EXPECT_EQ(top[0]->Rect.Right, 1500);
    EXPECT_EQ(top[1]->Rect.Right, 3000);
    EXPECT_EQ(top[2]->Rect.Right, 4500);
    const std::vector<TCellBox*> bottom = Cells(second);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[1]->Rect.Right, 4500);
    EXPECT_EQ(bottom[0]->Rect.Top, top[0]->Rect.Bottom);

    const TCellBox* rowEnd = RowEnd(first);
    ASSERT_NE(rowEnd, nullptr);
    EXPECT_EQ(rowEnd->Rect.Left, 4500);
    EXPECT_GT(rowEnd->Rect.Right, rowEnd->Rect.Left + 20);
    EXPECT_EQ(Table()->CellArea, (TBoxRect { 0, top[0]->Rect.Top, 4500, bottom[0]->Rect.Bottom }));
}

TEST_F(TableLayoutTest, TablesAreAlignedInTheAvailableWidth)
{
    struct TCase
    {
        const char* Name;
        uint8_t Alignment;
        int32_t RowLeft;
        int32_t FirstLeft; // where the first cell box starts
    };
    // Two cells of 2000 twips from the row's left edge in a 9000-twip area.
    const TCase cases[] = {
        { "left", taTableLeft, 500, 500 },
        { "centre", taTableCentre, 500, 2500 },
        { "right", taTableRight, 500, 5000 },
        { "centre, negative left edge", taTableCentre, -1000, 2500 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t first = doc.StoryLast(siMainText) + 1;
        TTableRow& row = table.Row({ { "a" }, { "b" } }, 2000);
        row.Alignment = c.Alignment;
        row.Left = c.RowLeft;
        row.Cells[0].Right = c.RowLeft + 2000;
        row.Cells[1].Right = c.RowLeft + 4000;
        table.Text("After");
        TTextRange range = Rest(first);
        Flow(range);
        const std::vector<TCellBox*> cells = Cells(row);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0]->Rect.Left, c.FirstLeft);
        EXPECT_EQ(cells[1]->Rect.Right, c.FirstLeft + 4000);
        EXPECT_EQ(RowEnd(row)->Rect.Left, c.FirstLeft + 4000);
    }
}

// Automatic rows are as tall as their tallest cell, at-least rows no less than their
// height, exact rows exactly their height whatever the cells hold.
TEST_F(TableLayoutTest, RowHeightsFollowTheRowsHeightRule)
{
    struct TCase
    {
        const char* Name;
        int32_t Height;
        bool Tall; // cell 1 holds several lines
    };
    const TCase cases[] = {
        { "automatic", 0, true },
        { "at least, content smaller", 2400, false },
        { "at least, content larger", 60, true },
        { "exactly", -300, true },
        { "exactly, empty cells", -500, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t first = doc.StoryLast(siMainText) + 1;
        TTableRow& row =
            table.Row({ { c.Height == -500 ? "" : "x" }, { c.Tall ? Words(40) : "y" } });
        row.Height = c.Height;
        table.Text("After");
        TTextRange range = Rest(first);
        EXPECT_EQ(Flow(range) & frComplete, frComplete);
        const std::vector<TCellBox*> cells = Cells(row);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0]->Height(), cells[1]->Height());
        const int32_t content =
            cells[1]->Children.empty() ? 0 : cells[1]->Children.front()->Height();
        const int32_t expected = c.Height == 0  ? content
                                 : c.Height > 0 ? std::max(c.Height, content)
                                                : -c.Height;
        EXPECT_EQ(cells[1]->Height(), expected);
        if (c.Tall && c.Height >= 0) {
            EXPECT_GT(content, 3 * LineTwips(*doc.Par(first + 1)->Lines.front()));
        }
    }
}

TEST_F(TableLayoutTest, ShortCellsAlignTheirContentsWithinTheRow)
{
    TTableRow& row = table.Row({ { Words(60) }, { "top" }, { "centre" }, { "bottom" } }, 2000);
    row.Cells[1].VertAlign = cvaTop;
    row.Cells[2].VertAlign = cvaCentre;
    row.Cells[3].VertAlign = cvaBottom;
    table.Text("After");
    TTextRange range = Rest();
    Flow(range);
    const std::vector<TCellBox*> cells = Cells(row);
    ASSERT_EQ(cells.size(), 4u);
    const int32_t height = cells[0]->Height();
    for (int c = 1; c < 4; ++c)
        ASSERT_EQ(cells[c]->Children.size(), 1u) << c;
    const TBox& top = *cells[1]->Children.front();
    const TBox& centre = *cells[2]->Children.front();
    const TBox& bottom = *cells[3]->Children.front();
    ASSERT_GT(height, 3 * top.Height());
    EXPECT_EQ(top.Rect.Top, 0);
    EXPECT_EQ(centre.Rect.Top, (height - centre.Height()) / 2);
    EXPECT_EQ(bottom.Rect.Bottom, height);
}

// Cell 0 starts a merge over three rows; the merged cell grows down through them.
TEST_F(TableLayoutTest, AMergedCellSpansItsRowsWithOneVisibleBox)
{
    TTableRow& top = table.Row({ { Words(80) }, { "b" } }, 2000);
    TTableRow& middle = table.Row({ { "" }, { "d" } }, 2000);
    TTableRow& bottom = table.Row({ { "" }, { "f" } }, 2000);
    top.Cells[0].MergeStart = 1;
    top.Cells[1].Shading = 0x00FFFF;
    middle.Cells[0].MergeContinuation = 1;
    bottom.Cells[0].MergeContinuation = 1;
    table.Text("After");
    TTextRange range = Rest();
    EXPECT_EQ(Flow(range), frComplete);

    const std::vector<TCellBox*> first = Cells(top);
    ASSERT_EQ(first.size(), 2u);
    TCellBox* merged = first[0];
    EXPECT_EQ(merged->MergeEnd, 2);
    // Painting reads the shading from the box.
    EXPECT_EQ(first[1]->Shading, 0x00FFFF);
    EXPECT_EQ(merged->Shading, ColorAuto);
    ASSERT_EQ(Cells(middle).size(), 1u);
    ASSERT_EQ(Cells(bottom).size(), 1u);
    EXPECT_EQ(Cells(bottom)[0]->CellIndex, 1);
    // Its rows share its height; the merged-away cells are laid out but hidden.
    EXPECT_EQ(merged->Rect.Top, first[1]->Rect.Top);
    EXPECT_EQ(merged->Rect.Bottom, Cells(bottom)[0]->Rect.Bottom);
    EXPECT_GT(merged->Height(), first[1]->Height() + Cells(middle)[0]->Height());
    const std::vector<TCellBox*> hidden = Cells(middle, bfRowEnd);
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_TRUE(hidden[0]->Has(bfMergedContinuation));
    EXPECT_NE(doc.Par(middle.FirstParagraph)->Lines.front()->Box, nullptr);
}

TEST_F(TableLayoutTest, CellsMakeRoomForTheBordersTheyShare)
{
    TTableRow& row = table.Row({ { "a" }, { "b" } }, 3000);
    row.Cells[0].Borders.Right.Width = 15;
    row.Cells[0].Borders.Right.Style = BorderStyleSingle;
    row.Cells[1].Borders.Left.Width = 30;
    row.Cells[1].Borders.Left.Style = BorderStyleSingle;
    row.Cells[0].Borders.Top.Width = 40;
    row.Cells[0].Borders.Top.Style = BorderStyleSingle;
    row.Padding[pdLeft] = 10;
    table.Text("After");
    TTextRange range = Rest();
    Flow(range);
    const std::vector<TCellBox*> cells = Cells(row);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(row.Cells[0].RightBorderWidth, 30);
    EXPECT_EQ(row.Cells[1].LeftBorderWidth, 30);
    EXPECT_EQ(cells[0]->Insets.Right, 15);
    EXPECT_EQ(cells[1]->Insets.Left, 15);
    EXPECT_EQ(cells[0]->Insets.Left, 10);
    // Half the separator above the row lies above its cells, half inside them.
    EXPECT_EQ(cells[0]->Rect.Top, 20);
    EXPECT_EQ(cells[1]->Insets.Top, 20);
}

// A table taller than the page: the header row is repeated at the top of each later
// part (its room reserved), and the rows go on where the last part stopped.
TEST_F(TableLayoutTest, ALongTableContinuesBelowItsRepeatedHeader)
{
    TTableRow& header = table.Row({ { "Header" }, { "Header" } }, 3000);
    header.HeaderRow = 1;
    std::vector<TTableRow*> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(&table.Row({ { "row " + std::to_string(i) }, { "cell" } }, 3000));
    table.Text("After");

    TTextRange range = Rest();
    EXPECT_EQ(Flow(range, 3000), frPartial);
    TTableBox* firstPart = Table();
    ASSERT_NE(firstPart, nullptr);
    EXPECT_EQ(firstPart->HeaderRows, 1);
    const int32_t headerHeight = Cells(header)[0]->Rect.Bottom;
    EXPECT_EQ(firstPart->HeaderHeight, headerHeight);
    EXPECT_FALSE(firstPart->Has(bfTableEnds));

    int32_t parts = 1;
    int32_t nextRow = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (Cells(*rows[i]).empty()) {
            nextRow = static_cast<int32_t>(i);
            break;
        }
    }
    ASSERT_GT(nextRow, 0);
    uint8_t flags = frPartial;
    while (flags == frPartial && parts < 40) {
        flags = Flow(range, 3000);
        ++parts;
        TTableBox* part = Table();
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->Has(bfTableStarts));
        EXPECT_EQ(part->HeaderHeight, headerHeight);
        const std::vector<TCellBox*> cells = Cells(*rows[static_cast<size_t>(nextRow)]);
        ASSERT_EQ(cells.size(), 2u) << "part " << parts;
        EXPECT_EQ(cells[0]->Rect.Top, headerHeight);
        EXPECT_TRUE(cells[0]->Has(bfFirstRowOnPage | bfCellStarts));
        while (nextRow < static_cast<int32_t>(rows.size()) &&
               !Cells(*rows[static_cast<size_t>(nextRow)]).empty())
            ++nextRow;
    }
    EXPECT_EQ(flags, frComplete);
    EXPECT_GE(parts, 3);
    EXPECT_EQ(nextRow, static_cast<int32_t>(rows.size()));
    EXPECT_TRUE(Table()->Has(bfTableEnds));
}

// A header row longer than a page goes on over the next pages without the room of
// its own repetition above it (one line a page at best), and the table gets to its end.
TEST_F(TableLayoutTest, AHeaderTallerThanThePageDoesNotStallTheTable)
{
    TTableRow& header = table.Row({ { Words(300) } }, 3000);
    header.HeaderRow = 1;
    for (int i = 0; i < 3; ++i)
        table.Row({ { "row" } }, 3000);
    table.Text("After");
    TTextRange range = Rest();
    int32_t pages = 0;
    uint8_t flags = 0;
    do {
        flags = Flow(range, 2000);
        ++pages;
    } while (flags == frPartial && pages < 20);
    EXPECT_EQ(flags, frComplete);
    EXPECT_LT(pages, 20);
}

// A row taller than a page is split cell by cell, each cell going on after its last
// line; a row that must be kept together moves whole instead.
TEST_F(TableLayoutTest, RowsSplitAcrossPagesUnlessKeptTogether)
{
    const int32_t first = table.Row({ { "short" } }, 4000).FirstParagraph;
    (void)first;
    TTableRow& tall = table.Row({ { Words(400) }, { Words(200) } }, 4000);
    table.Text("After");
    const int32_t tallCell = doc.StoryFirst(siMainText) + 3;

    for (const bool keep : { false, true }) {
        SCOPED_TRACE(keep ? "kept together" : "split");
        tall.KeepTogether = keep ? 1 : 0;
        doc.ClearPages();
        TTextRange range = Rest();
        EXPECT_EQ(Flow(range, 4000), frPartial);
        const std::vector<TCellBox*> part = Cells(tall);
        if (keep) {
            EXPECT_TRUE(part.empty());
            EXPECT_EQ(range.Start.Paragraph, tallCell);
            EXPECT_EQ(range.Start.Offset, 0);
            continue;
        }
        ASSERT_EQ(part.size(), 2u);
        EXPECT_FALSE(RowCellsComplete(part, TStrictCompleteness::No));
        const TLine* last = LastLineInBoxTree(part[0], 0);
        ASSERT_NE(last, nullptr);
        EXPECT_FALSE(last->Paragraph->Lines.back()->Box);

        EXPECT_EQ(Flow(range, 4000) & (frPartial | frComplete), frPartial);
        const std::vector<TCellBox*> next = Cells(tall);
        ASSERT_EQ(next.size(), 2u);
        EXPECT_FALSE(next[0]->Has(bfCellStarts));
        ASSERT_FALSE(next[0]->Children.empty());
        ASSERT_FALSE(next[0]->Children.front()->Lines.empty());
        EXPECT_EQ(next[0]->Children.front()->Lines.front()->IndexInParagraph,
                  last->IndexInParagraph + 1);
    }
}

// Tables a damaged file may bring lay out to the end without failing.
TEST_F(TableLayoutTest, DamagedTablesStillLayOut)
{
    table.Cells({ { "no record" }, { "x" } });
    table.RowEnd(12345);
    TTableRow& zero = table.Row({ { "zero width" }, { "cells" } });
    zero.Cells[0].Right = 0;
    zero.Cells[1].Right = -500; // before its left edge
    TTableRow& many = table.Row({ { "many" } });
    many.CellCount = 1000;
    many.Cells[0].MergeContinuation = 1; // merged, but nothing above starts it
    many.Padding = { INT32_MAX, INT32_MAX, -7, NotSet };
    many.Height = INT32_MIN + 1;
    table.Cells({ { "no row end" } });
    table.Text("After");

    // The exact height beyond any page takes a page of its own; the flow gets on.
    TTextRange range = Rest();
    int32_t pages = 0;
    uint8_t flags = 0;
    do {
        flags = Flow(range);
        ++pages;
        if (TTableBox* part = Table()) {
            for (const TBox* child : part->Children)
                EXPECT_LE(child->Rect.Left, child->Rect.Right);
        }
    } while (flags == frPartial && pages < 10);
    EXPECT_EQ(flags, frComplete);
    EXPECT_LE(pages, 3);
    EXPECT_NE(doc.Par(doc.StoryLast(siMainText))->Lines.front()->Box, nullptr);
}

TEST_F(TableLayoutTest, AZeroWidthAreaStillTakesTheTable)
{
    TTableRow& row = table.Row({ { "a" }, { "b" } });
    for (auto& cell : row.Cells)
        cell.Right = NotSet;
    table.Text("After");
    TTextRange range = Rest();
    TPage* page = NewPage(&doc);
    page->Rect = { 0, 0, 0, 15000 };
    doc.Pages.push_back(page);
    area = NewBox(page, bkBox);
    area->Flags = bfArea;
    area->AreaKind = siMainText;
    area->MaxHeight = 15000;
    page->Children.push_back(area);
    EXPECT_EQ(FlowIntoBox(area, range), frComplete);
    EXPECT_EQ(Cells(row).size(), 2u);
}

} // namespace

namespace {

TTableBox* FindTableBox(TBox* box)
{
    for (TBox* child : box->Children) {
        if (child->Has(bfTable))
            return static_cast<TTableBox*>(child);
        if (TTableBox* found = FindTableBox(child))
            return found;
    }
    return nullptr;
}

// The document's own pagination takes a long table page by page.
TEST_F(TableLayoutTest, PaginationPlacesEveryRowOnceUnderRepeatedHeaders)
{
    table.Row({ { "Header" }, { "Header" } }, 3000).HeaderRow = 1;
    std::vector<int32_t> firstCells;
    for (int i = 0; i < 150; ++i) {
        firstCells.push_back(doc.StoryLast(siMainText) + 1);
        table.Row({ { "row " + std::to_string(i) }, { Words(i % 7) } }, 3000);
    }
    table.Text("After");
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.PaginateAll();

    ASSERT_GE(doc.PageCount(), 3);
    EXPECT_TRUE(doc.PaginationComplete());
    std::vector<TBox*> pageOf;
    for (const int32_t p : firstCells) {
        const TLine* line = doc.Par(p)->Lines.front();
        ASSERT_NE(line->Box, nullptr) << p;
        pageOf.push_back(line->Box->Page);
    }
    EXPECT_TRUE(std::is_sorted(pageOf.begin(), pageOf.end(), [&](TBox* a, TBox* b) {
        return static_cast<TPage*>(a)->PageIndex < static_cast<TPage*>(b)->PageIndex;
    }));
    for (int32_t i = 1; i < doc.PageCount(); ++i) {
        TTableBox* part = FindTableBox(doc.Pages[static_cast<size_t>(i)]);
        if (!part)
            continue;
        SCOPED_TRACE(i);
        EXPECT_GT(part->HeaderHeight, 0);
        EXPECT_FALSE(part->Has(bfTableStarts));
    }
}

} // namespace
