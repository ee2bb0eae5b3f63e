/*
 * Tests how a document's view answers scrolling, zooming, view-mode switches, print preview,
 * temporary views, spotlight focus and window tracking. Each test drives a TDoc through fake
 * windows that count their scrolls, paints, arrangements, scroll-bar updates and refreshes. The
 * ViewState fixture saves the global options, the main window and the dispatcher flags before each
 * test and puts them back afterwards, so tests may change those globals freely. Most tests lay out
 * pages first (MakePages or LongText, then PaginateAll and ArrangePages), because scroll limits,
 * page rectangles and zoom fitting read the arranged layout.
 */
#include "ViewFixture.h"
#include "documents/DocDispatcher.h"
#include "model/PostActions.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A document in a window whose view is built, so that zoom changes arrange and scroll
// it; the settings, the main window and the dispatcher come back as they were.
class ViewState : public ViewTest
{
protected:
    ViewState()
    {
        // Saved by value before any test writes to these globals, so the destructor can assign
        // them back.
        m_savedOptions = GetOptions();
        m_savedMainForm = GetMainForm();
        m_savedDispatcher = GetDocDispatcher().Flags;
        // Every test in the fixture refreshes this counting main window, so its refresh count
        // starts at zero for each test.
        SetMainForm(&mainForm);
        // Zoom changes update the view only while this flag is off; with it on, they would neither
        // arrange nor scroll.
        doc.SetFlag(dfNoViewUpdate, false);
    }
    ~ViewState() override
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        dispatcher.Flags = m_savedDispatcher;
        // The side-by-side pair is cleared so that no pointer to a test's local document stays in
        // the global dispatcher.
        dispatcher.SideBySideDocs = { nullptr, nullptr };
        SetActiveDoc(nullptr);
        SetMainForm(m_savedMainForm);
        GetOptions() = m_savedOptions;
    }

    // Pages of 300 x 400 pixels at 100 % holding 120 short lines (about eight pages), in
    // a window of 400 x 300: room to scroll in every view mode.
    void LongText()
    {
        form.Resize(400, 300);
        // Page sizes are in twips, 15 to a pixel at 96 dpi: 4500 / 15 = 300 and 6000 / 15 = 400
        // pixels, with margins of 720 / 15 = 48 pixels.
        Params()[TPageParams::ppWidth] = 4500;
        Params()[TPageParams::ppHeight] = 6000;
        for (auto margin : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                             TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
            Params()[margin] = 720;
        AddLines(120);
        // Pagination is reset first so that the new page size and the added lines are both taken
        // into account before the pages are arranged for the window.
        doc.ResetPagination();
        PaginateAll();
        doc.ArrangePages();
    }

    // The flags that the view-state changes push and pop, as they stand.
    std::vector<bool> PushedFlags() const
    {
        // Only the order matters, because two snapshots are compared element by element to show
        // that every pushed flag was popped back.
        std::vector<bool> values;
        for (TDocFlag flag : { dfNoScrollUpdate, dfWindowFeedback, dfScrollWithoutPaint,
                               dfArrangingControls, dfNoRepaintAfterZoom, dfTemporaryView })
            values.push_back(doc.Flag(flag));
        return values;
    }

    // Installed as the main window by the constructor; tests read its refresh count.
    TCountingMainForm mainForm;

private:
    // Restored by the destructor, along with the main window and the dispatcher flags below.
    TOptions m_savedOptions;
    TMainFormServices* m_savedMainForm { nullptr };
    // The dispatcher's flags are saved as raw bits and assigned back whole.
    uint32_t m_savedDispatcher { 0 };
};

// --- Scroll origin --------------------------------------------------------------------

