/*
 * Tests the box painter in two ways: by the pixel rectangles and table handles that
 * UpdateBoxPixelRects computes, and by counting pixels of a chosen colour in the bitmap that the
 * fixture's Paint fills. Page trees come from paginating document text or are built by hand with
 * NewPage, AddBox and NewTableBox. Hand-built pages are held in TOwnedPage, so ReleaseBox runs
 * when the test or loop iteration ends. At zoom 100 a page of 12240 by 15840 twips is 816 by 1056
 * pixels, so 15 twips make one pixel, and every expected position below is worked out from that
 * ratio. The header and footer tests use a derived fixture that shrinks pages to two lines and
 * updates its containers' field ranges before each pagination.
 */
#include "layout/BoxPainter.h"

#include "BoxPaintFixture.h"
#include "foundation/MulDiv.h"
#include "foundation/UiScale.h"
#include "layout/BoxPaintSupport.h"
#include "layout/LineGeometry.h"
#include "layout/PageDecorations.h"
#include "model/CompoundFragment.h"
#include "model/EngineUtils.h"
#include "model/TableRow.h"
#include "platform/Fonts.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Used as a cell shading so that a repeated header can be told apart from the unshaded cells by
// colour alone.
constexpr int32_t Yellow = 0x00FFFF; // 0x00BBGGRR

// Visits each box before its children, in child order; the zoom test pairs boxes across zooms by
// this order, so it must not change between passes.
void ForEachBox(TBox* box, const std::function<void(TBox*)>& visit)
{
    visit(box);
    for (TBox* child : box->Children)
        ForEachBox(child, visit);
}

// A page tree made by hand; released with the test.
struct TPageReleaser
{
    // Pages made by NewPage are handed back through ReleaseBox, not by delete.
    void operator()(TPage* page) const { ReleaseBox(page); }
};
using TOwnedPage = std::unique_ptr<TPage, TPageReleaser>;

// Rect is in twips relative to the parent, like the page's own rectangle; the append to Children
// is done here explicitly, as in the other hand-built trees.
TBox* AddBox(TBox* parent, uint16_t flags, const TBoxRect& rect)
{
    TBox* box = NewBox(parent, bkBox);
    box->Flags = flags;
    box->Rect = rect;
    parent->Children.push_back(box);
    return box;
}

using BoxPainterTest = BoxPaintTest;

// --- Pixel rectangles ------------------------------------------------------------

TEST_F(BoxPainterTest, PixelRectanglesScaleWithTheZoomAndStayInsideTheirParents)
{
    AddText("Some text before a table");
    TTableBuilder(doc).Row({ { "one" }, { "two" } }, 2000);
    AddText("and after it");
    PaginateAll();
    TPage* page = doc.Pages.front();

    // Filled during the first pass, which is zoom 100; later passes compare each box with the
    // entry at the same visit index.
    std::vector<TBoxRect> atFull;
    for (const int32_t zoom : { 100, 50, 200 }) {
        doc.SetZoom(zoom);
        UpdateBoxPixelRects(page);
        // 12240 by 15840 twips at 100 is 816 by 1056; at 50 it is 408 by 528 and at 200 it is 1632
        // by 2112.
        EXPECT_EQ(page->PixelRect, (TBoxRect { 0, 0, 816 * zoom / 100, 1056 * zoom / 100 }));
        size_t i = 0;
        ForEachBox(page, [&](TBox* box) {
            if (box->Parent) {
                // Pixel rectangles are relative to the parent, so a child's right and bottom edges
                // are checked against the parent's width and height.
                EXPECT_LE(box->PixelRect.Right, box->Parent->PixelRect.Width());
                EXPECT_LE(box->PixelRect.Bottom, box->Parent->PixelRect.Height());
            }
            if (zoom == 100) {
                atFull.push_back(box->PixelRect);
                return;
            }
            // Each edge within a pixel of the full-size one scaled.
            const TBoxRect& full = atFull[i++];
            // Each zoom rounds on its own, so an edge may differ by one pixel from the full-size
            // edge scaled with MulDiv.
            for (const auto& [edge, fullEdge] :
                 { std::pair { box->PixelRect.Left, full.Left },
                   std::pair { box->PixelRect.Top, full.Top },
                   std::pair { box->PixelRect.Right, full.Right },
                   std::pair { box->PixelRect.Bottom, full.Bottom } })
                EXPECT_NEAR(edge, MulDiv(fullEdge, zoom, 100), 1) << "zoom " << zoom;
        });
    }
}

