/*
 * Tests the View command executor's display switches, screen elements, toolbar and Document Bar
 * settings, zoom, document map, Control Board pages, view modes, white space and Spotlight.
 * TViewMainForm counts what the commands ask of the main window, and TFakeViewServices counts
 * dialogs and logs board and map calls. TRecordingExecutor takes the File range so commands passed
 * on are recorded rather than run. The fixture lists its document with the dispatcher without
 * handing over ownership, installs the manager and services and restores options and both view
 * records afterwards. Tests run ids through the manager and check options, document state and
 * these counters.
 */
#include "commands/ViewCommands.h"

#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/ViewServices.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/core/CoreBackedWindow.h"
#include "editing/OperationTestSupport.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "model/HeadingList.h"
#include "layout/ViewFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using V = TViewOptions;

// A main window that records what the View commands ask of it.
class TViewMainForm : public TRecordingMainForm
{
public:
    void UpdateUI() override { ++Refreshes; }
    // DocBarScrolls counts only the rebuilds asked to scroll to the active document.
    void RequestDocBarRebuild(bool scrollToActive) override
    {
        ++DocBarRebuilds;
        DocBarScrolls += scrollToActive ? 1 : 0;
    }
    void RequestToolbarRebuild() override { ++ToolbarRebuilds; }
    void ApplyToolbarSettings() override { ++ToolbarSettingsApplied; }
    void InvalidateToolbarBand() override { ++BandInvalidations; }
    void MarkClipPreviewsStale() override { ++ClipPreviewsStale; }
    void ToggleFullScreen() override { ++FullScreenToggles; }
    // Every requested control is logged; the return follows BandHasControl, so a test chooses
    // whether the band offers the control.
    bool ActivateBandCommandControl(int32_t command) override
    {
        ActivatedControls.push_back(command);
        return BandHasControl;
    }
    uint8_t MouseTool() const override { return Tool; }

    // What was asked since the last Forget.
    void Forget()
    {
        Refreshes = DocBarRebuilds = DocBarScrolls = ToolbarRebuilds = ToolbarSettingsApplied =
            BandInvalidations = ClipPreviewsStale = FullScreenToggles = 0;
        ActivatedControls.clear();
    }

    int32_t Refreshes { 0 };
    int32_t DocBarRebuilds { 0 };
    int32_t DocBarScrolls { 0 };
    int32_t ToolbarRebuilds { 0 };
    // The style change makes the program follow the other style's settings at once.
    int32_t ToolbarSettingsApplied { 0 };
    int32_t BandInvalidations { 0 };
    int32_t ClipPreviewsStale { 0 };
    int32_t FullScreenToggles { 0 };
    std::vector<int32_t> ActivatedControls;
    bool BandHasControl { false };
    uint8_t Tool { mtNormal };
};

// The zoom and Spotlight dialogs and a Control Board, as scripted.
class TFakeViewServices : public TViewServices
{
public:
    // The zoom and Spotlight dialogs are always on offer; the Control Board's existence and
    // visibility both follow BoardExists.
    bool HasZoomDialog() const override { return true; }
    void ShowZoomDialog() override { ++ZoomDialogs; }
    bool HasSpotlightSettings() const override { return true; }
    // The scripted result lets a test cancel the settings dialog.
    bool EditSpotlightSettings() override
    {
        ++SpotlightDialogs;
        return AcceptSpotlight;
    }
    bool HasControlBoard() const override { return BoardExists; }
    bool IsControlBoardVisible() const override { return BoardExists; }
    void LayoutControlBoard() override { ++BoardLayouts; }
    void ShowControlBoardPage(int32_t page) override { ShownPages.push_back(page); }
    void RepaintControlBoardPage() override { ++PageRepaints; }
    // Map calls are logged as words in call order, so a test can compare the whole log against one
    // expected call.
    void RebuildDocMap() override { MapCalls.push_back("rebuild"); }
    void ExpandDocMap(bool expand) override
    {
        MapCalls.push_back(expand ? "expand" : "collapse");
    }
    void DeleteHeadings(bool withText) override
    {
        MapCalls.push_back(withText ? "delete with text" : "delete");
    }
    void ConvertHeadingsToBodyText() override { MapCalls.push_back("body text"); }
    void SelectHeadings(bool withText) override
    {
        MapCalls.push_back(withText ? "select with text" : "select");
    }
    // The sign of delta picks the word: negative logs promote, zero or positive logs demote.
    void ShiftHeadingLevels(int32_t delta) override
    {
        MapCalls.push_back(delta < 0 ? "promote" : "demote");
    }
    void CopyDocMapOutline() override { MapCalls.push_back("copy"); }

