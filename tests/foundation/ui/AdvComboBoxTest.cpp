/*
 * Drives TAdvComboBox with real key and mouse events in a shown window. Arrow keys open the list
 * without changing the selection, and browsing or hovering inside the open list emits nothing.
 * Return or a click then emits currentIndexChanged once and fires OnListClose once, while Escape
 * or an outside press keeps the typed text and marks the selection cancelled until the next open.
 * It also checks that the list widens to its widest item. TComboBoxHint is tested through its pure
 * placement function and through a live preview that follows the highlighted row.
 */
#include "controls/AdvComboBox.h"

#include "controls/ComboBoxHint.h"

#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown box with five items, the second one current, and counters of its events.
struct TBoxFixture
{
    TAdvComboBox Box;
    int ListCloses { 0 };

    explicit TBoxFixture(bool editable = false)
    {
        Box.setEditable(editable);
        FillComboBoxW(Box, { { u"Alpha", 1 },
                             { u"Beta", 2 },
                             { u"Gamma", 3 },
                             { u"Delta", 4 },
                             { u"Epsilon", 5 } });
        Box.setCurrentIndex(1);
        // OnListClose is counted so that the tests can demand exactly one call per close.
        Box.OnListClose = [this](QObject*) { ++ListCloses; };
        Box.resize(120, 24);
        // The box is shown, activated and focused so that key clicks sent to it are delivered.
        Box.show();
        Box.activateWindow();
        Box.setFocus();
    }

    bool ListOpen() { return Box.view()->isVisible(); }

    void Open()
    {
        Box.showPopup();
        // The test waits until the popup window is exposed, so the events that follow act on a
        // mapped list.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Box.view()->window()));
    }
};

TEST(AdvComboBox, ArrowKeysOpenAClosedListWithoutMovingTheSelection)
{
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up }) {
        for (const bool editable : { false, true }) {
            // A fresh fixture for each key and editable combination keeps one run's state out of
            // the next.
            TBoxFixture fixture(editable);
            QSignalSpy changes(&fixture.Box, &QComboBox::currentIndexChanged);
            QTest::keyClick(&fixture.Box, key);
            EXPECT_TRUE(fixture.ListOpen()) << key << editable;
            EXPECT_EQ(fixture.Box.currentIndex(), 1);
            EXPECT_EQ(changes.count(), 0);
        }
    }
}

TEST(AdvComboBox, AChoiceCountsOnceWhenTheListClosesWithIt)
{
    TBoxFixture fixture;
    QSignalSpy changes(&fixture.Box, &QComboBox::currentIndexChanged);
    fixture.Open();
    QWidget* list = fixture.Box.view();
    // Two Down presses move the highlight from index 1 to 3, which Return then chooses.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(changes.count(), 0); // browsing the open list reports nothing
    EXPECT_EQ(fixture.ListCloses, 0);

    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(fixture.ListOpen());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fixture.Box.currentIndex(), 3);
    EXPECT_EQ(fixture.ListCloses, 1);
    EXPECT_FALSE(fixture.Box.SelCancelled());
}

TEST(AdvComboBox, PointingAtItemsChangesNothingAndAClickChoosesOnce)
{
    TBoxFixture fixture;
    QSignalSpy changes(&fixture.Box, &QComboBox::currentIndexChanged);
    fixture.Open();
    QAbstractItemView* list = fixture.Box.view();
    // The list ignores the release of the press that opened it for a moment.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Item centres come from the view's own geometry, so the test does not depend on row height or
    // font.
    const QPoint third = list->visualRect(fixture.Box.model()->index(3, 0)).center();
    QTest::mouseMove(list->viewport(), list->visualRect(fixture.Box.model()->index(2, 0)).center());
    QTest::mouseMove(list->viewport(), third);
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_FALSE(fixture.ListOpen());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fixture.Box.currentIndex(), 3);
    EXPECT_EQ(fixture.ListCloses, 1);
}