TEST_F(BoxPainterTest, TableHandlesSitAtTheCellAreaCornersButStayOnThePage)
{
    // The handle size is forced odd by the |1; the resize handle is half of it plus one, so a size
    // of 15 would give 8.
    const int32_t size = ScaleToUiFont(15) | 1;
    const int32_t resize = size / 2 + 1;
    const struct
    {
        // Case one: 1440..2880 twips is 96..192 pixels, so the move handle ends at the area's
        // top-left corner (96, 96) and the resize handle starts at its bottom-right corner (192,
        // 192).
        TBoxRect CellArea; // twips, the table box at the page's origin
        TBoxRect Move;
        TBoxRect Resize;
    } cases[] = {
        { { 1440, 1440, 2880, 2880 },
          { 96 - size, 96 - size, 96, 96 },
          { 192, 192, 192 + resize, 192 + resize } },
        // In the page's corners the handles move inwards.
        { { 0, 0, 12240, 15840 },
          { 0, 0, size, size },
          { 816 - resize, 1056 - resize, 816, 1056 } },
    };
    for (const auto& c : cases) {
        // A new page for each case; the previous one is released when the iteration ends.
        TOwnedPage page(NewPage(&doc));
        page->Rect = { 0, 0, 12240, 15840 };
        TTableBox* table = NewTableBox(page.get());
        table->Flags = bfTable | bfTableStarts | bfTableEnds;
        table->Rect = { 0, 0, 12240, 15840 };
        table->CellArea = c.CellArea;
        page->Children.push_back(table);
        UpdateBoxPixelRects(page.get());
        EXPECT_EQ(table->MoveHandle, c.Move);
        EXPECT_EQ(table->ResizeHandle, c.Resize);
    }
}

TEST_F(BoxPainterTest, CellBordersGetTheirExtraWidthInPixels)
{
    TTableCell record;
    record.Borders.Left.ExtraWidth = 1; // less than a pixel still shows one
    record.Borders.Top.ExtraWidth = 30;
    record.Borders.Right.ExtraWidth = 0; // none stays none
    TOwnedPage page(NewPage(&doc));
    page->Rect = { 0, 0, 12240, 15840 };
    TTableBox* table = NewTableBox(page.get());
    table->Flags = bfTable;
    table->Rect = { 0, 0, 12240, 15840 };
    page->Children.push_back(table);
    TCellBox* cell = NewCellBox(table);
    cell->Flags = bfArea | bfCell;
    cell->CellRecord = &record;
    table->Children.push_back(cell);

    // 30 twips of extra width are 2 pixels at zoom 100 (30 / 15) and 4 at zoom 200; the 1-twip
    // left border rounds up to one pixel at both zooms.
    for (const auto& [zoom, top] : { std::pair { 100, 2 }, std::pair { 200, 4 } }) {
        doc.SetZoom(zoom);
        UpdateBoxPixelRects(page.get());
        EXPECT_EQ(record.Borders.Left.ExtraWidthPixels, 1);
        EXPECT_EQ(record.Borders.Top.ExtraWidthPixels, top);
        EXPECT_EQ(record.Borders.Right.ExtraWidthPixels, 0);
    }
}

// --- Decorations of the text ---------------------------------------------------------

