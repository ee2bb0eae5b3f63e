/*
 * Drives the Customize Toolbars dialog against a real main window, command manager and toolbar
 * manager. The dialog is opened through the command manager, the way the program opens it. The
 * fixture sets the band settings before the window is shown, and takes every global hook down
 * again in its destructor. The tests click and drag on the live toolbars and the dialog's
 * controls, then read the results back from the toolbar settings, the option values and the
 * rebuilt bars. Cancel, closing the window and OK each end the session, and the tests check what
 * each one keeps or restores. A separate test drives TCustomizeBorderGrip on plain widgets to
 * check its size limits.
 */
#include "commandbars/CustomizeToolbarsForm.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBand.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CustomizeToolbarsBorder.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "commands/ToolsDialogServices.h"
#include "controls/DlgButtons.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "mainwindow/MainForm.h"
#include "support/TestPictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every message text shown during a test, in order. The fixture clears it, so each test counts
// only its own errors.
std::vector<std::string> g_errors;

// Takes the place of the message dialog. It records the text and answers mrOk, so the code that
// asked goes on as if the user had confirmed.
int32_t CollectError(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_errors.push_back(text);
    return mrOk;
}

// The main window with its band, the File commands (which open the Tools dialogs) and the
// dialog's services installed, as the program has them at start-up.
class CustomizeToolbarsFormTest : public testing::Test
{
protected:
    CustomizeToolbarsFormTest()
    {
        SetCommandManager(&manager);
        // Assigns the File command range to TFileCommands, which carries the command that opens
        // the dialog.
        manager.SetExecutor(TCommandRange::File, &files);
        SetToolbarManager(&toolbars);
        SetToolsDialogServices(&CustomizeToolbarsServices());
        // Installed before anything can report an error, so no real message box can block the
        // test.
        SetMessagePresenter(CollectError);
        g_errors.clear();
        // Tool bands at the top, with toolbars on, so the band and its bars exist and are laid out
        // when the window is shown.
        GetOptions().View.ToolbarStyle = lkToolBands;
        GetOptions().View.ToolbarAlign = 0;
        GetOptions().View.Toolbars = 1;
        TToolbarSettings& settings = toolbars.ToolBandSettings();
        settings.ButtonSize = bsNormal;
        settings.CompactSpacing = false;
        // The Edit bar is given a two-command list of its own. Marking both settings as customized
        // makes their values take effect instead of the defaults.
        settings.CommandLists[tbEdit] = std::vector<int32_t> { 3340, 3420 };
        settings.Customized = true;
        toolbars.ClassicSettings().IconBrightness = 2;
        toolbars.ClassicSettings().Customized = true;
        // The images must be loaded at normal size before the menus and bars that paint them are
        // built.
        LoadToolbarImages(0, bsNormal);
        form.LoadMenus();
        form.resize(900, 650);
        form.show();
        // Keeps the result of the wait without checking it. A window that is slow to expose does
        // not fail the fixture; only the tests' own checks do.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
        form.UpdateUI();
    }

    ~CustomizeToolbarsFormTest() override
    {
        // Deletes a dialog that a test left open, so it cannot outlive the window and managers it
        // refers to. With no dialog open this deletes null.
        delete TCustomizeToolbarsForm::Current();
        // Resets the shared customization state, such as the selected bar, between tests.
        ToolbarCustomization() = {};
        SetMessagePresenter(nullptr);
        SetToolsDialogServices(nullptr);
        // Restores the view options captured in savedView, undoing the toolbar style, alignment
        // and visibility set above.
        GetOptions().View = savedView;
        SetToolbarManager(nullptr);
        manager.SetExecutor(TCommandRange::File, nullptr);
        SetCommandManager(nullptr);
    }

    TCustomizeToolbarsForm& Open()
    {
        // Opens the dialog through the command, as a user would. The dialog then registers itself
        // as Current.
        manager.ExecuteCommand(cmToolbars);
        TCustomizeToolbarsForm* dialog = TCustomizeToolbarsForm::Current();
        EXPECT_NE(dialog, nullptr);
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(dialog);
        return *dialog;
    }