TEST_F(ViewState, SettingTheScrollOriginMovesTheViewTheCheapestWay)
{
    // One page a row, 320 pixels wide in a view of 250: room to scroll both ways.
    form.Resize(250, 300);
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();

    // Each case starts from origin (20, 100); scrolls lists the window blits expected, paints how
    // many full repaints replace them.
    struct TCase
    {
        const char* name;
        TPixelPoint to;
        bool withoutPaint;
        bool spotlight;
        std::vector<TFakeDocForm::TScroll> scrolls; // the pixels moved in the window
        int paints;
    };
    // Moving down 50 blits the content by (0, -50); moving left 20 blits it right by 20. A move
    // along both axes or one far down gives one paint instead, unless paint is suppressed; with
    // the spotlight on, even a plain move repaints.
    const TCase cases[] = {
        { "unchanged", { 20, 100 }, false, false, {}, 0 },
        { "down", { 20, 150 }, false, false, { { 0, -50 } }, 0 },
        { "left", { 0, 100 }, false, false, { { 20, 0 } }, 0 },
        { "both ways", { 40, 150 }, false, false, {}, 1 },
        { "far down", { 20, 1000 }, false, false, {}, 1 },
        { "without paint", { 40, 150 }, true, false, {}, 0 },
        { "Spotlight", { 20, 150 }, false, true, {}, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin, the paint flag, the spotlight and the form's counters are reset on every
        // pass so that no case depends on the one before.
        doc.ScrollOrigin = { 20, 100 };
        doc.SetFlag(dfScrollWithoutPaint, c.withoutPaint);
        doc.SpotlightOn = c.spotlight ? 1 : 0;
        form.Scrolls.clear();
        form.Paints = 0;
        // Bar updates are measured against a baseline rather than reset: each SetScrollPos must
        // add exactly one.
        const int barUpdates = form.ScrollBarUpdates;
        doc.SetScrollPos(c.to);
        EXPECT_EQ(doc.ScrollOrigin, c.to);
        EXPECT_EQ(form.Scrolls, c.scrolls);
        EXPECT_EQ(form.Paints, c.paints);
        // The bars are set even when nothing moved: the user may have dragged them.
        EXPECT_EQ(form.ScrollBarUpdates, barUpdates + 1);
    }
}

TEST_F(ViewState, ScrollOriginStaysInsideTheDocument)
{
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();
    // The largest origin leaves the last view height of the document in view.
    const int32_t bottom = doc.DocHeight - doc.ViewRect.Height();
    // Both coordinates are out of range: X clamps to 0 and Y to bottom.
    doc.SetScrollPos({ -30, bottom + 500 });
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, bottom }));
    // SetScrollY moves only Y; X keeps the 0 from the previous clamp.
    doc.SetScrollY(-1);
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 0 }));
}

