/*
 * Checks how the document view answers mouse buttons and how it paints drag feedback: the context
 * menu, middle-button scrolling, dotted table guides and picture frames, the drop caret, which
 * areas get repainted, autoscroll, and dragging text out of the window. Several tests set the
 * window logic's drag state directly through Core and then grab the view's image, so the painting
 * is checked apart from the gestures that normally set that state. Dotted and TPaintRecorder read
 * the results, and the pictures of the feedback are saved under the mouse group.
 */
#include "DocViewMouseFixture.h"
#include "docwindow/TextDragData.h"
#include "model/DocObject.h"
#include "platform/PixelRectQt.h"

#include <functional>

#include <QCursor>
#include <QDrag>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QTimer>

namespace {

// Opaque black and white, as QImage::pixel reports them in ARGB.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// Collects the areas the widget paints.
class TPaintRecorder : public QObject
{
public:
    // Returns false, so each paint event still reaches the widget after its region has been added
    // to Painted.
    explicit TPaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion Painted;
};

// Whether the pixels from..to (inclusive, one line) alternate black and white.
bool Dotted(const QImage& image, QPoint from, QPoint to)
{
    // Each component of the step is the sign of the difference, -1, 0 or 1. So from and to must
    // share a row or a column, or lie on a diagonal.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    // Starts at 0, which is neither opaque colour, so the first pixel never counts as a repeat.
    // Two equal neighbours, or any other colour, mean the line is not dotted.
    QRgb previous = 0;
    for (QPoint at = from;; at += step) {
        const QRgb pixel = image.pixel(at);
        if ((pixel != Black && pixel != White) || pixel == previous)
            return false;
        previous = pixel;
        if (at == to)
            return true;
    }
}

TEST_F(DocViewMouseTest, RightPressOpensTheContextMenuAndEndsMiddleScrolling)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // Removing the focus first is what lets the check below show that the middle press took it.
    view->clearFocus();
    Press(QPoint(300, 200), Qt::MiddleButton);
    EXPECT_TRUE(Core().Flag(dwMiddleAutoscroll));
    EXPECT_TRUE(view->hasFocus()) << "the middle button takes the focus";

