/*
 * Tests that painting a document view yields the expected pixels. It covers page frames on the
 * interpage space at several zooms, a scroll offset, direct output onto a caller's context,
 * refusal to paint while a paint is running, and partial layout. It also covers the selection
 * tint's colour arithmetic, locked-fragment stripes, preview enlargement and clipping, and the
 * spotlight that dims everything outside the caret's band. Painting goes into the shared service
 * bitmap and is copied through the fake form's PaintNow into its Screen bitmap, so tests read
 * whichever of the two the code under test writes.
 */
#include "ViewFixture.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "layout/BoxQueries.h"
#include "layout/LineGeometry.h"
#include "layout/SelectionTint.h"

namespace {

using ViewPaint = ViewTest;

// One channel value in all three.
uint32_t Grey(uint32_t value)
{
    // Builds a 0x00RRGGBB pixel with equal channels, e.g. 170 gives 0xAAAAAA, which is how a
    // dimmed white reads.
    return value << 16 | value << 8 | value;
}

// The page frame is drawn one pixel outside each page, on the interpage space.
void ExpectFramedPage(const TServiceBitmap& bitmap, const TPixelRect& page)
{
    // The middles of the edges are probed so that the corners never decide the result. Right and
    // Bottom are exclusive, so they are already the first pixels outside the page, while Left - 1
    // and Top - 1 are needed on the other two sides.
    const int32_t midX = (page.Left + page.Right) / 2;
    const int32_t midY = (page.Top + page.Bottom) / 2;
    EXPECT_EQ(bitmap.Pixel(page.Left - 1, midY), AsPixel(PageBorderColor));
    EXPECT_EQ(bitmap.Pixel(page.Right, midY), AsPixel(PageBorderColor));
    EXPECT_EQ(bitmap.Pixel(midX, page.Top - 1), AsPixel(PageBorderColor));
    EXPECT_EQ(bitmap.Pixel(midX, page.Bottom), AsPixel(PageBorderColor));
    // Two pixels out lies past the one-pixel frame and must still be interpage space.
    EXPECT_EQ(bitmap.Pixel(page.Left - 2, midY), AsPixel(InterpageColor));
    EXPECT_EQ(bitmap.Pixel(midX, page.Bottom + 1), AsPixel(InterpageColor));
    // Paper in the page's top-left corner, above and beside the text.
    EXPECT_EQ(bitmap.Pixel(page.Left + 2, page.Top + 2), AsPixel(PaperColor));
    // Right - 3 and Bottom - 3 fall inside the bottom margin, clear of the frame and of the short
    // text.
    EXPECT_EQ(bitmap.Pixel(page.Right - 3, page.Bottom - 3), AsPixel(PaperColor));
}

// Runs each case at the zoom percentage given by the parameter.
class ViewPaintAtZoom : public ViewPaint, public testing::WithParamInterface<int32_t>
{};

TEST_P(ViewPaintAtZoom, PagesStandFramedOnTheInterpageSpace)
{
    const int32_t zoom = GetParam();
    // A 400-pixel page at 200 % is 800 pixels tall, which fits in 1000 rows.
    form.Resize(1400, 1000); // room for a whole page at 200 %
    MakePages(300, 400, 3);
    doc.SetZoom(zoom);
    PaginateAll();
    doc.ArrangePages();
    doc.Paint(nullptr, nullptr);

    // At 50 % a page is expected to be 150 x 200, at 200 % it is 600 x 800, using integer division
    // as the zoom does.
    const int32_t width = 300 * zoom / 100;
    const int32_t height = 400 * zoom / 100;
    EXPECT_EQ(form.Paints, 1);
    for (int32_t page = 0; page < doc.PageCount(); ++page) {
        const TPixelRect rect = PageRect(page);
        // Pages that reach the window's last row are not wholly visible, so their lower frame
        // could not be checked.
        if (rect.Bottom >= 1000)
            continue; // below the view
        SCOPED_TRACE(testing::Message() << "page " << page);
        EXPECT_EQ(rect.Width(), width);
        EXPECT_EQ(rect.Height(), height);
        // The same frame must appear in the shared bitmap and on the window, which shows the
        // painted pixels were copied unchanged.
        ExpectFramedPage(GetServiceBitmap(), rect);
        ExpectFramedPage(form.Screen, rect); // copied to the window as painted
    }
    // The corner at (2, 2) lies left of and above the first page, so it holds interpage colour.
    EXPECT_EQ(form.Screen.Pixel(2, 2), AsPixel(InterpageColor));
    EXPECT_FALSE(doc.UpdateRegion);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ViewPaintAtZoom, testing::Values(50, 100, 200));

TEST_F(ViewPaint, ScrolledViewShowsTheDocumentShifted)
{
    MakePages(300, 400, 4);
    doc.ZoomMode = 1;
    PaginateAll();
    doc.ArrangePages();
    doc.ScrollOrigin = { 0, 300 };
    doc.Paint(nullptr, nullptr);
    // PageRect gives the unscrolled position, so with a scroll of 300 the frame is looked for 300
    // rows higher on the window.
    const TPixelRect second = PageRect(1).Offset(0, -300);
    ExpectFramedPage(form.Screen, second);
}

TEST_F(ViewPaint, DirectOutputDrawsStraightOntoTheContext)
{
    MakePages(300, 400, 2);
    PaginateAll();
    doc.ArrangePages();
    TServiceBitmap image;
    image.Allocate(1000, 600);
    TDeviceContext dc(image);
    // With direct output the document draws on the given context and never goes through the
    // window, hence no PaintNow calls. The flag is cleared at once so that later painting takes
    // the normal path.
    doc.SetFlag(dfDirectOutput, true);
    doc.Paint(&dc, nullptr);
    doc.SetFlag(dfDirectOutput, false);
    dc.Flush();

    EXPECT_EQ(form.Paints, 0);
    ExpectFramedPage(image, PageRect(0));
}

TEST_F(ViewPaint, PaintingDoesNotNest)
{
    MakePages(300, 400, 2);
    PaginateAll();
    doc.ArrangePages();
    doc.UpdateRegion = TRegion(doc.ViewRect);
    // While the dispatcher marks a paint as running, Paint must not draw. It still drops the
    // pending update region, and only the next Paint after the flag is cleared reaches the window.
    GetDocDispatcher().SetFlag(TDocDispatcher::ddPainting, true);
    doc.Paint(nullptr, nullptr);
    GetDocDispatcher().SetFlag(TDocDispatcher::ddPainting, false);

    EXPECT_EQ(form.Paints, 0);
    EXPECT_FALSE(doc.UpdateRegion);
    doc.Paint(nullptr, nullptr);
    EXPECT_EQ(form.Paints, 1);
}

TEST_F(ViewPaint, PagesAreLaidOutOnlyAsFarAsTheViewShows)
{
    // Thirty one-paragraph pages are far more than one view shows, so painting should lay out only
    // the first few and leave the document unpaginated.
    MakePages(300, 400, 30);
    doc.ZoomMode = 1;
    TCountingMainForm mainForm;
    SetMainForm(&mainForm);
    doc.ArrangePages(); // nothing laid out yet: one placeholder
    doc.Paint(nullptr, nullptr);
    // mainForm is a local, so it is detached before it goes out of scope.
    SetMainForm(nullptr);

    EXPECT_GT(doc.PageCount(), 0);
    EXPECT_LT(doc.PageCount(), 5);
    EXPECT_FALSE(doc.Flag(dfPaginated));
    EXPECT_EQ(mainForm.ViewRefreshRequests, 1);
    EXPECT_EQ(mainForm.Refreshes, 1); // the page count changed
    ExpectFramedPage(form.Screen, PageRect(0));
}

// --- Selection tint ------------------------------------------------------------------

class SelectionTint : public ViewTest
{
protected:
    // Each case paints into this small 60 x 30 bitmap, which starts as plain paper.
    SelectionTint()
    {
        bitmap.Allocate(60, 30);
        bitmap.FillRect({ 0, 0, 60, 30 }, PaperColor);
    }

