#include "DocFormCoreFixture.h"
#include "commands/CommandManager.h"
#include "foundation/InputState.h"
#include "foundation/UserInput.h"

#include <vector>

namespace {

class TZoomCommands : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// Records the rectangles the window's logic has painted again.
class TInvalidatingHost : public TFakeFormHost
{
public:
    void InvalidateClientRect(const TPixelRect& rect) override { Invalidated.push_back(rect); }
    std::vector<TPixelRect> Invalidated;
};

// Forty pages of 600 x 300 pixels laid out, the view at y 2000; a wheel notch of three
// lines of 16 pixels, a large change of 500.
class DocFormWheelTest : public DocFormCoreTest
{
protected:
    DocFormWheelTest()
    {
        SetCommandManager(&commands);
        MakePages(600, 300, 40);
        PaginateAll();
        doc.ArrangePages();
        doc.SetScrollY(2000);
    }
    ~DocFormWheelTest() override { SetCommandManager(nullptr); }

    static TWheelInput WheelOf(int32_t delta, uint8_t keys, int32_t lines = 3)
    {
        TWheelInput wheel;
        wheel.Delta = delta;
        wheel.ShiftState = keys;
        wheel.Lines = lines;
        wheel.SmallChange = 16;
        wheel.LargeChange = 500;
        return wheel;
    }
    void Turn(int32_t delta, uint8_t keys = 0) { Core().WMMouseWheel(WheelOf(delta, keys)); }

