/*
 * Checks how a document arranges its pages in view pixels and scrolls over them, with the ViewTest
 * fixture's fake form recording scrolls, paints, ruler refreshes and scroll bar settings instead
 * of drawing. Most tests make pages of 300 by 400 pixels with MakePages, paginate, call
 * ArrangePages and then read PagesPerRow, RowTops, DocWidth, DocHeight and page rects. The
 * expected numbers take the view as 1000 by 600 pixels unless a test resizes the form, with
 * 10-pixel gaps around pages. Later tests cover visibility queries, scroll clamping, window
 * activation and whether the document needs saving.
 */
#include "ViewFixture.h"
#include "documents/DocDispatcher.h"

namespace {

using ViewArrangement = ViewTest;

TEST_F(ViewArrangement, PagesPerRowFollowTheViewAndTheZoomMode)
{
    struct TCase
    {
        int32_t viewWidth;
        uint8_t zoomMode;
        int32_t pages;
        int32_t perRow;
    };
    // Pages per row are (view width − 10) / (page width + 10), capped by the page count and at
    // least one: 990 / 310 gives 3; zoom modes 1 to 3 give one per row and mode 4 two.
    const TCase cases[] = {
        { 1000, 0, 5, 3 }, // (1000 - 10) / (300 + 10)
        { 2000, 0, 2, 2 }, // no more than there are pages
        { 250, 0, 5, 1 },  // at least one
        { 1000, 1, 5, 1 }, { 1000, 2, 5, 1 }, { 1000, 3, 5, 1 }, { 1000, 4, 5, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewWidth << ", zoom mode "
                                        << int(c.zoomMode) << ", " << c.pages << " pages");
        // Each case starts a fresh document so that pages from the case before do not carry over.
        RestartDocument();
        MakePages(300, 400, c.pages);
        PaginateAll();
        ASSERT_EQ(doc.PageCount(), c.pages);
        form.Resize(c.viewWidth, 600);
        doc.ZoomMode = c.zoomMode;
        doc.ArrangePages();
        EXPECT_EQ(doc.PagesPerRow, c.perRow);
    }
}

TEST_F(ViewArrangement, RowsAreCentredWithTenPixelGaps)
{
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();

    ASSERT_EQ(doc.PagesPerRow, 3);
    // (1000 - 3 * 310 + 10) / 2 = 40
    EXPECT_EQ(PageRect(0), (TPixelRect { 40, 10, 340, 410 }));
    EXPECT_EQ(PageRect(1), (TPixelRect { 350, 10, 650, 410 }));
    EXPECT_EQ(PageRect(2), (TPixelRect { 660, 10, 960, 410 }));
    EXPECT_EQ(PageRect(3), (TPixelRect { 40, 420, 340, 820 }));
    // Rows start at 10 and at 10 + 400 + 10 = 420; the height is the second row's bottom, 820,
    // plus the 10-pixel gap.
    EXPECT_EQ(doc.RowTops, (std::vector<int32_t> { 10, 420 }));
    EXPECT_EQ(doc.DocWidth, 1000);
    EXPECT_EQ(doc.DocHeight, 830);
}

// Arranging skips the pages whose pixels are current, so what makes them stale must be
// seen: another zoom, and pages built again (from the pool) by pagination.
TEST_F(ViewArrangement, PagePixelsFollowTheZoomAndPagesBuiltAgain)
{
    MakePages(300, 400, 3);
    PaginateAll();
    doc.ArrangePages();
    const auto textBox = [this](int32_t page) {
        return doc.Pages[static_cast<size_t>(page)]->Children.front();
    };
    const auto expectPixels = [&](int32_t page) {
        const TBox* box = textBox(page);
        // A page's pixel rect must match the twips rect converted at the current resolution,
        // whether or not the page was arranged before.
        EXPECT_EQ(box->PixelRect.Left, doc.TwipsToPixelsHorz(box->Rect.Left));
        EXPECT_EQ(box->PixelRect.Bottom, doc.TwipsToPixelsVert(box->Rect.Bottom));
        EXPECT_GT(box->PixelRect.Height(), 0);
    };
    expectPixels(1);

    doc.HorzResolution = doc.VertResolution = 192;
    doc.ArrangePages();
    SCOPED_TRACE("at twice the zoom");
    expectPixels(1);
    // Doubling the resolution doubles the 300-pixel page width.
    EXPECT_EQ(PageRect(1).Width(), 600);

    PaginateAll();
    doc.ArrangePages();
    SCOPED_TRACE("pages built again");
    for (int32_t page = 0; page < doc.PageCount(); ++page)
        expectPixels(page);
}

TEST_F(ViewArrangement, TwoPagesShowsTheFirstPageAloneThenPairs)
{
    MakePages(300, 400, 3);
    PaginateAll();
    // Mode 4 shows two pages a row.
    doc.ZoomMode = 4;
    doc.ArrangePages();

    const TPixelRect first = PageRect(0);
    const TPixelRect second = PageRect(1);
    const TPixelRect third = PageRect(2);
    EXPECT_EQ(first.Top, 10);
    // The first page stands in the right-hand slot of its row.
    EXPECT_EQ(first.Left, third.Left);
    // The pairs begin on the next row, one gap below the lone first page.
    EXPECT_EQ(second.Top, first.Bottom + 10);
    EXPECT_EQ(third.Top, second.Top);
    EXPECT_EQ(third.Left, second.Right + 10);

    EXPECT_EQ(doc.FirstVisiblePage(), 0);
    EXPECT_EQ(doc.LastVisiblePage(), 2);
    // With the view top below the first page, that page drops out of the visible range.
    doc.ScrollOrigin.Y = second.Top + 10; // only the second row in view
    EXPECT_EQ(doc.FirstVisiblePage(), 1);
    EXPECT_EQ(doc.LastVisiblePage(), 2);
}

TEST_F(ViewArrangement, HiddenWhiteSpaceClosesTheRowsUp)
{
    GetOptions().View.Flags |= TViewOptions::vfHideWhiteSpace;
    MakePages(300, 400, 3);
    PaginateAll();
    doc.ZoomMode = 1;
    doc.ArrangePages();

    // Hiding white space shrinks the top margin to 5 and the gaps between pages to 2.
    EXPECT_EQ(PageRect(0).Top, 5);
    EXPECT_EQ(PageRect(1).Top, PageRect(0).Bottom + 2);
    EXPECT_EQ(PageRect(2).Top, PageRect(1).Bottom + 2);
    // A page shows its text and a little paper around it; the last one its whole paper
    // below the text's top.
    EXPECT_LT(PageRect(0).Height(), 100);
    EXPECT_GT(PageRect(2).Height(), 350);
    // The document is never shorter than the 600-pixel view.
    EXPECT_EQ(doc.DocHeight, std::max(PageRect(2).Bottom + 5, 600));
}

TEST_F(ViewArrangement, DraftViewsShowOneContinuousPage)
{
    struct TCase
    {
        uint8_t mode;
        bool centredOption;
        bool centred;
    };
    // The wrapped draft view is always centred, the other one by the view option.
    for (const TCase& c :
         { TCase { 1, false, false }, TCase { 1, true, true }, TCase { 2, false, true } }) {
        SCOPED_TRACE(testing::Message()
                     << "view mode " << int(c.mode) << ", centred option " << c.centredOption);
        RestartDocument();
        for (int i = 0; i < 25; ++i)
            AddLines(8);
        if (c.centredOption)
            GetOptions().View.Flags |= TViewOptions::vfCenteredDraft;
        else
            GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfCenteredDraft);
        doc.ViewMode = c.mode;
        doc.DraftPageHeight = 15840; // the shortest virtual page, so that there are several
        // The draft area and pagination are reset so that the new view mode and page height are
        // used.
        doc.SetFlag(dfDraftAreaValid, false);
        doc.ResetPagination();
        PaginateAll();
        ASSERT_GT(doc.PageCount(), 2);
        doc.ArrangePages();

        int32_t left = 0;
        int32_t width = 0;
        doc.GetDraftTextArea(left, width);
        // The text width counts the left margin twice, once on each side, converted with the
        // vertical resolution.
        const int32_t textWidth = doc.TwipsToPixelsVert(2 * left + width);
        const int32_t expectedLeft =
            c.centred ? (doc.DocWidth - textWidth) / 2 : doc.TwipsToPixelsVert(left);
        EXPECT_EQ(doc.PagesPerRow, 1);
        EXPECT_EQ(PageRect(0).Top, 10);
        for (int32_t page = 0; page < doc.PageCount(); ++page)
            EXPECT_EQ(PageRect(page).Left, expectedLeft) << "page " << page;
        for (int32_t page = 1; page < doc.PageCount(); ++page)
            EXPECT_EQ(PageRect(page).Top, PageRect(page - 1).Bottom) << "page " << page;
    }
}

