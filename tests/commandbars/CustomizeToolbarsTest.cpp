/*
 * Tests the toolbar customization dialog over a toolbar manager and a scripted message presenter
 * that the fixture installs for each test and removes afterwards. Each test opens the dialog
 * through Open, which wires hooks that count applies and report shown toolbars, minimum widths,
 * toolbars brought into view and commands with pictures. The test then drives the dialog through
 * its setters, Tick and Close, and checks the band or classic settings and the view options. The
 * fixture starts every test from tool bands at the top with the Document Bar on at align 2, and
 * puts back the options it found. Tick rebuilds the whole check list from the current view, so the
 * view must have been refreshed after each change before the next Tick.
 */
#include "commandbars/CustomizeToolbars.h"

#include "commandbars/ToolbarManager.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Answer the scripted presenter returns. Tests set mrNo to check a refusal, and the constructor
// resets it to mrYes.
int32_t g_answer = mrYes;
// Counts the questions the presenter was asked, so a test can check that the dialog asked exactly
// once.
int g_questions = 0;

// Installed as the message presenter. Any text other than the restore-defaults question fails the
// test; otherwise it counts the question and returns the scripted answer.
int32_t ScriptedAnswer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    EXPECT_EQ(text, RestoreDefaultsQuestion);
    ++g_questions;
    return g_answer;
}

// Linear search. The command lists in these tests are short, so order and speed do not matter.
bool Contains(const std::vector<int32_t>& list, int32_t command)
{
    return std::find(list.begin(), list.end(), command) != list.end();
}

// A dialog opened over a toolbar manager of its own, with the options as they were
// restored afterwards; the hooks count the applies and report a band that shows the
// toolbars of `shown`.
class CustomizeToolbarsTest : public ::testing::Test
{
protected:
    // The manager and presenter are installed before any dialog exists. Fixing the style,
    // alignment and Document Bar place makes expectations such as DocBarAlign 2 hold in every test
    // unless the test changes them.
    CustomizeToolbarsTest()
    {
        SetToolbarManager(&m_manager);
        SetMessagePresenter(ScriptedAnswer);
        g_answer = mrYes;
        g_questions = 0;
        view().ToolbarStyle = lkToolBands;
        view().ToolbarAlign = 0;
        view().DocBar = 1;
        view().DocBarAlign = 2;
    }

    // Clears the globals before the members they point to are destroyed, then restores the options
    // saved before the constructor body ran.
    ~CustomizeToolbarsTest() override
    {
        SetMessagePresenter(nullptr);
        SetToolbarManager(nullptr);
        GetOptions().View = m_savedView;
    }

    // Shorthand for the global view options, which both the dialog and the tests edit.
    static TViewOptions& view() { return GetOptions().View; }

    // Builds a new dialog each call. The hooks capture this, so they read the fields when called:
    // changing shown or minWidth after Open still takes effect. Refresh is run once so View()
    // holds the items before the first Tick.
    TCustomizeToolbars& Open()
    {
        TCustomizeToolbars::THooks hooks;
        hooks.Apply = [this] { ++applies; };
        hooks.ShownToolbars = [this] { return shown; };
        hooks.MinWidth = [this](size_t) { return minWidth; };
        hooks.BringIntoView = [this](size_t toolbar) { broughtIntoView.push_back(toolbar); };
        hooks.HasPicture = [this](int32_t command) { return !Contains(withoutPicture, command); };
        // Assigning the new dialog destroys the previous one only after the new one is built.
        // Loops that call Open per case therefore always get a fresh dialog.
        m_dialog = std::make_unique<TCustomizeToolbars>(m_manager, view(), std::move(hooks));
        m_dialog->Refresh();
        return *m_dialog;
    }

    // Settings of the tool-band style; classic() returns those of the classic style, and tests
    // check that edits stay in one.
    TToolbarSettings& bands() { return m_manager.ToolBandSettings(); }
    TToolbarSettings& classic() { return m_manager.ClassicSettings(); }

