#include "DocFormCoreFixture.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "model/DocObject.h"
#include "model/MainFormServices.h"
#include "model/TableRow.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// Five ninths rounded half away from zero, the same for both signs: 10 gives 5.56 and so 6, 4
// gives 2.22 and so 2, 1 gives 0.56 and so 1. The INT32_MAX and INT32_MIN cases show that the
// product of five cannot overflow, since 2147483647 * 5 / 9 is 1193046470.6 and rounds to
// 1193046471.
TEST(AutoscrollStepTest, FiveNinthsRoundedToTheNearest)
{
    struct TCase
    {
        int32_t Distance;
        int32_t Step;
    };
    const TCase cases[] = {
        { 0, 0 },
        { 1, 1 },
        { 2, 1 },
        { 4, 2 },
        { 5, 3 },
        { 9, 5 },
        { 10, 6 },
        { 100, 56 },
        { -1, -1 },
        { -4, -2 },
        { -9, -5 },
        { -10, -6 },
        { INT32_MAX, 1193046471 },
        { INT32_MIN, -1193046471 },
    };
    // The distance is streamed so that a failure names its case.
    for (const TCase& c : cases)
        EXPECT_EQ(AutoscrollStep(c.Distance), c.Step) << c.Distance;
}

// A boundary matches a cell edge when it lies fewer than four twips from it, so 997 and 1003 find
// the edge at 1000, but 996 and 1004 find no edge. The row's Left edge, 0, is matched as well,
// which is why 2 gives no cell on the left and cell 0 on the right.
TEST(FindBoundaryCellsTest, BoundariesWithinFourTwipsAreTheSame)
{
    TTableRow row;
    row.Left = 0;
    row.CellCount = 3;
    row.Cells[0].Right = 1000;
    row.Cells[1].Right = 2000;
    row.Cells[2].Right = 3000;
    struct TCase
    {
        int32_t Boundary;
        TBoundaryCells Cells;
    };
    const TCase cases[] = {
        { 1000, { 0, 1 } },   { 1003, { 0, 1 } },  { 997, { 0, 1 } },
        { 1004, { -1, -1 } }, { 996, { -1, -1 } }, // four twips away is another boundary
        { 2, { -1, 0 } },                          // the row's left edge: no cell to its left
        { 3001, { 2, -1 } },                       // the last cell's right edge: none to its right
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindBoundaryCells(row, c.Boundary), c.Cells) << c.Boundary;

    // A count a damaged document gave is limited to the cells a row can hold.
    row.CellCount = 1000;
    // With CellCount far beyond the cell array, the result must equal a default TBoundaryCells
    // rather than read past the cells.
    EXPECT_EQ(FindBoundaryCells(row, 123456), TBoundaryCells {});
}

// Keeps every status text in the order it was set, so a test can check the last one or whether any
// was shown.
class TStatusMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void SetStatusText(const std::string& text) override { Texts.push_back(text); }

    std::vector<std::string> Texts;
};

class DocFormDragsTest : public DocFormCoreTest
{
protected:
    // Registers the recorder for the whole test and unregisters it in the destructor, before the
    // member it points to is destroyed.
    DocFormDragsTest() { SetMainForm(&mainForm); }
    ~DocFormDragsTest() override { SetMainForm(nullptr); }

    // Paginates before arranging pages, the same order the other fixtures use.
    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    std::string LastStatus() const
    {
        // "none" lets a test compare text even when nothing was shown.
        return mainForm.Texts.empty() ? std::string("none") : mainForm.Texts.back();
    }

    TStatusMainForm mainForm;
};

// --- Object resizing ---------------------------------------------------------------------