// Two documents of View Side by Side: the one the user scrolls leads, the other follows
// at its offset.
TEST_F(ViewState, SideBySidePartnerFollowsTheDocumentTheUserScrolls)
{
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();

    // A second document with its own 1000 x 600 window and four page breaks, sharing the main
    // document's page settings.
    TDoc partner;
    TFakeDocForm partnerForm(partner, 1000, 600);
    partner.SetFlag(dfHidden, false);
    partner.DocForm = &partnerForm;
    partner.Sections.back()->PageParams = Params();
    partner.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder builder(*partner.Par(0));
    for (int i = 0; i < 4; ++i)
        builder.Text("page").Special(ccPageBreak);
    builder.End();
    // Section bounds are marked stale so that pagination picks up the copied page settings.
    partner.SetFlag(dfSectionBoundsDirty, true);
    partner.ResetPagination();
    partner.PaginateAll();
    partner.ArrangePages();
    // The follower must be able to scroll beyond 140 pixels, or the follow cases would be clamped.
    ASSERT_GT(partner.DocHeight - partner.ViewRect.Height(), 150);

    // The follower goes to the leader's Y plus the leader's offset: doc at 100 puts the partner at
    // 100 + 40 = 140; the partner at 100 puts doc at 100 - 40 = 60.
    doc.SideBySideOffset = 40;
    partner.SideBySideOffset = -40;
    // doc is active; the cases show that the other document moves its partner only when scrolled
    // by the wheel.
    SetActiveDoc(&doc);
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.SideBySideDocs = { &doc, &partner };

    struct TCase
    {
        const char* name;
        bool together;
        bool sideBySide;
        bool partnerLeads;
        bool wheel;
        int32_t docY;
        int32_t partnerY;
    };
    const TCase cases[] = {
        { "the active document leads", true, true, false, false, 100, 140 },
        { "the other scrolls alone", true, true, true, false, 0, 100 },
        { "the mouse wheel leads", true, true, true, true, 60, 100 },
        { "not scrolling together", false, true, false, false, 100, 0 },
        { "side by side ended", true, false, false, false, 100, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ScrollOrigin = {};
        partner.ScrollOrigin = {};
        // The sync option is set or cleared in place in the global options; the fixture restores
        // them afterwards.
        uint32_t& flags = GetOptions().Internal.Flags;
        flags = c.together ? flags | TInternalOptions::ifSideBySideSyncScroll
                           : flags & ~uint32_t { TInternalOptions::ifSideBySideSyncScroll };
        dispatcher.SetFlag(TDocDispatcher::ddSideBySide, c.sideBySide);
        TDoc& leader = c.partnerLeads ? partner : doc;
        // The wheel flag is set on the leader only, to mark how the user scrolled it.
        leader.SetFlag(dfWheelScroll, c.wheel);
        leader.SetScrollY(100);
        EXPECT_EQ(doc.ScrollOrigin.Y, c.docY);
        EXPECT_EQ(partner.ScrollOrigin.Y, c.partnerY);
        // While syncing, the scroll leaves the leader's wheel flag cleared, whether it was set or
        // not.
        if (c.together && c.sideBySide) {
            EXPECT_FALSE(leader.Flag(dfWheelScroll));
        }
    }
    // partnerForm is declared after partner and so is destroyed first; detaching it leaves partner
    // without a pointer to a destroyed window.
    partner.DocForm = nullptr;
}

// --- Zoom -----------------------------------------------------------------------------

TEST_F(ViewState, AnchoredZoomKeepsThePointUnderTheViewPoint)
{
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();

    // Point is in page coordinates at 100 %, or document coordinates when Page is NoPage;
    // ViewPoint is where that point must sit in the window after zooming.
    struct TCase
    {
        int32_t zoom;
        TZoomAnchor anchor;
    };
    const TCase cases[] = {
        { 400, { { 100, 150 }, 1, { 300, 100 } } },                    // within the page
        { 200, { { 500, 1000 }, TZoomAnchor::NoPage, { 100, 100 } } }, // in the document
        { 150, { { 10, 10 }, 0, { 500, 500 } } },                      // held at the top edge
        { 50, { { 100, 200 }, 3, { 400, 300 } } },                     // all pages in view: no room
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", page " << c.anchor.Page);
        // Each case starts at 100 %, so the anchor point scales by zoom / 100.
        doc.SetZoom(100);
        doc.ZoomTo(c.zoom, &c.anchor);
        ASSERT_EQ(doc.VertZoom, c.zoom);
        // First case: (100, 150) at 400 % becomes (400, 600) within page 1, then the page's
        // top-left is added.
        TPixelPoint point { c.anchor.Point.X * c.zoom / 100, c.anchor.Point.Y * c.zoom / 100 };
        if (c.anchor.Page != TZoomAnchor::NoPage) {
            point.X += PageRect(c.anchor.Page).Left;
            point.Y += PageRect(c.anchor.Page).Top;
        }
        // The origin that puts the point under the view point, before clamping to the scroll
        // range.
        const TPixelPoint wanted { point.X - c.anchor.ViewPoint.X, point.Y - c.anchor.ViewPoint.Y };
        const TPixelPoint room { doc.DocWidth - doc.ViewRect.Width(),
                                 doc.DocHeight - doc.ViewRect.Height() };
        EXPECT_EQ(doc.ScrollOrigin.X, std::clamp(wanted.X, 0, room.X));
        EXPECT_EQ(doc.ScrollOrigin.Y, std::clamp(wanted.Y, 0, room.Y));
    }
    // The first case has room both ways: the point stays exactly where it was.
    doc.SetZoom(100);
    doc.ZoomTo(cases[0].zoom, &cases[0].anchor);
    // 400 and 600 are the anchor point scaled to 400 %; 300 and 100 are its view point.
    EXPECT_EQ(PageRect(1).Left + 400 - doc.ScrollOrigin.X, 300);
    EXPECT_EQ(PageRect(1).Top + 600 - doc.ScrollOrigin.Y, 100);
}

