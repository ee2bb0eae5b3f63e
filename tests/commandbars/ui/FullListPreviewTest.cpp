/*
 * Tests the main form's floating full-preview button and preview window against a fake list host.
 * TestList shows a window whose child control answers hit tests by 20-pixel row and records every
 * item value the host is asked to draw. Each test registers that host with the form and places the
 * button from a screen point and the widget under it. The tests then check where the button goes
 * and which item it holds, the opened preview's geometry and pixels, how it is kept inside the
 * work area, and that removed or freed hosts are dropped. The fixture's destructor deletes any
 * preview still open when a test ends.
 */
#include "commandbars/FullListPreview.h"

#include "commandbars/CommandBarButton.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormFloating.h"
#include "platform/Screen.h"
#include "support/TestPictures.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int RowHeight = 20;
constexpr int RowsWithPreview = 5; // the rows below have none
// The size the host asks for; the preview window adds a one-pixel frame on each side, so it comes
// out 242 by 92, as two of the tests expect.
constexpr int PreviewWidth = 240;
constexpr int PreviewHeight = 90;
// How far above the item's top the preview is placed; the click test expects the preview's top at
// the item's y minus this, less one more for the frame.
constexpr int PlacementOffset = 4;

// A list of 20-pixel rows whose first five offer a large preview, as a list format
// dialog's list would.
class TestList
{
public:
    // Shows the window at the given screen point and waits for it to become active, so the control
    // can take the focus.
    explicit TestList(const QPoint& at)
    {
        window.setWindowTitle(QStringLiteral("List"));
        window.setGeometry(at.x(), at.y(), 200, 240);
        control = new QWidget(&window);
        control->setGeometry(10, 10, 180, 220);
        control->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        // The wait's result is ignored, so the test still runs on a window system that never
        // activates the window.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        control->setFocus();
    }

    TListPreviewHost Host()
    {
        TListPreviewHost host;
        host.Control = control;
        // The cursor is read as control-local, since the tests place the button from rows of the
        // control. For example, y 45 gives row 2, and every y from 100 down gives row 5 or more,
        // which has no preview. ButtonPoint sits 30 pixels in from the right edge at the row's
        // top, so for the 180-wide control it is (150, row * 20).
        host.HitTest = [this](const QPoint& cursor) -> std::optional<TListPreviewItem> {
            const int row = cursor.y() / RowHeight;
            if (row >= RowsWithPreview)
                return std::nullopt;
            TListPreviewItem item;
            item.ButtonPoint = { control->width() - 30, row * RowHeight };
            item.ItemPoint = { 0, row * RowHeight };
            item.PlacementOffset = PlacementOffset;
            item.ItemWidth = PreviewWidth;
            item.ItemHeight = PreviewHeight;
            item.Value = row;
            return item;
        };
        // Fills the client rectangle inset by 6 pixels with a fixed colour and centres the item's
        // label. The click test samples a quarter of the way in, which lies inside that fill.
        host.Draw = [this](QPainter& painter, const QRect& client, const TListPreviewItem& item) {
            Drawn.push_back(item.Value);
            painter.fillRect(client.adjusted(6, 6, -6, -6), QColor(0x3d, 0xae, 0xe9));
            painter.drawText(client, Qt::AlignCenter, QStringLiteral("Item %1").arg(item.Value));
        };
        return host;
    }

    // The screen point of the row's middle.
    QPoint Row(int row) const { return control->mapToGlobal(QPoint(20, row * RowHeight + 10)); }

    QWidget window;
    QWidget* control { nullptr }; // a child of the window
    // Item values in the order Draw was called; tests read the last one.
    std::vector<int32_t> Drawn;
};

class FullListPreviewTest : public testing::Test
{
protected:
    FullListPreviewTest()
    {
        form.resize(600, 400);
        form.show();
    }
    // Covers a test that fails before it closes its preview; FullListPreviewForm returns null when
    // none is open.
    ~FullListPreviewTest() override
    {
        if (TFullListPreviewForm* preview = FullListPreviewForm())
            delete preview;
    }

    TFloatingWindows& Floating() { return form.FloatingWindows(); }
    // May be null; the tests assert on it before use.
    TFullListPreviewButtonForm* Button() { return Floating().ListPreviewButton(); }

    TMainForm form;
};