    static void Press(TCustomizeToolbarsForm& dialog, uint8_t kind)
    {
        // Clicks the dialog's row button for kind, such as bkOk or bkCancel. The short wait lets
        // the work it queues run before the test checks.
        dialog.DlgButtons().RowButtons()[kind]->click();
        QTest::qWait(10);
    }

    // Declared first among the members, so it is initialised before the constructor body changes
    // the options, and it holds the options the test started with.
    const TViewOptions savedView = GetOptions().View;
    TCommandManager manager;
    TFileCommands files;
    TToolbarManager toolbars;
    TMainForm form;
};

TEST_F(CustomizeToolbarsFormTest, TheCommandOpensOneDialogThatDisablesEveryCommand)
{
    ASSERT_TRUE(manager.IsCommandEnabled(cmToolbars));
    TCustomizeToolbarsForm& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), "Customize Toolbars");
    // Not modal, so the main window's toolbars stay usable for clicking and dragging while the
    // dialog is open.
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_GE(dialog.width(), 620);
    EXPECT_GE(dialog.height(), 497);
    EXPECT_TRUE(form.IsCustomizingToolbars());
    // While customizing, every command is disabled, including the one that opened the dialog.
    EXPECT_FALSE(manager.IsCommandEnabled(cmToolbars));
    EXPECT_FALSE(manager.IsCommandEnabled(cmNewDocument));
    // The toolbars' controls still look usable.
    const TCommandBar& file = *form.ToolbarBand().Bars[tbFile];
    // The toolbar controls stay enabled, so clicks on them reach the customization code.
    ASSERT_FALSE(file.Controls().empty());
    EXPECT_TRUE(file.Controls().front()->isEnabled());

    // The main window stays open.
    EXPECT_FALSE(form.close());
    // close() returns false while the dialog is open, and the window stays up.
    EXPECT_TRUE(form.isVisible());

    // Asking again brings the same dialog forward.
    CustomizeToolbarsServices().ShowToolbarCustomization();
    // A second request raises the open dialog instead of creating another one.
    EXPECT_EQ(TCustomizeToolbarsForm::Current(), &dialog);

    // Closing the window cancels like the Cancel button.
    dialog.CatNamesChkBx()->click();
    // The change takes effect on the toolbars at once. Closing the window must then undo it
    // exactly as Cancel would.
    ASSERT_FALSE(toolbars.ToolBandSettings().ShowBanners);
    dialog.close();
    QTest::qWait(10);
    EXPECT_EQ(TCustomizeToolbarsForm::Current(), nullptr);
    EXPECT_FALSE(form.IsCustomizingToolbars());
    EXPECT_TRUE(manager.IsCommandEnabled(cmNewDocument));
    EXPECT_TRUE(toolbars.ToolBandSettings().ShowBanners);
}