TEST_F(ViewState, ZoomKeepsThePartOfThePageInView)
{
    form.Resize(400, 300); // one page a row
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();
    for (const int32_t zoom : { 200, 80 }) {
        SCOPED_TRACE(zoom);
        doc.SetZoom(100);
        // Fifty pixels into page 2 at 100 %.
        doc.SetScrollPos({ 0, PageRect(2).Top + 50 });
        doc.SetZoom(zoom);
        // At 200 % those 50 pixels become 100 below the page's new top, at 80 % they become 40.
        EXPECT_EQ(doc.ScrollOrigin.Y, PageRect(2).Top + 50 * zoom / 100);
    }
}

TEST_F(ViewState, WithPagesSideBySideTheCaretPageComesIntoView)
{
    MakePages(300, 400, 6);
    PaginateAll();
    doc.ArrangePages();
    // With the fixture's window, three pages fit a row, so page 4 lies in the second row.
    ASSERT_EQ(doc.PagesPerRow, 3);
    doc.Caret = { 0, 0, 4, 0 };
    doc.SetZoom(150);
    const TPixelRect page = PageRect(4);
    // After zooming, the top of that page must lie within the view height.
    EXPECT_GE(page.Top, doc.ScrollOrigin.Y);
    EXPECT_LT(page.Top, doc.ScrollOrigin.Y + doc.ViewRect.Height());
}

TEST_F(ViewState, FittingWholePagesPutsThePageShownBestAtTheTop)
{
    form.Resize(400, 300);
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();
    // Page 3 at the top of the view before fitting.
    doc.SetScrollPos({ 0, PageRect(3).Top });
    doc.SetZoomMode(3);
    EXPECT_EQ(doc.VertZoom, 70); // (300 - 20) / 400
    // Fitting keeps page 3 at the top, with 10 pixels above it.
    EXPECT_EQ(doc.ScrollOrigin.Y, PageRect(3).Top - 10);
    // The fit flag is consumed once the view has been updated.
    EXPECT_FALSE(doc.Flag(dfZoomFitsPages));

    // A caller that places the view itself keeps the origin.
    const TPixelPoint origin = doc.ScrollOrigin;
    doc.SetFlag(dfZoomKeepsScroll, true);
    doc.SetZoomMode(0);
    doc.SetZoom(90);
    EXPECT_EQ(doc.ScrollOrigin, origin);
}

TEST_F(ViewState, HiddenDocumentZoomOnlyRecomputesTheResolutions)
{
    MakePages(300, 400, 5);
    PaginateAll();
    doc.ArrangePages();
    const int32_t height = doc.DocHeight;
    const TPixelRect page = PageRect(2);
    // Without a window and with the document hidden, SetZoom has no view to arrange or scroll.
    doc.DocForm = nullptr;
    doc.SetFlag(dfHidden, true);
    doc.ScrollOrigin = { 7, 70 };
    doc.ZoomMode = 3; // a window would fit whole pages
    doc.SetZoom(200);
    EXPECT_EQ(doc.VertZoom, 200);
    // 96 dpi scaled to 200 %: 96 * 200 / 100 = 192.
    EXPECT_EQ(doc.VertResolution, 192);
    // The 300-pixel page width doubled for the device.
    EXPECT_EQ(doc.Sections.back()->PageParams[TPageParams::ppWidthDevice], 600);
    // The layout stays as arranged at 100 %: height, page rectangles and origin are untouched.
    EXPECT_EQ(doc.DocHeight, height);
    EXPECT_EQ(PageRect(2), page);
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 7, 70 }));
    EXPECT_FALSE(doc.Flag(dfZoomFitsPages));
}

// --- View modes, print preview and temporary views ----------------------------------

TEST_F(ViewState, SwitchingTheViewModeLaysOutAgainAndSetsItForNewWindows)
{
    LongText();
    const int32_t printLayoutHeight = doc.DocHeight;
    const int arrangements = form.Arrangements;
    doc.SwitchViewMode(0); // unchanged
    doc.SwitchViewMode(3); // no such view
    // Neither call arranges the window or refreshes the main window.
    EXPECT_EQ(form.Arrangements, arrangements);
    EXPECT_EQ(mainForm.Refreshes, 0);

    // Taken after the no-op calls; the real switch must push and pop back to this snapshot.
    const std::vector<bool> flags = PushedFlags();
    doc.SwitchViewMode(1);
    EXPECT_EQ(doc.ViewMode, 1);
    // The default for new documents follows the user's switch.
    EXPECT_EQ(GetOptions().NewDoc.ViewMode, 1);
    EXPECT_GT(form.Arrangements, arrangements);
    EXPECT_EQ(mainForm.Refreshes, 1);
    EXPECT_EQ(PushedFlags(), flags);
    // The draft view shows the text as one continuous page, without margins and gaps.
    EXPECT_LT(doc.DocHeight, printLayoutHeight);
}

