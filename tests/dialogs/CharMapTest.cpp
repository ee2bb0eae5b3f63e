#include "dialogs/CharMap.h"

#include "commands/MainTimers.h"
#include "controls/ScrollBar95.h"
#include "editing/OperationTestSupport.h"
#include "foundation/ProcessFlags.h"
#include "model/FontDescriptions.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Cw = 30;
constexpr int32_t Ch = 32;

QPoint CellCentre(int32_t column, int32_t row)
{
    return { column * Cw + Cw / 2, row * Ch + Ch / 2 };
}

// A grid in a shown window, on a font, with the owner's reports recorded.
class CharMapTest : public testing::Test
{
protected:
    explicit CharMapTest(int32_t visibleRows = 5)
        : grid(new TCharMap(visibleRows, &window))
    {
        grid->OnCurrentChanged = [this](char16_t code, const std::string& font) {
            reported.push_back(code);
            reportedFont = font;
        };
        grid->OnDblClick = [this] { ++doubleClicks; };
        window.resize(grid->sizeHint() + QSize(20, 20));
        window.show();
        grid->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~CharMapTest() override
    {
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }

    // A grid of n codes from U+0100.
    void Codes(int32_t n)
    {
        std::vector<char16_t> codes(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            codes[static_cast<size_t>(i)] = static_cast<char16_t>(0x100 + i);
        grid->SetAllowedCodes(codes);
        grid->SetFontName("DejaVu Sans");
    }

    QWidget window;
    TCharMap* grid;
    std::vector<char16_t> reported;
    std::string reportedFont;
    int32_t doubleClicks { 0 };
};

} // namespace

TEST_F(CharMapTest, SizeCodesAndSubsetsOfAFont)
{
    grid->SetFontName("DejaVu Sans");
    EXPECT_EQ(grid->size(),
              QSize(16 * Cw + grid->ScrollBar().sizeHint().width() + 3, 5 * Ch + 1));
    const std::vector<char16_t>& codes = grid->Model().Codes();
    EXPECT_TRUE(grid->HasUnicodeMap());
    EXPECT_GT(codes.size(), 3000u);
    EXPECT_EQ(codes.front(), u' ');
    EXPECT_TRUE(std::ranges::none_of(codes, [](char16_t c) {
        return c < 32 || (c >= 128 && c <= 160) || c == 173;
    }));
    // Basic Latin first, each block once per run; the first code is current.
    ASSERT_FALSE(grid->Subsets().empty());
    EXPECT_EQ(grid->Subsets().front(), FindUnicodeRange(u'A'));
    EXPECT_EQ(grid->CurrentCode(), u' ');
    EXPECT_TRUE(grid->ScrollBar().isEnabled());
    EXPECT_EQ(grid->ScrollBar().Max(), grid->Model().TotalRows() - 1);
    EXPECT_EQ(grid->ScrollBar().PageSize(), 5);
    EXPECT_EQ(grid->ScrollBar().LargeChange(), 4);

    // The current code stays current in another font that has it.
    grid->SelectChar(0xA9, "DejaVu Sans", -1, false);
    grid->SetFontName("DejaVu Serif");
    EXPECT_EQ(grid->CurrentCode(), 0xA9);
    EXPECT_EQ(reportedFont, "DejaVu Serif");
}

TEST_F(CharMapTest, SymbolOpensOnARealSymbolFace)
{
    // "Symbol" is the standard symbol face, whose characters sit at 8-bit codes ('a' is
    // alpha), not a Latin text face standing in for it.
    EXPECT_EQ(CharMapFont("Symbol", 16).familyName(), "Standard Symbols PS");
    grid->SetFontName("Symbol");
    const std::vector<char16_t>& codes = grid->Model().Codes();
    ASSERT_GT(codes.size(), 150u);
    EXPECT_TRUE(std::ranges::all_of(codes, [](char16_t c) { return c >= 32 && c <= 255; }));
    EXPECT_NE(std::ranges::find(codes, u'a'), codes.end());
}

TEST_F(CharMapTest, PressShowsThePreviewUntilRelease)
{
    Codes(70);
    // A press on the empty area after the last code takes the nearest existing cell.
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(15, 4));
    EXPECT_EQ(grid->Model().CurrentIndex(), 63);
    EXPECT_TRUE(grid->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), grid);
    EXPECT_EQ(grid->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(grid->PreviewForm().isVisible());
    EXPECT_EQ(grid->PreviewForm().Char(), 0x100 + 63);
    // The enlarged cell sits over the cell, a third of a cell up and left.
    const QPoint cellTopLeft = grid->mapToGlobal(QPoint(15 * Cw, 3 * Ch));
    EXPECT_EQ(grid->PreviewForm().pos(), cellTopLeft - QPoint(Cw / 3, Ch / 3));

    // Moving while held follows the pointer; past the last code nothing is selected.
    QTest::mouseMove(grid, CellCentre(2, 1));
    EXPECT_EQ(grid->Model().CurrentIndex(), 18);
    QTest::mouseMove(grid, CellCentre(12, 4));
    EXPECT_EQ(grid->Model().CurrentIndex(), 18);

    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_FALSE(grid->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_NE(grid->cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(grid->PreviewForm().isVisible());
    EXPECT_EQ(reported.back(), 0x100 + 18);
}

TEST_F(CharMapTest, LosingTheFocusMidDragEndsTheDrag)
{
    Codes(70);
    QWidget elsewhere(&window);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(3, 0));
    ASSERT_TRUE(grid->Dragging());
    elsewhere.setFocus();
    ASSERT_FALSE(grid->hasFocus());
    EXPECT_FALSE(grid->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_NE(grid->cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(grid->PreviewForm().isVisible());
    // The auto-scroll stopped with it: a step does nothing.
    const int32_t current = grid->Model().CurrentIndex();
    grid->AutoScrollStep();
    EXPECT_EQ(grid->Model().CurrentIndex(), current);
}

TEST_F(CharMapTest, DraggingBelowTheGridScrollsARowPerStep)
{
    Codes(320); // 20 rows
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(5, 4));
    QTest::mouseMove(grid, QPoint(5 * Cw + 5, 5 * Ch + 1)); // inside the 2-pixel strip
    grid->AutoScrollStep();
    EXPECT_EQ(grid->Model().CurrentIndex(), 5 * 16 + 5);
    EXPECT_EQ(grid->Model().TopRow(), 1);
    EXPECT_EQ(grid->ScrollBar().Position(), 1);
    grid->AutoScrollStep();
    EXPECT_EQ(grid->Model().TopRow(), 2);
    // Back inside the grid the steps stop.
    QTest::mouseMove(grid, CellCentre(5, 2));
    const int32_t current = grid->Model().CurrentIndex();
    grid->AutoScrollStep();
    EXPECT_EQ(grid->Model().CurrentIndex(), current);
    EXPECT_EQ(grid->Model().TopRow(), 2);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(5, 2));
}

// A main window whose tick subscriptions go to a timer work of the test's.
class TTimerMainForm : public TRecordingMainForm
{
public:
    explicit TTimerMainForm(TMainTimerWork& work) : m_work(work) {}
    void SetTickSubscriber(std::function<void()> subscriber) override
    {
        m_work.SetTickSubscriber(std::move(subscriber));
    }

private:
    TMainTimerWork& m_work;
};

// The drag's auto-scroll steps on the main window's subscriber tick, subscribed only
// while a drag lasts: a grid that only shows or has the focus keeps no timer awake.
TEST_F(CharMapTest, TheMainTimerStepsTheAutoScrollOnlyWhileADragLasts)
{
    using TTimer = TMainTimerWork::TTimer;
    const bool startingUp = std::exchange(GetProcessFlags().StartingUp, false);
    TMainTimerWork work;
    TTimerMainForm mainForm(work);
    Codes(320); // 20 rows
    EXPECT_TRUE(grid->findChildren<QTimer*>().isEmpty());
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(work.TickDelay(TTimer::Subscriber), TMainTimerWork::NoTick);

    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(5, 4));
    EXPECT_EQ(work.TickDelay(TTimer::Subscriber), TMainTimerWork::TimerPeriod(TTimer::Subscriber));
    QTest::mouseMove(grid, QPoint(5 * Cw + 5, 5 * Ch + 1)); // below the grid
    work.Tick(TTimer::Subscriber);
    EXPECT_EQ(grid->Model().TopRow(), 1);
    EXPECT_EQ(grid->Model().CurrentIndex(), 5 * 16 + 5);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(5, 4));
    EXPECT_FALSE(work.HasTickSubscriber());

    // Each way a drag ends takes the subscription back: the focus going elsewhere, the
    // grid going away.
    QWidget elsewhere(&window);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(3, 0));
    ASSERT_TRUE(work.HasTickSubscriber());
    elsewhere.setFocus();
    EXPECT_FALSE(work.HasTickSubscriber());
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(3, 0));
    ASSERT_TRUE(work.HasTickSubscriber());
    delete grid;
    grid = nullptr;
    EXPECT_FALSE(work.HasTickSubscriber());
    work.Tick(TTimer::Subscriber);
    GetProcessFlags().StartingUp = startingUp;
}

