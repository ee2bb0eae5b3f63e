/*
 * Drives the table border and shading pages in a tab window over a real two-by-two table, and
 * checks what clicks, presets, long presses, the border menu and the shading palette do.
 * TFakeBorderHost gives the pages copies of the document's table rows, a settable selection and
 * counters, so each test can read the copied rows after an action. The fixture builds everything
 * in a fixed order: document, host, pages, then a back pointer from host to pages. Open() sets the
 * selection and reads it. The shared scope memory and border clipboard are cleared for each test,
 * and the fake clock is unhooked afterwards.
 */
#include "dialogs/TableBorderPages.h"

#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/TableCache.h"
#include "platform/TickCount.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Red = 0x0000FF;

// A 2 x 2 table of single half-point borders, its cells an inch and a half wide.
const std::string TableRtf = [] {
    const std::string cell = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                             "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    const std::string row = "\\trowd\\trgaph108\\trleft0" + cell + "\\cellx2160" + cell + "\\cellx4320";
    return "{\\rtf1\\ansi\\pard Before\\par " + row + "\\pard\\intbl a\\cell b\\cell\\row " + row +
           "\\pard\\intbl c\\cell d\\cell\\row\\pard After\\par}";
}();

// The dialog's side of the pages, over copies of a real document's table rows.
class TFakeBorderHost : public TTableBorderHost
{
public:
    // Copies the rows of the first table found; the loop stops once any rows are taken, so a later
    // table is never added. GetTableInfo yields nothing for the paragraphs outside a table, such
    // as "Before".
    explicit TFakeBorderHost(TDoc& doc) : m_doc(doc)
    {
        for (int32_t p = 0; p < doc.ParCount() && Rows.empty(); ++p) {
            if (const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(p)) {
                for (const TTableRowSpan& row : table->Rows)
                    Rows.push_back(*row.Row);
            }
        }
    }

    TDoc& Document() override { return m_doc; }
    std::vector<TTableRow>& RowCopies() override { return Rows; }
    // The second argument is ignored. The whole table comes from the copied rows rather than the
    // document, so it follows edits the pages make.
    TCellSet ScopeCells(bool wholeTable, bool) override { return wholeTable ? AllTableCells(Rows) : Selection; }
    // A single cell does not count as a selection: only two or more cells do.
    bool HasSelection() override { return Selection.size() > 1; }
    bool SelectionHasNoOwnCells() override { return NoOwnCells; }
    void ApplyPendingWidthEdit() override { ++PendingWidthEdits; }
    // Counts how often the pages ask for a reread, then rereads through Pages, which must be set
    // before the pages call this.
    void ReadSelection(QObject*) override
    {
        ++Reads;
        Pages->Read(false);
    }

    std::vector<TTableRow> Rows;
    TCellSet Selection { { 0, 0 } };
    bool NoOwnCells { false };
    TTableBorderPages* Pages { nullptr };
    int32_t PendingWidthEdits { 0 };
    int32_t Reads { 0 };

private:
    TDoc& m_doc;
};

// The clock that SetTickCountSource(FakeTick) hands the pages. Tests move it by hand to time a
// press exactly.
int64_t g_fakeTick = 0;
int64_t FakeTick()
{
    return g_fakeTick;
}

class TableBorderPagesTest : public ::testing::Test
{
protected:
    TableBorderPagesTest()
    {
        doc.SetFlag(dfQuietOpen, true);
        // The table starts at paragraph 1, after "Before"; the host then finds its two rows.
        EXPECT_TRUE(OpenDocumentFromMemory(doc, { reinterpret_cast<const uint8_t*>(TableRtf.data()), TableRtf.size() }));
        host = std::make_unique<TFakeBorderHost>(doc);
        EXPECT_EQ(host->Rows.size(), 2u);
        // A snapshot of the rows before any edit, to show that the document itself stays
        // unchanged.
        stored = host->Rows;
        window.resize(420, 320);
        pages = std::make_unique<TTableBorderPages>(*host, &window);
        host->Pages = pages.get();
        window.addTab(pages->BordersPage(), QStringLiteral("Borders"));
        window.addTab(pages->ShadingPage(), QStringLiteral("Shading"));
        // Both are process-wide and outlive a test, so a previous test's scope choice or copied
        // border would otherwise leak in.
        RememberedTableBorderScopes() = {};
        BorderClipboard() = {};
    }
    // Unhooks the fake clock so later tests read real time.
    ~TableBorderPagesTest() override { SetTickCountSource(nullptr); }