    // Ticks as the list shows them now, with the item of the toolbar set to `on`.
    std::vector<bool> ChecksWith(uint8_t toolbar, bool on) const
    {
        std::vector<bool> checks;
        // Grayed and Unchecked items both count as unticked; only the clicked toolbar's item takes
        // the new state.
        for (const TCustomizeBarItem& item : m_dialog->View().Items)
            checks.push_back(item.Toolbar == toolbar ? on : item.Check == TBarCheck::Checked);
        return checks;
    }

    // Returns the item's position, or -1 when the toolbar is not listed in the current style. In
    // the band list toolbars 0 to 9 come first in order, so tests also index Items by toolbar id.
    int32_t ItemOf(uint8_t toolbar) const
    {
        const auto& items = m_dialog->View().Items;
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const TCustomizeBarItem& i) { return i.Toolbar == toolbar; });
        return found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
    }

    // Acts like a click on one checkbox: the full new check list plus the clicked index, then a
    // refresh so the next ChecksWith sees the result.
    void Tick(uint8_t toolbar, bool on)
    {
        m_dialog->ChangeBarChecks(ChecksWith(toolbar, on), ItemOf(toolbar));
        m_dialog->Refresh();
    }

    // Number of times the Apply hook ran; tests compare it with a value taken before the step
    // under test.
    int applies { 0 };
    // Bit mask of shown toolbars, bit n for toolbar n, returned by the ShownToolbars hook.
    uint32_t shown { 0 };
    // Width the MinWidth hook reports for any toolbar.
    int32_t minWidth { 40 };
    std::vector<size_t> broughtIntoView;
    // Commands for which HasPicture reports false.
    std::vector<int32_t> withoutPicture;

private:
    // A member initializer runs before the constructor body, so this holds the options as they
    // were before the fixture changed them.
    const TViewOptions m_savedView = GetOptions().View;
    // Declared before m_dialog, so the dialog built over it is destroyed first.
    TToolbarManager m_manager;
    std::unique_ptr<TCustomizeToolbars> m_dialog;
};

// Each case starts from reset band settings and a new dialog. The change must report whether the
// view needs a refresh, set its value, mark the bands customized, apply exactly once, enable
// Restore Default and leave classic untouched. Button size -1 falls back to bsSmall; colour entry
// 3 stores 0xA0FFFF.
TEST_F(CustomizeToolbarsTest, EachOptionControlChangesTheCurrentSettingsLive)
{
    struct Case
    {
        const char* control;
        std::function<bool(TCustomizeToolbars&)> change;
        std::function<bool(const TToolbarSettings&)> changed;
        bool refreshes;
    };
    const Case cases[] = {
        { "context bars", [](auto& d) { return d.SetCustomizeContextBars(true); },
          [](const auto& s) { return s.CustomizeContextBars; }, true },
        { "button size", [](auto& d) { return d.SetButtonSize(bsLarge); },
          [](const auto& s) { return s.ButtonSize == bsLarge; }, true },
        { "no button size chosen", [](auto& d) { return d.SetButtonSize(-1); },
          [](const auto& s) { return s.ButtonSize == bsSmall; }, true },
        { "spacing", [](auto& d) { return d.SetCompactSpacing(false); },
          [](const auto& s) { return !s.CompactSpacing; }, true },
        { "banners", [](auto& d) { return d.SetShowBanners(false); },
          [](const auto& s) { return !s.ShowBanners; }, false },
        { "tooltips", [](auto& d) { return d.SetAdvancedTooltips(false); },
          [](const auto& s) { return !s.AdvancedTooltips; }, false },
        { "rows", [](auto& d) { return d.SetCommandRows(5); },
          [](const auto& s) { return s.CommandRows == 5; }, false },
        { "brightness", [](auto& d) { return d.SetIconBrightness(4); },
          [](const auto& s) { return s.IconBrightness == 4; }, false },
        { "colour", [](auto& d) { return d.SetBackgroundColor(3); },
          [](const auto& s) { return s.BackgroundColor == 0xA0FFFF; }, false },
    };
    for (const Case& c : cases) {
        // Without this, the previous case's Customized flag and value would make the checks pass
        // vacuously.
        bands().Reset();
        TCustomizeToolbars& dialog = Open();
        // applies accumulates across cases, so only the difference is checked.
        const int before = applies;
        EXPECT_EQ(c.change(dialog), c.refreshes) << c.control;
        EXPECT_TRUE(c.changed(bands())) << c.control;
        EXPECT_TRUE(bands().Customized) << c.control;
        EXPECT_EQ(applies, before + 1) << c.control;
        EXPECT_TRUE(dialog.Refresh().RestoreDefaultEnabled) << c.control;
        EXPECT_FALSE(classic().Customized) << c.control;
    }
}