    int32_t ZoomDialogs { 0 };
    int32_t SpotlightDialogs { 0 };
    bool AcceptSpotlight { true };
    bool BoardExists { false };
    int32_t BoardLayouts { 0 };
    std::vector<int32_t> ShownPages;
    int32_t PageRepaints { 0 };
    std::vector<std::string> MapCalls;
};

// A shown document map of headings that can move either way.
class TShownMap : public TPanelServices
{
public:
    // Reports a shown map of three items whose levels can always shift, so the map commands become
    // available.
    bool IsDocMapShown() const override { return true; }
    int32_t DocMapItemCount() const override { return 3; }
    bool CanShiftDocMapLevels(int32_t) const override { return true; }
};

// Records the commands of another range that a View command runs.
class TRecordingExecutor : public TCommandExecutor
{
public:
    // Claims every id and only records it, so nothing passed to the File range actually runs.
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// The window whose own logic zooms about the view's centre.
class TWindowWithLogic : public TCoreBackedWindow<TFakeDocForm>, public TDocFormHost
{
public:
    // The core is built with the document and this window as its host; the host overrides report
    // zero widths and ignore hints.
    TWindowWithLogic(TDoc& doc, int32_t width, int32_t height)
        : TCoreBackedWindow(doc, width, height), m_core(doc, *this)
    {}
    // Handing out a real TDocFormCore lets zoom steps go through the window's own logic, unlike
    // the plain fake form.
    TDocFormCore* FormCore() override { return &m_core; }
    int32_t HintTextWidth(const std::u16string&) const override { return 0; }
    int32_t ScreenWidth() const override { return 0; }
    void ShowThumbHint(const std::u16string&) override {}
    void HideThumbHint() override {}

private:
    TDocFormCore m_core;
};

// The View executor with a real command manager, on a document of five pages shown in a
// window of 1000 x 600 pixels and listed among the open documents.
class ViewCommandsTest : public ViewTest
{
protected:
    ViewCommandsTest()
        : m_savedOptions(GetOptions()), m_savedNormal(GetOptionsHolder().NormalView),
          m_savedPreview(GetOptionsHolder().PreviewView)
    {
        // Five pages of 300 x 400 are paginated and arranged before any command runs.
        MakePages(300, 400, 5);
        PaginateAll();
        doc.ArrangePages();
        // The fixture owns the document: the list only borrows it.
        GetDocDispatcher().Documents.emplace_back(&doc);
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::View, &executor);
        // Commands the View executor passes to the File range end up in others.Ran.
        manager.SetExecutor(TCommandRange::File, &others);
        SetCommandManager(&manager);
        SetViewServices(&services);
    }
    ~ViewCommandsTest() override
    {
        SetViewServices(nullptr);
        SetCommandManager(nullptr);
        SetActiveDoc(nullptr);
        // Each entry is released before the list is cleared, so the list never deletes a document
        // it only borrowed, the fixture's own included.
        for (auto& listed : GetDocDispatcher().Documents)
            (void)listed.release();
        GetDocDispatcher().Documents.clear();
        GetOptions() = m_savedOptions;
        GetOptionsHolder().NormalView = m_savedNormal;
        GetOptionsHolder().PreviewView = m_savedPreview;
    }

    void Run(int32_t id) { manager.ExecuteCommand(id); }

    TViewMainForm mainForm;
    TFakeViewServices services;
    TViewCommands executor;
    TRecordingExecutor others;
    TCommandManager manager;

private:
    TOptions m_savedOptions;
    TViewOptionRecord m_savedNormal;
    TViewOptionRecord m_savedPreview;
};

