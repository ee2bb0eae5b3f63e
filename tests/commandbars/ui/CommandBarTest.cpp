/*
 * Checks how TCommandBar turns a command list into buttons and combo boxes, and how those controls
 * behave. The bar is checked with fixed metrics, through overflow bars, palette mode, clicks and
 * drop menus, combo items, painting, and scrolling inside a TCommandBarBand. Each test builds its
 * bars with Rebuild and finds their controls through the ControlsOf helper. SetUp installs a
 * toolbar manager and known metrics, and TearDown puts the previous metrics back, so the pixel
 * positions checked here do not depend on the machine's settings.
 */
#include "commandbars/CommandBar.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarLayout.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarSettings.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/StyleList.h"
#include "support/StyleBuilder.h"

#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Numbers that stand for plain buttons: no command of the program, no drop-down part.
constexpr int32_t PlainCommand = 110;
constexpr int32_t OtherPlainCommand = 12100;

// Normal buttons with normal spacing at 96 dpi.
const TToolbarMetrics NormalMetrics { 24, 32, 4, 11, 9 };

class CommandBarTest : public testing::Test
{
protected:
    // Saves the global metrics before overwriting them, so TearDown can restore them for the tests
    // that follow.
    void SetUp() override
    {
        m_saved = ToolbarMetrics();
        SetToolbarMetrics(NormalMetrics);
        SetOpenMenuButton(nullptr);
        // The manager's settings supply the bar lengths and combo widths read by Rebuild and
        // GetToolbarControlWidth, so it must be installed before any bar is built.
        SetToolbarManager(&m_manager);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order and clears the open-menu button again, so a menu left open
        // by a test cannot leak into the next one.
        SetToolbarManager(nullptr);
        SetToolbarMetrics(m_saved);
        SetOpenMenuButton(nullptr);
    }

    // Clicks the button and gives the button whose menu dropped: seen while the menu
    // shows (it is closed then), or left behind when the menu opened no window.
    static TCommandBarButton* ClickAndSeeMenu(TCommandBarButton& button)
    {
        // Cleared first, so a leftover value from an earlier click cannot pass for this click's
        // menu.
        SetOpenMenuButton(nullptr);
        TCommandBarButton* seen = nullptr;
        // A popup menu runs its own event loop inside mouseClick. This timer fires in that loop,
        // records which button dropped the menu while it is still open, and closes it so the click
        // returns.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                seen = OpenMenuButton();
                popup->close();
            }
        });
        closer.start(10);
        QTest::mouseClick(&button, Qt::LeftButton);
        // When no popup ever showed, the button recorded by the click itself is returned, which
        // may be null.
        return seen ? seen : OpenMenuButton();
    }

    template <class T>
    static std::vector<T*> ControlsOf(const TCommandBar& bar)
    {
        // Keeps the bar's own order of controls and drops every control that is not a T, so index
        // 0 is the first T on the bar.
        std::vector<T*> out;
        for (QWidget* control : bar.Controls())
            if (auto* typed = qobject_cast<T*>(control))
                out.push_back(typed);
        return out;
    }

private:
    TToolbarMetrics m_saved;
    // A real manager with its default settings; the tests read widths back from it instead of
    // hard-coding them.
    TToolbarManager m_manager; // the bar lengths and combo widths come from its settings
};

} // namespace

