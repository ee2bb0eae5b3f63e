#include "controls/CursorImages.h"

#include "docwindow/CursorNames.h"

#include <algorithm>
#include <array>

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

namespace {

using namespace CursorNames;

// The white rim around every figure, logical pixels.
constexpr qreal Rim = 1.0;
// Lines of the figures: hairlines (the text cursor's stem) and bold strokes (arrow shafts).
constexpr qreal Hairline = 1.0;
constexpr qreal Bold = 2.0;

// A figure in black with its white rim.
void Ink(QPainter& painter, const QPainterPath& figure)
{
    painter.strokePath(figure,
                       QPen(Qt::white, 2 * Rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(figure, Qt::black);
}

// The area a line along the path covers, to be inked as a figure.
QPainterPath Stroke(const QPainterPath& centreLine, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(centreLine).simplified();
}

// Separate straight lines, each from its first point to its second.
QPainterPath Lines(std::initializer_list<QLineF> lines)
{
    QPainterPath path;
    for (const QLineF& line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

// One line through the points in turn.
QPainterPath Polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.moveTo(*points.begin());
    for (const QPointF& point : points)
        path.lineTo(point);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A white box with a black border: the dragged text, a badge's ground.
void Box(QPainter& painter, const QRectF& box, Qt::PenStyle border = Qt::SolidLine)
{
    painter.setPen(QPen(Qt::black, Hairline, border));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
}

// --- Figures ---------------------------------------------------------------------------

// The pointer: its tip at ArrowTip.
constexpr QPoint ArrowTip { 2, 2 };

void DrawArrow(QPainter& painter)
{
    Ink(painter,
        Polygon({ { 2, 2 }, { 2, 19 }, { 6, 15 }, { 9, 22 }, { 12, 21 }, { 9, 14 }, { 14, 14 } }));
}

// The selection bar's pointer: the pointer mirrored, its tip up and to the right.
constexpr QPoint SelLineTip { 20, 2 };

void DrawSelLine(QPainter& painter)
{
    Ink(painter,
        Polygon(
            { { 20, 2 }, { 20, 19 }, { 16, 15 }, { 13, 22 }, { 10, 21 }, { 13, 14 }, { 8, 14 } }));
}

// The text cursors act at the middle of their stem.
constexpr QPoint CaretMiddle { 15, 16 };

void DrawNormCar(QPainter& painter)
{
    const QPainterPath beam = Lines({ { { 12, 6.5 }, { 19, 6.5 } },
                                      { { 15.5, 6.5 }, { 15.5, 25.5 } },
                                      { { 12, 25.5 }, { 19, 25.5 } } });
    Ink(painter, Stroke(beam, Hairline));
}

// Slanted like the italic letters it stands over; its stem crosses the middle row where the
// upright one does.
void DrawItCar(QPainter& painter)
{
    const QPainterPath beam = Lines({ { { 15, 6.5 }, { 22, 6.5 } },
                                      { { 18.5, 6.5 }, { 12.5, 25.5 } },
                                      { { 9, 25.5 }, { 16, 25.5 } } });
    Ink(painter, Stroke(beam, Hairline));
}

// The text cursor with a small sun: a click here moves the Spotlight.
void DrawSpotlightCaret(QPainter& painter)
{
    DrawNormCar(painter);
    const QPointF sun(25.5, 7.5);
    QPainterPath rays;
    for (const QPointF& ray :
         { QPointF(0, 1), QPointF(1, 0), QPointF(0.7, 0.7), QPointF(0.7, -0.7) }) {
        rays.addPath(Lines({ { sun - ray * 5, sun + ray * 5 } }));
    }
    QPainterPath figure = Stroke(rays, Hairline);
    figure.addEllipse(sun, 2.5, 2.5);
    Ink(painter, figure.simplified());
}

// The text being dragged hangs below the pointer.
void DrawDragText(QPainter& painter)
{
    DrawArrow(painter);
    Box(painter, QRectF(11.5, 22.5, 11, 7), Qt::DotLine);
}

// A small box beside the dragged text with a mark in it: what the drop does.
constexpr QRectF MarkBox { 21.5, 13.5, 9, 9 };

void DrawDupText(QPainter& painter)
{
    DrawDragText(painter);
    Box(painter, MarkBox);
    const QPainterPath plus = Lines(
        { { MarkBox.center().x(), MarkBox.top() + 2, MarkBox.center().x(), MarkBox.bottom() - 2 },
          { MarkBox.left() + 2, MarkBox.center().y(), MarkBox.right() - 2,
            MarkBox.center().y() } });
    painter.fillPath(Stroke(plus, Hairline), Qt::black);
}

void DrawDragRmv(QPainter& painter)
{
    DrawDragText(painter);
    Box(painter, MarkBox);
    const QRectF cross = MarkBox.adjusted(2, 2, -2, -2);
    const QPainterPath mark = Lines(
        { { cross.topLeft(), cross.bottomRight() }, { cross.topRight(), cross.bottomLeft() } });
    painter.fillPath(Stroke(mark, Hairline), Qt::black);
}

// A list label is selected whole: the selection bar's pointer with a bullet.
void DrawSelBul(QPainter& painter)
{
    DrawSelLine(painter);
    QPainterPath bullet;
    bullet.addEllipse(QPointF(26, 25), 3, 3);
    Ink(painter, bullet);
}

// A note reference: the pointer with a small "1" on a page.
void DrawFootnote(QPainter& painter)
{
    DrawArrow(painter);
    const QRectF page(14.5, 18.5, 13, 12);
    Box(painter, page);
    QPainterPath one;
    one.addPath(Polyline({ page.topLeft() + QPointF(3, 3.5), page.topLeft() + QPointF(5.5, 2),
                           page.bottomLeft() + QPointF(5.5, -2) }));
    one.addPath(
        Lines({ { page.left() + 8.5, page.top() + 2.5, page.right() - 2, page.top() + 2.5 },
                { page.left() + 8.5, page.top() + 5.5, page.right() - 2, page.top() + 5.5 } }));
    painter.fillPath(Stroke(one, Hairline), Qt::black);
}

// The lens's middle is where the view zooms.
constexpr QPoint LensCentre { 12, 12 };

void DrawMagnGlass(QPainter& painter)
{
    const QPainterPath handle = Lines({ { { 18, 18 }, { 28, 28 } } });
    QPainterPath figure = Stroke(handle, 4);
    figure.addEllipse(QPointF(LensCentre) + QPointF(0.5, 0.5), 8, 8);
    figure.addEllipse(QPointF(LensCentre) + QPointF(0.5, 0.5), 6, 6);
    const QPainterPath plus =
        Lines({ { { 12.5, 9 }, { 12.5, 16 } }, { { 9, 12.5 }, { 16, 12.5 } } });
    Ink(painter, figure);
    Ink(painter, Stroke(plus, Hairline));
}

// The eyedropper picks the format under its tip.
constexpr QPoint DropperTip { 3, 28 };

void DrawFmtPick(QPainter& painter)
{
    const QPainterPath glass = Lines({ { { 3.5, 28.5 }, { 18, 14 } } });
    const QPainterPath collar = Lines({ { { 15, 11 }, { 21, 17 } } });
    const QPainterPath bulb = Lines({ { { 18, 14 }, { 26, 6 } } });
    QPainterPathStroker round;
    round.setWidth(7);
    round.setCapStyle(Qt::RoundCap);
    QPainterPath figure = Stroke(glass, 3) + Stroke(collar, Bold) + round.createStroke(bulb);
    Ink(painter, figure.simplified());
}

// An arrow head pointing up with its tip at the origin, turned and moved into place.
QPainterPath Head(const QTransform& place, qreal length = 6, qreal halfWidth = 4)
{
    return place.map(Polygon({ { 0, 0 }, { halfWidth, length }, { -halfWidth, length } }));
}

QTransform At(qreal x, qreal y, qreal degrees)
{
    QTransform place;
    place.translate(x, y);
    place.rotate(degrees);
    return place;
}

// Four ways from the middle: a table moves where it is dragged.
constexpr QPoint Middle { 16, 16 };

void DrawMoveTable(QPainter& painter)
{
    const QPainterPath shafts = Lines({ { { 16, 6 }, { 16, 26 } }, { { 6, 16 }, { 26, 16 } } });
    QPainterPath figure = Stroke(shafts, Bold);
    figure +=
        Head(At(16, 2, 0)) + Head(At(30, 16, 90)) + Head(At(16, 30, 180)) + Head(At(2, 16, 270));
    Ink(painter, figure.simplified());
}

// Sideways both ways, through a bar: the bar moves left or right.
void DrawShiftHor(QPainter& painter)
{
    const QPainterPath lines = Lines({ { { 6, 16 }, { 26, 16 } }, { { 16, 10 }, { 16, 22 } } });
    QPainterPath figure = Stroke(lines, Bold);
    figure += Head(At(30, 16, 90)) + Head(At(2, 16, 270));
    Ink(painter, figure.simplified());
}

// Two page edges with arrows: pushed together to hide the gap between pages, drawn apart to
// show it.
QPainterPath PageEdges()
{
    const QPainterPath edges =
        Lines({ { { 5, 14.5 }, { 27, 14.5 } }, { { 5, 17.5 }, { 27, 17.5 } } });
    return Stroke(edges, Hairline);
}

void DrawHideWhiteSpace(QPainter& painter)
{
    const QPainterPath shafts = Lines({ { { 16, 2 }, { 16, 8 } }, { { 16, 24 }, { 16, 30 } } });
    QPainterPath figure = PageEdges() + Stroke(shafts, Bold);
    figure += Head(At(16, 12, 180)) + Head(At(16, 20, 0));
    Ink(painter, figure.simplified());
}

void DrawShowWhiteSpace(QPainter& painter)
{
    const QPainterPath shafts = Lines({ { { 16, 7 }, { 16, 12 } }, { { 16, 20 }, { 16, 25 } } });
    QPainterPath figure = PageEdges() + Stroke(shafts, Bold);
    figure += Head(At(16, 2, 0)) + Head(At(16, 30, 180));
    Ink(painter, figure.simplified());
}

// A short thick arrow up and to the right: a click selects the cell.
constexpr QPoint CellArrowTip { 19, 4 };

void DrawSelCell(QPainter& painter)
{
    const QTransform place = At(14, 10, 45);
    const QPainterPath shaft = Lines({ { { 0, -2 }, { 0, 7 } } });
    QPainterPath figure = place.map(Stroke(shaft, 3)) + Head(At(0, -8, 0) * place, 7, 5);
    Ink(painter, figure.simplified());
}

// A short thick arrow down: a click selects the column below.
constexpr QPoint ColumnArrowTip { 10, 18 };

void DrawSelCol(QPainter& painter)
{
    const QPainterPath shaft = Lines({ { { 10, 2 }, { 10, 12 } } });
    const QPainterPath figure = Stroke(shaft, 3) + Head(At(10, 18.5, 180), 7, 5);
    Ink(painter, figure.simplified());
}

// --- The mouse tools' badges, in the bottom right corner --------------------------------

void DrawBrush(QPainter& painter)
{
    const QPainterPath handle = Lines({ { { 31, 20 }, { 26, 25 } } });
    QPainterPath figure = Stroke(handle, Bold);
    figure += Polygon({ { 24, 24 }, { 28, 28 }, { 24, 31 }, { 20, 31 }, { 21, 27 } });
    Ink(painter, figure.simplified());
}

// A marker over the yellow stroke it lays.
void DrawMarker(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, Hairline));
    painter.setBrush(Qt::yellow);
    painter.drawRect(QRectF(19.5, 28.5, 12, 3));
    const QTransform place = At(27, 23, 45);
    QPainterPath figure;
    figure.addRect(-2.5, -6, 5, 8);
    figure =
        place.map(figure) + place.map(Polygon({ { -2.5, 2 }, { 2.5, 2 }, { 1, 5 }, { -1, 5 } }));
    Ink(painter, figure.simplified());
}

// The letter over a red bar: the colour text takes.
void DrawLetter(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, Hairline));
    painter.setBrush(Qt::red);
    painter.drawRect(QRectF(19.5, 28.5, 12, 3));
    QPainterPath letter;
    letter.addPath(Polyline({ { 21, 28 }, { 25.5, 18 }, { 30, 28 } }));
    letter.addPath(Lines({ { 23, 24.5, 28, 24.5 } }));
    Ink(painter, Stroke(letter, 1.5));
}

// --- The table ---------------------------------------------------------------------------

using TFigure = void (*)(QPainter&);

struct TDrawnCursor
{
    std::string_view Name;
    TFigure Figure;
    QPoint HotSpot;
    // The mouse tool's mark drawn over the figure, if any.
    TFigure Badge { nullptr };
};

constexpr std::array DrawnCursors {
    TDrawnCursor { ItCar, DrawItCar, CaretMiddle },
    TDrawnCursor { DragText, DrawDragText, ArrowTip },
    TDrawnCursor { DupText, DrawDupText, ArrowTip },
    TDrawnCursor { DragRmv, DrawDragRmv, ArrowTip },
    TDrawnCursor { SelLine, DrawSelLine, SelLineTip },
    TDrawnCursor { SelBul, DrawSelBul, SelLineTip },
    TDrawnCursor { MagnGlass, DrawMagnGlass, LensCentre },
    TDrawnCursor { FmtPick, DrawFmtPick, DropperTip },
    TDrawnCursor { Footnote, DrawFootnote, ArrowTip },
    TDrawnCursor { HideWhiteSpace, DrawHideWhiteSpace, Middle },
    TDrawnCursor { ShowWhiteSpace, DrawShowWhiteSpace, Middle },
    TDrawnCursor { SelectTableCell, DrawSelCell, CellArrowTip },
    TDrawnCursor { SelectTableCol, DrawSelCol, ColumnArrowTip },
    TDrawnCursor { MoveTable, DrawMoveTable, Middle },
    TDrawnCursor { ShiftHor, DrawShiftHor, Middle },
    TDrawnCursor { SpotlightCaret, DrawSpotlightCaret, CaretMiddle },

    TDrawnCursor { FBrNormCar, DrawNormCar, CaretMiddle, DrawBrush },
    TDrawnCursor { FBrItCar, DrawItCar, CaretMiddle, DrawBrush },
    TDrawnCursor { FBrNormArr, DrawArrow, ArrowTip, DrawBrush },
    TDrawnCursor { FBrSelLine, DrawSelLine, SelLineTip, DrawBrush },
    TDrawnCursor { FBrSelCell, DrawSelCell, CellArrowTip, DrawBrush },
    TDrawnCursor { FBrSelCol, DrawSelCol, ColumnArrowTip, DrawBrush },

    TDrawnCursor { HltNormCar, DrawNormCar, CaretMiddle, DrawMarker },
    TDrawnCursor { HltItCar, DrawItCar, CaretMiddle, DrawMarker },
    TDrawnCursor { HltNormArr, DrawArrow, ArrowTip, DrawMarker },
    TDrawnCursor { HltSelLine, DrawSelLine, SelLineTip, DrawMarker },
    TDrawnCursor { HltSelCell, DrawSelCell, CellArrowTip, DrawMarker },
    TDrawnCursor { HltSelCol, DrawSelCol, ColumnArrowTip, DrawMarker },

    TDrawnCursor { FntClrNormCar, DrawNormCar, CaretMiddle, DrawLetter },
    TDrawnCursor { FntClrItCar, DrawItCar, CaretMiddle, DrawLetter },
    TDrawnCursor { FntClrNormArr, DrawArrow, ArrowTip, DrawLetter },
    TDrawnCursor { FntClrSelLine, DrawSelLine, SelLineTip, DrawLetter },
    TDrawnCursor { FntClrSelCell, DrawSelCell, CellArrowTip, DrawLetter },
    TDrawnCursor { FntClrSelCol, DrawSelCol, ColumnArrowTip, DrawLetter },
};

} // namespace

QPixmap BlankCursorImage(int side, qreal pixelRatio)
{
    const int pixels = qRound(side * pixelRatio);
    QPixmap image(pixels, pixels);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

std::optional<TCursorImage> DrawCursorImage(std::string_view name, qreal pixelRatio)
{
    const auto* drawn = std::find_if(DrawnCursors.begin(), DrawnCursors.end(),
                                     [&](const TDrawnCursor& entry) { return entry.Name == name; });
    if (drawn == DrawnCursors.end())
        return std::nullopt;
    QPixmap image = BlankCursorImage(CursorImageSize, pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawn->Figure(painter);
    if (drawn->Badge)
        drawn->Badge(painter);
    painter.end();
    return TCursorImage { image, drawn->HotSpot };
}