TEST_F(BoxPainterTest, MarginBordersAreDottedLinesInTheMarginColour)
{
    TParagraphBuilder(*doc.Par(0)).End(); // one page with an empty paragraph
    PaginateAll();
    TPage* page = doc.Pages.front();
    const int32_t color = PaletteColor(psPageMarginBorder);
    const TPixelRect whole { Left, Top, Left + 816, Top + 1056 };

    // The fixture cleared every view flag, so margin borders are off for this paint.
    Paint(page);
    EXPECT_EQ(Count(whole, color), 0) << "only with the view option";

    ShowInView(TViewOptions::vfMarginBorders);
    Paint(page);
    // Left and right margins 1800 twips (120 pixels), top and bottom 1440 (96).
    const std::vector<int32_t> columns { Left + 120 - 1, Left + 816 - 120 + 1 };
    const std::vector<int32_t> rows { Top + 96 - 1, Top + 1056 - 96 + 1 };
    // Rows 200..800 leave out the horizontal lines, so only the two vertical ones count as
    // columns; the row scan leaves out the vertical lines the same way.
    EXPECT_EQ(Columns({ whole.Left, Top + 200, whole.Right, Top + 800 }, color), columns);
    EXPECT_EQ(Rows({ Left + 200, whole.Top, Left + 600, whole.Bottom }, color), rows);
    // Dotted: two dots in every eight pixels.
    const int32_t dots = Count({ columns[0], whole.Top, columns[0] + 1, whole.Bottom }, color);
    // Two dots in each eight of 1056 rows gives 264, with two allowed for where the pattern starts
    // and stops.
    EXPECT_NEAR(dots, 1056 / 4, 2);

    // Cleared again before the check, so a failure does not leave the document in direct output.
    doc.SetFlag(dfDirectOutput, true);
    Paint(page);
    doc.SetFlag(dfDirectOutput, false);
    EXPECT_EQ(Count(whole, color), 0) << "nothing of the screen's own on paper";
}

// A column with a footnote area under it, as pagination makes them.
struct TNotesPage
{
    // Band at 1440 twips (96 pixels) from the page top; the notes area is 11520 twips (768 pixels)
    // down the 12960-twip column.
    TNotesPage(TDoc& doc, int32_t columnWidth, uint8_t kind) : Page(NewPage(&doc))
    {
        Page->Rect = { 0, 0, 12240, 15840 };
        TBox* band = AddBox(Page.get(), bfBand, { 0, 1440, 12240, 14400 });
        TBox* column = AddBox(band, bfColumn, { 0, 0, columnWidth, 12960 });
        Notes = AddBox(column, bfArea, { 0, 11520, columnWidth, 12960 });
        Notes->AreaKind = kind;
        // The left inset of 1800 twips is the 120 pixels where the separator begins; the top inset
        // of 270 twips is 18 pixels, and SeparatorRow puts the line at its middle: 96 + 768 + 8 =
        // 872 below the page top.
        Notes->Insets = { 1800, 270, 1800, 0 };
    }

    // The separator's row in the view when the page is at (Left, Top).
    static int32_t SeparatorRow(int32_t top) { return top + 96 + 768 + (18 - 1) / 2; }

    // Owns the whole tree; Notes points into it and is valid only while Page lives.
    TOwnedPage Page;
    TBox* Notes { nullptr };
};

TEST_F(BoxPainterTest, NoteSeparatorIsTwoInchesOrTheTextWidth)
{
    const int32_t color = AdaptColorToBackground(0xC0C0C0, ColorAuto);
    const struct
    {
        int32_t ColumnWidth;
        uint8_t Kind;
        uint8_t SeparatorFlags;
        int32_t Length;
    } cases[] = {
        { 12240, siFootnotes, 3, 192 },      // 2 inches
        { 5600, siFootnotes, 3, 373 - 240 }, // the text width is narrower
        { 12240, siEndnotes, 2, 192 },
        { 12240, siFootnotes, 2, 0 }, // footnote separators turned off
        { 12240, siEndnotes, 1, 0 },
    };
    for (const auto& c : cases) {
        doc.NoteSeparatorFlags = c.SeparatorFlags;
        TNotesPage notes(doc, c.ColumnWidth, c.Kind);
        Paint(notes.Page.get());
        const int32_t row = TNotesPage::SeparatorRow(Top);
        // The count over the whole bitmap equals the length, so the separator is one pixel thick
        // and nothing else is painted in its colour.
        EXPECT_EQ(Count({ 0, 0, Bitmap.Width(), Bitmap.Height() }, color), c.Length);
        if (c.Length > 0) {
            EXPECT_EQ(Columns({ 0, row, Bitmap.Width(), row + 1 }, color),
                      Range(Left + 120, Left + 120 + c.Length));
        }
    }
}