// Rows 0, 6 and -3 and colour entries 7 and -1 are out of range. None of them stores a value,
// marks the bands customized or applies. ColorIndex maps a stored colour back to its entry, here
// 0xC0C0C0 to 6.
TEST_F(CustomizeToolbarsTest, InvalidValuesChangeNothing)
{
    TCustomizeToolbars& dialog = Open();
    for (const int32_t rows : { 0, 6, -3 })
        dialog.SetCommandRows(rows);
    dialog.SetBackgroundColor(7);
    dialog.SetBackgroundColor(-1);
    EXPECT_EQ(bands().CommandRows, DefaultCommandRows(lkToolBands));
    EXPECT_FALSE(bands().Customized);
    EXPECT_EQ(applies, 0);
    // A colour that is none of the seven selects no entry.
    bands().BackgroundColor = 0x123456;
    EXPECT_EQ(dialog.Refresh().ColorIndex, -1);
    bands().BackgroundColor = 0xC0C0C0;
    EXPECT_EQ(dialog.Refresh().ColorIndex, 6);
}

// Band style: 12 items, 30 with context bars, captions from toolbar names. Classic style: one
// grayed item for the classic toolbars plus the Document Bar.
TEST_F(CustomizeToolbarsTest, TheListHoldsTheToolbarsOfTheStyle)
{
    bands().HiddenBars = { tbEdit };
    TCustomizeToolbars& dialog = Open();
    const TCustomizeView& bandView = dialog.View();
    ASSERT_EQ(bandView.Items.size(), 12u); // 0 to 9, Help, Document Bar
    EXPECT_EQ(bandView.Items[10].Toolbar, tbHelp);
    EXPECT_EQ(bandView.Items[11].Caption, "Document Bar");
    EXPECT_EQ(bandView.Items[tbEdit].Check, TBarCheck::Unchecked);
    EXPECT_EQ(bandView.Items[tbFile].Check, TBarCheck::Checked);
    // The Document Bar at an edge of its own is not one of the toolbars.
    EXPECT_EQ(bandView.Items[11].Check, TBarCheck::Unchecked);

    dialog.SetCustomizeContextBars(true);
    const TCustomizeView& withContext = dialog.Refresh();
    // With context bars the list grows from 12 to 30 items, and the first context toolbar sits at
    // its own id.
    ASSERT_EQ(withContext.Items.size(), 30u);
    EXPECT_EQ(withContext.Items[tbFirstContext].Caption, "Hyperlink History");

    dialog.SetToolbarStyle(lkClassic);
    const TCustomizeView& classicView = dialog.Refresh();
    ASSERT_EQ(classicView.Items.size(), 2u);
    EXPECT_EQ(classicView.Items[0].Caption, "Classic toolbars");
    EXPECT_EQ(classicView.Items[0].Check, TBarCheck::Grayed);
    EXPECT_EQ(classicView.Items[1].Toolbar, tbDocumentBar);
}

