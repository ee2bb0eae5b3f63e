/*
 * Tests HitTest, which turns a client point of the window into document facts: caret and character
 * positions, selection bar and page-gap zones, selection, picture handles, table borders, zones,
 * handles and insertion markers, header text, links and web addresses, spotlight and caret mode.
 * The fixture works in view pixels. Hit subtracts the scroll origin and adds the view rectangle's
 * corner before calling HitTest. X and MidY read the laid-out line geometry, so Lay must run after
 * the content is built and before any of them. Each test builds its content, lays it out, then
 * compares fields of the returned TDocHitInfo.
 */
#include "docwindow/HitTest.h"

#include "layout/LineGeometry.h"
#include "layout/LineQueries.h"
#include "layout/LineZoom.h"
#include "layout/ViewFixture.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/DocObject.h"
#include "support/TableBuilder.h"

#include <memory>
#include <string>

namespace {

// Points of a window of 1000 x 600 pixels over laid-out pages, given in view pixels
// and turned into the client points the window passes.
class HitTestTest : public ViewTest
{
protected:
    // Every geometry helper below reads the lines and page rects these two steps produce.
    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    // View to client: with ScrollOrigin.Y 200 and ViewRect.Top 0, a view y of 500 is passed as
    // client y 300. It passes no flags, and the state is empty unless a test supplies one.
    TDocHitInfo Hit(int32_t viewX, int32_t viewY, const THitWindowState& state = {})
    {
        TDocHitInfo info;
        HitTest(doc, viewX - doc.ScrollOrigin.X + doc.ViewRect.Left,
                viewY - doc.ScrollOrigin.Y + doc.ViewRect.Top, info, 0, state);
        return info;
    }
    TLine& LineOf(int32_t paragraph, int32_t index = 0)
    {
        // There is no bounds check: the paragraph must be laid out and the index must be below its
        // line count.
        return *doc.Par(paragraph)->Lines[static_cast<size_t>(index)];
    }
    // The view x of boundary i of a line and a y in its middle.
    int32_t X(int32_t paragraph, int32_t i, int32_t line = 0)
    {
        return LineViewX(LineOf(paragraph, line), i);
    }
    int32_t MidY(int32_t paragraph, int32_t line = 0)
    {
        // Three pixels below the line's top lies inside any line taller than that, so the point
        // hits the line vertically.
        return LineViewTop(LineOf(paragraph, line)) + 3;
    }
    void Select(int32_t paragraph, int32_t from, int32_t to)
    {
        // Makes the selection a single range within one paragraph.
        doc.Selection->SetRange(paragraph, from, paragraph, to);
    }
    // The table between two paragraphs on small pages.
    void LayTable()
    {
        SmallPages();
        AddTableBetweenParagraphs();
        Lay();
    }
    // Pages of 600 x 300 pixels at 100 % with half-inch margins, one to a row.
    void SmallPages() { SetPageSize(600, 300); }
};

TEST_F(HitTestTest, PointsOnATextLineGivePositionsAndZones)
{
    SmallPages();
    AddText("abcdef");
    Lay();
    const int32_t y = MidY(0);
    // A quarter of the way into "c": with boundaries at 100 and 108, mid2 is 102 and mid2r is 106,
    // one on each side of the character's middle.
    const int32_t mid2 = (X(0, 2) * 3 + X(0, 3)) / 4;  // left part of "c"
    const int32_t mid2r = (X(0, 2) + X(0, 3) * 3) / 4; // right part of "c"
    struct TCase
    {
        const char* What;
        int32_t X;
        int32_t CharPos;
        int32_t CaretPos;
        int32_t WordCharPos;
        bool InLineHorizontally;
        bool InSelectionBar;
    };
    // CharPos stays on the character under the point, while CaretPos moves to its right boundary
    // once the point passes the middle. Exactly on boundary 3, the word character is the one to
    // its left (2). The selection bar begins eleven pixels left of the line.
    const TCase cases[] = {
        { "left part of a character", mid2, 2, 2, 2, true, false },
        { "right part of a character", mid2r, 2, 3, 2, true, false },
        { "exactly on a boundary", X(0, 3), 3, 3, 2, true, false },
        { "on the first boundary", X(0, 0), 0, 0, 0, true, false },
        { "just left of the line", X(0, 0) - 3, 0, 0, 0, false, false },
        { "ten pixels left is not yet the bar", X(0, 0) - 10, 0, 0, 0, false, false },
        { "eleven pixels left is the bar", X(0, 0) - 11, 0, 0, 0, false, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocHitInfo info = Hit(c.X, y);
        EXPECT_EQ(info.CaretPos.Paragraph, 0);
        EXPECT_EQ(info.CaretPos.Page, 0);
        EXPECT_EQ(info.CharPos.Offset, c.CharPos);
        EXPECT_EQ(info.CaretPos.Offset, c.CaretPos);
        EXPECT_EQ(info.WordCharPos.Offset, c.WordCharPos);
        EXPECT_EQ(info.InLineHorizontally, c.InLineHorizontally);
        EXPECT_TRUE(info.InLineVertically);
        EXPECT_EQ(info.InSelectionBar, c.InSelectionBar);
        // LineX is the point's x measured from the line box's origin, not from the view.
        EXPECT_EQ(info.LineX, c.X - LineBoxOrigin(LineOf(0)).X);
        ASSERT_NE(info.TextBox, nullptr);
        EXPECT_EQ(info.TextBox, LineOf(0).Box);
    }
}

TEST_F(HitTestTest, ListLinesHaveANarrowerSelectionBarAndTheirLabel)
{
    SmallPages();
    for (int32_t i = 0; i < 2; ++i) {
        TPar& par = AddText(i == 0 ? "plain" : "numbered");
        // Both paragraphs share the left indent. Only the second hangs its first line back,
        // leaving room for the list label attached below.
        par.Format[TParAttr::LeftIndent] = 2880;
        par.Format[TParAttr::FirstIndent] = i == 0 ? 0 : -1440;
    }
    TPar* label = &AttachListLabel(*doc.Par(1), "10.");
    Lay();
    ASSERT_TRUE(LineShowsListLabel(LineOf(1)));
    TLine& labelLine = *label->Lines.front();
    const int32_t labelWidth = LineCharX(labelLine, labelLine.Count) - LineCharX(labelLine, 0);
    // A label wider than ten pixels puts the six-pixel case inside the label and labelWidth + 2
    // beyond it.
    ASSERT_GT(labelWidth, 10);
    struct TCase
    {
        const char* What;
        int32_t Paragraph;
        int32_t Left; // pixels left of the line's first boundary
        bool InSelectionBar;
        bool OverListLabel;
    };
    // On a list line the bar starts at six pixels, against eleven for a plain line. Inside the
    // bar, OverListLabel holds only while the point is still over the label.
    const TCase cases[] = {
        { "plain line, six left", 0, 6, false, false },
        { "list line, five left", 1, 5, false, false },
        { "list line, six left", 1, 6, true, true },
        { "list line, left of its label", 1, labelWidth + 2, true, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocHitInfo info = Hit(X(c.Paragraph, 0) - c.Left, MidY(c.Paragraph));
        EXPECT_EQ(info.CaretPos.Paragraph, c.Paragraph);
        EXPECT_EQ(info.InSelectionBar, c.InSelectionBar);
        EXPECT_EQ(info.OverListLabel, c.OverListLabel);
    }
}

TEST_F(HitTestTest, WordCharPosOfASpaceIsMarkedAsNone)
{
    SmallPages();
    AddText("ab cd");
    Lay();
    // In "ab cd" boundary 3 lies after the space at offset 2. Since the word character is taken
    // from the left of a boundary, it is the space, which is reported as NoParagraph.
    const TDocHitInfo info = Hit(X(0, 3), MidY(0));
    EXPECT_EQ(info.CaretPos.Offset, 3);
    EXPECT_EQ(info.WordCharPos.Offset, NoParagraph);
}

TEST_F(HitTestTest, PagesAndTheGapBetweenThem)
{
    SmallPages();
    AddText("one");
    Lay();
    // Two pages: a page break in the first paragraph's place.
    RestartDocument();
    SmallPages();
    TParagraphBuilder(Add()).Text("one").Special(ccPageBreak).Text("two").End();
    Lay();
    ASSERT_EQ(doc.PageCount(), 2);
    const TPixelRect second = PageRect(1);
    ASSERT_GT(second.Top, 20);
    const int32_t x = second.Left + 50;
    struct TCase
    {
        const char* What;
        int32_t Y;
        bool InPageGap;
        int32_t Page;
    };
    // The gap zone reaches five pixels above a page and includes its top row; a point there
    // belongs to no page (-1).
    const TCase cases[] = {
        { "on the page's top row", second.Top, true, -1 },
        { "five pixels above the page", second.Top - 5, true, -1 },
        { "six pixels above the page", second.Top - 6, false, -1 },
        { "inside the page", second.Top + 40, false, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocHitInfo info = Hit(x, c.Y);
        EXPECT_EQ(info.InPageGap, c.InPageGap);
        EXPECT_EQ(info.CaretPos.Page, c.Page);
        // A point in no page has no paragraph and no hit box.
        if (c.Page < 0) {
            EXPECT_EQ(info.CaretPos.Paragraph, NoParagraph);
            EXPECT_EQ(info.HitBox, nullptr);
        }
    }
    // Near the view top the zone is eleven pixels high while white space is shown.
    const TPixelRect first = PageRect(0);
    // The first page starts within ten pixels of the view top, so the next two points test the
    // eleven-pixel zone there.
    ASSERT_LE(first.Top, 10);
    EXPECT_TRUE(Hit(first.Left + 50, first.Top - 10).InPageGap);
    EXPECT_FALSE(Hit(first.Left + 50, first.Top - 11).InPageGap);
}

TEST_F(HitTestTest, ADocumentWithoutPagesHitsNothing)
{
    AddText("not laid out");
    doc.ClearPages();
    // Both view modes must cope with an empty page list.
    for (const uint8_t mode : { 0, 1 }) {
        doc.ViewMode = mode;
        const TDocHitInfo info = Hit(20, 20);
        EXPECT_EQ(info.CaretPos.Page, -1);
        EXPECT_EQ(info.CaretPos.Paragraph, NoParagraph);
        EXPECT_EQ(info.HitBox, nullptr);
    }
}

TEST_F(HitTestTest, ContinuousViewFindsThePageByYAlone)
{
    SmallPages();
    TParagraphBuilder(Add()).Text("one").Special(ccPageBreak).Text("two").End();
    doc.ViewMode = 1;
    Lay();
    ASSERT_GE(doc.PageCount(), 1);
    const int32_t last = doc.PageCount() - 1;
    const TPixelRect lastRect = PageRect(last);
    // In continuous view, only y selects the page: points right of the column or below the last
    // page both map to it, and a page's top row is not a gap.
    EXPECT_EQ(Hit(lastRect.Right + 200, lastRect.Top + 2).CaretPos.Page, last)
        << "beside the page column";
    EXPECT_EQ(Hit(lastRect.Left + 5, lastRect.Bottom + 50).CaretPos.Page, last)
        << "below the last page";
    EXPECT_FALSE(Hit(lastRect.Left + 5, lastRect.Top).InPageGap);
}

TEST_F(HitTestTest, SelectionCountsOnlyOverSelectedText)
{
    SmallPages();
    AddText("abcdef");
    Lay();
    // Offsets 2 and 3 ("c" and "d") are selected; the midpoints of characters 1 and 4 lie outside.
    Select(0, 2, 4);
    const int32_t y = MidY(0);
    EXPECT_TRUE(Hit((X(0, 2) + X(0, 3)) / 2, y).OverSelection);
    EXPECT_TRUE(Hit((X(0, 3) + X(0, 4)) / 2, y).OverSelection);
    EXPECT_FALSE(Hit((X(0, 4) + X(0, 5)) / 2, y).OverSelection);
    EXPECT_FALSE(Hit((X(0, 1) + X(0, 2)) / 2, y).OverSelection);
    EXPECT_FALSE(Hit((X(0, 2) + X(0, 3)) / 2, y + 200).OverSelection) << "below the line";
}

TEST_F(HitTestTest, SelectionStartingAtALineEndDoesNotCountAtThatEnd)
{
    SmallPages();
    TParagraphBuilder(Add()).Text("abc").Special(ccLineBreak).Text("def").End();
    Lay();
    TLine& first = LineOf(0, 0);
    // The selection starts at the first line's end offset. A hit at that line's last boundary
    // reports that offset but is not over the selection.
    const int32_t end = first.FirstPosition + first.Count;
    Select(0, end, end + 2);
    const TDocHitInfo atEnd = Hit(X(0, first.Count), MidY(0, 0));
    ASSERT_EQ(atEnd.CharPos.Offset, end);
    EXPECT_FALSE(atEnd.OverSelection);
    // On the next line the same selection counts.
    EXPECT_TRUE(Hit((X(0, 0, 1) + X(0, 1, 1)) / 2, MidY(0, 1)).OverSelection);
}

TEST_F(HitTestTest, ResizeHandlesPickTheNearestCentreAndTheHigherOnATie)
{
    const TPixelRect rect { 100, 100, 200, 160 };
    const int32_t h = 6;
    struct TCase
    {
        int32_t X;
        int32_t Y;
        uint8_t Handle;
    };
    // Handle n's top left: 1 (L-h, T-h), 2 (mid, T-h), 3 (R-2h, T-h), 4 (L-h, midY),
    // 5 (R-2h, midY), 6 (L-h, B-h), 7 (mid, B-h), 8 (R-2h, B-h); mid = L+(R-L)/2-h/2-h.
    const TCase cases[] = {
        { 100, 100, 1 }, { 141, 100, 2 }, { 194, 100, 3 }, { 100, 127, 4 }, { 194, 127, 5 },
        { 100, 160, 6 }, { 141, 160, 7 }, { 194, 160, 8 }, { 150, 130, 0 }, { 93, 93, 0 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ObjectResizeHandleAt(rect, { c.X, c.Y }, h), c.Handle) << c.X << "," << c.Y;
    // A tiny object, where all handles overlap: the nearest centre wins, and of the
    // handles 2, 4 and 5 at equal distance from (99, 99) the highest.
    const TPixelRect tiny { 100, 100, 104, 104 };
    EXPECT_EQ(ObjectResizeHandleAt(tiny, { 101, 100 }, h), 1);
    EXPECT_EQ(ObjectResizeHandleAt(tiny, { 99, 100 }, h), 2);
    EXPECT_EQ(ObjectResizeHandleAt(tiny, { 99, 99 }, h), 5);
}

TEST_F(HitTestTest, PictureAndItsHandlesWhileItAloneIsSelected)
{
    SmallPages();
    auto object = std::make_unique<TDocObject>(&doc);
    object->Format.Width = 1440; // 96 x 48 pixels
    object->Format.Height = 720;
    TDocObject& picture = *object;
    doc.ObjectTable.Add(std::move(object));
    // The picture is the tag at offset 1 between "a" and "b", so its left edge is boundary 1 and
    // its right edge boundary 2.
    TParagraphBuilder(Add()).Text("a").Tag(tkPicture, picture.Id).Text("b").End();
    Lay();
    const int32_t left = X(0, 1);
    ASSERT_EQ(X(0, 2) - left, 96);
    const int32_t top = LineViewTop(LineOf(0));
    const int32_t height = LineHeightPixels(LineOf(0));
    // A line at least as tall as the picture keeps the half-height point on it.
    ASSERT_GE(height, 48);

    const TDocHitInfo over = Hit(left + 40, top + height / 2);
    EXPECT_TRUE(over.OverObject);
    EXPECT_EQ(over.Object, &picture);
    EXPECT_EQ(over.CharPos.Offset, 1);
    EXPECT_EQ(over.ObjectRect.Left, left);
    EXPECT_EQ(over.ObjectRect.Width(), 96);
    EXPECT_EQ(over.ObjectRect.Height(), 48);
    EXPECT_EQ(over.ResizeHandle, 0) << "not selected";
    EXPECT_FALSE(Hit(left - 2, top + height / 2).OverObject) << "over the a";

    // Selecting only offset 1 to 2 selects the picture alone, which is when handles are reported.
    Select(0, 1, 2);
    const TPixelRect rect = Hit(left + 40, top + height / 2).ObjectRect;
    struct TCase
    {
        const char* What;
        int32_t X;
        int32_t Y;
        uint8_t Handle;
    };
    const TCase cases[] = {
        { "top left corner", rect.Left + 1, rect.Top + 1, 1 },
        { "bottom right corner", rect.Right - 2, rect.Bottom - 2, 8 },
        { "right edge middle", rect.Right - 2, (rect.Top + rect.Bottom) / 2 - 3, 5 },
        { "centre", (rect.Left + rect.Right) / 2 + 20, (rect.Top + rect.Bottom) / 2 - 3, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocHitInfo info = Hit(c.X, c.Y);
        EXPECT_TRUE(info.OverSelection);
        EXPECT_EQ(info.ResizeHandle, c.Handle);
    }
    // A picture fitted to the text by a uniform scale has no handles.
    picture.Format.Scaled = 1;
    // The same bottom-right corner that gave handle 8 now gives none.
    EXPECT_EQ(Hit(rect.Right - 2, rect.Bottom - 2).ResizeHandle, 0);
}

TEST_F(HitTestTest, TableCellBordersAndSelectZones)
{
    LayTable();
    // Paragraphs 1, 2 and 4 are taken as lying in cells a1, b1 and a2; their boxes lead to the
    // cells.
    TBox* a1Box = LineOf(1).Box;
    TCellBox* a1 = FindBoxAncestorCell(a1Box);
    TCellBox* b1 = FindBoxAncestorCell(LineOf(2).Box);
    TCellBox* a2 = FindBoxAncestorCell(LineOf(4).Box);
    ASSERT_TRUE(a1 && b1 && a2);
    const TPoint a1Origin = BoxToViewOrigin(a1, {});
    const int32_t left = a1Origin.X;
    const int32_t top = a1Origin.Y;
    const int32_t w = a1->PixelRect.Width();
    const int32_t h = a1->PixelRect.Height();
    ASSERT_GT(h, 8);

    struct TCase
    {
        const char* What;
        int32_t X;
        int32_t Y;
        uint8_t Border;
        TCellBox* BorderCell;
        int32_t GrabDX;
        int32_t GrabDY;
    };
    // Border codes: 4 for left, 5 for right, 7 for bottom. GrabDX and GrabDY lead from the point
    // to the border. The point at left - 1 with GrabDX 1 reaches left, and the point at left + w +
    // 1 with -1 reaches left + w, b1's left edge.
    const TCase cases[] = {
        { "a1's left border", left - 1, top + h / 2, 4, a1, 1, 0 },
        { "the border a1 shares with b1 is b1's left", left + w + 1, top + h / 2, 4, b1, -1, 0 },
        { "b1's right border", left + 2 * w + 1, top + h / 2, 5, b1, -1, 0 },
        { "a1's bottom border", left + w / 2, top + h - 1, 7, a1, 0, 1 },
        { "inside a1", left + w / 2, top + h / 2, 0, nullptr, 0, 0 },
    };
    // The shared-border case assumes b1 starts exactly where a1 ends.
    ASSERT_EQ(BoxToViewOrigin(b1, {}).X, left + w);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDocHitInfo info = Hit(c.X, c.Y);
        EXPECT_EQ(info.CellBorder, c.Border);
        EXPECT_EQ(info.BorderCell, c.BorderCell);
        EXPECT_EQ(info.GrabDX, c.GrabDX);
        EXPECT_EQ(info.GrabDY, c.GrabDY);
    }

    // Three pixels inside a cell's left edge is its cell-select zone. The column-select zone near
    // the top counts only for the first row.
    const TDocHitInfo inCellZone = Hit(left + 3, top + h / 2);
    EXPECT_EQ(inCellZone.Cell, a1);
    EXPECT_TRUE(inCellZone.InCellSelectZone);
    EXPECT_TRUE(Hit(left + w / 2, top + 2).InColumnSelectZone) << "first row";
    const TPoint a2Origin = BoxToViewOrigin(a2, {});
    EXPECT_FALSE(Hit(left + w / 2, a2Origin.Y + 2).InColumnSelectZone) << "second row";
    EXPECT_EQ(Hit(left + w / 2, top + h / 2).TableBox, FindBoxAncestorTable(a1));
}

TEST_F(HitTestTest, RowSelectZoneLiesLeftOfAnIndentedRow)
{
    SmallPages();
    AddTableBetweenParagraphs(720);
    Lay();
    TCellBox* a2 = FindBoxAncestorCell(LineOf(4).Box);
    ASSERT_NE(a2, nullptr);
    const TPoint a2Origin = BoxToViewOrigin(a2, {});
    // The table is indented (720), leaving room for the zone to the left of row two.
    const int32_t y = a2Origin.Y + a2->PixelRect.Height() / 2;
    const TDocHitInfo zone = Hit(a2Origin.X - 20, y);
    EXPECT_TRUE(zone.InRowSelectZone);
    EXPECT_EQ(zone.Cell, a2);
    // Four pixels is too close to the cell for the row-select zone, while twenty is far enough.
    EXPECT_FALSE(Hit(a2Origin.X - 4, y).InRowSelectZone) << "within five pixels of the cell";
}

TEST_F(HitTestTest, TableHandlesAndInsertionMarkers)
{
    LayTable();
    doc.Paint(nullptr, nullptr); // places the table's handles
    TCellBox* a1 = FindBoxAncestorCell(LineOf(1).Box);
    TCellBox* a2 = FindBoxAncestorCell(LineOf(4).Box);
    TTableBox* box = FindBoxAncestorTable(a1);
    ASSERT_TRUE(a1 && a2 && box);
    ASSERT_TRUE(box->Has(bfTableStarts) && box->Has(bfTableEnds));
    // The handle rectangles are relative to the page, so the page's view origin is added to them.
    const TPoint pageOrigin = BoxToViewOrigin(box->Page, {});
    const TPoint a1Origin = BoxToViewOrigin(a1, {});
    const TPoint a2Origin = BoxToViewOrigin(a2, {});
    const int32_t a2Bottom = a2Origin.Y + a2->PixelRect.Height();
    ASSERT_EQ(a2Origin.X, a1Origin.X);

    // Above the table only the table the window marks as under the mouse is found.
    const int32_t aboveX = pageOrigin.X + box->MoveHandle.Left + 1;
    const int32_t aboveY = pageOrigin.Y + box->MoveHandle.Top + 1;
    EXPECT_EQ(Hit(aboveX, aboveY).TableBox, nullptr);
    // Marks the table as the one under the mouse; only then is the move handle found.
    doc.CurrentTableBox = box;
    const TPixelPoint movePoint { pageOrigin.X + box->MoveHandle.Left + 1,
                                  pageOrigin.Y + box->MoveHandle.Top + 1 };
    const TDocHitInfo move = Hit(movePoint.X, movePoint.Y);
    EXPECT_TRUE(move.InTableMoveHandle);
    EXPECT_EQ(move.TableBox, box);
    EXPECT_EQ(move.Marker.Kind, 0);
    EXPECT_GT(move.GrabDX, 0);
    EXPECT_GT(move.GrabDY, 0);

    // Both handles lead from the point to the corner they grab, so that a drag from
    // them starts where the table is.
    const TPixelRect extent = TableViewRect(box);
    EXPECT_EQ(movePoint.X + move.GrabDX, extent.Left);
    EXPECT_EQ(movePoint.Y + move.GrabDY, extent.Top);
    const TPixelPoint resizePoint { pageOrigin.X + box->ResizeHandle.Left + 1,
                                    pageOrigin.Y + box->ResizeHandle.Top + 1 };
    const TDocHitInfo resize = Hit(resizePoint.X, resizePoint.Y);
    EXPECT_TRUE(resize.InTableResizeHandle);
    EXPECT_EQ(resizePoint.X + resize.GrabDX, extent.Right);
    EXPECT_EQ(resizePoint.Y + resize.GrabDY, extent.Bottom);

    // A row marker is 20 pixels wide, left of the cells, and 20 high, centred on the row's top
    // edge; it names the row below.
    const TDocHitInfo row = Hit(a2Origin.X, a2Origin.Y + 1);
    EXPECT_EQ(row.Marker.Kind, 1);
    EXPECT_EQ(row.Marker.RowId, a2->Row->Id);
    EXPECT_EQ(row.Marker.Rect,
              (TPixelRect { a2Origin.X - 20, a2Origin.Y - 10, a2Origin.X, a2Origin.Y + 10 }));

    // At the bottom edge of the last row the marker names no row (0). Its guide spans both columns
    // plus two pixels.
    const TDocHitInfo below = Hit(a2Origin.X - 1, a2Bottom);
    EXPECT_EQ(below.Marker.Kind, 1);
    EXPECT_EQ(below.Marker.RowId, 0);
    EXPECT_EQ(below.Marker.Rect,
              (TPixelRect { a2Origin.X - 20, a2Bottom - 10, a2Origin.X, a2Bottom + 10 }));
    EXPECT_EQ(below.Marker.GuideWidth, 2 + 2 * a2->PixelRect.Width());

    // A column marker is 20 pixels wide, centred on the boundary between a1 and b1, and lies in
    // the 20 pixels above the first row.
    const TDocHitInfo column = Hit(a1Origin.X + a1->PixelRect.Width(), a1Origin.Y);
    EXPECT_EQ(column.Marker.Kind, 2);
    EXPECT_EQ(column.Marker.ColumnBoundary, 1440);
    const int32_t p = a1Origin.X + a1->PixelRect.Width();
    EXPECT_EQ(column.Marker.Rect, (TPixelRect { p - 10, a1Origin.Y - 20, p + 10, a1Origin.Y }));

    // A marker the window already shows wins wherever its rectangle reaches.
    THitWindowState state;
    state.ShownMarker = below.Marker;
    // The point lies inside the shown marker's rectangle (x from a2.X - 20 to a2.X, y within ten
    // pixels of the bottom). With the state it keeps that marker; without it, no marker is found.
    EXPECT_EQ(Hit(a2Origin.X - 15, a2Bottom + 5, state).Marker.RowId, 0);
    EXPECT_EQ(Hit(a2Origin.X - 15, a2Bottom + 5, state).Marker.Kind, 1);
    EXPECT_EQ(Hit(a2Origin.X - 15, a2Bottom + 5).Marker.Kind, 0);
    doc.CurrentTableBox = nullptr;
}

TEST_F(HitTestTest, HeaderWhileTheMainTextIsEditedGivesNoTextPosition)
{
    SmallPages();
    AddText("body text");
    TPar& header = Add(siHeadersFooters);
    TParagraphBuilder(header).Text("header").End();
    auto field = std::make_unique<TField>();
    field->Kind = fkHeaderFooter;
    TField* container = field.get();
    doc.FieldTable.Add(std::move(field));
    doc.Sections.back()->HeadersFooters[hfHeader] = container;
    const int32_t headerIndex = doc.StoryFirst(siHeadersFooters);
    // The field's range covers the whole header paragraph, and the field fills the last section's
    // header slot.
    MakeRange(headerIndex, 0, headerIndex, header.Length(), container->Range);
    Lay();
    TBox* area = doc.Pages.front()->HeaderBox;
    ASSERT_NE(area, nullptr);
    const TPoint areaOrigin = BoxToViewOrigin(area, {});
    const int32_t x = areaOrigin.X + area->PixelRect.Width() / 2;
    const int32_t y = areaOrigin.Y + area->PixelRect.Height() / 2;
    // While the body is edited, the header area is hit as a box but gives no text box and no
    // paragraph.
    const TDocHitInfo info = Hit(x, y);
    EXPECT_NE(info.HitBox, nullptr);
    EXPECT_EQ(info.TextBox, nullptr);
    EXPECT_EQ(info.CaretPos.Paragraph, NoParagraph);
    EXPECT_EQ(info.CaretPos.Page, 0);

    // While the header is edited the same point finds its text, and the body none.
    doc.EditedHeaderFooter = container;
    doc.EditedPage = 0;
    // Lays out the header for the edited page before its first line is looked up in the header
    // area.
    doc.Pages.front()->LayoutHeaderFooter(container);
    TLine* line = FirstLineInBoxTree(area, 0);
    ASSERT_NE(line, nullptr);
    const TDocHitInfo edited = Hit(LineViewX(*line, 1), LineViewTop(*line) + 3);
    EXPECT_EQ(edited.CaretPos.Paragraph, headerIndex);
    EXPECT_EQ(edited.CaretPos.Offset, 1);
    // While the header is edited, a point on body text gives no paragraph.
    const TDocHitInfo body = Hit(X(0, 1), MidY(0));
    EXPECT_NE(body.HitBox, nullptr);
    EXPECT_EQ(body.CaretPos.Paragraph, NoParagraph);
    doc.EditedHeaderFooter = nullptr;
}

TEST_F(HitTestTest, HyperlinkIsReportedOverItsTextOnly)
{
    SmallPages();
    // "go here now" with a hyperlink around "here" (offsets 3 .. 7).
    auto field = std::make_unique<TField>();
    field->Kind = fkField;
    field->TypeCode = ftHyperlink;
    field->Instruction = u"HYPERLINK \"x\"";
    TField* link = field.get();
    doc.FieldTable.Add(std::move(field));
    TParagraphBuilder(Add())
        .Text("go ")
        .Tag(tkFieldStart, link->Id)
        .Text("here")
        .Tag(tkFieldEnd, link->Id)
        .Text(" now")
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Lay();
    const int32_t y = MidY(0);
    // Offsets follow the field start tag at 3: a point on the tag's boundary is outside, and one
    // pixel past it is inside. A hyperlink is reported only as HyperlinkField, never as Field.
    EXPECT_EQ(Hit((X(0, 4) + X(0, 5)) / 2, y).HyperlinkField, link) << "inside the link";
    EXPECT_EQ(Hit((X(0, 0) + X(0, 1)) / 2, y).HyperlinkField, nullptr) << "before it";
    EXPECT_EQ(Hit(X(0, 3), y).HyperlinkField, nullptr) << "on its left edge";
    EXPECT_EQ(Hit(X(0, 3) + 1, y).HyperlinkField, link) << "just inside its first character";
    EXPECT_EQ(Hit((X(0, 9) + X(0, 10)) / 2, y).HyperlinkField, nullptr) << "after it";
    EXPECT_EQ(Hit((X(0, 4) + X(0, 5)) / 2, y).Field, nullptr) << "hyperlinks are not fields";
}

TEST_F(HitTestTest, WebAddressInPlainTextIsReportedWithItsSpan)
{
    SmallPages();
    AddText("see www.example.com now");
    Lay();
    const int32_t y = MidY(0);
    const TDocHitInfo over = Hit((X(0, 8) + X(0, 9)) / 2, y);
    EXPECT_TRUE(over.OverUrl);
    EXPECT_EQ(over.UrlSpan.Start.Offset, 4);
    EXPECT_EQ(over.UrlSpan.Length, 15);
    EXPECT_FALSE(Hit((X(0, 1) + X(0, 2)) / 2, y).OverUrl) << "over a plain word";
    EXPECT_FALSE(Hit((X(0, 8) + X(0, 9)) / 2, y + 200).OverUrl) << "below the line";
}

TEST_F(HitTestTest, SpotlightReportsPointsOutsideItsText)
{
    SmallPages();
    AddText("first paragraph");
    AddText("second paragraph");
    Lay();
    doc.SetCursorPos(0, 1, 0, TDoc::scRemoveSelection);
    doc.SpotlightOn = 1;
    TDocHitInfo info;
    // Calls HitTest directly, as Hit does, to read its return value, which is true for points
    // outside the spotlighted paragraph.
    const int32_t x = X(0, 2) - doc.ScrollOrigin.X + doc.ViewRect.Left;
    EXPECT_FALSE(HitTest(doc, x, MidY(0) - doc.ScrollOrigin.Y + doc.ViewRect.Top, info));
    EXPECT_TRUE(HitTest(doc, x, MidY(1) - doc.ScrollOrigin.Y + doc.ViewRect.Top, info));
    EXPECT_TRUE(info.OutsideSpotlight);
    // A client y far below every page also counts as outside the spotlight.
    EXPECT_TRUE(HitTest(doc, x, MidY(1) + 2000, info)) << "below every page";
    doc.SpotlightOn = 0;
    EXPECT_FALSE(HitTest(doc, x, MidY(1) - doc.ScrollOrigin.Y + doc.ViewRect.Top, info));
}

TEST_F(HitTestTest, CaretHitModeStandsTheCaretForThePoint)
{
    SmallPages();
    AddText("abcdef");
    Lay();
    doc.SetCursorPos(0, 4, 0, TDoc::scRemoveSelection);
    THitWindowState state;
    state.CaretHitMode = true;
    // A point far outside every page is ignored in caret hit mode; the result comes from the caret
    // at offset 4.
    const TDocHitInfo info = Hit(-500, -500, state);
    EXPECT_EQ(info.CaretPos.Paragraph, 0);
    EXPECT_EQ(info.CaretPos.Offset, 4);
    EXPECT_EQ(info.CharPos.Offset, 4);
    EXPECT_TRUE(info.InLineVertically);
    EXPECT_FALSE(info.OverSelection);
}

} // namespace