class DocFormResizeTest : public DocFormDragsTest
{
protected:
    // A picture of 2 x 1 inches shown at 192 x 96 pixels from (100, 100), its limits
    // 5 % and 1000 %.
    DocFormResizeTest()
    {
        // At 96 pixels per inch, 1440 twips make an inch. The 2880 x 1440 twip picture is
        // therefore 192 x 96 pixels. The limits of 10 x 5 and 1920 x 960 are 5 % and 1000 % of
        // that size, with 9.6 and 4.8 rounded up.
        doc.HorzResolution = 96;
        doc.VertResolution = 96;
        picture.Format.Width = 2880;
        picture.Format.Height = 1440;
        TObjectResize& resize = Core().ObjectResize;
        resize.Object = &picture;
        // StartRect is 192 x 96 pixels from (100, 100). Frame starts equal to it and is what
        // UpdateObjectResize changes.
        resize.StartRect = { 100, 100, 292, 196 };
        resize.Frame = resize.StartRect;
        resize.MinWidth = 10;
        resize.MinHeight = 5;
        resize.MaxWidth = 1920;
        resize.MaxHeight = 960;
    }
    // The pointer is in client coordinates, while the frame that comes back is in document
    // coordinates. See the scroll offset test below.
    TPixelRect Drag(uint8_t handle, int32_t x, int32_t y)
    {
        Core().ObjectResize.Handle = handle;
        Core().UpdateObjectResize(x, y);
        return Core().ObjectResize.Frame;
    }

    TDocObject picture { &doc };
};

TEST_F(DocFormResizeTest, CornersKeepALockedRatioAndSidesMoveAlone)
{
    struct TCase
    {
        const char* Name;
        uint8_t Handle;
        bool Locked;
        TPixelPoint Pointer;
        TPixelRect Frame;
    };
    // Each case is measured from the same StartRect. With the lock on, the side that grew more in
    // proportion leads. At (392, 220) the width grows from 192 to 292 (1.52x) against a height of
    // 120 (1.25x), so the height becomes 146. At (250, 300) the height of 200 (2.08x) leads, so
    // the width becomes 400 and the left edge moves to 292 - 400 = -108. The minimum and maximum
    // clamp each side separately; a left handle dragged past the right edge leaves the minimum
    // width of 10 pixels at 282.
    const TCase cases[] = {
        { "corner, locked: the height follows",
          TObjectResize::BottomRight,
          true,
          { 392, 220 },
          { 100, 100, 392, 246 } },
        { "corner, unlocked",
          TObjectResize::BottomRight,
          false,
          { 392, 220 },
          { 100, 100, 392, 220 } },
        { "side, locked", TObjectResize::Right, true, { 392, 220 }, { 100, 100, 392, 196 } },
        { "bottom side", TObjectResize::Bottom, true, { 10, 300 }, { 100, 100, 292, 300 } },
        { "top-left corner, locked",
          TObjectResize::TopLeft,
          true,
          { 50, 90 },
          { 50, 75, 292, 196 } },
        { "bottom-left, locked: the width follows",
          TObjectResize::BottomLeft,
          true,
          { 250, 300 },
          { -108, 100, 292, 300 } },
        { "no smaller than the minimum",
          TObjectResize::BottomRight,
          true,
          { 0, 0 },
          { 100, 100, 110, 105 } },
        { "no larger than the maximum",
          TObjectResize::Right,
          false,
          { 5000, 0 },
          { 100, 100, 2020, 196 } },
        { "left edge stops at the minimum",
          TObjectResize::Left,
          false,
          { 5000, 0 },
          { 282, 100, 292, 196 } },
    };
    for (const TCase& c : cases) {
        // The lock is set again on every case because the cases switch it on and off.
        picture.Format.SetProp(spLockAspectRatio, c.Locked ? 1 : 0);
        EXPECT_EQ(Drag(c.Handle, c.Pointer.X, c.Pointer.Y), c.Frame) << c.Name;
    }
}

TEST_F(DocFormResizeTest, ThePictureSizeIsShownInPercent)
{
    picture.Format.SetProp(spLockAspectRatio, 0);
    // 4380 / 2880 gives 152 % and 1800 / 1440 gives 125 %.
    Drag(TObjectResize::BottomRight, 392, 220);
    // 292 x 120 pixels are 4380 x 1800 twips of a 2880 x 1440 picture.
    EXPECT_EQ(LastStatus(), "Picture size: 152% on width, 125% on height");
}