TEST_F(ViewArrangement, ScrollBarsGetTheExtentAndTheirSteps)
{
    MakePages(300, 400, 4);
    PaginateAll();
    struct TCase
    {
        uint8_t zoomMode;
        int32_t verticalStep;
    };
    // Whole pages and two pages step by one page height and the gap; the others by
    // 90 % of the view.
    for (const TCase& c :
         { TCase { 0, 540 }, TCase { 1, 540 }, TCase { 3, 410 }, TCase { 4, 410 } }) {
        SCOPED_TRACE(testing::Message() << "zoom mode " << int(c.zoomMode));
        doc.ZoomMode = c.zoomMode;
        doc.ArrangePages();
        // A page height plus the gap is 410; 90 % of the 600-pixel view is 540.
        EXPECT_EQ(form.Vertical.LargeChange, c.verticalStep);
        EXPECT_EQ(form.Vertical.Maximum, doc.DocHeight);
        // Across, the step is always 90 % of the 1000-pixel view.
        EXPECT_EQ(form.Horizontal.LargeChange, 900);
        EXPECT_EQ(form.Horizontal.Maximum, doc.DocWidth);
    }
}

TEST_F(ViewArrangement, ArrangingKeepsTheScrollOriginInsideTheDocument)
{
    MakePages(300, 400, 4);
    PaginateAll();
    doc.ScrollOrigin = { 500, 100000 };
    doc.ArrangePages();
    // X is clamped to 0 because the document is no wider than the view; Y to the last position
    // that still fills the view.
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, doc.DocHeight - 600 }));
    // Only recorded: the caller paints.
    EXPECT_TRUE(form.Scrolls.empty());
    EXPECT_EQ(form.Paints, 0);
}