    TServiceBitmap bitmap;
};

TEST_F(SelectionTint, PaperTakesTheSelectionColourAndTextKeepsItsContrast)
{
    struct TCase
    {
        int32_t selection; // 0x00BBGGRR
        int32_t pixel;
        uint32_t expected; // 0x00RRGGBB
    };
    // In the grey case 127 * 2 / 3 is 84, and 0x80 - 84, 0xC0 - 84 and 0xFF - 84 give 0x2C, 0x6C
    // and 0xAB. In the black case 0x80 - 170 is below zero and ends at 0x00, while 0xC0 and 0xFF
    // give 0x16 and 0x55.
    const TCase cases[] = {
        { 0x00FFC080, PaperColor, 0x80C0FF }, // paper: the colour exactly
        { 0x00FFC080, 0x00000000, 0x001655 }, // black under a light colour: c - 170
        { 0x00FFC080, 0x00808080, 0x2C6CAB }, // grey: c - 127 * 2 / 3
        { 0x00800000, PaperColor, 0x000080 }, // dark colour on paper: the colour
        { 0x00800000, 0x00000000, 0xFFFFFF }, // black under a dark colour turns white
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.selection << " on " << c.pixel);
        GetColorManager().SchemePalette().Colors[psSelection].Color = c.selection;
        bitmap.FillRect({ 0, 0, 60, 30 }, c.pixel);
        doc.SelectionRegion = TRegion({ 10, 5, 30, 20 });
        TintSelection(doc, bitmap);
        // The region's right and bottom are exclusive, so (29, 19) is the last tinted pixel and
        // column 30 and row 20 keep their colour.
        EXPECT_EQ(bitmap.Pixel(10, 5), c.expected);
        EXPECT_EQ(bitmap.Pixel(29, 19), c.expected);
        EXPECT_EQ(bitmap.Pixel(30, 5), AsPixel(c.pixel));
        EXPECT_EQ(bitmap.Pixel(10, 20), AsPixel(c.pixel));
    }
}