    // The right press must end middle scrolling and erase its origin mark, and also open a popup
    // menu that has actions.
    Press(At(0, 2), Qt::RightButton);
    EXPECT_FALSE(Core().Flag(dwMiddleAutoscroll));
    EXPECT_FALSE(Core().IsAutoscrollOriginDrawn());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().isEmpty());
    Release(At(0, 2), Qt::RightButton);
    menu->close();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(DocViewMouseTest, DragFeedbackIsPaintedDottedOverThePage)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // Blank page below the text: the feedback is all that shows there.
    const QRect blank(150, 250, 400, 150);
    // The feedback fields hold document coordinates, so client points are converted before they
    // are stored.
    const auto docPoint = [this](QPoint client) {
        const TPixelPoint point = Core().ClientToDoc({ client.x(), client.y() });
        return point;
    };
    struct TCase
    {
        const char* What;
        std::function<void()> Set;
        std::function<void(const QImage&)> Check;
    };
    const TCase cases[] = {
        { "column border guide",
          [&] {
              Core().TableDrag.Kind = TTableDrag::TKind::Border;
              Core().TableDrag.BorderKind = 5;
              Core().TableDrag.Guide = docPoint({ 300, 0 });
              Core().TableDrag.Drawn = true;
          },
          [&](const QImage& image) {
              EXPECT_TRUE(Dotted(image, { 300, blank.top() }, { 300, blank.bottom() }));
              // The pixel one to the right is white, so the guide is one pixel wide.
              EXPECT_EQ(image.pixel(301, blank.top()), White);
          } },
        { "row border guide",
          [&] {
              Core().TableDrag.Kind = TTableDrag::TKind::Border;
              Core().TableDrag.BorderKind = TTableDrag::HorizontalBorder;
              Core().TableDrag.Guide = docPoint({ 0, 320 });
              Core().TableDrag.Drawn = true;
          },
          [&](const QImage& image) {
              EXPECT_TRUE(Dotted(image, { blank.left(), 320 }, { blank.right(), 320 }));
          } },
        { "object frame",
          [&] {
              const TPixelPoint topLeft = docPoint({ 200, 280 });
              // A frame 101 x 61 units past its top left corner draws from x 200 to 300 and from y
              // 280 to 340. The checks below follow those edges.
              Core().ObjectResize.Frame = { topLeft.X, topLeft.Y, topLeft.X + 101, topLeft.Y + 61 };
              Core().ObjectResize.Drawn = true;
          },
          [&](const QImage& image) {
              EXPECT_TRUE(Dotted(image, { 200, 280 }, { 300, 280 })) << "top";
              EXPECT_TRUE(Dotted(image, { 300, 281 }, { 300, 340 })) << "right";
              EXPECT_EQ(image.pixel(250, 310), White) << "inside";
          } },
        { "drop caret",
          [&] {
              // Offset 13 is the end of "delta epsilon". The text caret is hidden so that the only
              // caret painted is the drop caret.
              doc.SetCursorPos(1, 13, 0, 0);
              Core().SetFlag(dwPendingDrag, true);
              Core().SetFlag(dwDropCaretShown, true);
              view->HideCaret();
          },
          [&](const QImage& image) {
              // Samples a 2-pixel-wide strip, 7 rows tall, where the caret stands. Both colours in
              // it mean the drop caret is dotted.
              const QPoint at = At(1, 13) - QPoint(2, 0);
              int black = 0;
              int white = 0;
              for (int y = at.y() - 3; y <= at.y() + 3; ++y) {
                  for (int x = at.x(); x < at.x() + 2; ++x)
                      (image.pixel(x, y) == Black ? black : white) += 1;
              }
              EXPECT_GT(black, 0) << "shown";
              EXPECT_GT(white, 0) << "dotted, unlike the solid text caret";
          } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Grabbed before the state is set, so that after CancelMode the blank area can be compared
        // with a page that has no feedback on it.
        const QImage before = view->grab().toImage();
        c.Set();
        const QImage image = view->grab().toImage();
        c.Check(image);
        SaveTestPicture(
            image, MousePictures,
            QStringLiteral("feedback-%1.png").arg(QString::fromLatin1(c.What).replace(' ', '-')));
        view->CancelMode();
        EXPECT_EQ(view->grab().toImage().copy(blank), before.copy(blank))
            << "gone after the cancel";
    }
}