TEST_F(ViewState, PrintPreviewGivesBackTheViewItFound)
{
    LongText();
    TPreviewOptions& preview = GetOptions().Preview;
    // The cases cover every view mode, hidden white space and a fitting zoom mode, each of which
    // preview must restore.
    struct TCase
    {
        const char* name;
        uint8_t viewMode;
        bool hideWhiteSpace;
        int32_t zoom;
        uint8_t zoomMode;
    };
    const TCase cases[] = {
        { "print layout", 0, false, 100, 0 },  { "white space hidden", 0, true, 80, 0 },
        { "page width", 0, false, 100, 1 },    { "draft", 1, false, 120, 0 },
        { "wrapped draft", 2, false, 100, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on every pass because switching into preview writes its fitted zoom factor back
        // here.
        preview = { 100, 3 }; // whole pages
        TViewOptions& view = GetOptions().View;
        view.Flags =
            static_cast<uint16_t>(c.hideWhiteSpace ? view.Flags | TViewOptions::vfHideWhiteSpace
                                                   : view.Flags & ~TViewOptions::vfHideWhiteSpace);
        doc.ViewMode = c.viewMode;
        // The view being left is reformatted, zoomed and paginated for its mode before preview
        // starts, so the round trip is checked against a fully laid-out view.
        doc.ReformatAll();
        doc.SetZoomState(c.zoom, c.zoomMode);
        doc.SetZoom(c.zoom);
        doc.PaginateAll();
        doc.SetScrollPos({ 0, 500 });
        ASSERT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 500 }));
        const int32_t zoom = doc.VertZoom;
        const std::vector<bool> flags = PushedFlags();

        doc.SetPrintPreview(true);
        EXPECT_EQ(doc.PrintPreview, 1);
        EXPECT_EQ(doc.ViewMode, 0);
        // Whole pages are fitted to print layout pages, whatever view the user had.
        EXPECT_EQ(doc.VertZoom, 70);
        EXPECT_EQ(preview.ZoomFactor, 70);
        // Switching into preview must not leave painting held in the dispatcher.
        EXPECT_FALSE(GetDocDispatcher().Has(TDocDispatcher::ddPainting));

        doc.SetPrintPreview(false);
        EXPECT_EQ(doc.PrintPreview, 0);
        EXPECT_EQ(doc.ViewMode, c.viewMode);
        EXPECT_EQ(doc.VertZoom, zoom);
        EXPECT_EQ(doc.ZoomMode, c.zoomMode);
        EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 500 }));
        EXPECT_EQ(PushedFlags(), flags);
        EXPECT_EQ(preview.ZoomFactor, 70); // what the preview showed last
        EXPECT_FALSE(GetDocDispatcher().Has(TDocDispatcher::ddPainting));
    }
}

// A main window whose refresh fails, as one that runs out of memory would.
class TFailingMainForm : public TCountingMainForm
{
public:
    // Throws from the main window's refresh during SetPrintPreview, so the test can check what the
    // failed switch leaves behind.
    void UpdateUI() override { throw std::runtime_error("refresh failed"); }
};

TEST_F(ViewState, PrintPreviewThatFailsHalfWayLeavesNoModeSwitchedOn)
{
    LongText();
    const std::vector<bool> flags = PushedFlags();
    // The depth of pushed flag states must be back where it was once the exception has passed
    // through.
    const int32_t depth = doc.FlagDepth();
    TFailingMainForm failing;
    SetMainForm(&failing);

    EXPECT_THROW(doc.SetPrintPreview(true), std::runtime_error);
    EXPECT_EQ(doc.FlagDepth(), depth);
    EXPECT_EQ(PushedFlags(), flags);
    EXPECT_FALSE(GetDocDispatcher().Has(TDocDispatcher::ddPainting));
}