// Two columns of 6120 twips (408 pixels) each; the rule is expected at the last pixel of the first
// column and not after the second.
TEST_F(BoxPainterTest, ColumnRulesStandBetweenColumnsOnly)
{
    TOwnedPage page(NewPage(&doc));
    page->Rect = { 0, 0, 12240, 15840 };
    TBox* band = AddBox(page.get(), bfBand, { 0, 1440, 12240, 7200 });
    band->LineBetweenHeight = 2880;
    AddBox(band, bfColumn, { 0, 0, 6120, 5760 });
    AddBox(band, bfColumn, { 6120, 0, 12240, 5760 });

    Paint(page.get());
    const int32_t color = PaletteColor(psAutoText);
    const TPixelRect whole { 0, 0, Bitmap.Width(), Bitmap.Height() };
    EXPECT_EQ(Columns(whole, color), std::vector<int32_t> { Left + 408 - 1 });
    // The band starts 1440 twips (96 pixels) down and the rule runs LineBetweenHeight, 2880 twips,
    // which is 192 pixels.
    EXPECT_EQ(Rows(whole, color), Range(Top + 96, Top + 96 + 192));
}

// --- Headers and footers -------------------------------------------------------------

// Pages of two lines each, with header containers set by the tests.
class HeaderFooterPaintTest : public BoxPaintTest
{
protected:
    // Applied to the last section, the one that holds the text added by the tests.
    HeaderFooterPaintTest() { SmallPages(*doc.Sections.back()); }

    // Pages of two lines of text under an inch of top margin, the header half an inch
    // from the top.
    void SmallPages(TSection& section)
    {
        TPageParams& params = section.PageParams;
        params[TPageParams::ppTopMargin] = 1440;
        params[TPageParams::ppBottomMargin] = 1440;
        // Two one-inch margins plus room for two lines and half of a third, so only two lines fit
        // on a page.
        params[TPageParams::ppHeight] = 2880 + 2 * LineHeight() + LineHeight() / 2;
    }

    // A header or footer container holding one paragraph of text.
    TField* AddContainer(const std::string& text)
    {
        // The container's paragraph goes into the header and footer story, not the main text.
        TPar& par = Add(siHeadersFooters);
        TParagraphBuilder(par).Text(text).End();
        auto field = std::make_unique<TField>();
        field->Kind = fkHeaderFooter;
        TField* container = field.get();
        // The field table owns the field from here on; the raw pointer kept for it stays usable
        // while the table keeps it.
        doc.FieldTable.Add(std::move(field));
        m_containers.push_back({ container, &par });
        return container;
    }
    // Container ranges follow their paragraphs, which move as text is added.
    void FixRanges()
    {
        for (auto& [field, par] : m_containers) {
            const int32_t index =
                static_cast<int32_t>(std::find(doc.Paragraphs.begin(), doc.Paragraphs.end(), par) -
                                     doc.Paragraphs.begin());
            // The range covers the whole paragraph, from offset 0 to its length.
            MakeRange(index, 0, index, par->Length(), field->Range);
        }
    }
    void Paginate()
    {
        // Ranges are updated first because text added after AddContainer moves the container
        // paragraphs.
        FixRanges();
        PaginateAll();
    }
    void Edit(TField* container, int32_t page)
    {
        // Painting looks at these two to draw the edited header's frame and label.
        doc.EditedHeaderFooter = container;
        doc.EditedPage = page;
    }

private:
    std::vector<std::pair<TField*, TPar*>> m_containers;
};

TEST_F(HeaderFooterPaintTest, LabelsNameTheKindOfHeaderAndItsSection)
{
    TSection& only = *doc.Sections.back();
    only.PageParams[TPageParams::ppFlags] = TPageParams::pfFacingPages;
    only.HeadersFooters[hfHeader] = AddContainer("odd");
    only.HeadersFooters[hfEvenHeader] = AddContainer("even");
    only.HeadersFooters[hfFooter] = AddContainer("footer");
    for (int i = 0; i < 11; ++i)
        AddText("line " + std::to_string(i));
    Paginate();
    // Eleven lines at two per page make six pages.
    ASSERT_GE(doc.PageCount(), 6);

    const struct
    {
        int32_t Page;
        bool Footer;
        const char* Title;
    } single[] = {
        { 4, false, "Odd Page Header" }, // the fifth page
        { 5, false, "Even Page Header" },
        { 4, true, "Odd Page Footer" },
    };
    for (const auto& c : single) {
        const THeaderFooterLabels labels = GetHeaderFooterLabels(*doc.Pages[c.Page], c.Footer);
        EXPECT_EQ(labels.Title, c.Title);
        EXPECT_FALSE(labels.SameAsPrevious);
    }

    // Title page: the section's first page has a first-page header of its own.
    only.PageParams[TPageParams::ppFlags] |= TPageParams::pfTitlePage;
    EXPECT_EQ(GetHeaderFooterLabels(*doc.Pages[0], false).Title, "First Page Header");
    EXPECT_EQ(GetHeaderFooterLabels(*doc.Pages[4], false).Title, "Odd Page Header");
}

