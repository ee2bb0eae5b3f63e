/*
 * Tests the layout helpers behind the full list preview. They size the preview button per screen
 * density, frame the preview rectangle around an item, and clamp it into the work area. They also
 * decide from a list of host probes whether the button is shown, kept or hidden. Each helper is a
 * free function over plain values, so the tests call them directly with table cases.
 */
#include "commandbars/FullListPreviewLayout.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(FullListPreviewLayout, ButtonScalesAndKeepsTheGlyphCentred)
{
    struct TCase
    {
        int32_t PixelsPerInch;
        TPreviewButtonMetrics Expected;
    };
    // Sizes scale with PixelsPerInch against 96. The button side is rounded to the glyph width's
    // parity: 25 and 33 are both odd, 30 and 40 both even. The difference is then even, so the
    // glyph sits with equal margins on both sides, as checked below for every row.
    const TCase cases[] {
        { 96, { 20, 19, 26 } },
        { 120, { 25, 24, 33 } }, // 32.5 rounds to 33, odd like the glyph
        { 144, { 30, 29, 40 } }, // 39 made even like the glyph
        { 192, { 40, 38, 52 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.PixelsPerInch);
        const TPreviewButtonMetrics metrics = FullPreviewButtonMetrics(c.PixelsPerInch);
        EXPECT_EQ(metrics, c.Expected);
        EXPECT_EQ((metrics.ButtonSide - metrics.GlyphWidth) % 2, 0);
    }
}

TEST(FullListPreviewLayout, PreviewFramesTheItemRaisedByItsPlacement)
{
    TListPreviewItem item;
    item.PlacementOffset = 6;
    item.ItemWidth = 120;
    item.ItemHeight = 80;
    // The expected frame adds one pixel on each side of the item's 300 to 420 span, giving 299 and
    // 421. The top is 200 minus the offset 6 minus 1, which is 193, and the bottom is 193 plus the
    // height 80 plus 2, which is 275.
    EXPECT_EQ(FullPreviewRect({ 300, 200 }, item), (TPixelRect { 299, 193, 421, 275 }));
}

TEST(FullListPreviewLayout, PreviewIsKeptInsideTheWorkArea)
{
    struct TCase
    {
        const char* Name;
        TPixelRect Rect;
        TPixelRect Expected;
    };
    const TPixelRect workArea { 0, 30, 1000, 800 };
    // A rectangle is only shifted, never resized. The one wider than the 1000-pixel area keeps its
    // 1100 width, with its left edge on the area's left and its right edge overflowing.
    const TCase cases[] {
        { "inside stays", { 100, 100, 300, 200 }, { 100, 100, 300, 200 } },
        { "past the right edge moves left", { 900, 100, 1100, 200 }, { 800, 100, 1000, 200 } },
        { "left of the area moves to its edge", { -50, 100, 150, 200 }, { 0, 100, 200, 200 } },
        { "wider than the area starts at its left",
          { 500, 100, 1600, 200 },
          { 0, 100, 1100, 200 } },
        { "below the bottom moves up", { 100, 750, 300, 850 }, { 100, 700, 300, 800 } },
        { "above the top moves down", { 100, 10, 300, 110 }, { 100, 30, 300, 130 } },
        { "a corner moves on both axes", { 950, 790, 1050, 890 }, { 900, 700, 1000, 800 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(KeepInsideWorkArea(c.Rect, workArea), c.Expected);
    }
}

TEST(FullListPreviewLayout, TheLastHostWithAnItemWinsAndTheButtonKeepsItsPlace)
{
    TListPreviewItem first;
    first.Value = 1;
    TListPreviewItem second;
    second.Value = 2;
    std::vector<int> asked;
    // Each probe records its host index when asked and returns its canned answer, so the order of
    // asking can be checked afterwards.
    const auto host = [&asked](int index, std::optional<TListPreviewItem> answer) {
        return TListPreviewProbe([&asked, index, answer] {
            asked.push_back(index);
            return answer;
        });
    };
    const std::vector<TListPreviewProbe> hosts { host(0, first), host(1, second), host(2, {}) };

    TPreviewButtonDecision decision = DecideListPreviewButton(false, hosts);
    EXPECT_EQ(decision.Step, TPreviewButtonStep::Show);
    EXPECT_EQ(decision.Host, 1u);
    EXPECT_EQ(decision.Item.Value, 2);
    // Hosts are asked from the last back to the first, and asking stops at the first one with an
    // item. Host 2 answers nothing, host 1 wins, and host 0 is never asked.
    EXPECT_EQ(asked, (std::vector<int> { 2, 1 }));

    // Moving from the item onto the button keeps it: nobody is asked.
    asked.clear();
    EXPECT_EQ(DecideListPreviewButton(true, hosts).Step, TPreviewButtonStep::Keep);
    EXPECT_TRUE(asked.empty());

    // A default-constructed probe offers no item. With no item from any host the button is hidden.
    // With no hosts at all it is hidden even when the mouse is on the button, where a non-empty
    // host list gave Keep.
    const std::vector<TListPreviewProbe> none { host(0, {}), TListPreviewProbe() };
    EXPECT_EQ(DecideListPreviewButton(false, none).Step, TPreviewButtonStep::Hide);
    EXPECT_EQ(DecideListPreviewButton(true, {}).Step, TPreviewButtonStep::Hide);
}

} // namespace