    void Open(const TCellSet& selection)
    {
        host->Selection = selection;
        // Reads once before showing and again after events have run, so the second read sees the
        // widgets at their shown sizes.
        pages->Read(true);
        window.show();
        QApplication::processEvents();
        pages->Read(false);
    }

    // The middle of an edge's strip; a quarter along for the inside edges, which cross.
    QPoint StripCentre(int32_t edge) const
    {
        const TPixelRect& strip = pages->HitStrips()[static_cast<size_t>(edge)];
        QPoint point { (strip.Left + strip.Right) / 2, (strip.Top + strip.Bottom) / 2 };
        // The inside strips cross at the centre, where a click could hit either. A quarter along
        // stays on this strip alone: a strip from x 10 to 210 is hit at 60.
        if (edge == teInsideHorizontal)
            point.setX(strip.Left + strip.Width() / 4);
        if (edge == teInsideVertical)
            point.setY(strip.Top + strip.Height() / 4);
        return point;
    }

    void ClickEdge(int32_t edge)
    {
        QWidget* preview = pages->PreviewBox();
        QTest::mouseMove(preview, StripCentre(edge));
        // A failed ASSERT returns from ClickEdge only, and the test then goes on without the
        // click.
        ASSERT_EQ(pages->HoveredEdge(), edge);
        QTest::mouseClick(preview, Qt::LeftButton, {}, StripCentre(edge));
    }

    void Choose(int32_t widthIndex, int32_t color)
    {
        pages->BorderWidthList()->setCurrentIndex(widthIndex);
        // Sets the colour directly on the palette, so no colour-change signal is sent.
        pages->BorderColorList()->ColorPal()->SelectedColor = static_cast<uint32_t>(color);
    }

    const TBorder& Border(int32_t row, int32_t cell, int32_t edge) const
    {
        return CellBorder(host->Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(cell)], edge);
    }

    void SaveShot(QWidget* page, const char* name)
    {
        const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
        if (!folder)
            return;
        const QString file = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(folder), name);
        EXPECT_TRUE(page->grab().save(file)) << file.toStdString();
    }

    TDoc doc;
    std::unique_ptr<TFakeBorderHost> host;
    std::vector<TTableRow> stored;
    QTabWidget window;
    std::unique_ptr<TTableBorderPages> pages;
};

TEST_F(TableBorderPagesTest, ClickingAnEdgeChangesTheCopiesOnly)
{
    Open({ { 0, 0 } });
    EXPECT_EQ(pages->BorderScopeList()->currentText(), "current cell");
    // A single cell gives layout code 0, which hides preset 1. The two-by-two selection below
    // gives code 3 and all four presets.
    EXPECT_EQ(pages->PreviewModel().Layout.Code(), 0);
    EXPECT_FALSE(pages->PresetButton(1)->isVisible());
    EXPECT_TRUE(pages->PresetButton(3)->isVisible());
    // The first read chose the width and colour the cell shows.
    EXPECT_EQ(pages->BorderWidthList()->currentText(), QString::fromUtf8("\u00BD pt"));
    EXPECT_FALSE(pages->PreviewImage().isNull());
    SaveShot(pages->BordersPage(), "borders-one-cell");
    // The width list opens on all nine widths, each row as high as the design's.
    QComboBox* widths = pages->BorderWidthList();
    widths->showPopup();
    EXPECT_EQ(widths->count(), 9);
    EXPECT_EQ(widths->view()->sizeHintForRow(0), ScaleToUiFont(28));
    SaveShot(widths->view()->window(), "width-list");
    widths->hidePopup();

    // Width entry 6 gives width 60, which another test shows as "3 pt".
    Choose(6, Red);
    ClickEdge(teRight);
    EXPECT_EQ(Border(0, 0, teRight).Width, 60);
    EXPECT_EQ(Border(0, 0, teRight).Color, Red);
    // The cell beside adjoins only the selected cell there: it follows.
    EXPECT_EQ(Border(0, 1, teLeft).Width, 60);
    EXPECT_EQ(Border(0, 0, teTop).Width, 10);
    EXPECT_EQ(pages->PreviewModel().Edges[teRight].Width, 60);
    // Clicking the same border again takes it away.
    ClickEdge(teRight);
    EXPECT_EQ(Border(0, 0, teRight).Style, BorderStyleAbsent);
    EXPECT_GT(host->PendingWidthEdits, 0);
    // The document's own rows are untouched until the dialog's OK.
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(1);
    ASSERT_TRUE(table);
    EXPECT_TRUE(SameRowContents(*table->Rows[0].Row, stored[0]));
}