TEST_F(SelectionTint, LockedFragmentsShowLightStripesTwoInSix)
{
    // One locked range is registered, because stripes are drawn only when such a range exists.
    doc.LockedFragments->SetRange(0, 0, 0, 1);
    // The scroll origin shifts the stripe phase: 3 + 4 gives the 7 in the test below, so (0, 0)
    // has 7 % 6 = 1 and is a stripe.
    doc.ScrollOrigin = { 3, 4 };
    doc.LockedFragmentRegion = TRegion({ 0, 0, 60, 30 });
    TintSelection(doc, bitmap);

    // 0xFFC080 lightened: each channel max(208, v + (255 - v) / 3).
    const uint32_t light = 0xD0D5FF;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            const bool stripe = (x + y + 7) % 6 < 2;
            ASSERT_EQ(bitmap.Pixel(x, y), stripe ? light : AsPixel(PaperColor)) << x << ", " << y;
        }
    }
    // The slots are back in place.
    EXPECT_FALSE(doc.Flag(dfLockedSlotActive));
    EXPECT_TRUE(doc.SelectionRegion.IsEmpty());
    EXPECT_FALSE(doc.LockedFragmentRegion.IsEmpty());
}

TEST_F(SelectionTint, NoStripesWithoutLockedFragments)
{
    // A locked-fragment region without any locked range must leave the paper untouched.
    doc.LockedFragmentRegion = TRegion({ 0, 0, 60, 30 });
    TintSelection(doc, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), AsPixel(PaperColor));
}

TEST_F(SelectionTint, SelectionRectsAreClippedToTheBitmapBounds)
{
    TServiceBitmap& shared = GetServiceBitmap();
    shared.Allocate(100, 100);
    // AddSelectionRect clips against these bounds, so {0, 0, 20, 20} becomes {10, 10, 20, 20} and
    // a rectangle wholly outside adds nothing.
    shared.SetBounds({ 10, 10, 50, 50 });
    doc.AddSelectionRect({ 0, 0, 20, 20 });
    doc.AddSelectionRect({ 60, 60, 70, 70 }); // outside: nothing
    EXPECT_EQ(doc.SelectionRegion.Rects(), (std::vector<TPixelRect> { { 10, 10, 20, 20 } }));
    // The shared bitmap is given back its full bounds so that the narrowing does not reach other
    // tests.
    shared.SetBounds({ 0, 0, 100, 100 });
}

TEST_F(SelectionTint, ThePreviewedSelectionIsEnlargedAndFramed)
{
    GetServiceBitmap().Allocate(100, 100);
    doc.SelectionPreviewState = 3;
    doc.AddSelectionRect({ 10, 10, 20, 20 });
    // In this preview state each added rectangle grows by two pixels on every side, 10..20
    // becoming 8..22.
    EXPECT_EQ(doc.SelectionRegion.BoundingRect(), (TPixelRect { 8, 8, 22, 22 }));

    bitmap.Allocate(40, 40);
    bitmap.FillRect({ 0, 0, 40, 40 }, PaperColor);
    TintSelection(doc, bitmap);
    // The frame is the two outer pixels of the enlarged rectangle: columns 8 and 9 on the left,
    // and 21 as the last pixel on the right. The original 10..20 area is filled with the selection
    // colour.
    EXPECT_EQ(bitmap.Pixel(8, 8), AsPixel(PreviewFrameColor));
    EXPECT_EQ(bitmap.Pixel(9, 15), AsPixel(PreviewFrameColor));
    EXPECT_EQ(bitmap.Pixel(21, 21), AsPixel(PreviewFrameColor));
    EXPECT_EQ(bitmap.Pixel(10, 10), AsPixel(SelectionColor));
    EXPECT_EQ(bitmap.Pixel(7, 7), AsPixel(PaperColor));

    // The locked fragments' rectangles are not enlarged.
    doc.SelectionRegion.Clear();
    // With the locked slot active, rectangles are recorded as given even in the preview state.
    doc.SetFlag(dfLockedSlotActive, true);
    doc.AddSelectionRect({ 10, 10, 20, 20 });
    doc.SetFlag(dfLockedSlotActive, false);
    EXPECT_EQ(doc.SelectionRegion.BoundingRect(), (TPixelRect { 10, 10, 20, 20 }));
}