    TZoomCommands commands;
};

TEST_F(DocFormWheelTest, NotchesScrollLinesOrPages)
{
    const struct
    {
        const char* Name;
        int32_t Delta;
        uint8_t Keys;
        int32_t Lines;
        int32_t Moved;
    } cases[] = {
        { "one notch down", -120, 0, 3, 48 },
        { "one notch up", 120, 0, 3, -48 },
        { "two notches in one event", -240, 0, 3, 96 },
        { "Shift scrolls a page", -120, ssShift, 3, 500 },
        { "lines that make a page or more", -120, 0, 40, 500 },
        { "page-wise desktop setting", 120, 0, -1, -500 },
        { "a held button does nothing", -120, ssLeft, 3, 0 },
        { "Ctrl with Shift does nothing", -120, ssCtrl | ssShift, 3, 0 },
        { "part of a notch waits", -119, 0, 3, 0 },
    };
    for (const auto& c : cases) {
        // A fresh window, so that no part of a notch is left from the case before.
        TCoreDocForm fresh(doc, host);
        doc.DocForm = &fresh;
        doc.SetScrollY(2000);
        fresh.Core.WMMouseWheel(WheelOf(c.Delta, c.Keys, c.Lines));
        EXPECT_EQ(doc.ScrollOrigin.Y - 2000, c.Moved) << c.Name;
        doc.DocForm = &window;
    }
    EXPECT_TRUE(commands.Ran.empty());
}

TEST_F(DocFormWheelTest, SmallDeltasGatherIntoNotches)
{
    // A touchpad's three events of 40 make one notch: one scroll of three lines.
    Turn(-40);
    Turn(-40);
    EXPECT_EQ(doc.ScrollOrigin.Y, 2000);
    Turn(-40);
    EXPECT_EQ(doc.ScrollOrigin.Y, 2048);
    // A turn the other way does not spend the rest of the earlier one.
    Turn(-100);
    Turn(60);
    Turn(60);
    EXPECT_EQ(doc.ScrollOrigin.Y, 2000);
}

TEST_F(DocFormWheelTest, CtrlZoomsOncePerNotch)
{
    Turn(120, ssCtrl);
    Turn(-40, ssCtrl);
    Turn(-40, ssCtrl);
    EXPECT_EQ(commands.Ran, (std::vector<int32_t> { 6196 }));
    Turn(-40, ssCtrl);
    EXPECT_EQ(commands.Ran, (std::vector<int32_t> { 6196, 6195 }));
    EXPECT_EQ(doc.ScrollOrigin.Y, 2000) << "zooming scrolls nothing";
}

TEST_F(DocFormWheelTest, WheelClearsTheSpotlightMarkAndCountsAsInput)
{
    doc.SetFlag(dfSpotlightRepaint, true);
    NoteUserInput(0);
    Turn(-10);
    EXPECT_FALSE(doc.Flag(dfSpotlightRepaint));
    EXPECT_LT(MillisecondsSinceUserInput(), 60000);
    EXPECT_FALSE(doc.Flag(dfWheelScroll)) << "the wheel's mark lasts one scroll";
}

TEST_F(DocFormWheelTest, AutoscrollTickMovesByFivePercentBeyondSixteenPixels)
{
    doc.SetScrollPos({ 0, 2000 });
    Core().StartMiddleAutoscroll({ 300, 300 });
    const struct
    {
        TPixelPoint Pointer;
        int32_t Dy;
    } cases[] = {
        { { 300, 316 }, 0 },  // within the dead zone
        { { 300, 319 }, 0 },  // beyond it, but 5 % of 19 truncates to nothing
        { { 300, 340 }, 2 },  // 5 % of 40
        { { 300, 259 }, -2 }, // truncated toward zero: -41 gives -2
        { { 300, 500 }, 10 }, { { 300, 100 }, -10 },
    };
    for (const auto& c : cases) {
        const int32_t before = doc.ScrollOrigin.Y;
        EXPECT_EQ(Core().AutoscrollTick(c.Pointer), c.Dy != 0) << c.Pointer.Y;
        EXPECT_EQ(doc.ScrollOrigin.Y - before, c.Dy) << c.Pointer.Y;
    }
    Core().EndMiddleAutoscroll();
    const int32_t stopped = doc.ScrollOrigin.Y;
    EXPECT_FALSE(Core().AutoscrollTick({ 300, 600 }));
    EXPECT_EQ(doc.ScrollOrigin.Y, stopped);
}

TEST_F(DocFormWheelTest, OriginMarkAndDirections)
{
    TInvalidatingHost marks;
    TCoreDocForm marked(doc, marks);
    doc.DocForm = &marked;
    TDocFormCore& core = marked.Core;
    core.StartMiddleAutoscroll({ 100, 200 });
    const TPixelRect square { 85, 185, 117, 217 };
    EXPECT_TRUE(core.Flag(dwMiddleAutoscroll));
    EXPECT_TRUE(core.IsAutoscrollOriginDrawn());
    EXPECT_EQ(core.AutoscrollOriginRect(), square);
    EXPECT_EQ(marks.Invalidated, (std::vector<TPixelRect> { square }));
    core.DrawAutoscrollOrigin();
    EXPECT_EQ(marks.Invalidated.size(), 1u) << "drawn once";

    // The pages are as wide as the view allows: only up and down.
    doc.ViewRect = { 0, 0, 1000, 600 };
    EXPECT_EQ(core.AutoscrollDirection({ 100, 150 }), (TAutoscrollDirection { 0, 1 }));
    EXPECT_EQ(core.AutoscrollDirection({ 0, 216 }), (TAutoscrollDirection { 1, 1 }));
    EXPECT_EQ(core.AutoscrollDirection({ 300, 217 }), (TAutoscrollDirection { 2, 1 }));
    // A view narrower than the page scrolls sideways too.
    doc.ViewRect = { 0, 0, 300, 600 };
    EXPECT_EQ(core.AutoscrollDirection({ 83, 150 }), (TAutoscrollDirection { 0, 0 }));
    EXPECT_EQ(core.AutoscrollDirection({ 117, 200 }), (TAutoscrollDirection { 1, 2 }));
    EXPECT_EQ(core.AutoscrollDirection({ 116, 200 }), (TAutoscrollDirection { 1, 1 }));

    core.EndMiddleAutoscroll();
    EXPECT_FALSE(core.Flag(dwMiddleAutoscroll));
    EXPECT_FALSE(core.IsAutoscrollOriginDrawn());
    EXPECT_EQ(marks.Invalidated, (std::vector<TPixelRect> { square, square }));
    doc.DocForm = &window;
}

} // namespace