TEST_F(TableBorderPagesTest, PresetsOnASelectionAndTheWholeTable)
{
    // All four cells make a selection of more than one, so the scope list offers "selected cells".
    Open({ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } });
    EXPECT_EQ(pages->BorderScopeList()->currentText(), "selected cells");
    EXPECT_EQ(pages->PreviewModel().Layout.Code(), 3);
    for (int32_t tag = 0; tag < 4; ++tag)
        EXPECT_TRUE(pages->PresetButton(tag)->isVisible()) << tag;
    EXPECT_EQ(pages->PresetButton(3)->toolTip(), "Set all borders");
    // Entry 4 is width 30, shown in the hint below as "1 1/2 pt".
    Choose(4, Red);
    QTest::mouseClick(pages->PresetButton(3), Qt::LeftButton);
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t cell = 0; cell < 2; ++cell) {
            for (int32_t edge = 0; edge < 4; ++edge) {
                EXPECT_EQ(Border(row, cell, edge).Width, 30);
                EXPECT_EQ(Border(row, cell, edge).Color, Red);
            }
        }
    }
    SaveShot(pages->BordersPage(), "borders-two-by-two");
    QTest::mouseMove(pages->PreviewBox(), StripCentre(teInsideVertical));
    EXPECT_EQ(pages->HoveredEdge(), teInsideVertical);
    EXPECT_EQ(BorderHintText(pages->PreviewModel().Edges[teInsideVertical]), "Width: 1 1/2 pt\nColor: Red");

    pages->BorderScopeList()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which the pages listen to, so the signal is
    // sent by hand.
    pages->BorderScopeList()->activated(1);
    // Narrowing the selection afterwards shows that the whole-table scope, not the selection,
    // decides where preset 0 acts: cell (1,1) loses its bottom border.
    host->Selection = { { 0, 0 } };
    QTest::mouseClick(pages->PresetButton(0), Qt::LeftButton);
    EXPECT_EQ(Border(1, 1, teBottom).Style, BorderStyleAbsent);
    EXPECT_EQ(pages->PreviewModel().Layout.Code(), 3);
    SaveShot(pages->BordersPage(), "borders-whole-table");
    pages->RememberScopes();
    EXPECT_EQ(RememberedTableBorderScopes().Borders, 1);
}

TEST_F(TableBorderPagesTest, LongPressPicksUpTheBorder)
{
    host->Rows[0].Cells[0].Borders.Top = SingleBorder(60, Red);
    Open({ { 0, 0 } });
    Choose(0, ColorAuto);
    // Timing: the press at 5000 and the release at 6001 last 1001 ticks, which is taken as a long
    // press. The next press starts at 6001 and ends at 7001, exactly 1000 ticks, which is a click.
    SetTickCountSource(FakeTick);
    QWidget* preview = pages->PreviewBox();
    const std::vector<TTableRow> before = host->Rows;
    QTest::mouseMove(preview, StripCentre(teTop));
    g_fakeTick = 5000;
    QTest::mousePress(preview, Qt::LeftButton, {}, StripCentre(teTop));
    g_fakeTick = 6001;
    QTest::mouseRelease(preview, Qt::LeftButton, {}, StripCentre(teTop));
    EXPECT_EQ(pages->BorderWidthList()->currentText(), "3 pt");
    EXPECT_EQ(pages->BorderColorList()->ColorPal()->SelectedColor, static_cast<uint32_t>(Red));
    // Picking up a border only changes the chosen width and colour, not the rows.
    EXPECT_TRUE(SameRowContents(host->Rows[0], before[0]));
    // A press a millisecond shorter is a click: the picked border is now the chosen one.
    QTest::mousePress(preview, Qt::LeftButton, {}, StripCentre(teTop));
    g_fakeTick += 1000;
    QTest::mouseRelease(preview, Qt::LeftButton, {}, StripCentre(teTop));
    // The picked 60-tick Red border equals the top border already there, so clicking removes it.
    EXPECT_EQ(Border(0, 0, teTop).Style, BorderStyleAbsent);
}

