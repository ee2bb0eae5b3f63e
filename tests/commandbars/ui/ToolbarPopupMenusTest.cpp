/*
 * Tests the toolbar's popup pieces: the keyboard handling of editable combos, menus built from
 * command menu nodes, the colour palette setup, the font preview hint and the list galleries. The
 * fixture installs a toolbar manager whose RunValueCommand records each command, value and zoom
 * mode into m_ran, and TearDown unregisters it, so each test reads m_ran to see what was applied.
 * Menus come from FillCommandMenu, which fills a TMenuNode tree; MakeToolbarMenu then turns the
 * tree into a QMenu whose widget actions and grid layouts the tests inspect.
 */
#include "commandbars/ToolbarPopupMenus.h"

#include "commandbars/ComboPreview.h"
#include "commandbars/ComboPreviewLayout.h"
#include "commandbars/ComboValues.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/ToolbarColorPalette.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commands/ListGalleryServices.h"
#include "controls/ColorPal.h"
#include "controls/ComboBoxHint.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "io/ListGallery.h"
#include "panels/FormatPalette.h"
#include "support/TestPictures.h"

#include <memory>
#include <vector>

#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// One RunValueCommand call as the fixture recorded it.
struct TRan
{
    int32_t Command { 0 };
    int32_t Value { 0 };
    // The mode part of a zoom value; typed text gives 0, a picked item the mode packed into its
    // data.
    uint8_t ZoomMode { 0 };
};

class ToolbarPopupMenusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.RunValueCommand = [this](int32_t command, const TVarCommand_Param& param) {
            m_ran.push_back({ command, param.Value, param.ZoomMode });
        };
        SetToolbarManager(&m_manager);
    }
    void TearDown() override { SetToolbarManager(nullptr); }

    // Hands the key straight to ComboKeyPress, with no focused widget needed; the result tells
    // whether the key was handled.
    static bool Press(TCommandBarComboBox& combo, int key)
    {
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return ComboKeyPress(combo, event);
    }

    // An editable combo whose Tag is the command the manager applies for it.
    static std::unique_ptr<TCommandBarComboBox> Combo(int32_t tag)
    {
        auto combo = std::make_unique<TCommandBarComboBox>();
        combo->Tag = tag;
        combo->setEditable(true);
        return combo;
    }

    TToolbarManager m_manager;
    std::vector<TRan> m_ran;
};

} // namespace

TEST_F(ToolbarPopupMenusTest, EnterAppliesTheTypedValueAndEscapeOnlyReturns)
{
    const auto zoom = Combo(vcZoom);
    // The text with a space and a percent sign is read as the value 150.
    zoom->setEditText("150 %");
    EXPECT_TRUE(Press(*zoom, Qt::Key_Return));
    ASSERT_EQ(m_ran.size(), 1u);
    EXPECT_EQ(m_ran[0].Command, vcZoom);
    EXPECT_EQ(m_ran[0].Value, 150);

    // Escape is handled but applies nothing; an ordinary letter is not handled.
    EXPECT_TRUE(Press(*zoom, Qt::Key_Escape));
    EXPECT_FALSE(Press(*zoom, Qt::Key_A));
    EXPECT_EQ(m_ran.size(), 1u);

    // A combo the manager applies nothing for only swallows Enter.
    const auto other = Combo(0);
    other->setEditText("150");
    EXPECT_TRUE(Press(*other, Qt::Key_Enter));
    EXPECT_EQ(m_ran.size(), 1u);
}

TEST_F(ToolbarPopupMenusTest, APickedItemAppliesItsValue)
{
    const auto zoom = Combo(vcZoom);
    // Item data packs a value with a mode, so picking "Whole page" applies 100 with mode 3.
    zoom->addItem("100%", PackZoomValue(100, 0));
    zoom->addItem("Whole page", PackZoomValue(100, 3));
    zoom->setCurrentIndex(1);
    EXPECT_TRUE(Press(*zoom, Qt::Key_Return));
    // Typed over the picked item, the text counts.
    zoom->setEditText("75");
    EXPECT_TRUE(Press(*zoom, Qt::Key_Return));
    ASSERT_EQ(m_ran.size(), 2u);
    EXPECT_EQ(m_ran[0].Value, 100);
    EXPECT_EQ(m_ran[0].ZoomMode, 3);
    EXPECT_EQ(m_ran[1].Value, 75);
    EXPECT_EQ(m_ran[1].ZoomMode, 0);
}