TEST_F(ViewArrangement, PlaceholdersReachAsFarAsTheDocumentWentWhilePaginationRuns)
{
    MakePages(300, 400, 6);
    doc.ZoomMode = 1;
    PaginateAll();
    doc.ArrangePages();
    const int32_t fullHeight = doc.DocHeight; // 10 + 6 * 410 + 10
    // The expected height of six rows is 10 + 6 × 410 + 10 = 2470.
    ASSERT_EQ(fullHeight, 2470);

    doc.ClearPages();
    doc.Paginate(0, 1);
    ASSERT_EQ(doc.PageCount(), 2);
    // Only part of the document is paginated, so the rest of the arrangement must come from
    // placeholders.
    ASSERT_FALSE(doc.Flag(dfPaginated));
    doc.ArrangePages();

    // The extent stays as tall as the full document so that scrolling does not jump while
    // pagination runs.
    EXPECT_EQ(doc.DocHeight, fullHeight);
    ASSERT_EQ(doc.VirtualPageRects.size(), 4u);
    // The first placeholder is centred as (1000 − 300) / 2 = 350 and stands two rows down, at 10 +
    // 2 × 410 = 830.
    EXPECT_EQ(PageRect(2), (TPixelRect { 350, 830, 650, 1230 }));
    EXPECT_EQ(PageRect(5).Bottom + 10, fullHeight);
    // Beyond the placeholders, the last one stands in.
    EXPECT_EQ(PageRect(40), PageRect(5));
    doc.ScrollOrigin.Y = fullHeight - 600;
    // Scrolled to the bottom, the last placeholder counts as visible.
    EXPECT_EQ(doc.LastVisiblePage(), 5);
}