// Without a width or a height there is no ratio to keep and no percentage to show. A zero
// VertScale also drops the lock, yet the size is still shown.
TEST_F(DocFormResizeTest, APictureWithoutSizeOrScaleIgnoresTheLockAndShowsNoPercent)
{
    struct TCase
    {
        const char* Name;
        int32_t Width;
        int32_t Height;
        int32_t VertScale;
        bool ShowsSize;
    };
    const TCase cases[] = {
        { "no height", 2880, 0, 100, false },
        { "no width", 0, 1440, 100, false },
        { "no vertical scale", 2880, 1440, 0, true },
    };
    for (const TCase& c : cases) {
        // Cleared so that each case sees only its own status.
        mainForm.Texts.clear();
        picture.Format.SetProp(spLockAspectRatio, 1);
        picture.Format.Width = c.Width;
        picture.Format.Height = c.Height;
        picture.Format.VertScale = c.VertScale;
        EXPECT_EQ(Drag(TObjectResize::BottomRight, 392, 220), (TPixelRect { 100, 100, 392, 220 }))
            << c.Name;
        EXPECT_EQ(!mainForm.Texts.empty(), c.ShowsSize) << c.Name;
    }
}

TEST_F(DocFormResizeTest, TheFrameShowsUntilTheFeedbackIsCancelled)
{
    // With the origin at (40, 30), the client pointer 352 is the document x 392. The frame in
    // client coordinates is then the document frame shifted back by (40, 30).
    doc.ScrollOrigin = { 40, 30 };
    Drag(TObjectResize::Right, 392 - 40, 0);
    EXPECT_TRUE(Core().ObjectResize.Drawn);
    EXPECT_EQ(Core().ObjectFrameInClient(), (TPixelRect { 60, 70, 352, 166 }));
    Drag(TObjectResize::Right, 400 - 40, 0);
    EXPECT_TRUE(Core().ObjectResize.Drawn);

    // All three kinds of feedback are marked as shown, so the test checks that CancelDragFeedback
    // clears each one.
    Core().TableDrag.Drawn = true;
    Core().SetFlag(dwDropCaretShown, true);
    Core().CancelDragFeedback();
    EXPECT_FALSE(Core().ObjectResize.Drawn);
    EXPECT_FALSE(Core().TableDrag.Drawn);
    EXPECT_FALSE(Core().Flag(dwDropCaretShown));
}

// --- Table guide -----------------------------------------------------------------------------

class DocFormTableGuideTest : public DocFormDragsTest
{
protected:
    DocFormTableGuideTest()
    {
        doc.HorzResolution = 96;
        doc.VertResolution = 96;
    }
};

TEST_F(DocFormTableGuideTest, AColumnBorderSnapsToTheBoundaryOfAnotherRow)
{
    // Two rows of two cells 1440 twips wide: boundaries 0, 1440 and 2880.
    AddTableBetweenParagraphs();
    Lay();
    TTableDrag& drag = Core().TableDrag;
    drag.Kind = TTableDrag::TKind::Border;
    drag.BorderKind = 5;
    drag.TableParagraph = 1;
    drag.Rows = { doc.GetTableRow(1) };
    drag.BeforeX = 1440;
    drag.Start = { 200, 100 };
    drag.MinX = 0;
    drag.MaxX = 1000;
    drag.MinY = 0;
    drag.MaxY = 600;
    // 90 pixels to the right are 2790 twips: within reach of the second row's 2880.
    Core().UpdateTableDragGuide(290, 120);
    EXPECT_EQ(drag.ValueX, 2880);
    EXPECT_EQ(drag.Guide, (TPixelPoint { 296, 120 }));
    EXPECT_TRUE(drag.Drawn);

    // Beyond the limit the guide stops there.
    drag.MaxX = 250;
    // The test allows the guide up to seven pixels past MaxX and expects the value to fall short
    // of the snapped boundary.
    Core().UpdateTableDragGuide(900, 120);
    EXPECT_LE(drag.Guide.X, 250 + 7);
    EXPECT_LT(drag.ValueX, 2880);
}