TEST_F(CustomizeToolbarsFormTest, ChangesShowOnTheBarsAtOnceAndCancelPutsEverythingBack)
{
    // The saved bytes of both settings are the baseline that Cancel must restore exactly.
    const std::vector<uint8_t> bandRecords = toolbars.ToolBandSettings().SaveRecords();
    const std::vector<uint8_t> classicRecords = toolbars.ClassicSettings().SaveRecords();
    TCustomizeToolbarsForm& dialog = Open();
    TCommandBarBand& band = form.ToolbarBand();
    const int normalHeight = band.height();
    const int normalButton = ToolbarButtonSize();

    dialog.BtnSizeCmbBx()->setCurrentIndex(bsLarge);
    // Setting the index alone does not apply the size. The handler runs on activated, which is
    // emitted here as a user's pick would.
    emit dialog.BtnSizeCmbBx()->activated(bsLarge);
    EXPECT_EQ(toolbars.ToolBandSettings().ButtonSize, bsLarge);
    EXPECT_GT(ToolbarButtonSize(), normalButton);
    EXPECT_GT(band.height(), normalHeight);
    EXPECT_TRUE(dialog.DefBtn()->isEnabled());

    dialog.CatNamesChkBx()->click();
    EXPECT_FALSE(toolbars.ToolBandSettings().ShowBanners);
    dialog.RowEdt()->setValue(1);
    EXPECT_EQ(toolbars.ToolBandSettings().CommandRows, 1);

    // Hiding the File toolbar takes it off the band.
    QListWidgetItem* fileItem = dialog.EnabledListBox()->item(tbFile);
    // Unchecking an item hides that toolbar. Bit tbFile (bit 0) of the band's VisibleBars goes
    // out.
    fileItem->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(toolbars.ToolBandSettings().IsHidden(tbFile));
    EXPECT_EQ(band.VisibleBars & 1u, 0u);

    // Switching to the classic style refills the list with two items. The first one shows a
    // partial check.
    dialog.ClassicBtn()->click();
    EXPECT_EQ(GetOptions().View.ToolbarStyle, lkClassic);
    EXPECT_EQ(dialog.EnabledListBox()->count(), 2);
    EXPECT_EQ(dialog.EnabledListBox()->item(0)->checkState(), Qt::PartiallyChecked);
    dialog.BrightnessTrackBar()->setValue(4);
    EXPECT_EQ(toolbars.ClassicSettings().IconBrightness, 4);

    Press(dialog, bkCancel);
    EXPECT_EQ(GetOptions().View.ToolbarStyle, lkToolBands);
    // Cancel puts back the original settings byte for byte, and the metrics and band height follow
    // them.
    EXPECT_EQ(toolbars.ToolBandSettings().SaveRecords(), bandRecords);
    EXPECT_EQ(toolbars.ClassicSettings().SaveRecords(), classicRecords);
    EXPECT_EQ(ToolbarButtonSize(), normalButton);
    EXPECT_EQ(band.height(), normalHeight);
    EXPECT_NE(band.VisibleBars & 1u, 0u);
}

TEST_F(CustomizeToolbarsFormTest, OkKeepsTheChangesUnlessTheRowsAreInvalid)
{
    TCustomizeToolbarsForm& dialog = Open();
    dialog.CompactChkBx()->click();
    EXPECT_TRUE(toolbars.ToolBandSettings().CompactSpacing);

    // An emptied rows edit keeps the dialog open on OK.
    QSpinBox& rows = *dialog.RowEdt();
    rows.setFocus();
    rows.selectAll();
    // Backspace over the selected text empties the spin box, which then holds no acceptable value.
    QTest::keyClick(&rows, Qt::Key_Backspace);
    ASSERT_FALSE(rows.hasAcceptableInput());
    Press(dialog, bkOk);
    // OK reports exactly one error through the message hook and leaves the dialog open.
    EXPECT_EQ(g_errors.size(), 1u);
    ASSERT_EQ(TCustomizeToolbarsForm::Current(), &dialog);
    EXPECT_TRUE(dialog.isVisible());

    // Leaving the edit may have put the last valid value back: the typing replaces it.
    rows.selectAll();
    // Typing over the selection replaces whatever value the spin box put back after losing focus,
    // so the rows become 2.
    QTest::keyClick(&rows, Qt::Key_2);
    Press(dialog, bkOk);
    EXPECT_EQ(TCustomizeToolbarsForm::Current(), nullptr);
    EXPECT_TRUE(toolbars.ToolBandSettings().CompactSpacing);
    EXPECT_EQ(toolbars.ToolBandSettings().CommandRows, 2);
    EXPECT_FALSE(form.IsCustomizingToolbars());
}

