/*
 * Checks the format palette page: its rows of palette entries, how their samples are drawn and
 * cached, moving entries up and down, an emptied palette and the popup-descriptions switch. The
 * palette and its highlighted row are global, so the fixture loads the default palette and
 * highlights row 0 before building the page. Teardown deletes the page, frees the palette and
 * restores the internal option flags, which the descriptions box writes.
 */
#include "panels/FormatPalManager.h"

#include "commandbars/CommandBarButton.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Style.h"
#include "panels/FormatPalette.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page at a side panel's size over the default palette, first row highlighted.
class FormatPalManagerTest : public testing::Test
{
protected:
    FormatPalManagerTest() : m_savedFlags(GetOptions().Internal.Flags)
    {
        GetFormatPalette().LoadDefaults();
        GetFormatPalPage().SetHighlightedRow(0);
        board.resize(240, 420);
        page = new TFormatPalManager(&board);
        page->setGeometry(board.rect());
        board.show();
        page->RefreshPage();
    }
    ~FormatPalManagerTest() override
    {
        delete page;
        FreeFormatPalette();
        GetOptions().Internal.Flags = m_savedFlags;
    }

    // The height of the rows of the sample that hold ink darker than mid grey.
    static int InkHeight(const QImage& sample)
    {
        // Rows are scanned top to bottom, each stopping at its first dark pixel; the height is
        // last inked row minus first plus one, so ink on rows 10 to 19 gives 10 and no ink gives
        // 0.
        int top = -1;
        int bottom = -1;
        // The frames lie within a few pixels of the edges; the text lies inside them.
        constexpr int Margin = 4;
        for (int y = Margin; y < sample.height() - Margin; ++y) {
            for (int x = Margin; x < sample.width() - Margin; ++x) {
                if (qGray(sample.pixel(x, y)) < 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    QWidget board;
    TFormatPalManager* page { nullptr };

private:
    uint32_t m_savedFlags;
};

TEST_F(FormatPalManagerTest, ListsEveryEntryInFixedRowsWithItsControls)
{
    TFormatPalListBox& list = *page->ListBox();
    // The default palette fills 22 rows, each a fixed 28 scaled pixels high.
    EXPECT_EQ(list.count(), 22);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.visualItemRect(list.item(3)).height(), ScaleToUiFont(28));
    EXPECT_EQ(page->DescriptionsBox()->text(), "Popup descriptions");
    // Row 0 can only move down.
    EXPECT_FALSE(page->UpButton()->isEnabled());
    EXPECT_TRUE(page->DownButton()->isEnabled());
    // The controls below the list, the buttons at the right.
    EXPECT_GT(page->DescriptionsBox()->y(), list.geometry().bottom());
    EXPECT_LT(page->DownButton()->geometry().right(), page->width());
    EXPECT_GT(page->DownButton()->x(), page->UpButton()->x());
}

TEST_F(FormatPalManagerTest, ABigEntryIsDrawnAtTheLargestSampleSize)
{
    TFormatPalette& palette = GetFormatPalette();
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Size] = 96; // 48 points
    palette.Entry(palette.AddEntry(&format))->Name = "Sample";
    format[TCharAttr::Size] = 28; // 14 points
    palette.Entry(palette.AddEntry(&format))->Name = "Sample";
    format[TCharAttr::Size] = 16; // 8 points
    palette.Entry(palette.AddEntry(&format))->Name = "Sample";
    page->RefreshPage();
    const int width = page->ListBox()->viewport()->width();
    // The new entries follow the 22 defaults as rows 22, 23 and 24, rows counting from 0.
    const QImage big = page->RowSample(22, width, false).toImage();
    const QImage fourteen = page->RowSample(23, width, false).toImage();
    const QImage small = page->RowSample(24, width, false).toImage();
    EXPECT_GT(InkHeight(fourteen), 0);
    // The 48-point sample matches the 14-point one pixel for pixel, since samples stop growing at
    // the largest size, while 8 points draws smaller ink.
    EXPECT_EQ(big, fourteen);
    EXPECT_LT(InkHeight(small), InkHeight(fourteen));
}

TEST_F(FormatPalManagerTest, SamplesAreKeptUntilThePaletteChanges)
{
    const int width = page->ListBox()->viewport()->width();
    const QPixmap first = page->RowSample(1, width, false);
    // The same row drawn with true is cached apart from the first, so two samples are held.
    page->RowSample(1, width, true);
    EXPECT_EQ(page->CachedSampleCount(), 2u);
    // Asking again returns the cached pixmap, with the same cache key, and adds nothing.
    EXPECT_EQ(page->RowSample(1, width, false).cacheKey(), first.cacheKey());
    EXPECT_EQ(page->CachedSampleCount(), 2u);
    // Marking the palette changed drops the cache, so the next draw leaves a single sample.
    GetFormatPalette().MarkChanged();
    page->RowSample(1, width, false);
    EXPECT_EQ(page->CachedSampleCount(), 1u);
}

TEST_F(FormatPalManagerTest, MoveButtonsCarryTheHighlightedEntry)
{
    page->ListBox()->setCurrentRow(1);
    // Setting the list's row updates the global highlighted row.
    EXPECT_EQ(GetFormatPalPage().HighlightedRow(), 1);
    // Palette entries count from 1 and rows from 0: Down moves entry 2, Bold, to entry 3 and the
    // highlight to row 2; two Ups take it to entry 1 and row 0, where Up greys.
    QTest::mouseClick(page->DownButton(), Qt::LeftButton);
    EXPECT_EQ(GetFormatPalette().Entry(3)->Name, "Bold");
    EXPECT_EQ(page->ListBox()->currentRow(), 2);
    QTest::mouseClick(page->UpButton(), Qt::LeftButton);
    QTest::mouseClick(page->UpButton(), Qt::LeftButton);
    EXPECT_EQ(GetFormatPalette().Entry(1)->Name, "Bold");
    EXPECT_EQ(page->ListBox()->currentRow(), 0);
    EXPECT_FALSE(page->UpButton()->isEnabled());
}

TEST_F(FormatPalManagerTest, AnEmptiedPaletteLeavesAnEmptyListWithNothingToMove)
{
    TFormatPalette& palette = GetFormatPalette();
    while (palette.EntryCount() > 0)
        palette.DeleteEntry(1);
    page->RefreshPage();
    EXPECT_EQ(page->ListBox()->count(), 0);
    EXPECT_FALSE(page->UpButton()->isEnabled());
    EXPECT_FALSE(page->DownButton()->isEnabled());
    // With no rows, moving or double-clicking does nothing and leaves the palette empty.
    page->MoveHighlighted(1);
    page->DoubleClickRow(0);
    EXPECT_EQ(palette.EntryCount(), 0);
}

TEST_F(FormatPalManagerTest, DescriptionsFollowTheSwitch)
{
    // Row 1 shows entry 2; a hot key is set on it before its hint is read.
    GetFormatPalette().Entry(2)->HotKey = 0x0242;
    // Descriptions are off at first, so hints stay empty until the box is checked, which also sets
    // the options flag.
    EXPECT_TRUE(page->RowHint(1).isEmpty());
    page->DescriptionsBox()->setChecked(true);
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifFormatPaletteDescriptions, 0u);
    const QString hint = page->RowHint(1);
    ASSERT_FALSE(hint.isEmpty());
    EXPECT_TRUE(hint[0].isUpper());
    EXPECT_TRUE(hint.endsWith(QStringLiteral(")")));
    // Row 40 lies past the list and gives an empty hint.
    EXPECT_TRUE(page->RowHint(40).isEmpty());
}

} // namespace