TEST_F(CommandBarTest, RebuildCreatesTheControlsWhereTheLayoutPutsThem)
{
    // The -2 forces a new row, so cmSave starts the second row. That gives 7 controls: the plain
    // button, the separator, Paste, Paste's drop-down part, the zoom combo, Save and the other
    // plain button.
    const std::vector<int32_t> list { PlainCommand, cmToolbarSeparator, cmPaste, vcZoom, -2,
                                      cmSave,       OtherPlainCommand };
    TCommandBar bar;
    // Starts at list index 0, with 400 pixels of length and at most 3 rows.
    bar.Rebuild(list, 0, 400, 3, 0, 0);

    const std::vector<QWidget*> controls = bar.Controls();
    // Open, separator, Paste and its drop-down part, zoom, Save, Bold.
    ASSERT_EQ(controls.size(), 7u);
    const auto buttons = ControlsOf<TCommandBarButton>(bar);
    // Traced from the metrics: a 5-pixel margin and 32-pixel buttons. The separator starts at
    // 5+32+4=41 and is 11 wide. Paste starts at 41+11+4=56, and its drop-down part sits right
    // after it at 56+32=88, with no gap.
    EXPECT_EQ(buttons[0]->geometry(), QRect(5, 5, 32, 32));
    EXPECT_EQ(buttons[1]->Tag, cmToolbarSeparator);
    EXPECT_EQ(buttons[1]->geometry(), QRect(41, 5, 11, 32));
    EXPECT_EQ(buttons[1]->ImageWidth, 9);
    EXPECT_EQ(buttons[2]->geometry(), QRect(56, 5, 32, 32));
    ASSERT_TRUE(buttons[2]->HasDropDown);
    EXPECT_EQ(buttons[2]->Partner, buttons[3]);
    EXPECT_EQ(buttons[3]->Partner, buttons[2]);
    EXPECT_TRUE(buttons[3]->IsDropDownPart);
    EXPECT_EQ(buttons[3]->geometry(), QRect(88, 5, 11, 32));
    EXPECT_EQ(buttons[3]->DropDownMenu, TToolbarMenu::Shared);
    // The row after the break starts at y=5+32+4=41. ListIndex still counts the -2, so cmSave
    // keeps its index 5 in the list.
    EXPECT_EQ(buttons[4]->geometry().topLeft(), QPoint(5, 41)) << "after the forced new row";
    EXPECT_EQ(buttons[4]->ListIndex, 5);

    const auto combos = ControlsOf<TCommandBarComboBox>(bar);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->Tag, vcZoom);
    // Right after the drop-down part plus the gap: 88+11+4=103.
    EXPECT_EQ(combos[0]->x(), 103);
    EXPECT_EQ(combos[0]->width(),
              GetToolbarControlWidth(GetToolbarManager()->CurrentSettings(), 0, vcZoom));
    EXPECT_TRUE(combos[0]->isEditable());

    EXPECT_EQ(bar.RowCount, 2);
    // The height covers all three allowed rows, not only the two used: 5+3*32+2*4+5=114.
    EXPECT_EQ(bar.height(), 114) << "as high as its three allowed rows";
    EXPECT_EQ(bar.CommandList().size(), list.size());

    // A rebuild replaces the controls.
    bar.Rebuild(list, 5, 400, 3, 0, 0);
    // Starting at list index 5 leaves only cmSave and the other plain button on the bar.
    EXPECT_EQ(bar.Controls().size(), 2u);
}

TEST_F(CommandBarTest, OverflowBarTakesTheRestAndEmptiesWhenEverythingFits)
{
    const std::vector<int32_t> list { PlainCommand, cmSave, OtherPlainCommand };
    TCommandBar bar;
    bar.CanExpand = true;
    // Only 70 pixels long with CanExpand set, so only the first button fits. The rest go to a
    // separate overflow bar that keeps their positions in the full list.
    bar.Rebuild(list, 0, 70, 1, 3, 0);
    EXPECT_EQ(bar.Controls().size(), 1u);
    ASSERT_NE(bar.OverflowBar(), nullptr);
    ASSERT_TRUE(bar.HasOverflowControls());
    const auto rest = ControlsOf<TCommandBarButton>(*bar.OverflowBar());
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0]->Tag, cmSave);
    EXPECT_EQ(rest[0]->ListIndex, 1);
    EXPECT_TRUE(bar.OverflowBar()->IsOverflowBar);
    EXPECT_EQ(bar.OverflowBar()->OwnerBar, &bar);

    // At 400 pixels all three fit, and the overflow bar is left with nothing to show.
    bar.Rebuild(list, 0, 400, 1, 3, 0);
    EXPECT_EQ(bar.Controls().size(), 3u);
    EXPECT_FALSE(bar.HasOverflowControls());
}