TEST_F(HeaderFooterPaintTest, LaterSectionsSayWhichTheyAreAndWhereTheirHeaderComesFrom)
{
    // The section NewSection returns is used as the first, and the section at the back of the list
    // as the second.
    TSection* first = doc.NewSection();
    TSection* second = doc.Sections.back().get();
    first->Format.BreakKind = sbNextPage;
    for (TSection* section : { first, second }) {
        SmallPages(*section);
        section->PageParams[TPageParams::ppFlags] = TPageParams::pfFacingPages;
    }
    first->HeadersFooters[hfHeader] = AddContainer("odd");
    first->HeadersFooters[hfEvenHeader] = AddContainer("even");
    for (int i = 0; i < 3; ++i)
        AddText("first section " + std::to_string(i));
    // The paragraph tagged with the first section's Id ends that section; with sbNextPage the
    // second section starts on a new page.
    TParagraphBuilder(Add()).Text("ends it").Tag(tkSectionBreak, first->Id).Finish();
    for (int i = 0; i < 6; ++i)
        AddText("second section " + std::to_string(i));
    Paginate();
    ASSERT_GE(doc.PageCount(), 5);
    // The second section sets no headers of its own, so its page shows the first section's header
    // and is labelled as the same as the previous one.
    ASSERT_EQ(PageSection(doc.Pages[4]), second);

    const THeaderFooterLabels own = GetHeaderFooterLabels(*doc.Pages[0], false);
    EXPECT_EQ(own.Title, "Section 1 Odd Page Header");
    EXPECT_FALSE(own.SameAsPrevious);
    const THeaderFooterLabels inherited = GetHeaderFooterLabels(*doc.Pages[4], false);
    EXPECT_EQ(inherited.Title, "Section 2 Odd Page Header");
    EXPECT_TRUE(inherited.SameAsPrevious);
}

TEST_F(HeaderFooterPaintTest, EditedHeaderGetsAFrameAndALabelInASmallFontBelowHalfSize)
{
    TField* header = AddContainer("head");
    doc.Sections.back()->HeadersFooters[hfHeader] = header;
    for (int i = 0; i < 3; ++i)
        AddText("line " + std::to_string(i));
    Paginate();
    TPage* page = doc.Pages[1];
    Edit(header, 0);

    doc.SetZoom(50);
    // At zoom 50 and below the label is 7 points, above that 8 points, each turned into pixels at
    // 96 per 72 and negated.
    EXPECT_EQ(HeaderFooterLabelFontHeight(doc), -MulDiv(7, 96, 72));
    doc.SetZoom(51);
    EXPECT_EQ(HeaderFooterLabelFontHeight(doc), -MulDiv(8, 96, 72));

    doc.SetZoom(100);
    Paint(page);
    const TPixelRect area = ViewRect(page->HeaderBox);
    const int32_t frame = PaletteColor(psSpecialSymbol);
    // Dotted across the page just above the area and on its bottom row (looked at
    // right of the text).
    for (const int32_t row : { area.Top - 1, area.Bottom })
        EXPECT_NEAR(Count({ Left + 416, row, Left + 816, row + 1 }, frame), 400 / 4, 2) << row;
    // "Header" in the label font, its bottom 2 pixels above the area, from 10 pixels
    // into the page.
    TLogFont request;
    request.Height = HeaderFooterLabelFontHeight(doc);
    request.FaceName = "Arial";
    // The label's size is measured in its own font so that the expected bounds follow whatever the
    // font gives.
    TDeviceContext measure;
    measure.SelectFont(CreateFontIndirect(request));
    const TDeviceContext::TTextExtent extent = measure.GetTextExtent("Header");
    // The rows of the label: they end 2 pixels above the header area and span the page's width.
    const TPixelRect label { Left, area.Top - 2 - extent.Height, Left + 816, area.Top - 2 };
    const std::vector<int32_t> inked = InkedColumns(label);
    ASSERT_FALSE(inked.empty());
    // The ink may start up to two pixels after the 10-pixel offset, because of the glyph's side
    // bearing and smoothing.
    EXPECT_GE(inked.front(), Left + 10);
    EXPECT_LE(inked.front(), Left + 12);
    EXPECT_LE(inked.back(), Left + 10 + extent.Width);
}