TEST_F(ViewCommandsTest, DisplaySwitchesFlipTheirBitAndAskForTheirMarks)
{
    struct Case
    {
        int32_t Id;
        uint16_t Bit;
        int32_t ClipPreviewsStale;
        int32_t DocBarRebuilds;
        int32_t DocBarScrolls;
    };
    // Each case starts from Flags == vfSpecialSymbols and expects that value XOR its bit after one
    // run; for cmSpecialSymbols itself that leaves 0. The other columns are the marks asked for:
    // stale clip previews for special symbols, a Document Bar rebuild for vfDocBarFileExts, and a
    // rebuild that also scrolls for vfDocBarSorted.
    const Case cases[] = {
        { cmSpecialSymbols, V::vfSpecialSymbols, 1, 0, 0 },
        { 6020, V::vfMarginBorders, 0, 0, 0 },
        { 6131, V::vfDocBarFileExts, 0, 1, 0 },
        { 6132, V::vfDocBarSorted, 0, 1, 1 },
        { 6510, V::vfControlBoardPreviews, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        GetOptions().View.Flags = V::vfSpecialSymbols;
        mainForm.Forget();
        Run(c.Id);
        EXPECT_EQ(GetOptions().View.Flags, V::vfSpecialSymbols ^ c.Bit);
        EXPECT_EQ(mainForm.ClipPreviewsStale, c.ClipPreviewsStale);
        EXPECT_EQ(mainForm.DocBarRebuilds, c.DocBarRebuilds);
        EXPECT_EQ(mainForm.DocBarScrolls, c.DocBarScrolls);
        // The main window shows the change at once.
        EXPECT_GE(mainForm.Refreshes, 1);
        // The second run must restore the starting flags.
        Run(c.Id);
        EXPECT_EQ(GetOptions().View.Flags, V::vfSpecialSymbols);
    }
}

TEST_F(ViewCommandsTest, AMaximizedWindowRepaintsAloneOtherwiseEveryViewIsRefreshed)
{
    form.Maximized = true;
    // Arrangements are compared against the count before the first run in both halves.
    const int32_t arrangements = form.Arrangements;
    int32_t paints = form.Paints;
    Run(cmSpecialSymbols);
    EXPECT_EQ(form.Arrangements, arrangements);
    EXPECT_GT(form.Paints, paints);

    form.Maximized = false;
    Run(cmSpecialSymbols);
    EXPECT_GT(form.Arrangements, arrangements);
}

TEST_F(ViewCommandsTest, ScreenElementsAreKeptInTheRecordOfTheDocumentsViewMode)
{
    struct Case
    {
        const char* Name;
        bool PrintPreview;
        int32_t Id;
        uint8_t V::*Live;
        uint8_t TViewOptionRecord::*Stored;
        uint8_t Before;
        uint8_t After;
    };
    // Live and Stored are member pointers selecting the option and the record field each case
    // checks. The cases treat ScrollBars as bits, 1 horizontal and 2 vertical: both (3) becomes 2
    // without the horizontal and 1 without the vertical, and none (0) becomes 2.
    const Case cases[] = {
        { "ruler in print preview", true, 6060, &V::Ruler, &TViewOptionRecord::Ruler, 0, 1 },
        { "ruler in print layout", false, 6060, &V::Ruler, &TViewOptionRecord::Ruler, 1, 0 },
        { "vertical ruler", false, 6065, &V::VerticalRuler, &TViewOptionRecord::VerticalRuler, 0,
          1 },
        { "horizontal scroll bar of both", false, 6080, &V::ScrollBars,
          &TViewOptionRecord::ScrollBars, 3, 2 },
        { "vertical scroll bar of both", false, 6081, &V::ScrollBars,
          &TViewOptionRecord::ScrollBars, 3, 1 },
        { "vertical scroll bar of none", true, 6081, &V::ScrollBars, &TViewOptionRecord::ScrollBars,
          0, 2 },
    };
    TOptionsHolder& holder = GetOptionsHolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.PrintPreview = c.PrintPreview ? 1 : 0;
        doc.ZoomMode = 3; // whole page: the horizontal scroll bar is on offer
        // Both records start empty so the other mode's record can be compared against a default
        // one.
        holder.NormalView = {};
        holder.PreviewView = {};
        GetOptions().View.*c.Live = c.Before;
        const int32_t arrangements = form.Arrangements;

        Run(c.Id);

        EXPECT_EQ(GetOptions().View.*c.Live, c.After);
        // The record written is PreviewView in print preview and NormalView otherwise.
        TViewOptionRecord& own = c.PrintPreview ? holder.PreviewView : holder.NormalView;
        const TViewOptionRecord& other = c.PrintPreview ? holder.NormalView : holder.PreviewView;
        EXPECT_EQ(own.*c.Stored, c.After);
        EXPECT_EQ(other, TViewOptionRecord {}) << "the other mode's record stays as it was";
        EXPECT_GT(form.Arrangements, arrangements) << "every view is refreshed";
    }
}

