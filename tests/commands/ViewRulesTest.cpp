/*
 * Checks, case by case, whether view, window and help commands are enabled in a given state and
 * which disabled reason the manager records. Each TRuleCase pairs an arranging function with a
 * command id and the expected answer. RunCases applies the arrangement to the shared fixture, asks
 * IsCommandEnabled, compares the reason at depth 0, checks that the nesting depth is back to -1,
 * and resets the fixture before the next case. Small factories build the arrangements: a document,
 * full screen with a set of kept window elements, view sizes, document counts, map settings and
 * window states. A few tests query the manager directly to read nested reasons and the reason
 * text.
 */
#include "CommandStateFixture.h"
#include "commands/DisabledReasons.h"
#include "model/Field.h"
#include "services/InternetLibrary.h"

#include <functional>

namespace {

using V = TViewOptions;

// One state of documents, options and windows, and what a command's rule answers in it.
struct TRuleCase
{
    // Label printed with the id by SCOPED_TRACE, so a failure names its case.
    const char* Name;
    // Puts the fixture into the case's state; it runs on a freshly reset fixture.
    TArrange Arrange;
    // The command id passed to IsCommandEnabled.
    int32_t Id;
    bool Enabled;
    // Reason expected at depth 0 after the query, drNoReason when the rule gives none.
    uint8_t Reason;
};

// Leaves the reset fixture as it is, so the case runs with no document open.
void NoDocument(CommandStateTest&) {}

// Turns full screen on and sets which window elements it keeps; kept takes V::fg values, and 0
// keeps none of them.
void FullScreenKeeping(CommandStateTest& t, uint8_t kept)
{
    t.mainForm.FullScreen = true;
    GetOptions().View.FullScreenInterface = kept;
}

// A document in full screen that keeps only the given window elements.
TArrange DocInFullScreenKeeping(uint8_t kept)
{
    // Captures kept by value because the returned arranger runs later, inside RunCases, after this
    // call has returned.
    return [=](CommandStateTest& t) {
        Doc(t);
        FullScreenKeeping(t, kept);
    };
}

// The fixture is shared by all cases, so the order within each pass matters: arrange, query,
// check, then Reset so that no document, option or window leaks into the next case.
void RunCases(CommandStateTest& t, const std::vector<TRuleCase>& cases)
{
    for (const TRuleCase& c : cases) {
        // Adds the case name and id to every failure reported inside this pass of the loop.
        SCOPED_TRACE(testing::Message() << c.Name << " (" << c.Id << ")");
        c.Arrange(t);
        EXPECT_EQ(t.manager.IsCommandEnabled(c.Id), c.Enabled);
        EXPECT_EQ(t.manager.DisabledReasonAt(0), c.Reason);
        // -1 means the query left no nested command test open; a rule that tests another command
        // must unwind its depth before returning.
        EXPECT_EQ(t.manager.EnableTestDepth(), -1);
        t.Reset();
    }
}

class ViewRulesTest : public CommandStateTest
{};

TEST_F(ViewRulesTest, DisplayAndRulerCommandsNeedTheRightViewAndNoFullScreenHidingThem)
{
    RunCases(
        *this,
        {
            { "special symbols without a document", NoDocument, 6000, false, drNoDocument },
            { "special symbols in print preview", [](auto& t) { Doc(t).PrintPreview = 1; }, 6000,
              false, drPrintPreview },
            { "margin borders in draft", [](auto& t) { Doc(t).ViewMode = 1; }, 6020, false,
              drNotPrintLayout },
            { "margin borders in print layout", [](auto& t) { Doc(t); }, 6020, true, drNoReason },
            { "ruler in wrapped draft", [](auto& t) { Doc(t).ViewMode = 2; }, 6060, false,
              drDraftWrapped },
            { "ruler hidden by full screen", DocInFullScreenKeeping(V::fgToolbars), 6060, false,
              drFullScreen },
            { "ruler kept in full screen", DocInFullScreenKeeping(V::fgRulers), 6060, true,
              drNoReason },
            { "vertical ruler kept in full screen but in draft",
              [](auto& t) {
                  // Draft view is set first and the rulers are kept, so full screen does not
                  // disable the command and the remaining reason is the draft view.
                  Doc(t).ViewMode = 1;
                  FullScreenKeeping(t, V::fgRulers);
              },
              6065, false, drNotPrintLayout },
            { "zoom text width in wrapped draft", [](auto& t) { Doc(t).ViewMode = 2; }, 6171, false,
              drDraftWrapped },
            { "zoom whole page in print preview", [](auto& t) { Doc(t).PrintPreview = 1; }, 6172,
              false, drPrintPreview },
            { "draft view in print preview", [](auto& t) { Doc(t).PrintPreview = 1; }, 8100, false,
              drPrintPreview },
            { "spotlight settings while it is off", [](auto& t) { Doc(t); }, 8122, false,
              drSpotlightOff },
            { "spotlight settings while it is on", [](auto& t) { Doc(t).SpotlightOn = 1; }, 8122,
              true, drNoReason },
            { "scroll to the selection without one", [](auto& t) { Doc(t); }, 8050, false,
              drNothingSelected },
            { "full screen without a document", NoDocument, 7000, true, drNoReason },
            { "Duvave Zidu window without a document", NoDocument, 6400, true, drNoReason },
            { "any other view command without a document", NoDocument, 6999, false, drNoDocument },
        });
}

// Bars and window elements that full screen hides answer false without a reason of their
// own: the reason must never claim that there is no document.
TEST_F(ViewRulesTest, WindowElementsFollowFullScreenAndTheirBarsWithoutAFalseReason)
{
    // A case whose arrangement touches only options, with no document, still expects drNoReason
    // rather than drNoDocument, as the toolbar style and position cases show.
    RunCases(*this,
             {
                 { "toolbars hidden by full screen", DocInFullScreenKeeping(0), 6070, false,
                   drNoReason },
                 { "toolbars kept in full screen, no document",
                   [](auto& t) { FullScreenKeeping(t, V::fgToolbars); }, 6072, true, drNoReason },
                 { "status bar hidden by full screen", DocInFullScreenKeeping(V::fgToolbars), 6140,
                   false, drNoReason },
                 { "status bar without a document", NoDocument, 6140, true, drNoReason },
                 { "vertical scroll bar hidden by full screen", DocInFullScreenKeeping(V::fgRulers),
                   6081, false, drNoReason },
                 { "toolbar position with classic toolbars",
                   [](auto&) { GetOptions().View.ToolbarStyle = 1; }, 6076, false, drNoReason },
                 { "toolbar position with hidden toolbars",
                   [](auto&) { GetOptions().View.Toolbars = 0; }, 6075, false, drNoReason },
                 { "toolbar style with toolbars shown", NoDocument, 6079, true, drNoReason },
                 { "control board page in print preview", [](auto& t) { Doc(t).PrintPreview = 1; },
                   6475, false, drNoReason },
                 { "control board page hidden by full screen", DocInFullScreenKeeping(V::fgDocBar),
                   6470, false, drNoReason },
                 { "control board hidden by full screen", DocInFullScreenKeeping(V::fgDocBar), 6500,
                   false, drFullScreen },
                 { "control board kept in full screen", DocInFullScreenKeeping(V::fgControlBoard),
                   6500, true, drNoReason },
             });
}

TEST_F(ViewRulesTest, HorizontalScrollBarIsOfferedOnlyWhereThePageCanBeWiderThanTheView)
{
    // Builds an arranger for one view width, page width, zoom mode and view mode; with a view
    // width of 800 the cases expect the bar at a page width of 781 but not at 780, so under free
    // zoom the page must exceed the view width less 20.
    const auto withView = [](int32_t viewWidth, int32_t docWidth, uint8_t zoomMode,
                             uint8_t viewMode) {
        return [=](CommandStateTest& t) {
            TDoc& doc = Doc(t);
            doc.ViewRect = { 0, 0, viewWidth, 500 };
            doc.DocWidth = docWidth;
            doc.ZoomMode = zoomMode;
            doc.ViewMode = viewMode;
        };
    };
    // Zoom modes 1 and 2 answer false even for a page of 900, while mode 3 answers true even for a
    // page of 100, so the width test applies only to free zoom.
    RunCases(
        *this,
        {
            { "free zoom, page wider than the view", withView(800, 900, 0, 0), 6080, true,
              drNoReason },
            { "free zoom, page just inside the margin", withView(800, 781, 0, 0), 6080, true,
              drNoReason },
            { "free zoom, page fits the view", withView(800, 780, 0, 0), 6080, false, drNoReason },
            { "page width zoom", withView(800, 900, 1, 0), 6080, false, drNoReason },
            { "text width zoom", withView(800, 900, 2, 0), 6080, false, drNoReason },
            { "whole page zoom, page fits", withView(800, 100, 3, 0), 6080, true, drNoReason },
            { "wrapped draft", withView(800, 900, 0, 2), 6080, false, drNoReason },
            { "hidden by full screen",
              [&](CommandStateTest& t) {
                  // withView is captured by reference; that is sound because RunCases calls this
                  // arranger before the test body returns. Keeping only the rulers hides the bar
                  // even though the page is wider than the view.
                  withView(800, 900, 0, 0)(t);
                  FullScreenKeeping(t, V::fgRulers);
              },
              6080, false, drNoReason },
            { "no document", NoDocument, 6080, false, drNoDocument },
        });
}

TEST_F(ViewRulesTest, DocumentBarCommandsFollowTheDocumentCountAndItsPlace)
{
    // Opens count documents and sets the bar's alignment. Flags is ORed so other view flags stay
    // as Reset left them. Full screen keeps only the toolbars, which is why alignment 0 stays
    // enabled there while alignment 2 does not.
    const auto docs = [](int count, uint8_t align, bool fullScreen) {
        return [=](CommandStateTest& t) {
            for (int i = 0; i < count; ++i)
                Doc(t);
            GetOptions().View.DocBarAlign = align;
            GetOptions().View.Flags |= V::vfDocBarHideForOneDoc;
            if (fullScreen)
                FullScreenKeeping(t, V::fgToolbars);
        };
    };
    RunCases(
        *this,
        {
            { "one document, hidden for one", docs(1, 2, false), 6100, false, drNoReason },
            { "two documents", docs(2, 2, false), 6100, true, drNoReason },
            { "two documents in full screen", docs(2, 2, true), 6100, false, drNoReason },
            { "embedded in the toolbars in full screen", docs(2, 0, true), 6100, true, drNoReason },
            { "bar place while the bar is hidden",
              [&](CommandStateTest& t) {
                  // The bar is hidden after the documents are opened, so the place command is
                  // refused for the hidden bar and not for the document count.
                  docs(2, 2, false)(t);
                  GetOptions().View.DocBar = 0;
              },
              6121, false, drNoReason },
            { "sort buttons while the bar is shown", docs(2, 2, false), 6132, true, drNoReason },
            { "no document", NoDocument, 6100, false, drNoDocument },
        });
}

TEST_F(ViewRulesTest, DocumentMapCommandsNameTheMissingHeadingLevels)
{
    // DocMapLevels is zero-based: 0 names Heading 1 only, 1 names Heading 1 or 2, and 3 covers
    // four levels. CanPromote is forced false so the promote case gets its own reason.
    const auto map = [](bool shown, int32_t items, int32_t levels) {
        return [=](CommandStateTest& t) {
            t.panels.DocMapShown = shown;
            t.panels.DocMapItems = items;
            t.panels.CanPromote = false;
            GetOptions().View.DocMapLevels = levels;
        };
    };
    RunCases(
        *this,
        {
            { "map hidden", map(false, 5, 8), 6570, false, drNoReason },
            { "no headings, one level shown", map(true, 0, 0), 6570, false, drNoHeading1 },
            { "no headings, two levels shown", map(true, 0, 1), 6571, false, drNoHeading1Or2 },
            { "no headings, four levels shown", map(true, 0, 3), 6580, false, drNoHeadingsToLevel },
            { "promote at level 1", map(true, 5, 8), 6582, false, drCannotPromoteHeading },
            { "demote", map(true, 5, 8), 6583, true, drNoReason },
            { "copy without the map",
              [&](CommandStateTest& t) {
                  // The document is opened before the map is set, so the copy command sees a
                  // document with the map hidden.
                  Doc(t);
                  map(false, 5, 8)(t);
              },
              6585, false, drNoReason },
            { "copy the placeholder of an empty map",
              [&](CommandStateTest& t) {
                  // An empty map that is shown still has its placeholder to copy, so copy is
                  // enabled with zero items.
                  Doc(t);
                  map(true, 0, 8)(t);
              },
              6585, true, drNoReason },
            { "expand levels without headings",
              [&](CommandStateTest& t) {
                  Doc(t);
                  map(true, 0, 8)(t);
              },
              6550, false, drNoReason },
        });
    // Runs after RunCases has called Reset; with DocMapLevels 3 the text names Heading 1 through
    // Heading 4, one level more than the stored value.
    panels.DocMapItems = 0;
    GetOptions().View.DocMapLevels = 3;
    EXPECT_FALSE(manager.IsCommandEnabled(6575));
    EXPECT_EQ(manager.GetDisabledReason(),
              "the document contains no paragraphs associated with the \"Heading 1\"..\"Heading "
              "4\" style");
}

TEST_F(ViewRulesTest, HeaderFooterCommandsNeedOneBeingEditedAndAnEarlierSection)
{
    // Lives for the whole test because the arrangers store its address in the document; it must
    // outlive RunCases.
    TField container;
    RunCases(*this,
             {
                 { "nothing edited", [](auto& t) { Doc(t); }, 7300, false, drNoHeaderFooter },
                 { "edited", [&](auto& t) { Doc(t).EditedHeaderFooter = &container; }, 7300, true,
                   drNoReason },
                 { "same as previous in the first section",
                   [&](auto& t) { Doc(t).EditedHeaderFooter = &container; }, 7340, false,
                   drFirstHeaderFooter },
                 { "no document", NoDocument, 7350, false, drNoDocument },
             });
}

// The outer rule keeps its own reason at depth 0; the inner test it runs writes at depth 1.
TEST_F(ViewRulesTest, ARuleThatTestsAnotherCommandKeepsItsOwnReason)
{
    // Nothing is kept in full screen. Neither depth holds a reason, so the reason text is empty.
    FullScreenKeeping(*this, 0);
    EXPECT_FALSE(manager.IsCommandEnabled(6075));
    EXPECT_EQ(manager.DisabledReasonAt(0), drNoReason);
    EXPECT_EQ(manager.DisabledReasonAt(1), drNoReason);
    EXPECT_EQ(manager.GetDisabledReason(), "");

    Reset();
    // Here depth 1 holds drPrintPreview from the inner test, yet the text stays empty, so
    // GetDisabledReason reads depth 0 alone.
    OpenDocument().PrintPreview = 1;
    GetOptions().View.ControlBoard = 1;
    EXPECT_FALSE(manager.IsCommandEnabled(6505));
    EXPECT_EQ(manager.DisabledReasonAt(0), drNoReason);
    EXPECT_EQ(manager.DisabledReasonAt(1), drPrintPreview);
    EXPECT_EQ(manager.GetDisabledReason(), "");
}

TEST_F(ViewRulesTest, WindowCommandsCountDocumentsAndWindowStates)
{
    // Opens one document window per count: normal, minimized, and minimized by minimize all. Only
    // the last kind lets restore run, as windows(1, 1, 0) shows.
    const auto windows = [](int normal, int minimized, int minimizedByAll) {
        return [=](CommandStateTest& t) {
            for (int i = 0; i < normal; ++i)
                t.OpenDocumentWithWindow();
            for (int i = 0; i < minimized; ++i)
                t.OpenDocumentWithWindow().Minimized = true;
            for (int i = 0; i < minimizedByAll; ++i) {
                FakeDocWindow& window = t.OpenDocumentWithWindow();
                window.Minimized = true;
                window.MinimizedByMinimizeAll = true;
            }
        };
    };
    // The window list ids step by one per window: one window enables 90105 but not 90106, and the
    // ninth of nine is 90105 + 8 = 90113.
    RunCases(
        *this,
        {
            { "minimize all without windows", NoDocument, 90060, false, drNoWindowsToMinimize },
            { "minimize all, all minimized", windows(0, 2, 0), 90060, false,
              drNoWindowsToMinimize },
            { "minimize all with a normal window", windows(1, 1, 0), 90060, true, drNoReason },
            { "restore, none minimized by minimize all", windows(1, 1, 0), 90080, false,
              drNoMinimizedWindows },
            { "restore after minimize all", windows(0, 0, 1), 90080, true, drNoReason },
            { "first window of one", windows(1, 0, 0), 90105, true, drNoReason },
            { "second window of one", windows(1, 0, 0), 90106, false, drNoReason },
            { "ninth window of nine", windows(9, 0, 0), 90113, true, drNoReason },
            { "restore a normal window", windows(1, 0, 0), 90160, false, drNoReason },
            { "minimize a normal window", windows(1, 0, 0), 90161, true, drNoReason },
            { "maximize a minimized window", windows(0, 1, 0), 90162, true, drNoReason },
            { "restore without a document", NoDocument, 90160, false, drNoDocument },
            { "side by side with one document", windows(1, 0, 0), 90400, false,
              drFewerThanTwoDocuments },
            { "side by side with two", windows(2, 0, 0), 90400, true, drNoReason },
            { "other window command without a document", NoDocument, 90200, false, drNoDocument },
        });
}

TEST_F(ViewRulesTest, HelpCommandsAreEnabledButTheOnlineOneNeedsTheInternetLibrary)
{
    // The online command is refused without a reason text until the library is marked loaded.
    EXPECT_TRUE(manager.IsCommandEnabled(100000));
    EXPECT_FALSE(manager.IsCommandEnabled(101210));
    EXPECT_EQ(manager.GetDisabledReason(), "");
    SetInternetLibraryLoaded(true);
    EXPECT_TRUE(manager.IsCommandEnabled(101210));
    // The loaded flag is global, so it is cleared again for tests that run later in the same
    // process.
    SetInternetLibraryLoaded(false);
}

TEST_F(ViewRulesTest, MenuSeparatorsAndRowBreaksStayDisabled)
{
    // Separators and row breaks are refused even while a document is open.
    OpenDocument();
    EXPECT_FALSE(manager.IsCommandEnabled(cmMenuSeparator));
    EXPECT_FALSE(manager.IsCommandEnabled(cmMenuRowBreak));
}

} // namespace
