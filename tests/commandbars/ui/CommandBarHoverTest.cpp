#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/CommandBarTiming.h"
#include "commandbars/ToolbarSettings.h"
#include "platform/TickCount.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

int64_t g_now = 0;

// A main window with one band toolbar; the clock, the cursor and the application's
// activity are the test's.
class CommandBarHoverTest : public ::testing::Test
{
protected:
    CommandBarHoverTest()
    {
        g_now = 100000;
        SetTickCountSource([] { return g_now; });
        CommandBarDesktop().CursorPos = [this] { return m_cursor; };
        CommandBarDesktop().ApplicationActive = [] { return true; };
        m_main.setGeometry(100, 100, 600, 300);
        m_bar = new TCommandBar(&m_main);
        m_bar->Tag = tbEdit;
        m_bar->CanExpand = true;
        m_bar->RowCount = 1;
        m_bar->setGeometry(10, 10, 200, 34);
        m_main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_main));
    }

    ~CommandBarHoverTest() override
    {
        CommandBarDesktop() = {};
        SetTickCountSource(nullptr);
    }

    QPoint BarCentre() const { return m_bar->mapToGlobal(m_bar->rect().center()); }

    // One tick of the bar at the time given.
    void CheckAt(int64_t now)
    {
        g_now = now;
        m_bar->CheckExpansion();
    }

    QWidget m_main;
    TCommandBar* m_bar { nullptr };
    QPoint m_cursor { -1000, -1000 };
};

TEST_F(CommandBarHoverTest, RestingOnTheBarOpensItWithItsBannerAndLeavingClosesIt)
{
    m_cursor = BarCentre();
    const int64_t enter = g_now;
    CheckAt(enter);
    CheckAt(enter + ExpandDelay);
    EXPECT_FALSE(m_bar->Expanded);
    CheckAt(enter + ExpandDelay + CommandBarTickInterval);
    ASSERT_TRUE(m_bar->Expanded);
    TCommandBarCatHintWindow* banner = BannerWindow();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->Text, "Edit");
    EXPECT_EQ(banner->Bar, m_bar);
    // Under the bar, at least as wide as the bar.
    const QRect bar(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size());
    EXPECT_EQ(banner->BannerRect.top(), bar.bottom() + 1);
    EXPECT_EQ(banner->BannerRect.left(), bar.left());
    EXPECT_GE(banner->BannerRect.width(), bar.width());

    // Over the banner the bar stays open.
    m_cursor = banner->BannerRect.center();
    CheckAt(g_now + 1000);
    EXPECT_TRUE(m_bar->Expanded);

    m_cursor = { -1000, -1000 };
    const int64_t leave = g_now + CommandBarTickInterval;
    CheckAt(leave);
    CheckAt(leave + CollapseDelay);
    EXPECT_TRUE(m_bar->Expanded);
    CheckAt(leave + CollapseDelay + CommandBarTickInterval);
    EXPECT_FALSE(m_bar->Expanded);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->Bar, nullptr);
}

// The overflow window hangs below the bar, where the bar's own drop-down lists open: it
// waits until the list is closed and the mouse has rested again.
TEST_F(CommandBarHoverTest, AnOpenListOfTheBarIsNeverCoveredByItsOverflowWindow)
{
    auto* combo = new TCommandBarComboBox(m_bar);
    combo->addItems({ QStringLiteral("Arial"), QStringLiteral("Courier New") });
    combo->setGeometry(2, 2, 150, 28);
    combo->show();
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }));
    m_cursor = BarCentre();
    for (int64_t rest = 0; rest <= 2 * ExpandDelay; rest += CommandBarTickInterval)
        CheckAt(g_now + CommandBarTickInterval);
    EXPECT_FALSE(m_bar->Expanded);

    combo->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([combo] { return !combo->view()->isVisible(); }));
    const int64_t closed = g_now + CommandBarTickInterval;
    CheckAt(closed);
    EXPECT_FALSE(m_bar->Expanded);
    CheckAt(closed + ExpandDelay + CommandBarTickInterval);
    EXPECT_TRUE(m_bar->Expanded);
}

TEST_F(CommandBarHoverTest, AnInactiveApplicationClosesTheBar)
{
    m_cursor = BarCentre();
    CheckAt(g_now);
    CheckAt(g_now + ExpandDelay + CommandBarTickInterval);
    ASSERT_TRUE(m_bar->Expanded);
    CommandBarDesktop().ApplicationActive = [] { return false; };
    CheckAt(g_now + CommandBarTickInterval);
    EXPECT_FALSE(m_bar->Expanded);
}

TEST_F(CommandBarHoverTest, TheRichTooltipShowsAfterTheRestAndHidesWhenTheMouseLeaves)
{
    auto* button = new TCommandBarButton(m_bar);
    button->setGeometry(2, 2, 30, 30);
    button->Tag = 1000;
    button->show();
    m_bar->RichTooltips = true;
    m_cursor = button->mapToGlobal(button->rect().center());
    m_bar->NoteHover(button);
    EXPECT_EQ(m_bar->HoverCommand, 1000);
    m_bar->StartTicking();

    g_now += RichTooltipDelay;
    QTest::qWait(3 * CommandBarTickInterval);
    const TCommandBarExtHintWindow* tooltip = RichTooltipWindow();
    EXPECT_TRUE(tooltip == nullptr || !tooltip->isVisible() || tooltip->Bar != m_bar);

    g_now += CommandBarTickInterval;
    QTRY_VERIFY(RichTooltipWindow() && RichTooltipWindow()->isVisible());
    tooltip = RichTooltipWindow();
    EXPECT_EQ(tooltip->Bar, m_bar);
    // Never narrower than the minimum width.
    EXPECT_GE(tooltip->width(), 100);

    m_cursor = { -1000, -1000 };
    QTRY_VERIFY(!tooltip->isVisible());
    EXPECT_EQ(m_bar->HoverStart, 0u);
    m_bar->StopTicking();
}

TEST_F(CommandBarHoverTest, TheBarTicksOnlyWhileAHintOrItsOverflowWindowWaits)
{
    // Shown, with the cursor elsewhere: a tick finds nothing to do, and the bar rests.
    QTRY_VERIFY(!m_bar->IsTicking());

    // A control arms its rich tooltip: the bar ticks until the hover ends.
    auto* button = new TCommandBarButton(m_bar);
    button->setGeometry(2, 2, 30, 30);
    button->Tag = 1000;
    button->show();
    m_bar->RichTooltips = true;
    m_bar->NoteHover(button);
    EXPECT_TRUE(m_bar->IsTicking());
    QTest::qWait(3 * CommandBarTickInterval);
    EXPECT_TRUE(m_bar->IsTicking());
    m_bar->CancelHover();
    QTRY_VERIFY(!m_bar->IsTicking());

    // An open overflow window keeps it ticking (to close it when the cursor leaves).
    m_cursor = BarCentre();
    CheckAt(g_now);
    CheckAt(g_now + ExpandDelay + CommandBarTickInterval);
    ASSERT_TRUE(m_bar->Expanded);
    m_cursor = { -1000, -1000 };
    m_bar->StartTicking();
    QTest::qWait(3 * CommandBarTickInterval);
    EXPECT_TRUE(m_bar->IsTicking());
    m_bar->Collapse();
    QTRY_VERIFY(!m_bar->IsTicking());
}

} // namespace