TEST_F(DocFormTableGuideTest, ARowBorderThatKeepsItsHeightKeepsItsGuide)
{
    TTableDrag& drag = Core().TableDrag;
    drag.Kind = TTableDrag::TKind::Border;
    drag.BorderKind = TTableDrag::HorizontalBorder;
    drag.Reference = { 0, 100 };
    drag.Start = { 300, 196 }; // a row of 1440 twips: 96 pixels below its top
    drag.BeforeY = 1440;
    drag.MinX = 0;
    drag.MaxX = 1000;
    drag.MinY = 110;
    drag.MaxY = 600;
    // Three pixels lower is 45 twips: the height snaps back to what it was.
    Core().UpdateTableDragGuide(300, 199);
    EXPECT_EQ(drag.ValueY, 1440);
    EXPECT_EQ(drag.Guide.Y, 196);
    EXPECT_TRUE(drag.Drawn);
    // The same point again leaves the guide as it is drawn.
    Core().UpdateTableDragGuide(300, 199);
    EXPECT_TRUE(drag.Drawn);
}

TEST_F(DocFormTableGuideTest, TheGuideIsALineForABorderAndAFrameForTheTable)
{
    doc.ScrollOrigin = { 0, 50 };
    TTableDrag& drag = Core().TableDrag;
    drag.TableRect = { 100, 200, 400, 300 };
    drag.Start = { 100, 200 };
    drag.Guide = { 130, 240 };
    struct TCase
    {
        const char* Name;
        TTableDrag::TKind Kind;
        uint8_t BorderKind;
        TTableGuideShape Shape;
    };
    using TShape = TTableGuideShape::TKind;
    // Everything is shifted up by the 50 pixels of scroll. Lines span the whole 1000 x 600 view.
    // The guide is 30 pixels right of Start and 40 below it. A move shifts TableRect only by the
    // 30; a resize also moves the bottom down by the 40. Both frames are grown by 2 pixels on
    // every side, so 100 + 30 becomes 128 to 432.
    const TCase cases[] = {
        { "row border",
          TTableDrag::TKind::Border,
          7,
          { TShape::HorizontalLine, { 0, 190, 1000, 191 } } },
        { "column border",
          TTableDrag::TKind::Border,
          5,
          { TShape::VerticalLine, { 130, 0, 131, 600 } } },
        // A move is sideways only; a resize moves the far corner.
        { "move", TTableDrag::TKind::Move, 0, { TShape::Frame, { 128, 148, 432, 252 } } },
        { "resize", TTableDrag::TKind::Resize, 0, { TShape::Frame, { 98, 148, 432, 292 } } },
    };
    for (const TCase& c : cases) {
        drag.Kind = c.Kind;
        drag.BorderKind = c.BorderKind;
        EXPECT_EQ(Core().TableGuideInClient(), c.Shape) << c.Name;
    }
}

// --- Easy Hand -------------------------------------------------------------------------------

TEST_F(DocFormDragsTest, EasyHandPansNoFurtherThanTheDocumentReaches)
{
    MakePages(800, 1000, 3);
    Lay();
    ASSERT_GT(doc.DocHeight, 1200);
    // The largest scroll origin, where the view's bottom meets the document's end.
    const int32_t bottom = doc.DocHeight - doc.ViewRect.Height();
    Core().StartHandPan(500, 300);
    EXPECT_TRUE(Core().Flag(dwHandPanning));
    struct TCase
    {
        TPixelPoint Pointer;
        int32_t ScrollY;
    };
    // Each pointer is measured from the start point (500, 300): 100 pixels up scrolls 100 down.
    // Past either end the scroll is clamped.
    const TCase cases[] = {
        { { 500, 200 }, 100 },
        { { 480, 250 }, 50 },        // the view is wider than the pages: no sideways pan
        { { 500, 900 }, 0 },         // the top edge holds
        { { 500, -90000 }, bottom }, // so does the bottom
    };
    for (const TCase& c : cases) {
        Core().HandPanMove(c.Pointer.X, c.Pointer.Y);
        EXPECT_EQ(doc.ScrollOrigin.Y, c.ScrollY) << c.Pointer.Y;
        EXPECT_EQ(doc.ScrollOrigin.X, 0) << c.Pointer.Y;
    }
    // With the flag cleared, HandPanMove leaves the scroll where it was.
    Core().SetFlag(dwHandPanning, false);
    Core().HandPanMove(500, 300);
    EXPECT_EQ(doc.ScrollOrigin.Y, bottom);
}