TEST_F(ViewArrangement, AFirstArrangementBeforePaginationShowsOneRowOfPlaceholders)
{
    MakePages(300, 400, 6);
    doc.ArrangePages();
    EXPECT_EQ(doc.PageCount(), 0);
    // With no pages yet, the arrangement still lays out one placeholder row of full page height.
    EXPECT_EQ(doc.PagesPerRow, 1); // no page to count yet
    EXPECT_EQ(doc.RowTops.size(), 1u);
    EXPECT_EQ(PageRect(0).Height(), 400);
}

TEST_F(ViewArrangement, ClampScrollPosKeepsTheViewOnTheDocument)
{
    MakePages(300, 400, 4);
    doc.ZoomMode = 1;
    PaginateAll();
    form.Resize(200, 600); // narrower than a page, so that x can scroll
    doc.ArrangePages();
    const int32_t maxX = doc.DocWidth - 200;
    const int32_t maxY = doc.DocHeight - 600;
    ASSERT_GT(maxX, 0);

    struct TCase
    {
        TPixelPoint in;
        TPixelPoint out;
    };
    // Negative points clamp to zero, points inside stay unchanged and points beyond the end clamp
    // to the largest origin that still fills the view.
    for (const TCase& c : { TCase { { -5, -7 }, { 0, 0 } }, TCase { { 50, 60 }, { 50, 60 } },
                            TCase { { 100000, 100000 }, { maxX, maxY } } }) {
        TPixelPoint point = c.in;
        doc.ClampScrollPos(point);
        EXPECT_EQ(point, c.out) << c.in.X << ", " << c.in.Y;
    }

    TPixelPoint point { -5, 100000 };
    // With unclamped scrolling set, the point is left as it is, even outside the document.
    doc.SetFlag(dfUnclampedScroll, true);
    doc.ClampScrollPos(point);
    EXPECT_EQ(point, (TPixelPoint { -5, 100000 }));
    doc.SetFlag(dfUnclampedScroll, false);

    // Fitted to the text width, the view starts just left of the caret page's text.
    doc.ZoomMode = 2;
    doc.Caret.Page = 1;
    point = { 0, 0 };
    doc.ClampScrollPos(point);
    EXPECT_EQ(point.X, PageRect(1).Left + 48 - 20);
}

TEST_F(ViewArrangement, ScrollingMovesThePixelsUnlessMostOfTheViewChanges)
{
    MakePages(300, 400, 10);
    PaginateAll();
    form.Resize(1000, 500);
    doc.ArrangePages();
    struct TCase
    {
        bool vertical;
        int32_t distance;
        bool moves;
    };
    // 17/20 of the view: 425 of 500 pixels down, 850 of 1000 across.
    const TCase cases[] = {
        { true, 420, true },  { true, 425, false },  { true, -420, true },
        { false, 840, true }, { false, 850, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "y " : "x ") << c.distance);
        // Each case restarts from the same origin and clears the counters of the case before.
        doc.ScrollOrigin = { 0, 1000 };
        form.Scrolls.clear();
        form.Paints = 0;
        form.WindowUpdates = 0;
        if (c.vertical)
            doc.ScrollToY(1000 + c.distance);
        else
            doc.ScrollToX(c.distance);
        // Scrolling moves the pixels the opposite way from the origin.
        const TFakeDocForm::TScroll expected = c.vertical
                                                   ? TFakeDocForm::TScroll { 0, -c.distance }
                                                   : TFakeDocForm::TScroll { -c.distance, 0 };
        // A small scroll moves the window pixels and updates the window once without a full paint;
        // a large one skips the move and paints.
        if (c.moves) {
            EXPECT_EQ(form.Scrolls, std::vector<TFakeDocForm::TScroll> { expected });
            EXPECT_EQ(form.WindowUpdates, 1);
            EXPECT_EQ(form.Paints, 0);
        } else {
            EXPECT_TRUE(form.Scrolls.empty());
            EXPECT_EQ(form.Paints, 1);
        }
        EXPECT_EQ(c.vertical ? doc.ScrollOrigin.Y : doc.ScrollOrigin.X,
                  c.vertical ? 1000 + c.distance : c.distance);
    }
}