// A column border of a real table dragged 40 pixels right, a picture's corner dragged
// out, and selected text dragged to another line, as the test's pictures show.
TEST_F(DocViewMouseTest, FeedbackOfRealDragsStandsWhereTheDragGoes)
{
    TDocObject& picture = AddPicture();
    TParagraphBuilder(*doc.Par(0)).Text("before ").Tag(tkPicture, picture.Id).Text(" after").End();
    doc.Par(0)->Format = DefaultParFormat();
    TTableBuilder table(doc);
    table.Row({ { "a1" }, { "b1" } }, 1440);
    table.Row({ { "a2" }, { "b2" } }, 1440);
    table.Text("text below the table");
    Show();

    // The border between a1 and b1 (past the table's left edge), found as the pointer finds it.
    const QPoint row = At(1, 0);
    TDocHitInfo border;
    QPoint grabbed;
    // Scans right from 20 pixels past the row's first character, and keeps the first point whose
    // hit reports one of the two border codes.
    for (int x = row.x() + 20; x < row.x() + 300 && !border.BorderCell; ++x) {
        const TDocHitInfo hit = Core().HitTestAt({ x, row.y() });
        if (hit.CellBorder == 4 || hit.CellBorder == 5) {
            border = hit;
            grabbed = QPoint(x, row.y());
        }
    }
    ASSERT_NE(border.BorderCell, nullptr);
    ASSERT_TRUE(Core().StartTableDrag(border, grabbed.x(), grabbed.y(), false, false));
    Core().UpdateTableDragGuide(grabbed.x() + 40, grabbed.y());
    const TTableGuideShape guide = Core().TableGuideInClient();
    ASSERT_EQ(guide.Kind, TTableGuideShape::TKind::VerticalLine);
    // The guide moves with the pointer, so it has to stand more than halfway toward the 40-pixel
    // offset.
    EXPECT_GT(guide.Rect.Left, grabbed.x() + 20);
    QImage image = view->grab().toImage();
    SaveTestPicture(image, MousePictures, "table-column-guide.png");
    EXPECT_TRUE(Dotted(image, { guide.Rect.Left, 300 }, { guide.Rect.Left, 400 }));
    view->CancelMode();

    // The picture's frame dragged from its bottom right corner, set up as a press on the
    // handle sets it up.
    doc.SetSelection(0, 7, 0, 8, 0);
    const QPoint over = At(0, 7) + QPoint(40, 0);
    const TDocHitInfo onPicture = Core().HitTestAt({ over.x(), over.y() });
    ASSERT_TRUE(onPicture.OverObject);
    TObjectResize& resize = Core().ObjectResize;
    resize.Object = &picture;
    resize.Handle = TObjectResize::BottomRight;
    resize.StartRect = onPicture.ObjectRect;
    resize.Frame = resize.StartRect;
    resize.MaxWidth = resize.MaxHeight = 1000;
    Core().SetFlag(dwResizingObject, true);
    // StartRect is in document coordinates, and the resize update takes client ones.
    const TPixelPoint corner =
        Core().DocToClient({ resize.StartRect.Right, resize.StartRect.Bottom });
    Core().UpdateObjectResize(corner.X + 48, corner.Y + 24);
    const QRect frame = ToQRect(Core().ObjectFrameInClient());
    EXPECT_NEAR(frame.left(), At(0, 7).x() - 2, 1) << "the frame starts where the picture does";
    // The picture is 96 pixels wide, and the corner moved 48 pixels to the right.
    EXPECT_EQ(frame.width(), 96 + 48);
    image = view->grab().toImage();
    SaveTestPicture(image, MousePictures, "picture-resize-frame.png");
    EXPECT_TRUE(Dotted(image, frame.topLeft(), frame.topRight()));
    EXPECT_TRUE(Dotted(image, frame.bottomLeft(), frame.bottomRight()));
    view->CancelMode();

    // The first word dragged to the line below the table: the drop caret stands there.
    doc.SetSelection(0, 0, 0, 6, 0);
    Core().SetFlag(dwPendingDrag, true);
    Core().MoveCaretTo({ 7, 5, 0, 0 });
    Core().SetFlag(dwDropCaretShown, true);
    view->HideCaret();
    image = view->grab().toImage();
    SaveTestPicture(image, MousePictures, "drop-caret.png");
    // A column just left of the drop position, shortened by one pixel at each end, so that only
    // the caret's own pixels are counted.
    const QRect caret(At(7, 5).x() - 2, At(7, 5).y() - doc.CaretHeight / 2 + 1, 2,
                      doc.CaretHeight - 2);
    int black = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        black += image.pixel(caret.left(), y) == Black ? 1 : 0;
    EXPECT_GT(black, 0);
    // Some black but fewer black pixels than the column's height means dots rather than a bar.
    EXPECT_LT(black, caret.height()) << "dots, not the solid bar of the text caret";
    view->CancelMode();
}

TEST_F(DocViewMouseTest, MovedFeedbackIsPaintedAgainWhereItWasAndWhereItIs)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    TPaintRecorder recorder(*view);
    const auto guideAt = [this](int x) {
        Core().TableDrag.Kind = TTableDrag::TKind::Border;
        Core().TableDrag.BorderKind = 4;
        Core().TableDrag.Guide = Core().ClientToDoc({ x, 0 });
        Core().TableDrag.Drawn = true;
    };
    const auto hover = [&] {
        recorder.Painted = QRegion();
        // The move is well away from the guide. processEvents then delivers the paints the move
        // caused.
        Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(600, 450));
        QApplication::processEvents();
    };
    guideAt(200);
    hover();
    EXPECT_TRUE(recorder.Painted.contains(QPoint(200, 300)));
    guideAt(260);
    hover();
    EXPECT_TRUE(recorder.Painted.contains(QPoint(200, 300))) << "where it was";
    EXPECT_TRUE(recorder.Painted.contains(QPoint(260, 300))) << "where it is";
    // Only the columns the guide left and entered get repainted, not the whole view.
    EXPECT_FALSE(recorder.Painted.contains(QPoint(400, 300))) << "not the whole view";
    Core().CancelDragFeedback();
    hover();
    EXPECT_TRUE(recorder.Painted.contains(QPoint(260, 300))) << "taken off";
}