TEST_F(CharMapTest, KeysWheelAndScrollBar)
{
    Codes(160); // 10 rows
    struct TStep
    {
        Qt::Key Key;
        int32_t Current;
        int32_t Top;
    };
    for (const TStep& s : { TStep { Qt::Key_Right, 1, 0 }, TStep { Qt::Key_Down, 17, 0 },
                            TStep { Qt::Key_PageDown, 64, 4 }, TStep { Qt::Key_PageDown, 80, 5 },
                            TStep { Qt::Key_PageDown, 80, 5 }, // the last page: nothing
                            TStep { Qt::Key_End, 159, 5 }, TStep { Qt::Key_Down, 159, 5 },
                            TStep { Qt::Key_PageUp, 16, 1 }, TStep { Qt::Key_Home, 0, 0 },
                            TStep { Qt::Key_Left, 0, 0 } }) {
        SCOPED_TRACE(s.Current);
        QTest::keyClick(grid, s.Key);
        EXPECT_EQ(grid->Model().CurrentIndex(), s.Current);
        EXPECT_EQ(grid->Model().TopRow(), s.Top);
        EXPECT_EQ(grid->ScrollBar().Position(), s.Top);
        EXPECT_TRUE(grid->hasFocus()); // arrows never leave the grid
    }
    // Key selections show the preview; losing the focus hides it.
    EXPECT_TRUE(grid->PreviewForm().isVisible());

    // The scroll bar moves the rows in view, not the current cell.
    grid->ScrollBar().SetPosition(3);
    EXPECT_EQ(grid->Model().TopRow(), 3);
    EXPECT_EQ(grid->Model().CurrentIndex(), 0);
    EXPECT_FALSE(grid->PreviewForm().isVisible()); // its cell is out of view

    // The wheel with Shift: a page per notch.
    QWheelEvent wheel(QPointF(10, 10), grid->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &wheel);
    EXPECT_EQ(grid->Model().TopRow(), 5);
    EXPECT_EQ(grid->ScrollBar().Position(), 5);
}