// Unticking hides the toolbar and marks the bands customized; the hidden item stays selected but
// has no toolbar to edit and no palette.
TEST_F(CustomizeToolbarsTest, TickingToolbarsHidesAndShowsThem)
{
    TCustomizeToolbars& dialog = Open();
    Tick(tbInsert, false);
    EXPECT_TRUE(bands().IsHidden(tbInsert));
    EXPECT_TRUE(bands().Customized);
    EXPECT_EQ(dialog.View().Items[tbInsert].Check, TBarCheck::Unchecked);
    // A hidden toolbar that is selected is not edited.
    EXPECT_EQ(dialog.View().SelectedItem, tbInsert);
    EXPECT_EQ(dialog.View().SelectedToolbar, -1);
    EXPECT_FALSE(dialog.View().PaletteShown);

    // Clicking another item changes no toolbar and marks nothing.
    bands().Customized = false;
    // tbFont is already shown, so ticking it only selects it.
    Tick(tbFont, true);
    EXPECT_FALSE(bands().Customized);
    EXPECT_EQ(dialog.View().SelectedToolbar, tbFont);

    Tick(tbInsert, true);
    EXPECT_FALSE(bands().IsHidden(tbInsert));
    EXPECT_TRUE(bands().Customized);
    // Switched on and selected: the band brings it into view when it is scrolled out.
    EXPECT_EQ(broughtIntoView.back(), tbInsert);
}

// In classic style unticking tbCustom1 leaves it shown and the item grayed; the click only selects
// it.
TEST_F(CustomizeToolbarsTest, TheClassicToolbarCannotBeSwitchedOff)
{
    view().ToolbarStyle = lkClassic;
    TCustomizeToolbars& dialog = Open();
    Tick(tbCustom1, false);
    EXPECT_FALSE(classic().IsHidden(tbCustom1));
    EXPECT_EQ(dialog.View().Items[0].Check, TBarCheck::Grayed);
    EXPECT_EQ(dialog.View().SelectedToolbar, tbCustom1);
    EXPECT_FALSE(bands().Customized);
}

// Every case first ticks the Document Bar, then unticks it when tick is false. For {1, 4, false}
// the tick embeds it at align 0, and the untick puts back DocBar 1 at align 4 as found at opening.
TEST_F(CustomizeToolbarsTest, TheDocumentBarItemEmbedsOrPutsBackTheBar)
{
    struct Case
    {
        uint8_t docBar, align; // at opening
        bool tick;
        uint8_t expectedDocBar, expectedAlign;
    };
    const Case cases[] = {
        // Checking embeds it and turns it on.
        { 0, 2, true, 1, 0 },
        { 1, 3, true, 1, 0 },
        // Unchecking an embedded bar turns it off.
        { 1, 0, false, 0, 0 },
        // A bar that stood on its own goes back to its place.
        { 1, 4, false, 1, 4 },
        // And one that was off then stays off.
        { 0, 1, false, 0, 1 },
    };
    for (const Case& c : cases) {
        view().DocBar = c.docBar;
        view().DocBarAlign = c.align;
        Open();
        Tick(tbDocumentBar, true);
        if (!c.tick)
            Tick(tbDocumentBar, false);
        EXPECT_EQ(view().DocBar, c.expectedDocBar) << int(c.docBar) << int(c.align);
        EXPECT_EQ(view().DocBarAlign, c.expectedAlign) << int(c.docBar) << int(c.align);
        // The Document Bar item changes view options only, never HiddenBars.
        EXPECT_FALSE(bands().IsHidden(tbDocumentBar));
    }
}