// --- Spotlight -------------------------------------------------------------------------

class Spotlight : public ViewTest
{
protected:
    Spotlight()
    {
        // In twips at 15 per pixel this is a page of 400 x 533 pixels. Three paragraphs of three
        // lines each fit on it, and the caret starts in the middle paragraph.
        Params()[TPageParams::ppWidth] = 6000;
        Params()[TPageParams::ppHeight] = 8000;
        for (int i = 0; i < 3; ++i)
            AddLines(3);
        doc.ResetPagination();
        doc.ZoomMode = 1;
        PaginateAll();
        doc.SpotlightOn = 1;
        doc.Caret = { 1, 0, 0, 0 };
        GetOptions().View.SpotlightHeight = 0;
    }

    // The top and bottom of a paragraph's lines in the view.
    std::pair<int32_t, int32_t> ParagraphRows(int32_t paragraph)
    {
        // A line's row in the view is its box's view origin less the vertical scroll, plus the
        // box's top inset, plus the line's own offset converted from twips. The bottom adds the
        // last line's height.
        const TPar& par = *doc.Par(paragraph);
        auto top = [&](const TLine& line) {
            return BoxToViewOrigin(line.Box, {}).Y - doc.ScrollOrigin.Y +
                   line.Box->PixelInsets.Top + doc.TwipsToPixelsVert(line.Top);
        };
        return { top(*par.Lines.front()),
                 top(*par.Lines.back()) + LineHeightPixels(*par.Lines.back()) };
    }
};

TEST_F(Spotlight, EverythingOutsideTheBandTurnsGrey)
{
    struct TCase
    {
        uint16_t bits;
        uint32_t paper; // what white paper becomes outside the band
    };
    // 765 is the channel sum of white, so each dim level is a weight times the sum over 18. For
    // example 5 * 765 / 18 = 212.5 reads 212, and blur with moderate dimming still comes to 170.
    const TCase cases[] = {
        { TViewOptions::soDimLight, 212 },                           // 5 * 765 / 18
        { TViewOptions::soDimModerate, 170 },                        // 4 * 765 / 18
        { TViewOptions::soDimHeavy, 85 },                            // 2 * 765 / 18
        { TViewOptions::soDimModerate | TViewOptions::soBlur, 170 }, // 4 * 11 * 765 / 198
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits);
        // soParagraph widens the lit band from the caret line to the caret's whole paragraph.
        GetOptions().View.Spotlight = static_cast<uint16_t>(c.bits | TViewOptions::soParagraph);
        doc.ArrangePages();
        doc.Paint(nullptr, nullptr);

        const TPixelRect page = PageRect(0);
        const auto [top, bottom] = ParagraphRows(1);
        const int32_t x = page.Left + 20; // paper left of the text
        EXPECT_EQ(form.Screen.Pixel(x, (top + bottom) / 2), AsPixel(PaperColor));
        EXPECT_EQ(form.Screen.Pixel(x, top - 1), AsPixel(PaperColor)); // a row of room
        EXPECT_EQ(form.Screen.Pixel(x, page.Top + 20), Grey(c.paper));
        EXPECT_EQ(form.Screen.Pixel(x, bottom + 20), Grey(c.paper));
        // Beside the page the band's rows are dimmed too.
        EXPECT_NE(form.Screen.Pixel(page.Left - 20, (top + bottom) / 2), AsPixel(InterpageColor));
    }
}