// --- Drag status and zoom tool ---------------------------------------------------------------

TEST_F(DocFormDragsTest, TheStatusSaysWhatADropWillDo)
{
    struct TCase
    {
        const char* Name;
        uint32_t Flags;
        TOleDragFacts Ole;
        const char* Text;
    };
    // dwDragCopies or the OLE facts turn "Move" into "Copy". The Ctrl hint appears only with
    // "Move".
    const TCase cases[] = {
        { "move", dwPendingDrag, {}, "Move to where?   Hold the Ctrl key down to copy." },
        { "copy", dwPendingDrag | dwDragCopies, {}, "Copy to where?" },
        { "own data copied back in", dwOleDragIn, { true, true, false }, "Copy to where?" },
        { "own data moved back in",
          dwOleDragIn,
          { true, false, false },
          "Move to where?   Hold the Ctrl key down to copy." },
        { "a clip", dwOleDragIn, { false, true, true }, "Insert to where?" },
    };
    for (const TCase& c : cases) {
        // Flags is assigned whole, which clears the dwDragFeedback set by the previous case. Each
        // case therefore shows that ShowDragStatus sets that flag itself.
        Core().Flags = c.Flags;
        Core().ShowDragStatus(c.Ole);
        EXPECT_EQ(LastStatus(), c.Text) << c.Name;
        EXPECT_TRUE(Core().Flag(dwDragFeedback)) << c.Name;
    }
}

TEST_F(DocFormDragsTest, TheZoomToolStepsByTheKeysAroundThePointOnItsPage)
{
    MakePages(800, 1000, 2);
    Lay();
    struct TCase
    {
        int32_t KeyFlags;
        int32_t Step;
    };
    // Key flags 4 step by 100 and 8 step by 10. With both (12), 8 wins. Flag 1 leaves the default
    // step of 25.
    const TCase cases[] = { { 0, 25 }, { 4, 100 }, { 8, 10 }, { 12, 10 }, { 1, 25 } };
    for (const TCase& c : cases)
        EXPECT_EQ(Core().ZoomToolRequest(300, 200, true, c.KeyFlags).Step, c.Step) << c.KeyFlags;

    const TPixelRect page = PageRect(0);
    const TZoomToolRequest onPage = Core().ZoomToolRequest(300, 200, false, 0);
    EXPECT_FALSE(onPage.ZoomIn);
    EXPECT_EQ(onPage.Anchor.Page, 0);
    EXPECT_EQ(onPage.Anchor.ViewPoint, (TPixelPoint { 300, 200 }));
    // The anchor keeps both the view point and the point relative to the page it lies on.
    EXPECT_EQ(onPage.Anchor.Point, (TPixelPoint { 300 - page.Left, 200 - page.Top }));

    // Without a point the tool zooms around the view's centre.
    const TZoomToolRequest centre = Core().ZoomToolRequest(NotSet, 0, true, 0);
    // NotSet for x selects the centre of the 1000 x 600 view.
    EXPECT_EQ(centre.Anchor.ViewPoint, (TPixelPoint { 500, 300 }));
}

TEST_F(DocFormDragsTest, TheZoomToolZoomsTheDocument)
{
    MakePages(800, 1000, 2);
    Lay();
    // ZoomAtPoint works through the command manager on the active document. Both are reset at the
    // end because they point to objects local to this test.
    TCommandManager commands;
    SetCommandManager(&commands);
    SetActiveDoc(&doc);
    const int32_t zoom = doc.VertZoom;
    Core().ZoomAtPoint(300, 200, true, 4);
    EXPECT_EQ(doc.VertZoom, zoom + 100);
    Core().ZoomAtPoint(NotSet, 0, false, 8);
    // Zooming in with key 4 adds 100, then zooming out with key 8 removes 10, leaving the original
    // zoom plus 90.
    EXPECT_EQ(doc.VertZoom, zoom + 90);
    SetActiveDoc(nullptr);
    SetCommandManager(nullptr);
}

} // namespace
