/*
 * Checks what the rulers say and do when the pointer is hovered over them or double-clicked, using
 * the fixed areas from RulerDragTest. Tip asks a ruler for its hint text at a point and can also
 * pass back the re-show time. With builds each expected text by putting a formatted length in
 * place of "%s". Positions follow from twips at 15 per pixel from the text left at 196, for
 * margins, indents, tabs, mirrored margins, headers or footers, column gaps and the add-tab
 * preview. The last test checks which command each double-click runs.
 */
#include "RulerDragFixture.h"
#include "layout/Page.h"
#include "model/Field.h"

#include <gtest/gtest.h>

namespace {

// The rulers as RulerDragTest lays them out by hand: the text area from x 196 to 820,
// the vertical one from y 146 to 1010.
class RulerTooltipTest : public RulerDragTest
{
protected:
    // HintText writes the re-show time into ms; the value goes out only when the caller asks for
    // it.
    std::u16string Tip(const TRuler& ruler, int32_t x, int32_t y, int32_t* reshow = nullptr)
    {
        // Starts at -1, so a call that does not set it shows as -1.
        int32_t ms = -1;
        std::u16string text = ruler.HintText({ x, y }, ms);
        if (reshow)
            *reshow = ms;
        return text;
    }
    // Needs a "%s" in the text; only the first one is replaced.
    static std::u16string With(const std::u16string& text, int32_t twips)
    {
        const size_t at = text.find(u"%s");
        return text.substr(0, at) + Inches(twips) + text.substr(at + 2);
    }
};

TEST_F(RulerTooltipTest, MarginsAndMarkersSayWhatTheyAre)
{
    // 2880 twips is 192 pixels, so the stop is at 196 + 192 = 388, and the point at 389 lands on
    // it.
    SetTabs({ 2880 });
    TParFormat format = horizontal.State.ParFormat;
    // 720 twips is 48 pixels: the left indent marker is at 196 + 48 = 244.
    format[TParAttr::LeftIndent] = 720;
    // The first line starts at 720 - 360 = 360 twips, 24 pixels, so at 220; it is negative, so the
    // hint says outdent.
    format[TParAttr::FirstIndent] = -360;
    // 1440 twips is 96 pixels: the right indent marker is at 820 - 96 = 724.
    format[TParAttr::RightIndent] = 1440;
    horizontal.State.ParFormat = horizontal.State.FirstParFormat = format;
    struct TCase
    {
        TPixelPoint Point;
        std::u16string Text;
    };
    // 10,10 is the corner left of the page band; 194 and 821 fall in the 3-pixel gaps beside the
    // text edges; 500 is mid-text, away from every marker.
    for (const TCase& c : {
             TCase { { 10, 10 }, u"Tab selector switch" },
             TCase { { 150, 10 }, With(u"Page left margin (%s)", 1440) },
             TCase { { 194, 10 }, u"Change page left margin" },
             TCase { { 821, 10 }, u"Change page right margin" },
             TCase { { 850, 10 }, With(u"Page right margin (%s)", 1440) },
             TCase { { 220, 4 }, With(u"First line outdent (%s)", 360) },
             TCase { { 244, 15 }, With(u"Left indent (%s)", 720) },
             TCase { { 244, 20 }, With(u"Left indent (%s)", 720) },
             TCase { { 724, 15 }, With(u"Right indent (%s)", 1440) },
             TCase { { 389, 15 }, With(u"Tab position (%s)", 2880) },
             TCase { { 500, 2 }, u"" },
             TCase { { 500, 10 }, u"" },
         })
        EXPECT_EQ(Tip(horizontal, c.Point.X, c.Point.Y), c.Text) << c.Point.X << "," << c.Point.Y;

    // Mixed left indents: the first paragraph's values, and why they are only its.
    horizontal.State.ParFormat[TParAttr::LeftIndent] = RulerNoValue;
    // Only the left indent is set to RulerNoValue, yet the first-line hint also gets the note. The
    // lengths still come from FirstParFormat, which keeps 720 and -360.
    EXPECT_EQ(Tip(horizontal, 244, 15),
              With(u"Left indent (%s)", 720) +
                  u" (selected paragraphs have not the same value of left indent each)");
    EXPECT_EQ(Tip(horizontal, 220, 4),
              With(u"First line outdent (%s)", 360) +
                  u" (selected paragraphs have not the same value of first line indent/outdent "
                  u"each)");
    // The right indent is mixed as well now, and its hint gets its own note.
    horizontal.State.ParFormat[TParAttr::RightIndent] = RulerNoValue;
    EXPECT_EQ(Tip(horizontal, 724, 15),
              With(u"Right indent (%s)", 1440) +
                  u" (selected paragraphs have not the same value of right indent each)");
}

TEST_F(RulerTooltipTest, MirroredMarginsAreInsideAndOutside)
{
    // With mirrored margins, the labels depend on the caret's page index, not on which side of the
    // text the point lies.
    horizontal.State.PageParams[TPageParams::ppFlags] |= TPageParams::pfMirrorMargins;
    for (int32_t page : { 0, 1 }) {
        horizontal.State.Caret.Page = page;
        const bool even = page == 1; // an odd index is an even page number
        EXPECT_EQ(Tip(horizontal, 150, 10),
                  With(even ? u"Page outside margin (%s)" : u"Page inside margin (%s)", 1440));
        EXPECT_EQ(Tip(horizontal, 194, 10),
                  even ? u"Change page outside margin" : u"Change page inside margin");
        EXPECT_EQ(Tip(horizontal, 821, 10),
                  even ? u"Change page inside margin" : u"Change page outside margin");
        EXPECT_EQ(Tip(horizontal, 850, 10),
                  With(even ? u"Page inside margin (%s)" : u"Page outside margin (%s)", 1440));
    }
}

TEST_F(RulerTooltipTest, VerticalMarginsFollowTheEditedHeaderOrFooter)
{
    // Without an edited header or footer, both vertical margins read 1440; 144 and 1011 are in the
    // gaps next to the text edges.
    EXPECT_EQ(Tip(vertical, 10, 60), With(u"Top margin (%s)", 1440));
    EXPECT_EQ(Tip(vertical, 10, 144), u"Change top margin");
    EXPECT_EQ(Tip(vertical, 10, 1011), u"Change bottom margin");
    EXPECT_EQ(Tip(vertical, 10, 1050), With(u"Bottom margin (%s)", 1440));

    // A local field stands in for the header or footer being edited; only its address is compared.
    TField edited;
    TPage& page = *doc.Pages.front();
    vertical.State.EditedHeaderFooter = &edited;
    // Editing this page's header: the top margin hint shows the 720-twip header distance, and the
    // bottom margin has no hint.
    page.HeaderField = &edited;
    EXPECT_EQ(Tip(vertical, 10, 60), With(u"Top margin (%s)", 720));
    EXPECT_EQ(Tip(vertical, 10, 1050), u"");
    // The page must not keep the local field's address, so both page pointers are cleared before
    // the test ends.
    page.HeaderField = nullptr;
    page.FooterField = &edited;
    EXPECT_EQ(Tip(vertical, 10, 60), u"");
    EXPECT_EQ(Tip(vertical, 10, 1050), With(u"Bottom margin (%s)", 720));
    page.FooterField = nullptr;
}

TEST_F(RulerTooltipTest, ColumnGapsTimeoutsAndDrags)
{
    TSectionFormat& format = horizontal.State.SectionFormat;
    format.ColumnCount = 2;
    format.EqualWidths = 0;
    // Two columns of 4320 twips (288 pixels): the first ends at 484, a 720-twip (48-pixel) gap
    // follows, and the second starts at 532.
    format.Columns[0] = { 0, 4320, 720, 0, 0 };
    format.Columns[1] = { 0, 4320, 0, 0, 0 };
    int32_t reshow = 0;
    // Within the gap, the spacing hint comes with a re-show time of 500.
    EXPECT_EQ(Tip(horizontal, 490, 10, &reshow), With(u"Column spacing: %s", 720));
    EXPECT_EQ(reshow, 500);
    // The gap's edges, 483 and 532, change the spacing; its middle, 508, resizes the columns.
    EXPECT_EQ(Tip(horizontal, 483, 10), u"Change column spacing");
    EXPECT_EQ(Tip(horizontal, 532, 10), u"Change column spacing");
    EXPECT_EQ(Tip(horizontal, 508, 10), u"Resize columns");
    // Nothing to say: suppressed, with no time-out.
    EXPECT_EQ(Tip(horizontal, 950, 10, &reshow), u"");
    // No text means a re-show time of 0, not the -1 that Tip starts with.
    EXPECT_EQ(reshow, 0);
    // No tooltips during a drag.
    horizontal.LeftButtonDown(At(508, 10));
    // The press at 508 starts a drag, and even the tab selector corner then gives no hint.
    EXPECT_EQ(Tip(horizontal, 10, 10), u"");
    // Ends the drag so the ruler does not keep capture after the test.
    horizontal.CancelMode();
}

TEST_F(RulerTooltipTest, TheAddTabPreviewFollowsThePointer)
{
    // A stop at 1440 twips, 96 pixels, so at x 292.
    SetTabs({ 1440 });
    TMouseInput hover = At(245, 10);
    hover.LeftButton = false;
    // Not before the pointer entered.
    horizontal.TrackAddTabPreview(hover);
    EXPECT_FALSE(horizontal.AddTabPreview);

    horizontal.MouseEnter();
    horizontal.TrackAddTabPreview(hover);
    EXPECT_TRUE(horizontal.AddTabPreview);
    // 245 is 49 pixels, 735 twips, from the text left; the preview is at 720.
    EXPECT_EQ(horizontal.AddTabPreviewPos, 720);
    int32_t reshow = 0;
    EXPECT_EQ(Tip(horizontal, 245, 10, &reshow), With(u"Add new tab position: %s", 720));
    // The add-tab hint uses a shorter re-show time (250) than the column gap's (500).
    EXPECT_EQ(reshow, 250);
    const int repaints = hostH.Invalidates;
    // Hovering at the same place does not repaint again.
    horizontal.TrackAddTabPreview(hover);
    EXPECT_EQ(hostH.Invalidates, repaints);

    // Over an existing stop's position it goes.
    hover.Point.X = 196 + 96;
    // The point over the existing stop at 292 removes the preview.
    horizontal.TrackAddTabPreview(hover);
    EXPECT_FALSE(horizontal.AddTabPreview);
    // Outside the text area too; and leaving the ruler takes it away.
    hover.Point.X = 300;
    // y 2 is above the areas that give a preview; the move back to y 10 brings it back, and then
    // MouseLeave removes it.
    horizontal.TrackAddTabPreview(hover);
    EXPECT_TRUE(horizontal.AddTabPreview);
    hover.Point.Y = 2;
    horizontal.TrackAddTabPreview(hover);
    EXPECT_FALSE(horizontal.AddTabPreview);
    hover.Point.Y = 10;
    horizontal.TrackAddTabPreview(hover);
    horizontal.MouseLeave();
    EXPECT_FALSE(horizontal.AddTabPreview);
    // With the button held nothing follows.
    horizontal.MouseEnter();
    hover.LeftButton = true;
    // With the button held, no preview is shown even after entering again.
    horizontal.TrackAddTabPreview(hover);
    EXPECT_FALSE(horizontal.AddTabPreview);
}

TEST_F(RulerTooltipTest, DoubleClicksOpenTheMatchingDialog)
{
    // Places marker rectangle 2 so the double-click at 601 lands on it.
    horizontal.MarkerRects[2] = { 600, 5, 604, 18 };
    TSectionFormat& format = horizontal.State.SectionFormat;
    format.ColumnCount = 2;
    format.EqualWidths = 1;
    format.Spacing = 720;
    struct TCase
    {
        TRuler& Ruler;
        TPixelPoint Point;
        int32_t Command;
    };
    for (const TCase& c : {
             TCase { horizontal, { 196, 4 }, 9000 },
             TCase { horizontal, { 820, 15 }, 9000 },
             TCase { horizontal, { 500, 10 }, 15600 },
             TCase { horizontal, { 601, 10 }, 16000 },
             TCase { horizontal, { 150, 10 }, 260 },
             TCase { horizontal, { 950, 10 }, 260 },
             TCase { vertical, { 10, 500 }, 260 },
         }) {
        // Cleared for each case, so exactly one command must run per double-click.
        commands.Ran.clear();
        c.Ruler.LeftButtonDoubleClick(At(c.Point.X, c.Point.Y));
        EXPECT_EQ(commands.Ran, (std::vector<int32_t> { c.Command }))
            << c.Point.X << "," << c.Point.Y;
    }
    // The corner switches the selector as a click does.
    commands.Ran.clear();
    // The corner runs no command; instead the tab selector moves from left to centre.
    horizontal.LeftButtonDoubleClick(At(5, 5));
    EXPECT_EQ(TabSelector(), tsCentre);
    EXPECT_TRUE(commands.Ran.empty());
    // The tab selector is shared state, so it is put back to tsLeft for the tests that follow.
    TabSelector() = tsLeft;
}

} // namespace
