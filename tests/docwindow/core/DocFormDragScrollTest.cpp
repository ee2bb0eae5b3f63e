#include "DocFormCoreFixture.h"
#include "platform/TickCount.h"

#include <optional>

namespace {

int64_t g_now = 0;

// A document three pages of 1000 pixels high in a view of 1000 x 600, the clock in the
// test's hands.
class DocFormDragScrollTest : public DocFormCoreTest
{
protected:
    DocFormDragScrollTest()
    {
        g_now = 1000;
        SetTickCountSource([] { return g_now; });
        MakePages(800, 1000, 3);
        PaginateAll();
        doc.ArrangePages();
        doc.SetScrollPos({ 0, 500 });
    }
    ~DocFormDragScrollTest() override { SetTickCountSource(nullptr); }
};

TEST_F(DocFormDragScrollTest, APointerNearTheEdgeScrollsByFiveNinthsOfItsOvershoot)
{
    Core().SetFlag(dwSelecting, true);
    struct TCase
    {
        const char* Name;
        TPixelPoint Pointer;
        bool Armed;
        TPixelPoint Origin; // after one tick
    };
    const TCase cases[] = {
        { "well inside", { 500, 300 }, false, { 0, 500 } },
        { "just inside the band", { 500, 589 }, false, { 0, 500 } },
        // 9 pixels into the band below: 5 down.
        { "in the band below", { 500, 599 }, true, { 0, 505 } },
        // 30 beyond the band's top: 17 up.
        { "above the view", { 500, -20 }, true, { 0, 483 } },
    };
    for (const TCase& c : cases) {
        doc.SetScrollPos({ 0, 500 });
        Core().CheckDragAutoscroll(c.Pointer, false);
        EXPECT_EQ(Core().Flag(dwAutoscrollTimer), c.Armed) << c.Name;
        Core().DragAutoscrollTick();
        EXPECT_EQ(doc.ScrollOrigin, c.Origin) << c.Name;
    }

    // The move sent after a tick is the point moved along, with the keys of Ctrl.
    doc.SetScrollPos({ 0, 500 });
    Core().CheckDragAutoscroll({ 500, 599 }, true);
    const std::optional<TDragScrollMove> move = Core().DragAutoscrollTick();
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, (TDragScrollMove { { 500, 604 }, 9 }));

    // At the document's top nothing moves and nothing is sent.
    doc.SetScrollPos({ 0, 0 });
    Core().CheckDragAutoscroll({ 500, -20 }, false);
    EXPECT_FALSE(Core().DragAutoscrollTick());
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 0 }));
}

TEST_F(DocFormDragScrollTest, ATextDragWaits200MillisecondsBeforeScrolling)
{
    Core().SetFlag(dwPendingDrag, true);
    Core().CheckDragAutoscroll({ 500, 620 }, false);
    g_now += 199;
    EXPECT_FALSE(Core().DragAutoscrollTick());
    EXPECT_EQ(doc.ScrollOrigin.Y, 500);
    g_now += 1;
    const std::optional<TDragScrollMove> move = Core().DragAutoscrollTick();
    ASSERT_TRUE(move);
    EXPECT_GT(doc.ScrollOrigin.Y, 500);
    // The move the tick sent keeps the waiting time; a real move starts it again.
    Core().CheckDragAutoscroll(move->Point, false);
    EXPECT_TRUE(Core().DragAutoscrollTick());
    Core().CheckDragAutoscroll({ 500, 630 }, false);
    EXPECT_FALSE(Core().DragAutoscrollTick());
}

TEST_F(DocFormDragScrollTest, ATableDragScrollsLittlePastItsLimits)
{
    Core().SetFlag(dwDraggingTable, true);
    TTableDrag& drag = Core().TableDrag;
    drag.Kind = TTableDrag::TKind::Border;
    drag.BorderKind = TTableDrag::HorizontalBorder;
    drag.MinX = drag.MaxX = 300;
    drag.MinY = 400;
    // The guide cannot go below 1130: the view's bottom may reach 1180.
    drag.MaxY = 1130;
    doc.SetScrollPos({ 0, 575 });
    Core().CheckDragAutoscroll({ 500, 700 }, false);
    Core().DragAutoscrollTick();
    EXPECT_EQ(doc.ScrollOrigin.Y, 580);
    EXPECT_FALSE(Core().DragAutoscrollTick());

    // A column border does not scroll up or down at all.
    drag.BorderKind = 5;
    doc.SetScrollPos({ 0, 500 });
    Core().CheckDragAutoscroll({ 500, 700 }, false);
    EXPECT_FALSE(Core().DragAutoscrollTick());
    EXPECT_EQ(doc.ScrollOrigin.Y, 500);
}

} // namespace