TEST_F(TableBorderPagesTest, MenuCopiesAndPastesBorders)
{
    host->Rows[0].Cells[0].Borders.Top = SingleBorder(90, Red);
    Open({ { 0, 0 } });
    QWidget* preview = pages->PreviewBox();
    QTest::mouseMove(preview, StripCentre(teTop));
    QTest::mouseClick(preview, Qt::RightButton, {}, StripCentre(teTop));
    QMenu* menu = pages->BorderMenu();
    EXPECT_TRUE(menu->isVisible());
    std::vector<bool> enabled;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            enabled.push_back(action->isEnabled());
    }
    // Four entries besides separators, of which only the first two are enabled for this edge.
    EXPECT_EQ(enabled, (std::vector<bool> { true, true, false, false }));
    menu->hide();
    pages->BorderMenuClick(bmCopyBorder);
    QTest::mouseMove(preview, StripCentre(teBottom));
    // Paste applies to the edge under the mouse, so the pointer is moved to the bottom strip
    // first. The bottom is shared with cell (1,0), whose top follows.
    pages->BorderMenuClick(bmPasteBorder);
    EXPECT_EQ(Border(0, 0, teBottom).Width, 90);
    EXPECT_EQ(Border(0, 0, teBottom).Color, Red);
    EXPECT_EQ(Border(1, 0, teTop).Width, 90);
}

TEST_F(TableBorderPagesTest, ShadingOfTheScope)
{
    Open({ { 0, 1 }, { 1, 1 } });
    window.setCurrentIndex(1);
    // The default palette is too long for a grid: it drops down.
    EXPECT_TRUE(pages->ShadingColorList()->isVisible());
    SaveShot(pages->ShadingPage(), "shading-list");
    TColorPal* grid = pages->ShadingGrid();
    EXPECT_FALSE(grid->isVisible());
    // A short palette shows as a grid once the palette changes.
    std::vector<uint32_t>& palette = GetOptions().ColorScheme.PaletteColors;
    const std::vector<uint32_t> saved = palette;
    // The palette lives in the global options, so it is restored even if an ASSERT below ends the
    // test early.
    const TScopeGuard restore([&] { palette = saved; });
    palette.resize(17);
    const int32_t reads = host->Reads;
    // A palette change makes the pages ask the host for a reread, counted in Reads, and the
    // shorter palette switches them from the list to the grid.
    emit grid->paletteChanged();
    EXPECT_GT(host->Reads, reads);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(pages->ShadingColorList()->isVisible());
    ASSERT_FALSE(grid->ColorButtons().empty());
    QAbstractButton* second = grid->ColorButtons()[1];
    const int32_t chosen = static_cast<int32_t>(second->property("color").toUInt());
    QTest::mouseClick(second, Qt::LeftButton);
    // Shading goes to both selected cells in column 1; column 0 keeps ColorAuto.
    EXPECT_EQ(host->Rows[0].Cells[1].Shading, chosen);
    EXPECT_EQ(host->Rows[1].Cells[1].Shading, chosen);
    EXPECT_EQ(host->Rows[0].Cells[0].Shading, ColorAuto);
    EXPECT_EQ(grid->SelectedColor, static_cast<uint32_t>(chosen));
    EXPECT_EQ(grid->ExtraButton(), nullptr);
    // A colour outside the palette gets a button of its own.
    constexpr int32_t Unlisted = 0x123456;
    host->Rows[0].Cells[1].Shading = Unlisted;
    host->Rows[1].Cells[1].Shading = Unlisted;
    // Rereads the rows changed by hand; processing events lets the grid add the extra button.
    pages->Read(false);
    QApplication::processEvents();
    ASSERT_NE(grid->ExtraButton(), nullptr);
    EXPECT_EQ(grid->ExtraButton()->property("color").toUInt(), static_cast<uint32_t>(Unlisted));
    SaveShot(pages->ShadingPage(), "shading");

    // Nothing of its own selected: only the whole table is offered.
    host->NoOwnCells = true;
    pages->Read(false);
    EXPECT_EQ(pages->ShadingScopeList()->count(), 1);
    EXPECT_EQ(pages->ShadingScopeList()->currentText(), "whole table");
    // Over the whole table, column 0 is ColorAuto and column 1 is Unlisted, so no single colour is
    // selected.
    EXPECT_EQ(grid->SelectedColor, UnsetColorValue); // mixed
}

} // namespace