TEST_F(DocViewMouseTest, PointerHeldBelowTheViewScrollsUntilTheModeEnds)
{
    ManyLines();
    Show();
    ASSERT_EQ(doc.ScrollOrigin.Y, 0);
    Press(At(0, 2));
    // What the held button's move below the view asks of the window.
    const QPoint below(300, view->height() + 40);
    // Sets the state a held button's move below the view would set, then asks for autoscroll just
    // as that move would.
    Core().SetFlag(dwSelecting, true);
    Core().CheckDragAutoscroll({ below.x(), below.y() }, false);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, below);
    EXPECT_TRUE(QTest::qWaitFor([this] { return doc.ScrollOrigin.Y >= 60; }));

    Release(below);
    view->CancelMode();
    const int32_t stopped = doc.ScrollOrigin.Y;
    // After the release and CancelMode, no scroll may follow.
    QTest::qWait(60);
    EXPECT_EQ(doc.ScrollOrigin.Y, stopped);
}

// The offscreen desktop has no drag and drop: the drag ends at once, taken by nobody.
TEST_F(DocViewMouseTest, ADragOutOfTheWindowThatNobodyTakesEndsTheWindowsMode)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    doc.SetSelection(0, 6, 0, 10, 0);
    // The pointer is put outside the view so that the drag starts outside the window.
    QCursor::setPos(view->mapToGlobal(QPoint(-200, -200)));
    Core().SetFlag(dwPendingDrag, true);
    view->CaptureMouse();
    // Should a drag run here after all, it ends at the latest now.
    QTimer::singleShot(500, [] { QDrag::cancel(); });
    EXPECT_EQ(view->DragTextOut(), TTextDragOutcome::Cancelled);
    EXPECT_NE(QWidget::mouseGrabber(), view) << "the drag had the pointer";
    // The flag clears after DragTextOut returns, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Core().Flag(dwPendingDrag); }));
    EXPECT_TRUE(doc.HasSelection()) << "nothing was taken away";
}

TEST_F(DocViewMouseTest, DraggedTextCarriesTheSelectionAsRichTextAndText)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    doc.SetSelection(0, 6, 0, 10, 0);
    // The selection 6..10 is "beta". The rich text must carry it without the neighbouring word.
    TTextDragData data(*view);
    EXPECT_TRUE(data.hasFormat("text/rtf"));
    EXPECT_FALSE(data.hasFormat("image/png"));
    EXPECT_EQ(data.text().toStdString(), "beta");
    const QByteArray rtf = data.data("text/rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.contains("beta"));
    EXPECT_FALSE(rtf.contains("gamma"));

    // Once the drag is over, a late request gets nothing: the text may be gone.
    TTextDragData late(*view);
    // Once detached, the data answers every request with nothing, even for formats it still lists.
    late.Detach();
    EXPECT_TRUE(late.data("text/plain").isEmpty());

    // A picture selected alone goes as a picture, not as text.
    TDocObject& picture = AddPicture();
    // The second paragraph is rebuilt to hold only the picture, so 1..1 selects the picture and
    // nothing else.
    TParagraphBuilder(*doc.Par(1)).Tag(tkPicture, picture.Id).End();
    doc.SetSelection(1, 0, 1, 1, 0);
    ASSERT_TRUE(doc.IsObjectSelected());
    const TTextDragData pictureData(*view);
    EXPECT_TRUE(pictureData.hasFormat("image/png"));
    EXPECT_FALSE(pictureData.hasFormat("text/plain"));
}

} // namespace