// The Font toolbar holds 212100 and 12060, and 12080 reports no picture; none of the three may be
// offered. The list ends with the separator and the row break.
TEST_F(CustomizeToolbarsTest, ThePaletteOffersTheCategoryCommandsNotOnTheToolbar)
{
    bands().CommandLists[tbFont] = std::vector<int32_t> { 212100, 12060 };
    withoutPicture = { 12080 };
    TCustomizeToolbars& dialog = Open();
    Tick(tbFont, true);
    const TCustomizeView& font = dialog.View();
    ASSERT_TRUE(font.PaletteShown);
    EXPECT_FALSE(font.CategoryShown);
    EXPECT_EQ(font.PaletteCategory, tbFont);
    const std::vector<int32_t>& offered = font.PaletteCommands;
    ASSERT_GE(offered.size(), 3u);
    // The size combo has no picture but is offered; what the toolbar holds is not.
    EXPECT_EQ(offered[0], 212200);
    EXPECT_FALSE(Contains(offered, 212100));
    EXPECT_FALSE(Contains(offered, 12060));
    EXPECT_FALSE(Contains(offered, 12080));
    EXPECT_TRUE(Contains(offered, 12260));
    // Only the Font category.
    EXPECT_FALSE(Contains(offered, 3840));
    EXPECT_EQ(offered[offered.size() - 2], cmToolbarSeparator);
    EXPECT_EQ(offered.back(), cmToolbarRowBreak);
    EXPECT_TRUE(font.PaletteRichTooltips);

    // A custom toolbar offers the category chosen in the combo, the first by default.
    Tick(tbCustom1, true);
    EXPECT_TRUE(dialog.View().CategoryShown);
    EXPECT_EQ(dialog.View().PaletteCategory, tbFile);
    // SetCategory takes a position in this list of 26 category toolbars; the last, 25, is Help.
    const std::vector<uint8_t> categories = CustomizeCategoryToolbars();
    ASSERT_EQ(categories.size(), 26u);
    EXPECT_EQ(categories[7], tbFirstContext);
    EXPECT_EQ(categories.back(), tbHelp);
    const auto help = static_cast<int32_t>(categories.size() - 1);
    EXPECT_TRUE(dialog.SetCategory(help));
    const TCustomizeView& helpView = dialog.Refresh();
    EXPECT_EQ(helpView.PaletteCategory, tbHelp);
    EXPECT_FALSE(helpView.PaletteRichTooltips);

    // The Document Bar has no palette and no drag hints.
    Tick(tbDocumentBar, true);
    EXPECT_EQ(dialog.View().SelectedToolbar, tbDocumentBar);
    EXPECT_FALSE(dialog.View().PaletteShown);
    EXPECT_FALSE(dialog.View().DragHintsShown);
    EXPECT_TRUE(dialog.View().ResizeHintShown);
}

// With File and Edit hidden, the first ticked item is Font, so it is selected at opening.
TEST_F(CustomizeToolbarsTest, TheSelectionStaysByPositionOrFallsOnTheFirstTickedItem)
{
    bands().HiddenBars = { tbFile, tbEdit };
    TCustomizeToolbars& dialog = Open();
    EXPECT_EQ(dialog.View().SelectedItem, tbFont);
    EXPECT_EQ(dialog.View().SelectedToolbar, tbFont);
    Tick(tbCustom3, true);
    // The classic list is shorter: the position is gone, its first ticked item is taken.
    dialog.SetToolbarStyle(lkClassic);
    // tbCustom3's position does not exist in the two-item classic list, so the selection falls on
    // item 0, whose toolbar is tbCustom1.
    EXPECT_EQ(dialog.Refresh().SelectedItem, 0);
    EXPECT_EQ(dialog.View().SelectedToolbar, tbCustom1);
    // The Help toolbar in a band at the top cannot be resized.
    dialog.SetToolbarStyle(lkToolBands);
    dialog.Refresh();
    Tick(tbHelp, true);
    EXPECT_FALSE(dialog.View().ResizeHintShown);
    // Align 1 makes the Help band resizable, and the view shows the hint after a refresh.
    view().ToolbarAlign = 1;
    EXPECT_TRUE(dialog.Refresh().ResizeHintShown);
    EXPECT_FALSE(dialog.View().RowsShown);
}