TEST_F(HeaderFooterPaintTest, EachPageLaysTheHeaderOutForItselfAndClearsItAfterwards)
{
    TField* header = AddContainer("A header line");
    doc.Sections.back()->HeadersFooters[hfHeader] = header;
    for (int i = 0; i < 3; ++i)
        AddText("line " + std::to_string(i));
    Paginate();
    TPage* page = doc.Pages[1];
    ASSERT_NE(page->HeaderBox, nullptr);
    // Pagination leaves the header box empty; its lines are laid out only while a page is painted.
    EXPECT_TRUE(page->HeaderBox->Children.empty());

    Paint(page);
    EXPECT_TRUE(page->HeaderBox->Children.empty());
    EXPECT_FALSE(InkedColumns(ViewRect(page->HeaderBox)).empty()) << "the header's text is painted";

    // The header being edited keeps its live lines while another page shows it.
    TPar& par = *doc.Par(header->Range.Start.Paragraph);
    Edit(header, 0);
    // Gives the header paragraph live lines in page 0's header box, as happens while that header
    // is being edited.
    doc.Pages[0]->LayoutHeaderFooter(header);
    const std::vector<TLine*> live = par.Lines;
    ASSERT_FALSE(live.empty());
    Paint(page);
    // Painting page 1 lays the header out on its own, without replacing the paragraph's live lines
    // or leaving children in its box.
    EXPECT_EQ(par.Lines, live);
    EXPECT_EQ(live.front()->Box->Page, doc.Pages[0]);
    EXPECT_TRUE(page->HeaderBox->Children.empty());
}

// --- Repainting a fragment -----------------------------------------------------------

TEST_F(BoxPainterTest, FragmentRepaintRecordsTheLinesAroundTheChangedOne)
{
    // Nine lines in one paragraph, so the changed line has two lines on each side of it.
    AddLines(9);
    PaginateAll();
    TPar& par = *doc.Par(0);
    ASSERT_EQ(par.Lines.size(), 9u);
    const TLine& changed = *par.Lines[4];
    // The fragment covers only the first character of the fifth line.
    TPooledFragment fragment(NewFragment());
    fragment->SetRange(0, changed.FirstPosition, 0, changed.FirstPosition + 1);

    // Cleared so that the region holds only what this paint records.
    doc.FragmentRegion.Clear();
    Paint(doc.Pages.front(), fragment.get());
    const TBox* box = changed.Box;
    // The top of the box's content in the view: its painted top plus the top inset in pixels.
    const int32_t top = ViewRect(box).Top + box->PixelInsets.Top;
    const TLine& above = *par.Lines[3];
    const TLine& below = *par.Lines[5];
    // Expected region: the box's full width, from the top of the line above to the bottom of the
    // line below.
    EXPECT_EQ(doc.FragmentRegion.BoundingRect(),
              (TPixelRect { ViewRect(box).Left, top + doc.TwipsToPixelsVert(above.Top),
                            ViewRect(box).Right,
                            top + doc.TwipsToPixelsVert(below.Top) + LineHeightPixels(below) }));
}

// --- Tables ------------------------------------------------------------------------------