TEST_F(ViewCommandsTest, TheStatusBarIsStoredAndRebuildsTheBarsInsteadOfTheViews)
{
    GetOptions().View.StatusBar = 1;
    const int32_t arrangements = form.Arrangements;
    // The status bar is stored in the normal record and rebuilds the toolbars and Document Bar
    // once, with no arrangement of the views.
    Run(6140);
    EXPECT_EQ(GetOptions().View.StatusBar, 0);
    EXPECT_EQ(GetOptionsHolder().NormalView.StatusBar, 0);
    EXPECT_EQ(mainForm.ToolbarRebuilds, 1);
    EXPECT_EQ(mainForm.DocBarRebuilds, 1);
    EXPECT_EQ(form.Arrangements, arrangements);
}

TEST_F(ViewCommandsTest, ToolbarAndDocumentBarSettingsAndTheMarksTheyRequest)
{
    struct Case
    {
        const char* Name;
        uint8_t ToolbarsBefore;
        int32_t Id;
        uint8_t V::*Option;
        uint8_t Value;
        int32_t BandInvalidations;
        int32_t ToolbarRebuilds;
        int32_t DocBarRebuilds;
    };
    // Each case gives the resulting option value and the marks expected; auto-hiding from shown
    // toolbars (1 to 2) invalidates the band once and rebuilds the Document Bar once.
    const Case cases[] = {
        { "auto-hide", 1, 6072, &V::Toolbars, 2, 1, 0, 1 },
        { "show after auto-hide", 2, 6071, &V::Toolbars, 1, 1, 0, 1 },
        { "hide", 1, 6070, &V::Toolbars, 0, 0, 0, 1 },
        { "toolbars at the right", 1, 6077, &V::ToolbarAlign, 2, 0, 1, 1 },
        { "classic toolbars", 1, 6079, &V::ToolbarStyle, 1, 0, 0, 0 },
        { "Document Bar at the left", 1, 6123, &V::DocBarAlign, 3, 0, 1, 1 },
        { "Document Bar embedded", 1, 6120, &V::DocBarAlign, 0, 0, 1, 1 },
        { "Document Bar hidden", 1, 6100, &V::DocBar, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Options are reset per case, then vfDocBarHideForOneDoc is removed from the defaults, so
        // the expected counts do not depend on it.
        GetOptions().View = TViewOptions {};
        GetOptions().View.Flags &= static_cast<uint16_t>(~V::vfDocBarHideForOneDoc);
        GetOptions().View.Toolbars = c.ToolbarsBefore;
        mainForm.Forget();
        Run(c.Id);
        EXPECT_EQ(GetOptions().View.*c.Option, c.Value);
        EXPECT_EQ(mainForm.BandInvalidations, c.BandInvalidations);
        EXPECT_EQ(mainForm.ToolbarRebuilds, c.ToolbarRebuilds);
        EXPECT_EQ(mainForm.DocBarRebuilds, c.DocBarRebuilds);
        // Only the classic toolbar style case applies the toolbar settings.
        EXPECT_EQ(mainForm.ToolbarSettingsApplied, c.Id == 6079 ? 1 : 0);
    }
}

TEST_F(ViewCommandsTest, ZoomPresetsRunTheZoomValueCommand)
{
    struct Case
    {
        int32_t Id;
        uint8_t Mode;
    };
    const Case cases[] = { { 6170, 1 }, { 6171, 2 }, { 6172, 3 }, { 6173, 4 }, { 6174, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        // Every case starts at zoom 150 in mode 0, so a reached mode comes from that case's run.
        doc.SetZoomState(150, 0);
        Run(c.Id);
        EXPECT_EQ(doc.ZoomMode, c.Mode);
    }
    // The last case leaves mode 0, and the zoom it sets is 100.
    EXPECT_EQ(doc.VertZoom, 100);
}

TEST_F(ViewCommandsTest, ZoomStepsAreTenPercentAboutTheViewsCentre)
{
    TWindowWithLogic window(doc, 1000, 600);
    // The window with logic replaces the fake form for this test and is swapped back at the end;
    // EXPECTs do not return, so the swap always runs.
    doc.DocForm = &window;
    doc.SetZoomState(100, 0);
    Run(6196);
    EXPECT_EQ(doc.VertZoom, 110);
    // Two steps down from 110 give 90, so a step is ten points: ten percent of the current zoom
    // would give 99 and then 89.
    Run(6195);
    Run(6195);
    EXPECT_EQ(doc.VertZoom, 90);
    doc.DocForm = &form;
}

TEST_F(ViewCommandsTest, OpeningTheZoomListFallsBackToTheDialogOnlyWhereToolbarsAre)
{
    struct Case
    {
        const char* Name;
        uint8_t Toolbars;
        bool BandHasControl;
        size_t Activations;
        int32_t Dialogs;
    };
    // Shown toolbars (1) with the control activate it and open no dialog, and without it fall back
    // to the dialog. Auto-hidden toolbars (2) try the band, then open the dialog. No toolbars (0)
    // do neither, whatever the band holds.
    const Case cases[] = {
        { "the band's zoom list", 1, true, 1, 0 },
        { "a band without one", 1, false, 1, 1 },
        { "auto-hidden toolbars", 2, false, 1, 1 },
        { "no toolbars", 0, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GetOptions().View.Toolbars = c.Toolbars;
        mainForm.Forget();
        mainForm.BandHasControl = c.BandHasControl;
        services.ZoomDialogs = 0;
        Run(6160);
        EXPECT_EQ(mainForm.ActivatedControls.size(), c.Activations);
        // Every activation must ask for the same control id.
        for (int32_t control : mainForm.ActivatedControls)
            EXPECT_EQ(control, 206100);
        EXPECT_EQ(services.ZoomDialogs, c.Dialogs);
    }
}

TEST_F(ViewCommandsTest, CommandsWhoseWindowIsAbsentStayDisabled)
{
    // Without view services the dialog commands have nowhere to show their windows.
    SetViewServices(nullptr);
    GetOptions().View.Spotlight |= 0x80;
    EXPECT_FALSE(manager.IsCommandEnabled(cmShowZoomDialog));
    EXPECT_FALSE(manager.IsCommandEnabled(cmSpotlightSettings));
    // The Spotlight asks for its settings first: without them it cannot switch on.
    EXPECT_FALSE(manager.IsCommandEnabled(cmSpotlight));
    GetOptions().View.Spotlight &= static_cast<uint16_t>(~0x80);
    EXPECT_TRUE(manager.IsCommandEnabled(cmSpotlight));
    // The map's own commands wait for the map.
    EXPECT_FALSE(manager.IsCommandEnabled(cmExpandDocMap));
    EXPECT_FALSE(manager.IsCommandEnabled(cmCopyDocMap));
}

TEST_F(ViewCommandsTest, DocumentMapCommandsRunTheMap)
{
    TShownMap map;
    SetPanelServices(&map);
    // The guard uninstalls the map even when an expectation fails.
    const TScopeGuard restore([] { SetPanelServices(nullptr); });
    struct Case
    {
        int32_t Id;
        const char* Call;
    };
    const Case cases[] = {
        { 6550, "expand" },        { 6551, "collapse" },       { 6570, "delete" },
        { 6571, "delete with text" }, { 6575, "body text" },   { 6580, "select" },
        { 6581, "select with text" }, { 6582, "promote" },     { 6583, "demote" },
        { 6585, "copy" },
    };
    // Each id must produce exactly one map call and one main-window refresh.
    for (const Case& c : cases) {
        services.MapCalls.clear();
        mainForm.Forget();
        Run(c.Id);
        EXPECT_EQ(services.MapCalls, std::vector<std::string> { c.Call }) << c.Id;
        EXPECT_EQ(mainForm.Refreshes, 1) << c.Id;
    }
}

TEST_F(ViewCommandsTest, ShowingOtherLevelsUnselectsTheHeadingsOfEveryDocument)
{
    TDoc other;
    auto& documents = GetDocDispatcher().Documents;
    documents.emplace_back(&other);
    // The guard releases the borrowed pointer before popping it, so the list never deletes the
    // stack document.
    const TScopeGuard unlist([&documents] {
        (void)documents.back().release();
        documents.pop_back();
    });
    // Both documents get two headings with the second one selected, so the test can see every
    // document cleared, not just the active one.
    for (TDoc* each : { &doc, &other }) {
        each->Panels.Headings = std::make_unique<TDocMapItems>();
        each->Panels.Headings->Items.resize(2);
        each->Panels.Headings->Items[1].Selected = true;
    }
    GetOptions().View.DocMapLevels = 8;
    Run(6521);
    EXPECT_EQ(GetOptions().View.DocMapLevels, 1);
    EXPECT_EQ(doc.Panels.Headings->SelectedCount(), 0);
    EXPECT_EQ(other.Panels.Headings->SelectedCount(), 0);
    // The map is rebuilt once, whichever document it shows.
    EXPECT_EQ(services.MapCalls, std::vector<std::string> { "rebuild" });
}

TEST_F(ViewCommandsTest, HidingAndShowingControlBoardPages)
{
    constexpr uint32_t all = V::AllControlBoardPages;
    struct Case
    {
        const char* Name;
        bool Board;
        uint32_t HiddenBefore;
        int32_t CurrentBefore;
        int32_t Id;
        uint32_t HiddenAfter;
        int32_t CurrentAfter;       // the option, without a board
        std::vector<int32_t> Shown; // the pages an existing board shows
        int32_t Repaints;
    };
    // The first case hides the only shown page, 3; the page set would be empty, so page 0 is shown
    // and made current instead. On a board, hiding the current page 1 shows page 2, the lowest
    // still shown, while the option keeps 1. Hiding another page only repaints the current one.
    // Showing a page makes it current in the option without a board, or shows it on an existing
    // board.
    const Case cases[] = {
        { "hiding the last shown page brings page 0 back",
          false,
          all & ~(1u << 3),
          3,
          6473,
          all & ~1u,
          0,
          {},
          0 },
        { "hiding the current page moves to the lowest shown", true, 1u, 1, 6471, 3u, 1, { 2 }, 0 },
        { "hiding another page repaints the current one", true, 0u, 4, 6476, 1u << 6, 4, {}, 1 },
        { "showing a page without a board makes it current",
          false,
          1u << 5,
          0,
          6475,
          0u,
          5,
          {},
          0 },
        { "showing a page on the board", true, 1u << 5, 0, 6475, 0u, 0, { 5 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        V& view = GetOptions().View;
        view.HiddenControlBoardPages = c.HiddenBefore;
        view.ControlBoardPage = c.CurrentBefore;
        // Services are reset per case so counters and page logs start empty.
        services = {};
        services.BoardExists = c.Board;
        Run(c.Id);
        EXPECT_EQ(view.HiddenControlBoardPages, c.HiddenAfter);
        EXPECT_EQ(view.ControlBoardPage, c.CurrentAfter);
        EXPECT_EQ(services.ShownPages, c.Shown);
        EXPECT_EQ(services.PageRepaints, c.Repaints);
        // An existing board is laid out once per command.
        EXPECT_EQ(services.BoardLayouts, c.Board ? 1 : 0);
    }
}

TEST_F(ViewCommandsTest, ClosingTheControlBoardEndsTheFormatPicker)
{
    GetOptions().View.ControlBoard = 1;
    mainForm.Tool = mtFormatPicker;
    // Closing the board while the format picker is the mouse tool passes one command to the File
    // range.
    Run(6500);
    EXPECT_EQ(GetOptions().View.ControlBoard, 0);
    EXPECT_EQ(others.Ran, std::vector<int32_t> { 700 });

    Run(6500);
    EXPECT_EQ(GetOptions().View.ControlBoard, 1);
    EXPECT_EQ(others.Ran.size(), 1u) << "opening the board keeps the tool";
}

TEST_F(ViewCommandsTest, ViewModesSwitchTheDocument)
{
    struct Case
    {
        int32_t Id;
        uint8_t Mode;
    };
    const Case cases[] = { { 8100, 1 }, { 8102, 2 }, { 8101, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        // The flag is set before every run so each mode switch starts from the same document
        // state.
        doc.SetFlag(dfDraftAreaValid, true);
        Run(c.Id);
        EXPECT_EQ(doc.ViewMode, c.Mode);
        EXPECT_EQ(manager.GetCommandCheckState(c.Id), csChecked);
    }
}

TEST_F(ViewCommandsTest, WhiteSpaceKeepsTheLastVisiblePageWhereItStood)
{
    // Pages full of lines: hiding the white space leaves more than a view of text.
    RestartDocument();
    SetPageSize(300, 400);
    AddLines(200);
    doc.ResetPagination();
    PaginateAll();
    ASSERT_GT(doc.PageCount(), 6);
    // Whole pages a row, so hiding white space changes the page positions noticeably.
    doc.ZoomMode = 1; // one page a row, as tall as the view is wide
    doc.ArrangePages();
    doc.SetScrollY(doc.GetPageRect(2).Top + 100);
    // The last visible page and its distance from the top of the view are recorded; the commands
    // must keep that distance while the page itself moves.
    const int32_t page = doc.LastVisiblePage();
    const int32_t onScreen = doc.GetPageRect(page).Top - doc.ScrollOrigin.Y;
    const int32_t topBefore = doc.GetPageRect(page).Top;

    Run(cmHideShowWhiteSpace);
    EXPECT_TRUE(GetOptions().View.Has(V::vfHideWhiteSpace));
    EXPECT_NE(doc.GetPageRect(page).Top, topBefore) << "the pages moved up";
    EXPECT_EQ(doc.GetPageRect(page).Top - doc.ScrollOrigin.Y, onScreen);
    // The painting state must not be left set once the command finishes.
    EXPECT_FALSE(GetDocDispatcher().Has(TDocDispatcher::ddPainting));

    Run(cmHideShowWhiteSpace);
    EXPECT_FALSE(GetOptions().View.Has(V::vfHideWhiteSpace));
    // Showing the white space again returns the page to its old position with the same on-screen
    // offset.
    EXPECT_EQ(doc.GetPageRect(page).Top, topBefore);
    EXPECT_EQ(doc.GetPageRect(page).Top - doc.ScrollOrigin.Y, onScreen);
}

TEST_F(ViewCommandsTest, SpotlightAsksForItsSettingsBeforeSwitchingOn)
{
    // With this Spotlight value, switching on first asks for settings.
    GetOptions().View.Spotlight = 0x80;
    services.AcceptSpotlight = false;
    Run(cmSpotlight);
    EXPECT_FALSE(doc.IsSpotlightOn()) << "cancelled";
    EXPECT_EQ(services.SpotlightDialogs, 1);

    services.AcceptSpotlight = true;
    Run(cmSpotlight);
    EXPECT_TRUE(doc.IsSpotlightOn());
    Run(cmCloseSpotlight);
    EXPECT_FALSE(doc.IsSpotlightOn());
    EXPECT_EQ(services.SpotlightDialogs, 2) << "switching off asks nothing";

    // With a zero value no settings are asked for, and the dialog count stays at 2.
    GetOptions().View.Spotlight = 0;
    Run(cmSpotlight);
    EXPECT_TRUE(doc.IsSpotlightOn());
    EXPECT_EQ(services.SpotlightDialogs, 2);
}

TEST_F(ViewCommandsTest, SpotlightThatCentresScrollsBackByHalfAScreenWhenSwitchedOff)
{
    // A centred Spotlight makes the document taller while it is on.
    GetOptions().View.Spotlight = V::soCentred;
    Run(cmSpotlight);
    ASSERT_TRUE(doc.IsSpotlightOn());
    const int32_t heightOn = doc.DocHeight;
    // Scrolled past half a screen, so switching off can scroll back visibly.
    doc.SetScrollY(1000);
    Run(cmSpotlight);
    EXPECT_FALSE(doc.IsSpotlightOn());
    EXPECT_LT(doc.DocHeight, heightOn) << "the room for centring is gone";
    EXPECT_LT(doc.ScrollOrigin.Y, 1000);
}

TEST_F(ViewCommandsTest, FullScreenIsTheMainWindows)
{
    // Full screen is only asked of the main window, followed by one refresh.
    Run(cmFullScreenMode);
    EXPECT_EQ(mainForm.FullScreenToggles, 1);
    EXPECT_EQ(mainForm.Refreshes, 1);
}

} // namespace