TEST_F(CommandBarTest, PaletteModeShowsClosedNameCombosAndNoDropDownParts)
{
    const std::vector<int32_t> list { cmPaste, vcFontName };
    TCommandBar bar;
    // Palette mode, with UnlimitedRows and kept bounds. The Paste drop-down part is not created,
    // and the font-name combo is a closed, non-editable box holding a single item.
    bar.Rebuild(list, 0, 600, UnlimitedRows, 0, rbPaletteMode | rbKeepBounds);
    EXPECT_EQ(ControlsOf<TCommandBarButton>(bar).size(), 1u);
    const auto combos = ControlsOf<TCommandBarComboBox>(bar);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_FALSE(combos[0]->isEditable());
    EXPECT_EQ(combos[0]->count(), 1);
}

TEST_F(CommandBarTest, ClicksRunTheBarsClickAndDropMenus)
{
    const std::vector<int32_t> list { PlainCommand, cmPaste, 4040 };
    TCommandBar bar;
    std::vector<int32_t> clicked;
    bar.OnClick = [&](TCommandBarButton& button) { clicked.push_back(button.Tag); };
    // The 4040 command is given its own drop menu by the bar. With Paste's drop-down part that
    // makes four buttons from three commands.
    bar.Rebuild(list, 0, 400, 1, 0, 0);
    bar.show();
    const auto buttons = ControlsOf<TCommandBarButton>(bar);
    ASSERT_EQ(buttons.size(), 4u);

    // A plain button runs OnClick and drops no menu.
    EXPECT_EQ(ClickAndSeeMenu(*buttons[0]), nullptr);
    EXPECT_EQ(clicked, (std::vector<int32_t> { PlainCommand }));

    // The drop-down part only drops its menu.
    EXPECT_EQ(ClickAndSeeMenu(*buttons[2]), buttons[2]);
    // The click count is still one: the drop-down part runs no command.
    EXPECT_EQ(clicked.size(), 1u);

    // A menu command runs and then drops its menu.
    EXPECT_EQ(ClickAndSeeMenu(*buttons[3]), buttons[3]);
    EXPECT_EQ(clicked, (std::vector<int32_t> { PlainCommand, 4040 }));

    // Released outside: no click.
    QTest::mousePress(buttons[0], Qt::LeftButton);
    // The release point lies outside the button, so the press is not completed as a click.
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(clicked.size(), 2u);

    // The second press of a double click (its first made a click already) is no click.
    QTest::mouseDClick(buttons[0], Qt::LeftButton);
    // mouseDClick sends a full press and release before the double-click event, and that first
    // pair already counts as a click. No count is added for the double click itself.
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(CommandBarTest, PickingAComboItemApplies)
{
    const std::vector<int32_t> list { vcOutlineLevel };
    TCommandBar bar;
    bar.Rebuild(list, 0, 400, 1, 0, 0);
    const auto combos = ControlsOf<TCommandBarComboBox>(bar);
    ASSERT_EQ(combos.size(), 1u);
    TCommandBarComboBox& combo = *combos[0];
    // Ten entries, with body text first. Item data and visible numbering differ: the "Level 3"
    // entry carries 2, and body text carries 9.
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), "Body text");
    EXPECT_EQ(combo.itemData(0).toInt(), 9);
    EXPECT_EQ(combo.itemText(3), "Level 3");
    EXPECT_EQ(combo.itemData(3).toInt(), 2);
    ASSERT_TRUE(combo.OnApply);
    int32_t applied = 0;
    combo.OnApply = [&](TCommandBarComboBox& picked) { applied = picked.Tag; };
    // Emitting activated directly checks that OnApply fires for the combo, which is passed by its
    // Tag.
    emit combo.activated(2);
    EXPECT_EQ(applied, vcOutlineLevel);
}