TEST_F(CustomizeToolbarsFormTest, AClickOnAToolbarSelectsItForEditing)
{
    TCustomizeToolbarsForm& dialog = Open();
    TCommandBar& font = *form.ToolbarBand().Bars[tbFont];
    ASSERT_TRUE(font.isVisible());
    QWidget* control = font.Controls().back();
    // A click on any control of a bar in customize mode selects that bar instead of running the
    // control. The dialog's list and the shared customization state both follow the selection.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(20);
    EXPECT_EQ(dialog.EnabledListBox()->currentRow(), tbFont);
    EXPECT_EQ(ToolbarCustomization().SelectedBar, tbFont);
    EXPECT_TRUE(ToolbarCustomization().IsSelected(font));
    // Its palette offers the Font commands that are not on it.
    ASSERT_NE(dialog.Palette(), nullptr);
    EXPECT_TRUE(dialog.Palette()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Palette()->Tag, tbFont);
    const std::vector<int32_t> onBar = toolbars.ToolBandSettings().ToolbarButtons(tbFont);
    for (const int32_t command : dialog.Palette()->CommandList()) {
        // Separators and row breaks may appear more than once, so only real commands must be
        // missing from the bar.
        if (command != cmToolbarSeparator && command != cmToolbarRowBreak) {
            EXPECT_EQ(std::count(onBar.begin(), onBar.end(), command), 0) << command;
        }
    }

    // A command dropped onto the toolbar leaves the palette once the bars are rebuilt.
    const int32_t offered = dialog.Palette()->CommandList().front();
    // Writes the bar's list directly and marks it changed. The bars and the palette are rebuilt
    // later, after the wait below.
    toolbars.ToolBandSettings().CommandLists[tbFont] = std::vector<int32_t> { offered };
    ToolbarCustomization().MarkChanged();
    QTest::qWait(20);
    const auto palette = dialog.Palette()->CommandList();
    EXPECT_EQ(std::count(palette.begin(), palette.end(), offered), 0);
    EXPECT_EQ(font.CommandList().front(), offered);
    Press(dialog, bkCancel);
}

