#include "DocViewMouseFixture.h"

#include "docwindow/TextDragData.h"
#include "model/DocObject.h"

#include <filesystem>
#include <functional>

#include <QImage>
#include <QMenu>
#include <QPaintEvent>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// Collects the areas the widget paints.
class TPaintRecorder : public QObject
{
public:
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
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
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
    view->clearFocus();
    Press(QPoint(300, 200), Qt::MiddleButton);
    EXPECT_TRUE(Core().Flag(dwMiddleAutoscroll));
    EXPECT_TRUE(view->hasFocus()) << "the middle button takes the focus";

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
              Core().ObjectResize.Frame = { topLeft.X, topLeft.Y, topLeft.X + 101,
                                            topLeft.Y + 61 };
              Core().ObjectResize.Drawn = true;
          },
          [&](const QImage& image) {
              EXPECT_TRUE(Dotted(image, { 200, 280 }, { 300, 280 })) << "top";
              EXPECT_TRUE(Dotted(image, { 300, 281 }, { 300, 340 })) << "right";
              EXPECT_EQ(image.pixel(250, 310), White) << "inside";
          } },
        { "drop caret",
          [&] {
              doc.SetCursorPos(1, 13, 0, 0);
              Core().SetFlag(dwPendingDrag, true);
              Core().SetFlag(dwDropCaretShown, true);
              view->HideCaret();
          },
          [&](const QImage& image) {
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
    std::filesystem::create_directories(MouseShotFolder);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QImage before = view->grab().toImage();
        c.Set();
        const QImage image = view->grab().toImage();
        c.Check(image);
        image.save(QStringLiteral("%1/feedback-%2.png")
                       .arg(MouseShotFolder, QString::fromLatin1(c.What).replace(' ', '-')));
        view->CancelMode();
        EXPECT_EQ(view->grab().toImage().copy(blank), before.copy(blank))
            << "gone after the cancel";
    }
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
    EXPECT_FALSE(recorder.Painted.contains(QPoint(400, 300))) << "not the whole view";
    Core().CancelDragFeedback();
    hover();
    EXPECT_TRUE(recorder.Painted.contains(QPoint(260, 300))) << "taken off";
}

TEST_F(DocViewMouseTest, PointerHeldBelowTheViewScrollsUntilTheModeEnds)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 80; ++i)
        lines.push_back("line " + std::to_string(i));
    Paragraphs(lines);
    Show();
    ASSERT_EQ(doc.ScrollOrigin.Y, 0);
    Press(At(0, 2));
    // What the held button's move below the view asks of the window.
    const QPoint below(300, view->height() + 40);
    Core().SetFlag(dwSelecting, true);
    Core().CheckDragAutoscroll({ below.x(), below.y() }, false);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, below);
    EXPECT_TRUE(QTest::qWaitFor([this] { return doc.ScrollOrigin.Y >= 60; }));

    Release(below);
    view->CancelMode();
    const int32_t stopped = doc.ScrollOrigin.Y;
    QTest::qWait(60);
    EXPECT_EQ(doc.ScrollOrigin.Y, stopped);
}

TEST_F(DocViewMouseTest, DraggedTextCarriesTheSelectionAsRichTextAndText)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    doc.SetSelection(0, 6, 0, 10, 0);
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
    late.Detach();
    EXPECT_TRUE(late.data("text/plain").isEmpty());

    // A picture selected alone goes as a picture, not as text.
    auto object = std::make_unique<TDocObject>(&doc);
    object->Format.Width = 1440;
    object->Format.Height = 720;
    TDocObject& picture = *doc.AddObject(std::move(object));
    TParagraphBuilder(*doc.Par(1)).Tag(tkPicture, picture.Id).End();
    doc.SetSelection(1, 0, 1, 1, 0);
    ASSERT_TRUE(doc.IsObjectSelected());
    const TTextDragData pictureData(*view);
    EXPECT_TRUE(pictureData.hasFormat("image/png"));
    EXPECT_FALSE(pictureData.hasFormat("text/plain"));
}

} // namespace