// Style names are code-page bytes in the list; the box shows them as the user reads them.
TEST_F(CommandBarTest, TheStyleBoxShowsNamesBeyondAscii)
{
    // The code page is global, so it is saved here and restored at the end of the test.
    const int32_t saved = GetDefaultCodePage();
    SetDefaultCodePage(1252);
    TDoc doc;
    AddStyle(*doc.Styles, "Normal");
    // The name is stored as code-page bytes. Under code page 1252 its last byte must come out as
    // the é in the expected QString.
    AddStyle(*doc.Styles, "Caf\xE9", 0);
    doc.CurrentParFormat[TParAttr::Style] = 1;
    SetActiveDoc(&doc);
    const std::vector<int32_t> list { vcStyle };
    TCommandBar bar;
    bar.Rebuild(list, 0, 400, 1, 0, 0);
    const auto combos = ControlsOf<TCommandBarComboBox>(bar);
    ASSERT_EQ(combos.size(), 1u);
    bar.UpdateControls();
    const QString cafe = QStringLiteral("Caf\u00E9");
    EXPECT_EQ(combos[0]->currentText(), cafe);
    // The item showing the name is the same item whose data is style index 1, the one set as
    // current.
    EXPECT_EQ(combos[0]->findText(cafe), combos[0]->findData(1));
    // A second update neither adds nor loses items.
    bar.UpdateControls();
    EXPECT_EQ(combos[0]->count(), 2);
    // A picture is saved only when the environment names a folder for it, so ordinary runs write
    // no file.
    if (const char* folder = std::getenv("PELORIND_SHOT_DIR")) {
        bar.show();
        bar.grab().save(QString::fromLocal8Bit(folder) + "/style-box.png");
    }
    // Clears the active document before doc goes out of scope, so no global pointer to it is left
    // behind.
    SetActiveDoc(nullptr);
    SetDefaultCodePage(saved);
}

TEST_F(CommandBarTest, CheckedButtonPaintsTheBlueTint)
{
    const std::vector<int32_t> list { OtherPlainCommand };
    TCommandBar bar;
    bar.Rebuild(list, 0, 400, 1, 0, 0);
    bar.show();
    TCommandBarButton& button = *ControlsOf<TCommandBarButton>(bar).at(0);
    const QImage up = button.grab().toImage();
    EXPECT_EQ(up.pixelColor(2, 2), QColor(Qt::white));
    // State 1 is checked and fills the sampled pixel with the tint. State 2 tints only some
    // pixels, as the samples below show along row 2 and row 3.
    button.State = 1;
    const QImage checked = button.grab().toImage();
    EXPECT_EQ(checked.pixelColor(2, 2), QColor(200, 223, 247));
    button.State = 2;
    const QImage mixed = button.grab().toImage();
    EXPECT_EQ(mixed.pixelColor(2, 2), QColor(200, 223, 247));
    EXPECT_EQ(mixed.pixelColor(3, 2), QColor(200, 223, 247));
    EXPECT_EQ(mixed.pixelColor(4, 2), QColor(Qt::white));
    EXPECT_EQ(mixed.pixelColor(5, 2), QColor(Qt::white));
    EXPECT_EQ(mixed.pixelColor(5, 3), QColor(200, 223, 247));
}

TEST_F(CommandBarTest, BandScrollsItsBarsInANarrowWidth)
{
    const std::vector<int32_t> list { PlainCommand, cmSave };
    TCommandBarBand band;
    for (size_t j = 0; j < 3; ++j) {
        auto* bar = new TCommandBar(&band);
        bar->Tag = static_cast<int32_t>(j);
        // Each bar is built to its own configured toolbar length, so the band's width decides how
        // many bars fit.
        bar->Borders = 7;
        bar->Rebuild(list, 0, GetToolbarWidth(j), 1, static_cast<int32_t>(j), 0);
        band.Bars[j] = bar;
    }
    band.VisibleBars = 0b111;
    const int32_t side = ScaleToScreenDpi(24);
    // Room for the first bar plus a back and a forward button of side pixels each, and one spare
    // pixel. This is too narrow for a second bar, so the band must scroll.
    band.resize(GetToolbarWidth(0) + 2 * side + 1, 60);
    band.show();
    band.Arrange(false);

    ASSERT_TRUE(band.Scrolling);
    TCommandBarButton& back = band.ScrollButton(0);
    TCommandBarButton& forward = band.ScrollButton(1);
    EXPECT_TRUE(back.isVisible());
    // At the first bar there is nothing to scroll back to, so the back button is disabled.
    EXPECT_FALSE(back.isEnabled());
    EXPECT_TRUE(forward.isEnabled());
    EXPECT_EQ(back.Tag, 151120);
    EXPECT_FALSE(back.Framed);
    EXPECT_TRUE(band.Bars[0]->isVisible());
    // The visible bar starts just after the back button.
    EXPECT_EQ(band.Bars[0]->x(), side);
    EXPECT_FALSE(band.Bars[1]->isVisible());

    // Forward moves ScrollFirst by one bar, hides the first bar and places the second where the
    // first was.
    QTest::mouseClick(&forward, Qt::LeftButton);
    EXPECT_EQ(band.ScrollFirst, 1);
    EXPECT_FALSE(band.Bars[0]->isVisible());
    EXPECT_TRUE(band.Bars[1]->isVisible());
    EXPECT_EQ(band.Bars[1]->x(), side);
    EXPECT_TRUE(back.isEnabled());

    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_EQ(band.ScrollFirst, 0);
    EXPECT_TRUE(band.Bars[0]->isVisible());

    // Wide enough: no scrolling, the buttons go.
    band.resize(4000, 60);
    // At 4000 pixels every bar fits. Scrolling stops, the scroll buttons hide, and the second bar
    // starts at the first bar's length minus one.
    band.Arrange(false);
    EXPECT_FALSE(band.Scrolling);
    EXPECT_FALSE(back.isVisible());
    EXPECT_EQ(band.Bars[1]->x(), GetToolbarWidth(0) - 1);
}

