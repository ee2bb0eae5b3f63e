/*
 * Drives a real TCommandBar with Qt test input during toolbar customization. The fixture installs
 * a TToolbarManager, activates the global customization state for the Edit toolbar, places three
 * buttons in a shown window, and counts OnChanged calls. The tests drag a button off the bar,
 * reorder buttons, cancel with Esc, delete the dragged button mid-drag, and resize the bar's rows
 * by its bottom border. Each test then checks the stored command list and the change count.
 */
#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "foundation/Options.h"

#include <vector>

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The Edit toolbar being customized, with three buttons whose commands are 10, 20 and 30.
class CommandBarDragTest : public ::testing::Test
{
protected:
    CommandBarDragTest()
    {
        // The manager and its Edit list must be in place before the buttons exist. Each button's
        // Tag matches its command and ListIndex matches its position in that list.
        SetToolbarManager(&m_manager);
        m_manager.CurrentSettings().CommandLists[tbEdit] = std::vector<int32_t> { 10, 20, 30 };
        TToolbarCustomization& customization = ToolbarCustomization();
        customization.Active = true;
        customization.SelectedBar = tbEdit;
        customization.OnChanged = [this] { ++m_changes; };

        m_main.setGeometry(100, 100, 600, 300);
        m_bar = new TCommandBar(&m_main);
        m_bar->Tag = tbEdit;
        m_bar->Customizable = true;
        m_bar->RowCount = 1;
        m_bar->setGeometry(10, 10, 200, 34);
        for (int32_t i = 0; i < 3; ++i) {
            auto* button = new TCommandBarButton(m_bar);
            button->Tag = 10 * (i + 1);
            button->ListIndex = i;
            // The buttons sit at x = 2, 34 and 66, with 2-pixel gaps between them.
            button->setGeometry(2 + 32 * i, 2, 30, 30);
            m_bar->InstallDragHandlers(*button);
            m_buttons.push_back(button);
        }
        m_main.show();
        // Events and coordinate mapping need the window to be on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_main));
    }

    // Customization and the manager are process-wide. Resetting them keeps the next test from
    // inheriting them, or an OnChanged that captures this fixture.
    ~CommandBarDragTest() override
    {
        ToolbarCustomization() = {};
        SetToolbarManager(nullptr);
    }

    // Reads the list from the current settings, where a finished drag stores its result.
    std::vector<int32_t> EditList() { return m_manager.CurrentSettings().ToolbarButtons(tbEdit); }

    // Presses the button and drags it to a point of the main window.
    void DragTo(TCommandBarButton& button, QPoint inMain)
    {
        // Presses at the button's centre and moves 10 pixels before reaching the target. The
        // button is left pressed, and the caller releases it.
        const QPoint start(15, 15);
        QTest::mousePress(&button, Qt::LeftButton, {}, start);
        const QPoint target = button.mapFrom(&m_main, inMain);
        QTest::mouseMove(&button, start + QPoint(0, 10));
        QTest::mouseMove(&button, target);
    }

    TToolbarManager m_manager;
    QWidget m_main;
    TCommandBar* m_bar { nullptr };
    std::vector<TCommandBarButton*> m_buttons;
    int m_changes { 0 };
};

// Point (300, 250) lies below the bar, which spans y 10 to 44 in the window. Releasing there
// removes command 20, marks the settings Customized, and fires OnChanged once. State is 1 during
// the drag and back to 0 after.
TEST_F(CommandBarDragTest, ReleasedOverTheDocumentTheButtonIsRemoved)
{
    TCommandBarButton& middle = *m_buttons[1];
    DragTo(middle, QPoint(300, 250));
    EXPECT_EQ(middle.State, 1);
    QTest::mouseRelease(&middle, Qt::LeftButton, {}, middle.mapFrom(&m_main, QPoint(300, 250)));
    QCoreApplication::processEvents();
    EXPECT_EQ(EditList(), (std::vector<int32_t> { 10, 30 }));
    EXPECT_TRUE(m_manager.CurrentSettings().Customized);
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(middle.State, 0);
}

TEST_F(CommandBarDragTest, EscEndsTheDragWithoutAChange)
{
    TCommandBarButton& middle = *m_buttons[1];
    DragTo(middle, QPoint(300, 250));
    // Esc ends the drag, so the release at the same point removes nothing.
    QTest::keyClick(&middle, Qt::Key_Escape);
    QTest::mouseRelease(&middle, Qt::LeftButton, {}, middle.mapFrom(&m_main, QPoint(300, 250)));
    QCoreApplication::processEvents();
    EXPECT_EQ(EditList(), (std::vector<int32_t> { 10, 20, 30 }));
    EXPECT_EQ(m_changes, 0);
    EXPECT_EQ(middle.State, 0);
}