TEST_F(ViewState, PrintPreviewSwitchedTwiceChangesNothingMore)
{
    LongText();
    doc.SetPrintPreview(true);
    const int32_t zoom = doc.VertZoom;
    const int refreshes = mainForm.Refreshes;
    // A second switch on is a no-op: the zoom stays and no refresh happens.
    doc.SetPrintPreview(true);
    EXPECT_EQ(doc.VertZoom, zoom);
    EXPECT_EQ(mainForm.Refreshes, refreshes);
    doc.SetPrintPreview(false);
    doc.SetPrintPreview(false);
    // Switching off twice still ends at LongText's 100 %.
    EXPECT_EQ(doc.VertZoom, 100);
}

TEST_F(ViewState, TemporaryViewLeavesTheWindowAloneAndComesBack)
{
    LongText();
    // Turned on so the test can see the temporary view turn it off and back on.
    doc.SetFlag(dfWindowFeedback, true);
    doc.SetScrollPos({ 0, 500 });
    const std::vector<bool> flags = PushedFlags();
    const int barUpdates = form.ScrollBarUpdates;
    const int paints = form.Paints;
    const int arrangements = form.Arrangements;

    // The draft view drops the pages and clears pagination without touching the window.
    doc.BeginTemporaryView(1);
    EXPECT_EQ(doc.ViewMode, 1);
    EXPECT_TRUE(doc.Flag(dfTemporaryView));
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(doc.Flag(dfPaginated));
    EXPECT_FALSE(doc.Flag(dfWindowFeedback));
    doc.PaginateAll(); // the operation's own work in the draft view

    // Ending restores the print layout, origin and flags and repaginates, with no scroll-bar
    // update, paint or arrangement of the window.
    doc.EndTemporaryView();
    EXPECT_EQ(doc.ViewMode, 0);
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 500 }));
    EXPECT_TRUE(doc.Flag(dfPaginated));
    EXPECT_GT(doc.PageCount(), 5);
    EXPECT_EQ(PushedFlags(), flags);
    EXPECT_EQ(form.ScrollBarUpdates, barUpdates);
    EXPECT_EQ(form.Paints, paints);
    EXPECT_EQ(form.Arrangements, arrangements);
}

TEST_F(ViewState, NestedTemporaryViewsUnwindToTheUsersView)
{
    LongText();
    doc.SetScrollPos({ 0, 500 });
    const std::vector<bool> flags = PushedFlags();
    doc.EndTemporaryView(); // none begun: nothing to end
    EXPECT_EQ(PushedFlags(), flags);

    doc.BeginTemporaryView(1);
    // The inner view nests in the outer one; ending it returns to the outer draft view, which is
    // still temporary.
    doc.BeginTemporaryView(0);
    doc.EndTemporaryView();
    EXPECT_EQ(doc.ViewMode, 1);
    EXPECT_TRUE(doc.Flag(dfTemporaryView));
    doc.EndTemporaryView();
    EXPECT_EQ(doc.ViewMode, 0);
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 500 }));
    EXPECT_EQ(PushedFlags(), flags);
    // A further end after unwinding changes nothing.
    doc.EndTemporaryView();
    EXPECT_EQ(PushedFlags(), flags);
}

TEST_F(ViewState, PendingRelayoutLeavesPaginationToTheOperation)
{
    LongText();
    const std::vector<bool> flags = PushedFlags();
    // A relayout pending from paragraph 3 makes ending the view leave the pages unbuilt, so the
    // pending operation paginates.
    doc.GetPostActions().RelayoutFrom = 3;
    doc.BeginTemporaryView(1);
    doc.EndTemporaryView();
    // Reset to no paragraph, so the document is left with no pending relayout.
    doc.GetPostActions().RelayoutFrom = NoParagraph;
    EXPECT_EQ(doc.ViewMode, 0);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(PushedFlags(), flags);
}

// --- Spotlight and window state -------------------------------------------------------