TEST_F(CommandBarTest, ActivatingACommandScrollsToItsBarAndDropsTheCombo)
{
    TCommandBarBand band;
    const std::vector<int32_t> plain { PlainCommand };
    const std::vector<int32_t> withLevels { vcOutlineLevel };
    for (size_t j = 0; j < 3; ++j) {
        auto* bar = new TCommandBar(&band);
        bar->Tag = static_cast<int32_t>(j);
        bar->Rebuild(j == 2 ? withLevels : plain, 0, GetToolbarWidth(j), 1, static_cast<int32_t>(j),
                     0);
        band.Bars[j] = bar;
    }
    band.VisibleBars = 0b111;
    band.resize(GetToolbarWidth(0) + 2 * ScaleToScreenDpi(24) + 1, 60);
    band.show();
    band.Arrange(false);
    // The narrow band shows only the first bar, so the bar holding the outline combo is scrolled
    // out of view.
    ASSERT_FALSE(band.Bars[2]->isVisible());

    // Returns true after scrolling the band to the bar that holds the command and dropping that
    // bar's combo.
    EXPECT_TRUE(band.ActivateCommandControl(vcOutlineLevel));
    EXPECT_TRUE(band.Bars[2]->isVisible());
    auto* combo = qobject_cast<TCommandBarComboBox*>(band.Bars[2]->FindControl(vcOutlineLevel));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->IsDropped());
    combo->hidePopup();
    // This command is on none of the bars, so nothing happens and the call returns false.
    EXPECT_FALSE(band.ActivateCommandControl(OtherPlainCommand));
}

TEST_F(CommandBarTest, AClickThatRebuildsTheBarLeavesNoDanglingControls)
{
    const std::vector<int32_t> list { PlainCommand, 4040 };
    TCommandBar bar;
    int32_t clicks = 0;
    // OnClick rebuilds the same bar, which replaces the button being clicked while its own click
    // handler is still running.
    bar.OnClick = [&](TCommandBarButton&) {
        ++clicks;
        bar.Rebuild(list, 0, 400, 1, 0, 0);
    };
    bar.Rebuild(list, 0, 400, 1, 0, 0);
    bar.show();
    // A menu button whose click rebuilt the bar drops no menu from its old place.
    EXPECT_EQ(ClickAndSeeMenu(*ControlsOf<TCommandBarButton>(bar).at(1)), nullptr);
    // Clicking the plain button rebuilds the bar a second time, which brings the count to two.
    QTest::mouseClick(ControlsOf<TCommandBarButton>(bar).at(0), Qt::LeftButton);
    // Replaced controls are deleted later through deleteLater. Flushing those deferred deletions
    // shows that only the current two buttons remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(bar.findChildren<TCommandBarButton*>().size(), 2);
}