TEST_F(CommandBarDragTest, DroppedBeforeItsLeftNeighbourTheButtonMoves)
{
    TCommandBarButton& last = *m_buttons[2];
    // The left half of the first button, in main window coordinates.
    const QPoint firstButton = m_buttons[0]->mapTo(&m_main, QPoint(5, 15));
    DragTo(last, firstButton);
    QTest::mouseRelease(&last, Qt::LeftButton, {}, last.mapFrom(&m_main, firstButton));
    QCoreApplication::processEvents();
    EXPECT_EQ(EditList(), (std::vector<int32_t> { 30, 10, 20 }));
    EXPECT_EQ(m_changes, 1);
}

TEST_F(CommandBarDragTest, DroppedOnePlaceRightOfItselfNothingChanges)
{
    TCommandBarButton& first = *m_buttons[0];
    // The right half of its own button drops it before its right neighbour, which is where it
    // already is. The list stays the same and OnChanged does not fire.
    const QPoint ownRightHalf = first.mapTo(&m_main, QPoint(25, 15));
    DragTo(first, ownRightHalf);
    QTest::mouseRelease(&first, Qt::LeftButton, {}, first.mapFrom(&m_main, ownRightHalf));
    QCoreApplication::processEvents();
    EXPECT_EQ(EditList(), (std::vector<int32_t> { 10, 20, 30 }));
    EXPECT_EQ(m_changes, 0);
}

TEST_F(CommandBarDragTest, ABarRebuiltDuringTheDragEndsItWithoutAChange)
{
    TCommandBarButton* middle = m_buttons[1];
    DragTo(*middle, QPoint(300, 250));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Destroying the dragged button must clear the drag's override cursor, and the later release
    // must change nothing.
    delete middle;
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(&m_main, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(EditList(), (std::vector<int32_t> { 10, 20, 30 }));
    EXPECT_EQ(m_changes, 0);
}

// The bottom border of the edited toolbar in a vertical band sets its rows.
TEST_F(CommandBarDragTest, DraggingTheBottomBorderSetsTheRowsAtLeastOne)
{
    const uint8_t align = GetOptions().View.ToolbarAlign;
    const uint8_t style = GetOptions().View.ToolbarStyle;
    // The guard restores both options even when an ASSERT in the loop returns early.
    const auto restore = qScopeGuard([&] {
        GetOptions().View.ToolbarAlign = align;
        GetOptions().View.ToolbarStyle = style;
    });
    // These settings give the vertical-band case that the test's heading describes.
    GetOptions().View.ToolbarAlign = 1;
    GetOptions().View.ToolbarStyle = 0;
    std::vector<int32_t> rows;
    ToolbarCustomization().SetBarRows = [&](TCommandBar&, int32_t count) { rows.push_back(count); };
    const int32_t pitch = ToolbarButtonSize() + ToolbarButtonGap();
    // The height is one gap plus two pitches, which is two rows.
    m_bar->setGeometry(10, 10, 150, ToolbarButtonGap() + 2 * pitch);

    struct Case
    {
        int releaseY; // in bar coordinates
        int32_t expected;
    };
    // The rows follow the release height and never drop below one. Releasing above the bar gives
    // 1, gap + 3 pitches gives 3, and the starting edge gives 2 again.
    const Case cases[] = {
        { -40, 1 }, // above the bar: less than one row
        { ToolbarButtonGap() + 3 * pitch, 3 },
        { m_bar->height() - 2, 2 }, // back where it started
    };
    for (const Case& c : cases) {
        // A press 2 pixels above the bottom edge is on the border and starts Resizing, while the
        // press at y = 10 below does not.
        const QPoint grab(75, m_bar->height() - 2);
        QTest::mousePress(m_bar, Qt::LeftButton, {}, grab);
        EXPECT_TRUE(m_bar->Resizing);
        QTest::mouseMove(m_bar, QPoint(75, c.releaseY));
        QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(75, c.releaseY));
        EXPECT_FALSE(m_bar->Resizing);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.expected) << c.releaseY;
    }
    // Above the border nothing starts.
    QTest::mousePress(m_bar, Qt::LeftButton, {}, QPoint(75, 10));
    EXPECT_FALSE(m_bar->Resizing);
    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(75, 10));
}

} // namespace