TEST_F(ViewState, FocusRangeIsTheSelectionTheCaretLineOrItsParagraph)
{
    for (int i = 0; i < 3; ++i)
        AddLines(3); // "line 0", a break, "line 1", ...: lines of seven positions
    doc.ResetPagination();
    PaginateAll();
    // Three paragraphs of three lines each; length is paragraph 1's full length.
    const int32_t length = doc.Par(1)->Length();

    // laidOut false invalidates all layouts first, so the caret's line cannot be found.
    struct TCase
    {
        const char* name;
        bool paragraphs;
        TTextRange selection; // empty: the caret at its start
        bool laidOut;
        TTextRange focus;
    };
    const TCase cases[] = {
        { "caret, paragraph", true, { { 1, 8 }, { 1, 8 } }, true, { { 1, 0 }, { 1, length } } },
        { "caret, line", false, { { 1, 8 }, { 1, 8 } }, true, { { 1, 7 }, { 1, 14 } } },
        { "caret, not laid out",
          false,
          { { 1, 8 }, { 1, 8 } },
          false,
          { { 1, 0 }, { 1, length } } },
        { "selection", false, { { 0, 3 }, { 2, 2 } }, true, { { 0, 3 }, { 2, 2 } } },
        { "selection, paragraphs",
          true,
          { { 0, 3 }, { 1, 2 } },
          true,
          { { 0, 0 }, { 1, length } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Spotlight 0 focuses the caret line, soParagraph the whole paragraph.
        GetOptions().View.Spotlight = c.paragraphs ? TViewOptions::soParagraph : 0;
        if (!c.laidOut)
            doc.InvalidateAllLayouts();
        doc.Selection->Clear();
        doc.Selection->Item(0) = c.selection;
        doc.Caret = c.selection.Start;
        // The caret is placed on the second line of its paragraph.
        doc.Caret.Line = 1;
        const TTextRange focus = doc.GetFocusRange();
        EXPECT_EQ(focus.Start.Paragraph, c.focus.Start.Paragraph);
        EXPECT_EQ(focus.Start.Offset, c.focus.Start.Offset);
        EXPECT_EQ(focus.End.Paragraph, c.focus.End.Paragraph);
        EXPECT_EQ(focus.End.Offset, c.focus.End.Offset);
    }
}

TEST(ViewStateFocus, SelectionLeavingATableTakesWholeRows)
{
    // A plain test without the fixture, so the view options are saved and restored by hand.
    const TViewOptions savedView = GetOptions().View;
    TDoc doc;
    TTableBuilder build(doc);
    build.Text("before");            // 1
    build.Row({ { "a" }, { "b" } }); // 2, 3 and the row end 4
    build.Row({ { "c" }, { "d" } }); // 5, 6 and 7
    build.Text("after");             // 8
    const int32_t rowEnd = doc.Par(4)->Length();
    const int32_t secondRowEnd = doc.Par(7)->Length();

    struct TCase
    {
        const char* name;
        TTextRange selection;
        TTextRange focus;
    };
    // A selection ending in a cell grows to that row's end; one starting in a cell and leaving the
    // table grows back to the row's first cell; within one cell it stays as it is.
    const TCase cases[] = {
        { "into a table", { { 1, 2 }, { 3, 1 } }, { { 1, 2 }, { 4, rowEnd } } },
        { "out of a table", { { 3, 0 }, { 8, 2 } }, { { 2, 0 }, { 8, 2 } } },
        { "across cells", { { 2, 0 }, { 6, 1 } }, { { 2, 0 }, { 7, secondRowEnd } } },
        { "within a cell", { { 3, 0 }, { 3, 1 } }, { { 3, 0 }, { 3, 1 } } },
    };
    GetOptions().View.Spotlight = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Selection->Item(0) = c.selection;
        const TTextRange focus = doc.GetFocusRange();
        EXPECT_EQ(focus.Start.Paragraph, c.focus.Start.Paragraph);
        EXPECT_EQ(focus.Start.Offset, c.focus.Start.Offset);
        EXPECT_EQ(focus.End.Paragraph, c.focus.End.Paragraph);
        EXPECT_EQ(focus.End.Offset, c.focus.End.Offset);
    }
    GetOptions().View = savedView;
}

TEST_F(ViewState, SpotlightScrollWaitsHalfASecondAfterTheRequest)
{
    for (int i = 0; i < 3; ++i)
        AddLines(3);
    doc.ResetPagination();
    PaginateAll();
    // The spotlight is on, with the caret in paragraph 1.
    doc.SpotlightOn = 1;
    doc.Caret = { 1, 0, 0, 0 };

    struct TCase
    {
        const char* name;
        bool centred;
        int64_t elapsed;
        bool pending;
        int paints;
    };
    // The request is made at tick 10000: 500 ms later is still too early, 501 ms later the request
    // is handled.
    const TCase cases[] = {
        { "too early", true, 500, true, 0 },
        { "centred", true, 501, false, 1 },
        { "not centred", false, 501, false, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        GetOptions().View.Spotlight = static_cast<uint16_t>(
            TViewOptions::soDimModerate | (c.centred ? TViewOptions::soCentred : 0));
        doc.ArrangePages();
        doc.SetFlag(dfSpotlightScrollPending, true);
        doc.SpotlightTick = 10000;
        form.Paints = 0;
        // A handled request is cleared in both modes, but only the centred option scrolls and
        // paints.
        doc.CheckSpotlightScroll(10000 + c.elapsed);
        EXPECT_EQ(doc.Flag(dfSpotlightScrollPending), c.pending);
        EXPECT_EQ(form.Paints > 0, c.paints > 0);
    }
}

// A fake window whose state bits and ruler drag the tests set directly.
class TTrackingForm : public TFakeDocForm
{
public:
    using TFakeDocForm::TFakeDocForm;
    uint32_t StateBits() const override { return Bits; }
    bool IsRulerDragging() const override { return RulerDragged; }

    uint32_t Bits { 0 };
    bool RulerDragged { false };
};

TEST(ViewStateTracking, TrackingMasksSelectTheDraggingStates)
{
    TDoc doc;
    EXPECT_FALSE(doc.IsWindowTracking()); // no window
    TTrackingForm window(doc, 100, 100);
    doc.DocForm = &window;
    struct TCase
    {
        uint32_t bits;
        bool ruler;
        bool tracking;
        bool narrow;
    };
    // Each row gives the state bits and the ruler drag, then whether the window tracks and whether
    // the narrow test says so too.
    const TCase cases[] = {
        { 0, false, false, false },     { 0x4, false, true, true },
        { 0x80, false, true, false },   { 0x100000, false, true, false },
        { 0x40000, false, true, true }, { 0x10000, false, false, false }, // scroll bars set
        { 0, true, true, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits << (c.ruler ? " ruler" : ""));
        window.Bits = c.bits;
        window.RulerDragged = c.ruler;
        EXPECT_EQ(doc.IsWindowTracking(), c.tracking);
        EXPECT_EQ(doc.IsWindowTrackingNarrow(), c.narrow);
    }
    // window is declared after doc and so is destroyed first; detaching it leaves doc without a
    // pointer to it.
    doc.DocForm = nullptr;
}

TEST_F(PaginationTest, BackgroundPaginationWaitsWhileTheWindowTracks)
{
    // Two lines a page, so twelve lines make six pages.
    PageHoldingLines(2);
    for (int i = 0; i < 12; ++i)
        AddText("line " + std::to_string(i));
    TTrackingForm window(doc, 100, 100);
    doc.DocForm = &window;
    struct TCase
    {
        const char* Name;
        uint32_t Bits;
        bool Ruler;
    };
    const TCase cases[] = {
        { "a drag in the text", 0x4, false },
        { "a tracking mode the narrow test leaves out", 0x80, false },
        { "a ruler drag", 0, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Pages are cleared on every pass so that a count of zero shows no background pagination
        // ran.
        doc.ClearPages();
        window.Bits = c.Bits;
        window.RulerDragged = c.Ruler;
        EXPECT_FALSE(doc.PaginateInBackground());
        EXPECT_EQ(doc.PageCount(), 0);
        doc.SetFlag(dfRepaginationPending, true); // waits too
        EXPECT_FALSE(doc.PaginateInBackground());
        EXPECT_TRUE(doc.Flag(dfRepaginationPending));
        doc.SetFlag(dfRepaginationPending, false);
    }
    window.Bits = 0;
    window.RulerDragged = false;
    // Once tracking is over, a single background call paginates all twelve lines into six pages.
    EXPECT_TRUE(doc.PaginateInBackground());
    EXPECT_EQ(doc.PageCount(), 6);
    doc.DocForm = nullptr;
}

} // namespace