TEST_F(Spotlight, LineModeLightsTheCaretLineOnly)
{
    // Without soParagraph only the caret's first line stays white, and the rows just under it are
    // dimmed to 170.
    GetOptions().View.Spotlight = TViewOptions::soDimModerate;
    doc.ArrangePages();
    doc.Paint(nullptr, nullptr);

    const TPixelRect page = PageRect(0);
    const TLine& first = *doc.Par(1)->Lines.front();
    const auto [top, bottom] = ParagraphRows(1);
    const int32_t lineBottom = top + LineHeightPixels(first);
    const int32_t x = page.Left + 20;
    EXPECT_EQ(form.Screen.Pixel(x, (top + lineBottom) / 2), AsPixel(PaperColor));
    EXPECT_EQ(form.Screen.Pixel(x, lineBottom + 3), Grey(170));
    // The focus range ends inside the paragraph because it covers the caret line only.
    EXPECT_TRUE(doc.FocusRange.End.Offset < doc.Par(1)->Length());
}

TEST_F(Spotlight, AParagraphOverAPageBreakIsLitOnTheCaretsPageOnly)
{
    RestartDocument();
    PageHoldingLines(3);
    const TPar& par = AddLines(6);
    doc.ResetPagination();
    PaginateAll();
    ASSERT_EQ(PageOfLine(0, 0), 0);
    ASSERT_EQ(PageOfLine(0, 4), 1);
    GetOptions().View.Spotlight = TViewOptions::soDimModerate | TViewOptions::soParagraph;
    doc.Caret = { 0, par.Lines[4]->FirstPosition, 1, 4 };
    doc.ArrangePages();
    doc.Paint(nullptr, nullptr);

    EXPECT_TRUE(doc.Flag(dfSpotlightCut));
    auto rowOf = [&](int32_t line) {
        const TLine& l = *par.Lines[static_cast<size_t>(line)];
        return BoxToViewOrigin(l.Box, {}).Y + l.Box->PixelInsets.Top +
               doc.TwipsToPixelsVert(l.Top) + LineHeightPixels(l) / 2;
    };
    const int32_t x = PageRect(0).Left + 20;
    EXPECT_EQ(form.Screen.Pixel(x, rowOf(4)), AsPixel(PaperColor));
    EXPECT_EQ(form.Screen.Pixel(x, rowOf(3)), AsPixel(PaperColor));
    EXPECT_EQ(form.Screen.Pixel(x, rowOf(1)), Grey(170)); // the same paragraph, page 0
}

TEST_F(Spotlight, SuspendedSpotlightLeavesTheViewAlone)
{
    class TCommands : public TCommandManager
    {
    public:
        void ExecuteCommand(int32_t) override {}
    } commands;
    // A command manager reporting the spotlight as suspended must make painting skip the dimming.
    commands.StateFlags = TCommandManager::csSpotlightSuspended;
    SetCommandManager(&commands);
    GetOptions().View.Spotlight = TViewOptions::soDimModerate | TViewOptions::soParagraph;
    doc.ArrangePages();
    doc.Paint(nullptr, nullptr);
    // commands is a local, so it is detached before it goes out of scope.
    SetCommandManager(nullptr);
    EXPECT_EQ(form.Screen.Pixel(PageRect(0).Left + 20, PageRect(0).Top + 20), AsPixel(PaperColor));
}

TEST_F(Spotlight, ACentringRequestScrollsTheBandIntoTheMiddle)
{
    RestartDocument();
    // 30000 twips make one 2000-pixel page that holds all twelve four-line paragraphs, so
    // paragraph 10 starts out below the 600-row view.
    Params()[TPageParams::ppHeight] = 30000;
    for (int i = 0; i < 12; ++i)
        AddLines(4);
    doc.ResetPagination();
    PaginateAll();
    GetOptions().View.Spotlight =
        TViewOptions::soDimModerate | TViewOptions::soParagraph | TViewOptions::soCentred;
    doc.Caret = { 10, 0, 0, 0 };
    doc.ArrangePages();
    doc.SetFlag(dfSpotlightRepaint, true);
    // With soCentred and the repaint flag set, Paint scrolls until the band's middle sits near row
    // 300, half the window's height, and then clears the flag.
    doc.Paint(nullptr, nullptr);

    EXPECT_FALSE(doc.Flag(dfSpotlightRepaint));
    EXPECT_GT(doc.ScrollOrigin.Y, 0);
    const auto [top, bottom] = ParagraphRows(10);
    EXPECT_NEAR((top + bottom) / 2, 300, 2);
    EXPECT_EQ(form.Paints, 1); // the first paint gave way to the second
}

} // namespace