TEST_F(FullListPreviewTest, ButtonFollowsTheItemsThatHaveAFullPreview)
{
    TestList list(QPoint(100, 100));
    form.AddListPreviewHost(list.Host());
    EXPECT_EQ(Floating().ListPreviewHostCount(), 1u);

    Floating().PlaceListPreviewButton(list.Row(1), list.control);
    TFullListPreviewButtonForm* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // The hit test's ButtonPoint for row 1, (150, 20) in the control, mapped to the screen.
    EXPECT_EQ(button->pos(), list.control->mapToGlobal(QPoint(150, RowHeight)));
    EXPECT_EQ(button->Item().Value, 1);
    EXPECT_EQ(button->Button().toolTip(), "Full preview");
    // The button's square side comes from the metrics for the screen's pixel density.
    const TPreviewButtonMetrics metrics = FullPreviewButtonMetrics(ScreenPixelsPerInch());
    EXPECT_EQ(button->Button().size(), QSize(metrics.ButtonSide, metrics.ButtonSide));
    SaveTestPicture(*button, "float", "full-preview-button.png");
    // The list keeps the keyboard.
    QTest::qWait(10);
    // The short wait lets pending focus changes arrive before the focus is read.
    EXPECT_EQ(QApplication::focusWidget(), list.control);

    // Onto the button itself: it stays where it is, for the same item.
    const QPoint onButton = button->mapToGlobal(button->rect().center());
    // The widget under the cursor is now the button rather than a host control; placement keeps
    // the current item instead of hiding the button.
    Floating().PlaceListPreviewButton(onButton, &button->Button());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->pos(), list.control->mapToGlobal(QPoint(150, RowHeight)));
    EXPECT_EQ(button->Item().Value, 1);

    Floating().PlaceListPreviewButton(list.Row(3), list.control);
    EXPECT_EQ(button->Item().Value, 3);
    EXPECT_EQ(button->pos(), list.control->mapToGlobal(QPoint(150, 3 * RowHeight)));

    // A row without a preview, and a window that is no host, hide it.
    Floating().PlaceListPreviewButton(list.Row(7), list.control);
    EXPECT_FALSE(button->isVisible());
    Floating().PlaceListPreviewButton(list.Row(1), list.control);
    ASSERT_TRUE(button->isVisible());
    // The window contains the control but is not registered itself, so a point over row 1 still
    // hides the button.
    Floating().PlaceListPreviewButton(list.Row(1), &list.window);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(FullListPreviewTest, ClickOpensThePreviewOverTheItem)
{
    TestList list(QPoint(100, 100));
    form.AddListPreviewHost(list.Host());
    Floating().PlaceListPreviewButton(list.Row(2), list.control);
    ASSERT_NE(Button(), nullptr);
    QTest::mouseClick(&Button()->Button(), Qt::LeftButton);

    TFullListPreviewForm* preview = FullListPreviewForm();
    ASSERT_NE(preview, nullptr);
    // Opening the preview hides the button.
    EXPECT_FALSE(Button()->isVisible());
    // The preview sits one pixel left of the item and PlacementOffset plus one above it. For row 2
    // its top is the item's y minus 5, and its size is the host's plus two.
    const QPoint item = list.control->mapToGlobal(QPoint(0, 2 * RowHeight));
    EXPECT_EQ(preview->geometry(), QRect(item.x() - 1, item.y() - PlacementOffset - 1,
                                         PreviewWidth + 2, PreviewHeight + 2));
    // Grabbing paints the preview, so the last drawn value is row 2's.
    const QImage shot = preview->grab().toImage();
    EXPECT_EQ(list.Drawn.back(), 2);
    // Framed in the window-frame colour, the host's drawing inside.
    EXPECT_EQ(shot.pixelColor(0, 0), preview->palette().color(QPalette::WindowText));
    EXPECT_EQ(shot.pixelColor(shot.width() / 4, shot.height() / 4), QColor(0x3d, 0xae, 0xe9));
    SaveTestPicture(shot, "float", "full-preview.png");

    // While it is open, the idle step leaves the button alone.
    Floating().UpdateListPreviewButton();
    EXPECT_FALSE(Button()->isVisible());

    // After closing, the accessor reports no preview.
    preview->close();
    EXPECT_EQ(FullListPreviewForm(), nullptr);
}

TEST_F(FullListPreviewTest, PreviewIsKeptInsideTheWorkArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The list's right edge and bottom stand at the work area's: the preview cannot grow
    // right or down from the item.
    TestList list(QPoint(area.right() - 200, area.bottom() - 240));
    form.AddListPreviewHost(list.Host());
    // Row 4 is the last row with a preview. A 242-wide preview starting at the control's left
    // would pass the work area's right edge.
    Floating().PlaceListPreviewButton(list.Row(4), list.control);
    ASSERT_NE(Button(), nullptr);
    // Opens the preview directly, without a click.
    Button()->OpenFullPreview();
    TFullListPreviewForm* preview = FullListPreviewForm();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(area.contains(preview->geometry()))
        << preview->geometry().x() << "," << preview->geometry().y();
    // Pushed left until its right edge meets the work area's; the size check below shows it is not
    // shrunk.
    EXPECT_EQ(preview->geometry().right(), area.right());
    EXPECT_EQ(preview->size(), QSize(PreviewWidth + 2, PreviewHeight + 2));
}

TEST_F(FullListPreviewTest, RemovedOrFreedHostsAreForgotten)
{
    auto list = std::make_unique<TestList>(QPoint(100, 100));
    form.AddListPreviewHost(list->Host());
    form.AddListPreviewHost(list->Host()); // again: replaces its entry
    EXPECT_EQ(Floating().ListPreviewHostCount(), 1u);
    Floating().PlaceListPreviewButton(list->Row(1), list->control);
    ASSERT_NE(Button(), nullptr);
    Button()->OpenFullPreview();
    ASSERT_NE(FullListPreviewForm(), nullptr);

    // Its preview and button go with the host: their methods would reach a freed list.
    form.RemoveListPreviewHost(list->control);
    EXPECT_EQ(Floating().ListPreviewHostCount(), 0u);
    // Gives the event loop a turn before checking, in case the preview's removal is deferred.
    QTest::qWait(10);
    EXPECT_EQ(FullListPreviewForm(), nullptr);
    // The button may be destroyed or only hidden.
    EXPECT_TRUE(!Button() || !Button()->isVisible());

    // Registered again, then freed without being removed. The next placement, with no widget under
    // the cursor, must notice the dead control and drop its entry.
    form.AddListPreviewHost(list->Host());
    list.reset();
    Floating().PlaceListPreviewButton(QPoint(120, 130), nullptr);
    EXPECT_EQ(Floating().ListPreviewHostCount(), 0u);
}

} // namespace