TEST(AdvComboBox, CancellingTheListMakesNoChangeAndKeepsTypedText)
{
    const std::function<void(TAdvComboBox&)> cancels[] = {
        [](TAdvComboBox& box) { QTest::keyClick(box.view(), Qt::Key_Escape); },
        [](TAdvComboBox& box) { // a press outside the list
            // In the popup window's coordinates, (-40, -40) lies outside the list.
            QTest::mousePress(box.view()->window(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(-40, -40));
        },
    };
    for (const auto& cancel : cancels) {
        TBoxFixture fixture(true);
        // The typed text matches no item, so the check after cancelling shows that the text was
        // kept rather than replaced.
        fixture.Box.lineEdit()->setText("typed");
        QSignalSpy changes(&fixture.Box, &QComboBox::currentIndexChanged);
        fixture.Open();
        QTest::keyClick(fixture.Box.view(), Qt::Key_Down);
        cancel(fixture.Box);

        EXPECT_FALSE(fixture.ListOpen());
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(fixture.Box.GetTextW(), u"typed");
        EXPECT_TRUE(fixture.Box.SelCancelled());
        EXPECT_EQ(fixture.ListCloses, 1);

        fixture.Open(); // opening again forgets the cancel
        EXPECT_FALSE(fixture.Box.SelCancelled());
        fixture.Box.hidePopup();
    }
}

TEST(AdvComboBox, TheListIsAsWideAsItsWidestItem)
{
    TBoxFixture fixture;
    // All five items are short, so the width falls back to the box's 120 pixels.
    EXPECT_EQ(fixture.Box.DropDownWidth(), fixture.Box.width()); // short items: the box's width
    const QString wide = QString(60, QChar(u'W'));
    fixture.Box.addItem(wide);
    // The width is measured with the view's font, and the list must be wider than the text itself.
    const int textWidth = fixture.Box.view()->fontMetrics().horizontalAdvance(wide);
    EXPECT_GT(fixture.Box.DropDownWidth(), textWidth);
    fixture.Open();
    EXPECT_GE(fixture.Box.view()->width(), textWidth);
    fixture.Box.hidePopup();
}

// A preview sits below the box (y = 50 + 24 = 74) and starts at box left plus list width, so 100 +
// 180 = 280. At 700, 700 + 180 + 200 = 1080 passes 1000 and the box is in the right half, so the
// preview moves left of the box to 700 - 200 = 500. At 300 the overflow is ignored because the box
// is in the left half, and 620 + 180 + 200 = 1000 just fits.
TEST(ComboBoxHint, StandsRightOfTheListUnlessTheMonitorEndsThere)
{
    const QRect monitor(0, 0, 1000, 800);
    const QSize preview(200, 30);
    const struct
    {
        QRect Box;
        int ListWidth;
        QPoint Expected;
    } cases[] = {
        { { 100, 50, 150, 24 }, 180, { 280, 74 } }, // room on the right
        { { 700, 50, 150, 24 }, 180, { 500, 74 } }, // crosses the edge: left of the box
        { { 300, 50, 150, 24 }, 600, { 900, 74 } }, // crosses, but the box is on the left half
        { { 620, 50, 150, 24 }, 180, { 800, 74 } }, // ends exactly at the edge
        // A second monitor right of the first is judged by its own half.
        { { 1100, 50, 150, 24 }, 180, { 1280, 74 } },
        { { 1700, 50, 150, 24 }, 180, { 1500, 74 } },
    };
    for (const auto& c : cases) {
        // Boxes at x 1000 or beyond are measured against a second monitor spanning 1000 to 2000.
        const QRect screen = c.Box.left() >= 1000 ? QRect(1000, 0, 1000, 800) : monitor;
        EXPECT_EQ(TComboBoxHint::PreviewPosition(c.Box, c.ListWidth, preview, screen), c.Expected)
            << c.Box.left();
    }
}

TEST(ComboBoxHint, FollowsTheHighlightWhileTheListIsOpen)
{
    TBoxFixture first;
    std::vector<int32_t> painted;
    TComboBoxHint hint(
        first.Box,
        [&painted](TComboBoxHint&, QPainter& painter, int32_t index) {
            painted.push_back(index);
            painter.drawText(QPoint(4, 20), QString("Preview %1").arg(index));
        },
        30, 200);
    EXPECT_FALSE(hint.isVisible());

    first.Open();
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.size(), QSize(200, 30));
    // On opening, the hint takes the current index, 1, and stands just under the box.
    EXPECT_EQ(hint.LastIndex(), 1);
    EXPECT_EQ(hint.pos().y(), first.Box.mapToGlobal(QPoint(0, 0)).y() + first.Box.height());
    QTest::keyClick(first.Box.view(), Qt::Key_Down);
    EXPECT_EQ(hint.LastIndex(), 2);
    painted.clear();
    // repaint() paints at once, so the callback has recorded the highlighted index before the
    // check.
    hint.repaint();
    EXPECT_EQ(painted, std::vector<int32_t> { 2 });

    QTest::keyClick(first.Box.view(), Qt::Key_Escape);
    EXPECT_FALSE(hint.isVisible());

    // Opening another box's list never leaves two previews on screen.
    TBoxFixture second;
    // A null paint callback is accepted; the size is given as height 50 and width 230.
    TComboBoxHint otherHint(second.Box, nullptr, 50, 230);
    first.Open();
    EXPECT_TRUE(hint.isVisible());
    // Opening the second list hides the first box's hint, so only one preview shows.
    second.Open();
    EXPECT_TRUE(otherHint.isVisible());
    EXPECT_FALSE(hint.isVisible());
    second.Box.hidePopup();
    first.Box.hidePopup();
    EXPECT_FALSE(otherHint.isVisible());
}

} // namespace