// Answering No changes and applies nothing. Yes resets only the band settings, puts the Document
// Bar back as at opening (DocBar 0, align 2), leaves classic rows at 1 and applies once.
TEST_F(CustomizeToolbarsTest, RestoreDefaultAsksAndResetsTheCurrentStyleOnly)
{
    view().DocBar = 0;
    TCustomizeToolbars& dialog = Open();
    dialog.SetButtonSize(bsLarge);
    Tick(tbDocumentBar, true);
    classic().CommandRows = 1;
    classic().Customized = true;

    g_answer = mrNo;
    applies = 0;
    EXPECT_FALSE(dialog.RestoreDefaults());
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(bands().ButtonSize, bsLarge);

    g_answer = mrYes;
    EXPECT_TRUE(dialog.RestoreDefaults());
    // Reference values built the same way the settings are reset.
    TToolbarSettings defaults;
    defaults.Reset();
    EXPECT_EQ(bands().ButtonSize, defaults.ButtonSize);
    EXPECT_FALSE(bands().Customized);
    EXPECT_FALSE(dialog.Refresh().RestoreDefaultEnabled);
    EXPECT_EQ(view().DocBar, 0);
    EXPECT_EQ(view().DocBarAlign, 2);
    EXPECT_EQ(classic().CommandRows, 1);
    EXPECT_EQ(applies, 1);
}

// Both styles are edited and the options changed; Cancel gives back every stored byte.
TEST_F(CustomizeToolbarsTest, CancelRestoresBothStylesAndTheOptionsExactly)
{
    // The band and classic records are saved before the dialog opens; Cancel must reproduce them
    // byte for byte.
    bands().CommandLists[tbEdit] = std::vector<int32_t> { 3340, 3420 };
    bands().BarLengths[tbFile] = 200;
    bands().Customized = true;
    classic().IconBrightness = 3;
    classic().Customized = true;
    const std::vector<uint8_t> bandRecords = bands().SaveRecords();
    const std::vector<uint8_t> classicRecords = classic().SaveRecords();
    ASSERT_FALSE(bandRecords.empty());

    TCustomizeToolbars& dialog = Open();
    dialog.SetButtonSize(bsSmall);
    Tick(tbFile, false);
    Tick(tbDocumentBar, true);
    dialog.ToolbarResized(tbEdit, 300);
    dialog.ControlResized(tbFont, 212100, 150);
    dialog.SetBarRows(tbView, 4);
    dialog.SetToolbarStyle(lkClassic);
    dialog.SetBackgroundColor(6);
    dialog.SetCommandRows(1);
    // A direct edit of the classic settings while the dialog is open is undone by Cancel as well.
    classic().CommandLists[tbCustom1] = std::vector<int32_t> {};
    // Reset so that only the apply done by Close is counted.
    applies = 0;

    dialog.Close(false);
    EXPECT_EQ(bands().SaveRecords(), bandRecords);
    EXPECT_EQ(classic().SaveRecords(), classicRecords);
    EXPECT_TRUE(bands().Customized);
    EXPECT_EQ(bands().LayoutKind, lkToolBands);
    EXPECT_EQ(classic().LayoutKind, lkClassic);
    EXPECT_EQ(view().ToolbarStyle, lkToolBands);
    EXPECT_EQ(view().DocBar, 1);
    EXPECT_EQ(view().DocBarAlign, 2);
    EXPECT_EQ(applies, 1);
    // A second close (the window's close after Cancel) changes nothing more.
    dialog.Close(true);
    EXPECT_EQ(applies, 1);
}

// Close(true) keeps the style switch, the brightness and the embedded Document Bar (align 0).
TEST_F(CustomizeToolbarsTest, OkKeepsTheChanges)
{
    TCustomizeToolbars& dialog = Open();
    dialog.SetToolbarStyle(lkClassic);
    dialog.SetIconBrightness(0);
    Tick(tbDocumentBar, true);
    dialog.Close(true);
    EXPECT_EQ(view().ToolbarStyle, lkClassic);
    EXPECT_EQ(classic().IconBrightness, 0);
    EXPECT_TRUE(classic().Customized);
    EXPECT_EQ(view().DocBarAlign, 0);
}