TEST_F(ViewArrangement, ScrollingRefreshesTheRulersUnlessOnlyRecording)
{
    MakePages(300, 400, 10);
    PaginateAll();
    doc.ArrangePages();
    doc.ScrollToY(100);
    EXPECT_EQ(form.RulerRefreshes, 1);
    doc.ScrollToX(10);
    EXPECT_EQ(form.HorizontalRulerRefreshes, 1);

    // While scrolling only records the origin, the rulers are not refreshed.
    doc.SetFlag(dfScrollWithoutPaint, true);
    doc.ScrollToY(200);
    doc.ScrollToX(20);
    EXPECT_EQ(form.RulerRefreshes, 1);
    EXPECT_EQ(form.HorizontalRulerRefreshes, 1);
}

TEST_F(ViewArrangement, MostVisiblePageIsTheOneTheViewHoldsWhole)
{
    MakePages(300, 400, 6);
    doc.ZoomMode = 1;
    PaginateAll();
    doc.ArrangePages();
    doc.ScrollOrigin.Y = PageRect(2).Top - 150; // the end of page 1, all of page 2
    EXPECT_EQ(doc.MostVisiblePage(), 2);
    form.Resize(1000, 300); // no page fits: the one nearest to filling the view
    doc.ArrangePages();
    doc.ScrollOrigin.Y = PageRect(3).Top - 20;
    EXPECT_EQ(doc.MostVisiblePage(), 3);
}

TEST_F(ViewArrangement, ActivatingAWindowFollowsTheActiveWindowsState)
{
    // The other document is active and maximized while this one is minimized; activating it should
    // adopt the active window's state.
    TDoc other(TDocVisibility::WithWindow);
    TFakeDocForm otherForm(other, 800, 600);
    other.DocForm = &otherForm;
    otherForm.Maximized = true;
    SetActiveDoc(&other);
    TCountingMainForm mainForm;
    SetMainForm(&mainForm);
    form.Minimized = true;

    doc.ActivateWindow();

    EXPECT_FALSE(form.Minimized);
    EXPECT_TRUE(form.Maximized);
    EXPECT_EQ(form.BroughtToFront, 1);
    EXPECT_EQ(mainForm.DocumentBarUpdates, 1);
    // The global active document and main form are reset so later tests do not see them; other's
    // form pointer is cleared because otherForm is destroyed before other.
    SetMainForm(nullptr);
    SetActiveDoc(nullptr);
    other.DocForm = nullptr;
}

TEST_F(ViewArrangement, NeedsSavingWhenModifiedUntitledOrATemplate)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The templates folder is global dispatcher state, so it is saved here and restored at the
    // end.
    const std::string savedFolder = dispatcher.TemplatesFolder;
    dispatcher.TemplatesFolder = "/templates/";
    struct TCase
    {
        uint8_t modified;
        bool untitled;
        std::string file;
        bool needs;
    };
    // A document needs saving when it is modified, untitled or stored in the templates folder;
    // only the first case meets none of these.
    const TCase cases[] = {
        { 0, false, "/docs/a.rtf", false },
        { 1, false, "/docs/a.rtf", true },
        { 0, true, "/docs/Doc01.rtf", true },
        { 0, false, "/templates/letter.rtf", true },
    };
    for (const TCase& c : cases) {
        doc.Modified = c.modified;
        doc.SetFlag(dfUntitled, c.untitled);
        doc.FileName = c.file;
        EXPECT_EQ(doc.NeedsSaving(), c.needs) << c.file;
    }
    dispatcher.TemplatesFolder = savedFolder;
}

} // namespace