TEST_F(BoxPainterTest, LaterPartsOfATableRepeatItsHeaderRows)
{
    PageHoldingLines(6);
    AddText("before");
    TTableBuilder table(doc);
    table.Row({ { "heading" }, { "heading" } }).HeaderRow = 1;
    for (int i = 0; i < 10; ++i)
        table.Row({ { "cell" }, { "cell" } });
    // The table's ten body rows overflow the page, so the table is split over at least two pages.
    doc.SetFlag(dfSectionBoundsDirty, true);
    PaginateAll();
    ASSERT_GE(doc.PageCount(), 2);
    std::vector<TTableBox*> first;
    std::vector<TTableBox*> later;
    FindTableParts(doc.Pages[0], 1, first);
    FindTableParts(doc.Pages[1], 1, later);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(later.size(), 1u);
    ASSERT_GT(later.front()->HeaderHeight, 0);
    // Only the first part's first cell is yellow and every cell of the later part is auto, so
    // yellow on the second page can come only from the repeated header.
    for (TBox* child : first.front()->Children)
        static_cast<TCellBox*>(child)->Shading =
            child == first.front()->Children[0] ? Yellow : ColorAuto;
    for (TBox* child : later.front()->Children)
        static_cast<TCellBox*>(child)->Shading = ColorAuto;
    const size_t children = later.front()->Children.size();
    const TBoxRect headerCell = first.front()->Children[0]->Rect;

    // Arranging the pages gives every page its pixel rectangles, the first part's too.
    UpdateBoxPixelRects(doc.Pages[0]);
    Paint(doc.Pages[1]);
    const TPixelRect part = ViewRect(later.front());
    const int32_t headerBottom = doc.TwipsToPixelsVert(later.front()->HeaderHeight);
    const TPixelRect heading { part.Left, part.Top, part.Right, part.Top + headerBottom };
    // Yellow shows inside the header height of the later part and nowhere below it.
    EXPECT_GT(Count(heading, Yellow), 0);
    EXPECT_EQ(Count({ part.Left, part.Top + headerBottom, part.Right, part.Bottom }, Yellow), 0);
    // Painting leaves the later part's children and the first part's header cell rectangle as they
    // were.
    EXPECT_EQ(later.front()->Children.size(), children);
    EXPECT_EQ(first.front()->Children[0]->Rect, headerCell);
}

TEST_F(BoxPainterTest, TableUnderTheMouseShowsItsHandles)
{
    AddText("before");
    TTableBuilder(doc).Row({ { "one" }, { "two" } });
    doc.SetFlag(dfSectionBoundsDirty, true);
    PaginateAll();
    std::vector<TTableBox*> parts;
    FindTableParts(doc.Pages[0], 1, parts);
    ASSERT_EQ(parts.size(), 1u);
    // With no current table nothing on the page is painted in this colour.
    const int32_t handle = AdaptColorToBackground(0x0000FF, ColorAuto);

    Paint(doc.Pages[0]);
    EXPECT_EQ(Count({ 0, 0, Bitmap.Width(), Bitmap.Height() }, handle), 0);

    doc.CurrentTableBox = parts.front();
    Paint(doc.Pages[0]);
    const TBoxRect& move = parts.front()->MoveHandle;
    // The handle rectangle is in page pixels, so the view offset (Left, Top) is added.
    const TPixelRect square { Left + move.Left, Top + move.Top, Left + move.Right,
                              Top + move.Bottom };
    EXPECT_TRUE(Is(square.Left, square.Top, handle));
    EXPECT_TRUE(Is(square.Right - 1, square.Bottom - 1, handle));
    const int32_t middle = square.Top + square.Height() / 2;
    // The square's outer edge is in the handle colour, with page background one pixel inside, and
    // its middle row has a bar that starts two pixels in and stops two pixels short of the right
    // side.
    EXPECT_EQ(Columns({ square.Left + 1, middle, square.Right - 1, middle + 1 }, handle),
              Range(square.Left + 2, square.Right - 2));
    EXPECT_TRUE(Is(square.Left + 1, square.Top + 1, PaletteColor(psPageBackground)));
    const TBoxRect& resize = parts.front()->ResizeHandle;
    EXPECT_TRUE(Is(Left + resize.Left, Top + resize.Top, handle));

    // Dragging a border shows the guide (kept in document pixels) instead.
    doc.TableDragKind = TDoc::tdColumnBorder;
    // The guide is kept in document pixels, so with the scroll origin at (5, 7) its corner (405,
    // 307) lands at (400, 300) in the bitmap.
    doc.ScrollOrigin = { 5, 7 };
    doc.TableDragGuide = { 405, 307, 425, 327 };
    Paint(doc.Pages[0]);
    EXPECT_TRUE(Is(400, 300, handle));
    EXPECT_TRUE(Is(401, 301, handle));
    // A two-pixel edge in the handle colour at the corner, with background inside it.
    EXPECT_TRUE(Is(402, 302, PaletteColor(psPageBackground)));
    // While a border is being dragged, the handles are not painted.
    EXPECT_FALSE(Is(square.Left, square.Top, handle));
    // Reset so that the drag state and the current table do not carry into later paints.
    doc.TableDragKind = TDoc::tdNone;
    doc.CurrentTableBox = nullptr;
}

} // namespace