TEST_F(CustomizeToolbarsTest, ResizingAToolbarToItsDefaultLengthStoresZero)
{
    TCustomizeToolbars& dialog = Open();
    // Default length computed from the band settings; a length equal to it is stored as 0, meaning
    // default.
    const int32_t defaultLength = GetDefaultToolbarWidth(bands(), tbFont);
    dialog.ToolbarResized(tbFont, defaultLength + 30);
    EXPECT_EQ(bands().BarLengths[tbFont], defaultLength + 30);
    EXPECT_EQ(broughtIntoView.back(), tbFont);
    dialog.ToolbarResized(tbFont, defaultLength);
    EXPECT_EQ(bands().BarLengths[tbFont], 0);

    dialog.ToolbarResized(tbFont, defaultLength + 10);
    dialog.ToolbarBorderDoubleClicked(tbFont);
    EXPECT_EQ(bands().BarLengths[tbFont], 0);
    // Already at its default: nothing to do.
    bands().Customized = false;
    const int before = applies;
    dialog.ToolbarBorderDoubleClicked(tbFont);
    // Resizing to the value GetToolbarWidth gives is expected to change nothing after the double
    // click above.
    dialog.ToolbarResized(tbFont, GetToolbarWidth(tbFont));
    EXPECT_FALSE(bands().Customized);
    EXPECT_EQ(applies, before);

    // At the side the band's width is set.
    view().ToolbarAlign = 2;
    dialog.ToolbarResized(tbFont, 250);
    EXPECT_EQ(bands().VerticalBandWidth, 250);
    EXPECT_EQ(bands().BarLengths[tbFont], 0);
    dialog.ToolbarBorderDoubleClicked(tbFont);
    EXPECT_EQ(bands().VerticalBandWidth, 0);
}

// The combo width is stored at once. The toolbar length rises from 60 to the reported minimum of
// 120, but the apply waits for RunPendingApply, which returns true once and then false.
TEST_F(CustomizeToolbarsTest, AComboResizedWaitsForTheQuietApplyAndKeepsTheToolbarLongEnough)
{
    TCustomizeToolbars& dialog = Open();
    bands().BarLengths[tbFont] = 60;
    minWidth = 120;
    dialog.ControlResized(tbFont, 212100, 110);
    EXPECT_EQ(GetToolbarControlWidth(bands(), tbFont, 212100), 110);
    EXPECT_EQ(bands().BarLengths[tbFont], 120);
    EXPECT_TRUE(bands().Customized);
    EXPECT_EQ(applies, 0);
    EXPECT_TRUE(dialog.RunPendingApply());
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(dialog.RunPendingApply());

    // A double click gives the combo its default width again.
    dialog.ControlResized(tbFont, 212100, 0);
    EXPECT_TRUE(bands().ControlWidths.empty());
}

// Rows per toolbar at the side are set and reset to 0. Turning spacing off grows a hand-set band
// width of 100 to the reported 130, while a default width of 0 stays 0.
TEST_F(CustomizeToolbarsTest, RowsAndSpacingAtTheSide)
{
    TCustomizeToolbars& dialog = Open();
    dialog.SetBarRows(tbParagraph, 4);
    EXPECT_EQ(bands().VerticalRows[tbParagraph], 4);
    EXPECT_TRUE(bands().Customized);
    dialog.ResetBarRows(tbParagraph);
    EXPECT_EQ(bands().VerticalRows[tbParagraph], 0);

    // A band width set by hand grows to hold the widest toolbar shown.
    bands().VerticalBandWidth = 100;
    // File and Font are shown; the MinWidth hook reports 130 for each.
    shown = (1u << tbFile) | (1u << tbFont);
    minWidth = 130;
    dialog.SetCompactSpacing(false);
    EXPECT_EQ(bands().VerticalBandWidth, 130);
    // The default width stays the default.
    bands().VerticalBandWidth = 0;
    dialog.SetCompactSpacing(true);
    EXPECT_EQ(bands().VerticalBandWidth, 0);
}

} // namespace
