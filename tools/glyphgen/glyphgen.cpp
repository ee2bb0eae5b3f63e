// Draws the shared glyph strip that lists, buttons and the status bar take their small
// pictures from, and writes it as a PNG. Run by hand when a glyph changes:
//
//   glyphgen src/resources/SharedGlyphs.png
//
// The strip is 631 x 16 pixels: glyphs 0 to 24 are 16 pixels wide at x = 16 x index,
// glyphs 25 to 35 are 21 pixels wide at x = 21 x index - 125. Olive (RGB 128,128,0) is the
// background that the drawing code replaces by the colour behind the glyph, so the
// glyphs are drawn without smoothing: a blended edge would leave olive-tinted pixels.

#include <cstdio>
#include <functional>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

constexpr int GlyphCount = 36;
const QColor Olive(128, 128, 0);
const QColor Outline(64, 64, 64);
const QColor FolderFill(240, 200, 80);
const QColor FolderEdge(150, 110, 20);
const QColor Grey(150, 150, 150);
const QColor LightGrey(200, 200, 200);
const QColor Green(0, 150, 0);
const QColor Red(210, 0, 0);
const QColor Blue(30, 80, 200);
const QColor Orange(230, 140, 0);

QRect GlyphRect(int index)
{
    return index < 25 ? QRect(16 * index, 0, 16, 16) : QRect(21 * index - 125, 0, 21, 16);
}

void Folder(QPainter& p, bool open)
{
    p.setPen(FolderEdge);
    p.setBrush(FolderFill);
    p.drawRect(1, 3, 5, 2);  // tab
    p.drawRect(1, 4, 13, 9); // back
    if (open) {
        p.setBrush(FolderFill.lighter(115));
        p.drawPolygon(QPolygon({ QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13) }));
    }
}