TEST_F(CustomizeToolbarsFormTest, ACommandDraggedFromThePaletteLandsOnTheEditedToolbar)
{
    TCustomizeToolbarsForm& dialog = Open();
    TCommandBar& font = *form.ToolbarBand().Bars[tbFont];
    QTest::mouseClick(font.Controls().back(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(20);
    // The drop is found under the cursor: the band must stand laid out again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ToolbarBand().width() > 0; }));
    // The palette's first command, which by the check above is not yet on the bar.
    const int32_t offered = dialog.Palette()->CommandList().front();
    QWidget* source = dialog.Palette()->FindControl(offered);
    ASSERT_NE(source, nullptr);
    QWidget* first = font.Controls().front();
    const QPoint start(5, 5);
    // The drop point is a spot inside the bar's first control, expressed in the source's own
    // coordinates, since QTest delivers every event of the drag to the source.
    const QPoint target = source->mapFromGlobal(first->mapToGlobal(QPoint(3, first->height() / 2)));
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    // A first short move starts the drag before the cursor jumps to the target.
    QTest::mouseMove(source, start + QPoint(0, 10));
    QTest::mouseMove(source, target);
    QTest::mouseRelease(source, Qt::LeftButton, {}, target);
    QTest::qWait(30);

    const std::vector<int32_t> onBar = toolbars.ToolBandSettings().ToolbarButtons(tbFont);
    ASSERT_FALSE(onBar.empty());
    EXPECT_EQ(onBar.front(), offered);
    EXPECT_EQ(font.CommandList().front(), offered);
    const auto palette = dialog.Palette()->CommandList();
    EXPECT_EQ(std::count(palette.begin(), palette.end(), offered), 0);
    Press(dialog, bkCancel);
    const std::vector<int32_t> restored = toolbars.ToolBandSettings().ToolbarButtons(tbFont);
    // Cancel takes the dropped command off the bar again.
    EXPECT_EQ(std::count(restored.begin(), restored.end(), offered), 0);
}

// Drags a border by dx pixels along its toolbar.
void DragBorder(TCustomizeBorderGrip& border, int dx)
{
    // Presses at the grip's centre and releases dx pixels away along x, with one move in between.
    // The wait lets the rebuild that follows the resize run.
    const QPoint grab(border.width() / 2, border.height() / 2);
    QTest::mousePress(&border, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&border, grab + QPoint(dx, 0));
    QTest::mouseRelease(&border, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    QTest::qWait(20);
}

TEST_F(CustomizeToolbarsFormTest, TheRedBordersResizeTheToolbarAndItsCombos)
{
    TCustomizeToolbarsForm& dialog = Open();
    TCommandBar& font = *form.ToolbarBand().Bars[tbFont];
    QTest::mouseClick(font.Controls().back(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(20);
    // The selected bar gets a grip at its own right edge, plus one grip for each of its two
    // combos.
    std::vector<TCustomizeBorderGrip*> borders = dialog.Borders();
    // The toolbar's border and one for each of its two combos.
    ASSERT_EQ(borders.size(), 3u);
    EXPECT_EQ(borders[0]->parentWidget(), &font);
    EXPECT_EQ(borders[0]->geometry().right(), font.width() - 1);

    TToolbarSettings& settings = toolbars.ToolBandSettings();
    const int32_t length = GetToolbarWidth(tbFont);
    // Dragging the right edge 40 pixels outward stores the bar's length as its configured width
    // plus 40.
    DragBorder(*borders[0], 40);
    EXPECT_EQ(settings.BarLengths[tbFont], length + 40);
    EXPECT_TRUE(dialog.DefBtn()->isEnabled());
    // The toolbar was built again with a new border at its new edge.
    borders = dialog.Borders();
    ASSERT_EQ(borders.size(), 3u);
    // A double click on the border sets the stored length back to 0.
    QTest::mouseDClick(borders[0], Qt::LeftButton, {}, QPoint(1, 5));
    QTest::qWait(20);
    EXPECT_EQ(settings.BarLengths[tbFont], 0);

    // A change that builds the bars again without a refresh of the dialog (banners) still
    // leaves a border at the right edge of each new combo.
    dialog.CatNamesChkBx()->click();
    // The banner change rebuilds the bars but does not refresh the dialog. The combo grips must
    // still be attached to the new combos.
    QTest::qWait(20);
    borders = dialog.Borders();
    ASSERT_EQ(borders.size(), 3u);
    // Finds the combo 5 pixels left of the grip's left edge, at its vertical centre, which is
    // where the grip's own combo should end.
    const auto comboLeftOf = [](const TCustomizeBorderGrip& border) {
        return qobject_cast<TCommandBarComboBox*>(border.parentWidget()->childAt(
            border.geometry().left() - 5, border.geometry().center().y()));
    };
    for (size_t index = 1; index < borders.size(); ++index) {
        EXPECT_TRUE(borders[index]->isVisible()) << index;
        EXPECT_NE(comboLeftOf(*borders[index]), nullptr) << index;
    }

    // A combo's border sets the combo's width; the bars are rebuilt when the dialog is idle.
    TCommandBarComboBox* combo = comboLeftOf(*borders[1]);
    ASSERT_NE(combo, nullptr);
    const int32_t command = combo->Tag;
    const int32_t width = GetToolbarControlWidth(settings, tbFont, command);
    // Widens the combo by 20. Its stored width changes at once, and the rebuilt control has the
    // same width.
    DragBorder(*borders[1], 20);
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, command), width + 20);
    const QWidget* rebuilt = font.FindControl(command);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->width(), width + 20);
    Press(dialog, bkCancel);
    // Cancel empties the stored combo widths and resets the bar length to 0.
    EXPECT_TRUE(settings.ControlWidths.empty());
    EXPECT_EQ(settings.BarLengths[tbFont], 0);
}

TEST_F(CustomizeToolbarsFormTest, AtTheSideTheBorderSetsTheBandWidthAndTheRowsOfTheToolbar)
{
    // Align 1 puts the band at the side. The row edit is hidden there, and the bar's border sets
    // the band's width instead of the bar's length.
    GetOptions().View.ToolbarAlign = 1;
    form.UpdateUI();
    TCustomizeToolbarsForm& dialog = Open();
    EXPECT_FALSE(dialog.RowEdt()->isVisibleTo(&dialog));
    TCommandBar& font = *form.ToolbarBand().Bars[tbFont];
    QTest::mouseClick(font.Controls().back(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ToolbarCustomization().SelectedBar == tbFont; }));
    const std::vector<TCustomizeBorderGrip*> borders = dialog.Borders();
    ASSERT_FALSE(borders.empty());
    // The band stands at the left: its inner edge is the right one.
    EXPECT_EQ(borders[0]->geometry().right(), font.width() - 1);
    TToolbarSettings& settings = toolbars.ToolBandSettings();
    const int32_t width = GetVerticalToolbarBandWidth();
    // A 30-pixel drag adds 30 to the vertical band width and leaves the bar length at 0.
    DragBorder(*borders[0], 30);
    EXPECT_EQ(settings.VerticalBandWidth, width + 30);
    EXPECT_EQ(settings.BarLengths[tbFont], 0);

    // The rows the toolbar's lower border was dragged to, and back to its default.
    ToolbarCustomization().SetBarRows(font, 4);
    // The row count is stored for each toolbar. Resetting it stores 0.
    EXPECT_EQ(settings.VerticalRows[tbFont], 4);
    ToolbarCustomization().ResetBarRows(font);
    EXPECT_EQ(settings.VerticalRows[tbFont], 0);
    Press(dialog, bkCancel);
    // Cancel clears the band width back to 0.
    EXPECT_EQ(settings.VerticalBandWidth, 0);
}

TEST(CustomizeBorderGripTest, TheDragStaysWithinTheLimitsAndShowsItsSize)
{
    QWidget owner;
    owner.resize(300, 40);
    QWidget target(&owner);
    target.setGeometry(10, 5, 100, 30);
    // Attached to the left edge of a 100-pixel-wide target, with limits from 60 to 150.
    TCustomizeBorderGrip grip(owner, target, TCustomizeBorderGrip::TEdge::Left);
    grip.Minimum = 60;
    grip.Maximum = 150;
    std::vector<int32_t> sizes;
    grip.OnResizeDone = [&](int32_t size) { sizes.push_back(size); };
    owner.show();
    EXPECT_EQ(grip.geometry().left(), 10);
    // A left border grows the target as it moves left.
    for (const int dx : { -20, -200, 200 })
        DragBorder(grip, dx);
    // Moving a left edge left grows the target: 100+20=120. A further 200 to the left would pass
    // 150, so it stops at 150. 200 to the right would fall below 60, so it stops at 60.
    EXPECT_EQ(sizes, (std::vector<int32_t> { 120, 150, 60 }));
    EXPECT_EQ(TCustomizeBorderGrip::SizeHintText(120), "120 pixels");
    // It follows its target.
    target.move(40, 5);
    // The grip keeps to its target's left edge after the target moves from x=10 to x=40.
    EXPECT_EQ(grip.geometry().left(), 40);
}

// A picture of the dialog over the main window, for a person to look at.
TEST_F(CustomizeToolbarsFormTest, Screenshot)
{
    TCustomizeToolbarsForm& dialog = Open();
    TCommandBar& font = *form.ToolbarBand().Bars[tbFont];
    QTest::mouseClick(font.Controls().back(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(50);
    // Draws the dialog onto the window's picture at the dialog's offset from the window. Negative
    // offsets are clamped to 0, so the dialog stays inside the picture.
    QImage shot = form.grab().toImage();
    {
        QPainter painter(&shot);
        const QPoint at = dialog.mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(std::max(0, at.x()), std::max(0, at.y()), dialog.grab());
    }
    SaveTestPicture(shot, "customize", "customize-over-main.png");
    SaveTestPicture(dialog, "customize", "customize-dialog.png");
    Press(dialog, bkCancel);
}

} // namespace