TEST_F(ToolbarPopupMenusTest, UnderlineMenuShowsEighteenSamplesThatRunTheirStyle)
{
    TMenuNode root;
    m_manager.FillCommandMenu(12160, root);
    // Each node of the filled tree becomes a widget action that shows a sample.
    const std::unique_ptr<QMenu> menu(MakeToolbarMenu(root, 12160, nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 18);
    for (QAction* action : actions)
        EXPECT_NE(qobject_cast<QWidgetAction*>(action)->defaultWidget(), nullptr);
    // The first sample is checked as the current one.
    EXPECT_TRUE(actions[0]->isChecked());
    // Triggering the fourth sample runs a value command carrying its index, 3.
    actions[3]->trigger();
    ASSERT_EQ(m_ran.size(), 1u);
    EXPECT_EQ(m_ran[0].Command, 212400);
    EXPECT_EQ(m_ran[0].Value, 3);
}

TEST_F(ToolbarPopupMenusTest, MenuItemsKeepTheirStatesAndClicks)
{
    TMenuNode empty;
    m_manager.FillCommandMenu(3620, empty);
    const std::unique_ptr<QMenu> history(MakeToolbarMenu(empty, 3620, nullptr));
    // A command with no entries gets one disabled placeholder item.
    ASSERT_EQ(history->actions().size(), 1);
    EXPECT_EQ(history->actions()[0]->text(), "(No history)");
    EXPECT_FALSE(history->actions()[0]->isEnabled());

    // Generated items whose Tag is no command keep their own click.
    int32_t clicked = -1;
    TMenuNode root;
    TMenuNode pair;
    pair.Caption = "English >>> Russian";
    pair.Tag = 1;
    pair.OnClick = [&clicked](const TMenuNode& item) { clicked = item.Tag; };
    root.Children.push_back(pair);
    TMenuNode separator;
    separator.Caption = "-";
    root.Children.push_back(separator);
    // The node captioned "-" becomes a separator.
    const std::unique_ptr<QMenu> menu(MakeToolbarMenu(root, 3960, nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    menu->actions()[0]->trigger();
    EXPECT_EQ(clicked, 1);
}

TEST_F(ToolbarPopupMenusTest, ColumnPresetsStandInTwoColumnsOfFour)
{
    TMenuNode root;
    m_manager.FillCommandMenu(15600, root);
    const std::unique_ptr<QMenu> menu(MakeToolbarMenu(root, 15600, nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    // The presets form a single widget action that holds a grid.
    QWidget* block = qobject_cast<QWidgetAction*>(menu->actions()[0])->defaultWidget();
    ASSERT_NE(block, nullptr);
    const auto* grid = qobject_cast<QGridLayout*>(block->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->count(), 8);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->rowCount(), 4);
}

// Whether the picture has a pixel clearly red: more red than green and blue together.
bool HasRedPixels(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Both tests must pass, so dark reds fail the brightness bound. For example, (200, 40,
            // 40) passes because 200 > 160 and 200 > 128.
            if (pixel.red() > 2 * (pixel.green() + pixel.blue()) && pixel.red() > 128)
                return true;
        }
    return false;
}

TEST_F(ToolbarPopupMenusTest, FormatBrushMenuShowsEachPaletteEntryAsItsSample)
{
    // The defaults give a known set of entries, so the indexes below point to fixed samples.
    GetFormatPalette().LoadDefaults();
    TMenuNode root;
    m_manager.FillCommandMenu(702, root);
    const std::unique_ptr<QMenu> menu(MakeToolbarMenu(root, 702, nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    QWidget* block = qobject_cast<QWidgetAction*>(menu->actions()[0])->defaultWidget();
    ASSERT_NE(block, nullptr);
    const auto* grid = qobject_cast<QGridLayout*>(block->layout());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->count(), 22);
    // Every button as wide as the widest sample, within the bounds of a palette button.
    const QWidget* first = grid->itemAt(0)->widget();
    EXPECT_GE(first->minimumWidth(), ScaleToUiFont(50));
    EXPECT_LE(first->minimumWidth(), ScaleToUiFont(300));
    EXPECT_EQ(first->minimumHeight(), ScaleToUiFont(FormatPaletteItemHeight));
    // "Bold Red" (entry 5) is drawn in its colour, "Italic" (entry 3) is not.
    block->adjustSize();
    // Grid items count from 0, so item 4 is entry 5 and item 2 is entry 3.
    EXPECT_TRUE(HasRedPixels(grid->itemAt(4)->widget()->grab().toImage()));
    EXPECT_FALSE(HasRedPixels(grid->itemAt(2)->widget()->grab().toImage()));
    FreeFormatPalette();
}

TEST_F(ToolbarPopupMenusTest, ColorPaletteShowsTheButtonsAutomaticAndCurrentColour)
{
    TColorPal palette;
    // Saved and restored afterwards, because the options are shared with later tests.
    const int32_t kept = GetOptions().Internal.HighlightColor;
    GetOptions().Internal.HighlightColor = 0x00FF00;
    // The palette for this command takes the current highlight option as its selected colour.
    PrepareColorPalette(palette, 704, m_manager);
    EXPECT_EQ(palette.SpecialCaption[0], "(None)");
    EXPECT_EQ(palette.SelectedColor, 0x00FF00u);
    PrepareColorPalette(palette, 705, m_manager);
    EXPECT_EQ(palette.SpecialCaption[0], "Auto");
    EXPECT_EQ(palette.CommandId, 705);
    GetOptions().Internal.HighlightColor = kept;
}

TEST_F(ToolbarPopupMenusTest, FontPreviewGrowsToItsText)
{
    const auto fonts = Combo(vcFontName);
    fonts->addItem("Sans");
    fonts->addItem("A font with a rather long name");
    TComboBoxHint preview(*fonts, {}, PreviewPadding, PreviewPadding);
    QImage canvas(8, 8, QImage::Format_RGB32);
    QPainter painter(&canvas);

    DrawComboItem(preview, painter, 0);
    // Each wait gives the event loop a turn before the hint's size is read.
    QTest::qWait(1);
    const QSize shortName = preview.size();
    EXPECT_GT(shortName.width(), PreviewPadding);
    EXPECT_GT(shortName.height(), PreviewPadding);
    DrawComboItem(preview, painter, 1);
    QTest::qWait(1);
    EXPECT_GT(preview.width(), shortName.width());

    // No highlighted item, or one outside the list: nothing changes.
    const QSize before = preview.size();
    // Both -1 and 2 fall outside the two items.
    DrawComboItem(preview, painter, -1);
    DrawComboItem(preview, painter, 2);
    QTest::qWait(1);
    EXPECT_EQ(preview.size(), before);
}

// The pixels of a colour (0x00RRGGBB) in the picture.
int CountPixels(const QImage& picture, QRgb color)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Alpha is masked off, so only the RGB part is compared with the colour.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == color ? 1 : 0;
    return count;
}

TEST_F(ToolbarPopupMenusTest, ListGalleriesShowTheKindsListsAsPreviews)
{
    // Installed so the galleries have services to draw from; removed at the end of the test.
    TListGalleryServices gallery([] { return std::string(); });
    SetParagraphDialogServices(&gallery);
    struct TCase
    {
        int32_t Command;
        int32_t Width;
        int32_t Height;
        QRgb DefaultMark; // the kind's colour of the "D"
    };
    // Each case gives a gallery command, the minimum item size in units before UI scaling, and the
    // colour of its mark.
    for (const TCase& test : { TCase { 9320, 70, 50, 0xFF0000 }, TCase { 9321, 90, 120, 0x008000 },
                               TCase { 9322, 120, 200, 0x0000FF } }) {
        TMenuNode root;
        m_manager.FillCommandMenu(test.Command, root);
        const std::unique_ptr<QMenu> menu(MakeToolbarMenu(root, test.Command, nullptr));
        ASSERT_EQ(menu->actions().size(), 1);
        QWidget* block = qobject_cast<QWidgetAction*>(menu->actions()[0])->defaultWidget();
        const auto* grid = qobject_cast<QGridLayout*>(block->layout());
        ASSERT_NE(grid, nullptr);
        // One grid cell for each node of the filled tree.
        ASSERT_EQ(grid->count(), static_cast<int>(root.Children.size()));
        QWidget* first = grid->itemAt(0)->widget();
        EXPECT_EQ(first->minimumSize(),
                  QSize(ScaleToUiFont(test.Width), ScaleToUiFont(test.Height)));
        block->adjustSize();
        // Only the kind's current list carries the "D", in the kind's colour.
        const int current = CurrentGalleryIndex(test.Command - 9320) + 1;
        EXPECT_GT(CountPixels(grid->itemAt(current)->widget()->grab().toImage(), test.DefaultMark),
                  0)
            << test.Command;
        EXPECT_EQ(CountPixels(first->grab().toImage(), test.DefaultMark), 0) << test.Command;
        // Every item is framed in silver while the mouse is elsewhere.
        EXPECT_EQ(first->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);
        // Sized to its contents before the grab, so the saved picture shows the whole gallery.
        menu->adjustSize();
        SaveTestPicture(menu->grab().toImage(), "list-galleries",
                        QString("gallery-%1.png").arg(test.Command));
    }
    SetParagraphDialogServices(nullptr);
}