void Picture(QPainter& p)
{
    p.setPen(Blue);
    p.setBrush(Qt::white);
    p.drawRect(7, 7, 8, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawPolygon(QPolygon({ QPoint(8, 14), QPoint(11, 10), QPoint(15, 14) }));
    p.setBrush(Orange);
    p.drawRect(9, 8, 1, 1);
}

void Symbol(QPainter& p)
{
    // An asterisk-like star in a white tile: "special characters".
    p.setPen(Outline);
    p.setBrush(Qt::white);
    p.drawRect(7, 6, 8, 8);
    p.setPen(Red);
    p.drawLine(11, 7, 11, 13);
    p.drawLine(8, 10, 14, 10);
    p.drawLine(9, 8, 13, 12);
    p.drawLine(13, 8, 9, 12);
}

void Drive(QPainter& p, bool removable)
{
    p.setPen(Outline);
    p.setBrush(LightGrey);
    p.drawRect(1, 5, 13, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(removable ? Outline : Green);
    if (removable)
        p.drawRect(4, 7, 7, 1); // the slot
    else
        p.drawRect(11, 9, 2, 1); // the light
}

void Clock(QPainter& p)
{
    p.setPen(Outline);
    p.setBrush(Qt::white);
    p.drawEllipse(2, 2, 10, 10);
    p.drawLine(7, 7, 7, 4);
    p.drawLine(7, 7, 10, 7);
}

void Speaker(QPainter& p, const QColor& color)
{
    p.setPen(color);
    p.setBrush(color);
    p.drawRect(1, 6, 3, 4);
    p.drawPolygon(QPolygon({ QPoint(4, 6), QPoint(8, 2), QPoint(8, 13), QPoint(4, 9) }));
}

void Waves(QPainter& p, const QColor& color)
{
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawLine(10, 6, 10, 9);
    p.drawLine(12, 4, 12, 11);
    p.drawLine(14, 2, 14, 13);
}

void Note(QPainter& p, const QColor& color)
{
    p.setPen(color);
    p.setBrush(color);
    p.drawLine(13, 3, 13, 11);
    p.drawLine(13, 3, 15, 5);
    p.drawRect(10, 10, 3, 2);
}

void Cross(QPainter& p)
{
    p.setPen(QPen(Red, 2));
    p.drawLine(10, 5, 14, 10);
    p.drawLine(14, 5, 10, 10);
}

void Check(QPainter& p, const QColor& color, int x, int y)
{
    p.setPen(QPen(color, 2));
    p.drawLine(x, y + 3, x + 2, y + 5);
    p.drawLine(x + 2, y + 5, x + 6, y);
}

void Floppy(QPainter& p)
{
    p.setPen(Outline);
    p.setBrush(Blue);
    p.drawRect(1, 1, 11, 11);
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 7, 4);
    Check(p, Green, 8, 9);
}

void Restore(QPainter& p)
{
    p.setPen(QPen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(2, 2, 11, 11, 90 * 16, 270 * 16);
    p.setPen(Blue);
    p.setBrush(Blue);
    p.drawPolygon(QPolygon({ QPoint(7, 0), QPoint(10, 2), QPoint(7, 5) }));
}

void Padlock(QPainter& p)
{
    p.setPen(QPen(Outline, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(5, 2, 5, 6);
    p.setPen(Outline);
    p.setBrush(FolderFill);
    p.drawRect(3, 7, 9, 7);
    p.drawLine(7, 10, 7, 11);
}

void Lines(QPainter& p, int x, int y, int width)
{
    p.setPen(Grey);
    for (int row = 0; row < 3; ++row)
        p.drawLine(x, y + 3 * row, x + width, y + 3 * row);
}

void SpellMark(QPainter& p)
{
    Lines(p, 1, 4, 9);
    Check(p, Green, 7, 6);
}

// Removing direct formatting: an eraser over a line of text.
void Eraser(QPainter& p)
{
    p.setPen(Grey);
    p.drawLine(7, 15, 15, 15);
    p.setPen(Outline);
    p.setBrush(QColor(240, 150, 170));
    p.drawPolygon(QPolygon({ QPoint(1, 10), QPoint(5, 6), QPoint(9, 10), QPoint(5, 14) }));
    p.setBrush(LightGrey);
    p.drawPolygon(QPolygon({ QPoint(5, 6), QPoint(10, 1), QPoint(14, 5), QPoint(9, 10) }));
}

// Changing through a dialog: a small window with a pencil.
void DialogWithPencil(QPainter& p)
{
    p.setPen(Outline);
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 12, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRect(1, 2, 11, 2);
    Lines(p, 2, 6, 6);
    p.setPen(QPen(Orange, 2));
    p.drawLine(9, 13, 14, 8);
    p.setPen(Outline);
    p.drawPoint(7, 15);
    p.drawPoint(8, 14);
}

void DeleteCross(QPainter& p)
{
    p.setPen(QPen(Red, 2));
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
}

// Including formatting into the style: an arrow into a sheet.
void IntoStyle(QPainter& p)
{
    p.setPen(Outline);
    p.setBrush(Qt::white);
    p.drawRect(7, 1, 8, 14);
    Lines(p, 9, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawRect(0, 7, 3, 3);
    p.drawPolygon(QPolygon({ QPoint(3, 4), QPoint(7, 8), QPoint(3, 12) }));
}

void Box(QPainter& p, bool plus)
{
    p.setPen(Outline);
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 9, 9);
    p.drawLine(5, 7, 10, 7);
    if (plus)
        p.drawLine(7, 5, 7, 10);
}

// The status bar's spelling pictures: a page with lines and the state's mark.
void Page(QPainter& p, const QColor& edge)
{
    p.setPen(edge);
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 14);
    Lines(p, 4, 4, 7);
}

void Wavy(QPainter& p, const QColor& color)
{
    p.setPen(color);
    for (int x = 10; x < 20; ++x)
        p.drawPoint(x, (x % 2 == 0) ? 13 : 14);
}

void SpellState(QPainter& p, int index)
{
    const int state = index - 25;
    if (state == 0) { // checking as you type is off
        Page(p, Grey);
        Check(p, LightGrey, 12, 8);
        return;
    }
    Page(p, Outline);
    switch (state) {
    case 1: // never checked
        break;
    case 2: // checked, no misspellings
        Check(p, Green, 12, 8);
        break;
    case 3: // checked, words of unidentified language
        Wavy(p, Orange);
        break;
    case 4: // checked, misspellings
        Wavy(p, Red);
        break;
    default: { // checking in progress: a dot going round, one step a phase
        const int phase = state - 5;
        static const QPoint Spots[6] = { { 16, 6 },  { 18, 9 },  { 18, 12 },
                                         { 16, 14 }, { 14, 12 }, { 14, 9 } };
        p.setPen(LightGrey);
        p.setBrush(LightGrey);
        for (const QPoint& spot : Spots)
            p.drawRect(spot.x(), spot.y(), 1, 1);
        p.setPen(Blue);
        p.setBrush(Blue);
        p.drawRect(Spots[phase].x(), Spots[phase].y(), 1, 1);
        break;
    }
    }
}

void DrawGlyph(QPainter& p, int index)
{
    switch (index) {
    case 0:
        Folder(p, false);
        break;
    case 1:
        Folder(p, true);
        break;
    case 2:
        Folder(p, false);
        Picture(p);
        break;
    case 3:
        Folder(p, true);
        Picture(p);
        break;
    case 4:
        Folder(p, false);
        Symbol(p);
        break;
    case 5:
        Folder(p, true);
        Symbol(p);
        break;
    case 6:
        Drive(p, false);
        break;
    case 7:
        Drive(p, true);
        break;
    case 8:
        Clock(p);
        break;
    case 9:
        Speaker(p, Grey);
        Cross(p);
        break;
    case 10:
        Speaker(p, Outline);
        Waves(p, Outline);
        break;
    case 11:
        Speaker(p, LightGrey);
        Waves(p, LightGrey);
        break;
    case 12:
        Speaker(p, Outline);
        Note(p, Blue);
        break;
    case 13:
        Speaker(p, LightGrey);
        Note(p, LightGrey);
        break;
    case 14:
        Floppy(p);
        break;
    case 15:
        Restore(p);
        break;
    case 16:
        Padlock(p);
        break;
    case 17: // a language with a spell checker
    case 18: // the same, where the spell checker is available
        SpellMark(p);
        break;
    case 19:
        Eraser(p);
        break;
    case 20:
        DialogWithPencil(p);
        break;
    case 21:
        DeleteCross(p);
        break;
    case 22:
        IntoStyle(p);
        break;
    case 23:
        Box(p, true);
        break;
    case 24:
        Box(p, false);
        break;
    default:
        if (index >= 25)
            SpellState(p, index);
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyphgen <output.png>\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QImage strip(631, 16, QImage::Format_RGB32);
    strip.fill(Olive);
    for (int index = 0; index < GlyphCount; ++index) {
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect cell = GlyphRect(index);
        painter.setClipRect(cell);
        painter.translate(cell.topLeft());
        DrawGlyph(painter, index);
    }
    if (!strip.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "glyphgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