TEST_F(CharMapTest, DoubleClickReportsWithoutPreview)
{
    Codes(40);
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(4, 1));
    QTest::mouseDClick(grid, Qt::LeftButton, {}, CellCentre(4, 1));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid->CurrentCode(), 0x100 + 20);
    EXPECT_FALSE(grid->PreviewForm().isVisible());
    EXPECT_FALSE(grid->Dragging());
}

TEST_F(CharMapTest, PaintsTheCurrentCellAndTheCharacters)
{
    grid->SetFontName("DejaVu Sans");
    grid->SelectChar(u'A', "DejaVu Sans", -1, false);
    const QImage image = grid->grab().toImage();
    const int32_t index = grid->Model().CurrentIndex();
    const QPoint cell((index % 16) * Cw, (index / 16 - grid->Model().TopRow()) * Ch);
    EXPECT_EQ(image.pixelColor(cell + QPoint(3, 3)), grid->palette().color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(cell), QColor(Qt::black)); // the frame
    // The glyph leaves ink in the middle of its cell, and a blank cell leaves none.
    auto inked = [&](QPoint topLeft, QColor back) {
        int32_t n = 0;
        for (int32_t y = 4; y < Ch - 4; ++y)
            for (int32_t x = 4; x < Cw - 4; ++x)
                n += image.pixelColor(topLeft + QPoint(x, y)) != back;
        return n;
    };
    EXPECT_GT(inked(cell, grid->palette().color(QPalette::Highlight)), 10);
    ASSERT_EQ(grid->Model().TopRow(), 0);
    EXPECT_EQ(inked(QPoint(0, 0), grid->palette().color(QPalette::Base)), 0); // the space
}

class CharMapFavouritesTest : public CharMapTest
{
protected:
    CharMapFavouritesTest()
        : CharMapTest(1)
    {
    }
};

TEST_F(CharMapFavouritesTest, CellsCarryTheirOwnFontsAndHints)
{
    grid->SetFavourites({ u'A', 0xA9, 0xA9 }, { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans" });
    EXPECT_EQ(grid->size().height(), Ch + 1);
    EXPECT_FALSE(grid->ScrollBar().isEnabled());
    grid->SelectChar(0xA9, "DejaVu Sans", -1, false);
    EXPECT_EQ(grid->Model().CurrentIndex(), 2);
    EXPECT_EQ(grid->CurrentFont(), "DejaVu Sans");
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(grid->CurrentFont(), "DejaVu Serif");
    EXPECT_EQ(reportedFont, "DejaVu Serif");
    EXPECT_EQ(grid->CellHint(1), "DejaVu Serif (169)");
    grid->SetHexCodes(true);
    EXPECT_EQ(grid->CellHint(1), "DejaVu Serif (a9)");
    EXPECT_EQ(grid->CellHint(3), ""); // beyond the last code
}
