#include "controls/AutoscrollImages.h"
#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"
#include "support/TestPictures.h"

#include <memory>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The group the pictures of these tests go under (see TestPictures.h).
const char* const Pictures = "wheel";

// "go here now" with a hyperlink around "here", then pages enough to scroll, in a shown
// window of 700 x 500 pixels.
class DocViewWheelTest : public testing::Test
{
protected:
    DocViewWheelTest()
    {
        m_savedEdit = GetOptions().Edit;
        doc.BaseResolution = 96;
        auto field = std::make_unique<TField>();
        field->Kind = fkField;
        field->TypeCode = ftHyperlink;
        field->Instruction = u"HYPERLINK \"x\" \\o \"<b>bold</b> & <img src=\\\"y.png\\\">\"";
        link = field.get();
        doc.FieldTable.Add(std::move(field));
        TParagraphBuilder builder(*doc.Par(0));
        builder.Text("go ").Tag(tkFieldStart, link->Id).Text("here").Tag(tkFieldEnd, link->Id);
        builder.Text(" now");
        for (int i = 0; i < 6; ++i)
            builder.Special(ccPageBreak).Text("page");
        builder.End();
        doc.Par(0)->Format = DefaultParFormat();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.SetFlag(dfFieldListDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();

        view = std::make_unique<TDocView>(doc);
        view->resize(700, 500);
        view->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(view.get());
        doc.ArrangePages();
    }
    ~DocViewWheelTest() override
    {
        QToolTip::hideText();
        view.reset();
        GetOptions().Edit = m_savedEdit;
    }

    void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // The client point over the character at the offset of the first paragraph.
    QPoint OverCharacter(int32_t offset)
    {
        TTextPosition position { 0, offset, 0, 0 };
        doc.LocatePosition(position);
        TPixelPoint point;
        EXPECT_TRUE(CaretPointAt(doc, position, point));
        const TPixelPoint client = view->FormCore()->DocToClient(point);
        return { client.X + 2, client.Y + doc.CaretHeight / 2 };
    }

    void SendToolTip(QPoint point)
    {
        QHelpEvent event(QEvent::ToolTip, point, view->mapToGlobal(point));
        QApplication::sendEvent(view.get(), &event);
    }

    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint point)
    {
        QMouseEvent event(type, QPointF(point), view->mapToGlobal(QPointF(point)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }

    TDoc doc { TDocVisibility::WithWindow };
    TField* link { nullptr };
    std::unique_ptr<TDocView> view;

private:
    TEditOptions m_savedEdit;
};

TEST_F(DocViewWheelTest, WheelScrollsTheViewAndTheBarsHandItOn)
{
    const int step = QApplication::wheelScrollLines() * view->VerScrollBar()->singleStep();
    ASSERT_GT(step, 0);
    ASSERT_TRUE(view->VerScrollBar()->isVisible());
    Wheel(view.get(), -120);
    EXPECT_EQ(doc.ScrollOrigin.Y, step);
    // A touchpad's small deltas scroll once they make a notch.
    Wheel(view.get(), -40);
    Wheel(view.get(), -40);
    EXPECT_EQ(doc.ScrollOrigin.Y, step);
    Wheel(view.get(), -40);
    EXPECT_EQ(doc.ScrollOrigin.Y, 2 * step);
    // Over the scroll bar the view's own rule scrolls, not the bar's.
    Wheel(view->VerScrollBar(), 120);
    EXPECT_EQ(doc.ScrollOrigin.Y, step);
    EXPECT_EQ(view->VerScrollBar()->value(), step);
}

TEST_F(DocViewWheelTest, LinkToolTipShowsItsTextLiterally)
{
    GetOptions().Edit.Flags |= TEditOptions::efCtrlClickFollowsLinks;
    SendToolTip(OverCharacter(5));
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    // The empty line before the Ctrl+Click line shows as the gap between two paragraphs.
    EXPECT_EQ(shown.toPlainText().toStdString(),
              "<b>bold</b> & <img src=\"y.png\">\nUse Ctrl+Click to follow hyperlink");

    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            SaveTestPicture(*widget, Pictures, "link-tooltip.png");
    }

    // Over plain text the hint goes.
    SendToolTip(OverCharacter(1));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // While the window tracks the mouse, links give no hint.
    view->FormCore()->SetFlag(dwSelecting, true);
    SendToolTip(OverCharacter(5));
    EXPECT_FALSE(QToolTip::isVisible());
    view->FormCore()->SetFlag(dwSelecting, false);
}

TEST_F(DocViewWheelTest, MiddleButtonScrollsAroundItsMark)
{
    const QPoint origin(300, 200);
    SendMouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, origin);
    ASSERT_TRUE(view->FormCore()->Flag(dwMiddleAutoscroll));
    const QImage marked = view->grab().toImage();
    SaveTestPicture(marked, Pictures, "autoscroll-origin.png");
    SaveTestPicture(marked.copy(origin.x() - 40, origin.y() - 40, 80, 80).scaled(320, 320),
                    Pictures, "autoscroll-origin-zoomed.png");
    // The mark's dot at the origin, its white circle around it, the page outside it.
    EXPECT_EQ(marked.pixel(origin), qRgb(0, 0, 0));
    EXPECT_EQ(marked.pixel(origin + QPoint(5, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);

    // Well below the origin the view moves down at every tick, the mark staying put.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, origin + QPoint(0, 200));
    EXPECT_TRUE(QTest::qWaitFor([this] { return doc.ScrollOrigin.Y >= 40; }));
    const QImage scrolled = view->grab().toImage();
    EXPECT_EQ(scrolled.pixel(origin), qRgb(0, 0, 0));

    SendMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, origin);
    EXPECT_FALSE(view->FormCore()->Flag(dwMiddleAutoscroll));
    EXPECT_FALSE(view->FormCore()->IsAutoscrollOriginDrawn());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    const int32_t stopped = doc.ScrollOrigin.Y;
    QTest::qWait(60);
    EXPECT_EQ(doc.ScrollOrigin.Y, stopped);
    EXPECT_NE(view->grab().toImage().pixel(origin), qRgb(0, 0, 0)) << "the mark is gone";
}

TEST(AutoscrollImagesTest, EachCursorPointsItsWay)
{
    // Along each direction the arrow is opaque; on the other side of the circle nothing is.
    constexpr int Reach = 11;
    QImage strip(3 * 3 * AutoscrollMarkSize, AutoscrollMarkSize, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const QCursor cursor = AutoscrollCursor({ row, column });
            EXPECT_EQ(cursor.hotSpot(), QPoint(AutoscrollMarkOffset, AutoscrollMarkOffset));
            const QImage image = cursor.pixmap().toImage();
            painter.drawImage((row * 3 + column) * AutoscrollMarkSize, 0, image);
            const int dx = column - 1;
            const int dy = row - 1;
            if (dx == 0 && dy == 0) {
                EXPECT_EQ(image, AutoscrollOriginImage().toImage()) << "at rest: the mark";
                continue;
            }
            // Diagonals reach as far along both axes together.
            const int step = dx != 0 && dy != 0 ? Reach * 7 / 10 : Reach;
            const QPoint centre(AutoscrollMarkOffset, AutoscrollMarkOffset);
            const QPoint ahead = centre + QPoint(dx, dy) * step;
            const QPoint behind = centre - QPoint(dx, dy) * step;
            EXPECT_GT(qAlpha(image.pixel(ahead)), 128) << row << column;
            EXPECT_EQ(qAlpha(image.pixel(behind)), 0) << row << column;
        }
    }
    painter.end();
    SaveTestPicture(strip.scaled(strip.size() * 3), Pictures, "autoscroll-cursors.png");
}

} // namespace
