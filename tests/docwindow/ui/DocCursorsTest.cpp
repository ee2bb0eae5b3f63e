/*
 * Tests the document window's cursor table: the names in All must be distinct and cover every tool
 * with each cursor kind, and each name must resolve either to a desktop shape or to a bitmap drawn
 * at the asked pixel ratio with its hot spot on the figure. Pictures must differ from one another
 * and hold both near-black and near-white pixels. Tool and autoscroll directions must map to the
 * expected names. DocCursor must return one stored object per name, while MakeDocCursor takes an
 * explicit ratio. A last test draws every cursor onto sheets saved through SaveTestPicture for a
 * person to inspect.
 */
#include "controls/DocCursors.h"

#include "controls/AutoscrollImages.h"
#include "controls/CursorImages.h"
#include "docwindow/CursorNames.h"
#include "model/MainFormServices.h"
#include "support/TestPictures.h"

#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace CursorNames;

// Every picture check repeats at both ratios, so a cursor must come out right on plain and on
// double-density screens.
constexpr std::array PixelRatios { 1.0, 2.0 };

QString Name(std::string_view name)
{
    // Converted by length, because a string_view need not end in a null character.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Whether some pixel within one logical pixel of the point is drawn.
bool InkedNear(const QImage& image, QPoint point, qreal pixelRatio)
{
    // reach is one logical pixel in device pixels; at ratio 2 the point (3,4) maps to centre
    // (6,8), and the search covers the 5x5 square from (4,6) to (8,10).
    const int reach = qRound(pixelRatio);
    const QPoint centre = (QPointF(point) * pixelRatio).toPoint();
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            // The bounds check keeps pixel() inside the image for a hot spot on its edge; any
            // alpha above zero counts, so a softened edge pixel is enough.
            if (image.rect().contains(at) && qAlpha(image.pixel(at)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(DocCursorsTest, NamesAreDistinctAndEveryFlavourIsListed)
{
    // The set drops duplicates, so a size below All's means some name appears twice.
    const std::set<std::string_view> names(All.begin(), All.end());
    EXPECT_EQ(names.size(), All.size()) << "a name listed twice";
    // Covers every integer tool value from mtNormal through mtFormatPicker, each with the six
    // cursor kinds.
    for (uint8_t tool = mtNormal; tool <= mtFormatPicker; ++tool) {
        for (const TToolCursor kind :
             { TToolCursor::NormCar, TToolCursor::ItCar, TToolCursor::NormArr, TToolCursor::SelLine,
               TToolCursor::SelCell, TToolCursor::SelCol })
            EXPECT_TRUE(names.contains(ToolCursorName(tool, kind))) << ToolCursorName(tool, kind);
    }
}

TEST(DocCursorsTest, EveryNameIsADesktopShapeOrAPictureThatActsAtItsHotSpot)
{
    for (const std::string_view name : All) {
        SCOPED_TRACE(std::string(name));
        // A name with a desktop shape needs no picture, but DocCursor must hand back exactly that
        // shape.
        if (DocCursorShape(name)) {
            EXPECT_EQ(DocCursor(name).shape(), *DocCursorShape(name));
            continue;
        }
        for (const qreal ratio : PixelRatios) {
            const QCursor cursor = MakeDocCursor(name, ratio);
            // ASSERT ends this ratio's checks, since the pixmap checks below mean nothing for a
            // non-bitmap cursor.
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << ratio;
            const QPixmap pixmap = cursor.pixmap();
            ASSERT_FALSE(pixmap.isNull()) << ratio;
            // At ratio 2 the pixmap holds twice CursorImageSize device pixels per side, yet its
            // device-independent size stays CursorImageSize, so it shows at the same size, only
            // sharper.
            EXPECT_EQ(pixmap.width(), qRound(CursorImageSize * ratio)) << "drawn densely";
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(CursorImageSize, CursorImageSize));
            // The hot spot is checked in logical pixels: against a CursorImageSize square here,
            // and scaled by the ratio inside InkedNear.
            const QPoint hotSpot = cursor.hotSpot();
            EXPECT_TRUE(QRect(0, 0, CursorImageSize, CursorImageSize).contains(hotSpot))
                << hotSpot.x() << "," << hotSpot.y();
            EXPECT_TRUE(InkedNear(pixmap.toImage(), hotSpot, ratio))
                << "the hot spot lies off the figure at ratio " << ratio;
        }
    }
}

TEST(DocCursorsTest, PicturesAreBlackRimmedWithWhiteAndNoTwoAlike)
{
    // Black and white both, so that a picture shows on a white page and on a dark selection;
    // two names sharing one picture would be a table entry drawing the wrong figure.
    std::vector<std::pair<std::string_view, QImage>> pictures;
    for (const std::string_view name : All) {
        const auto drawn = DrawCursorImage(name, 1.0);
        // Names with no picture of their own are skipped.
        if (!drawn)
            continue;
        SCOPED_TRACE(std::string(name));
        // Converting to one format lets the pixel reads and the image equality below compare like
        // with like.
        const QImage image = drawn->Image.toImage().convertToFormat(QImage::Format_ARGB32);
        bool black = false;
        bool white = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Only fully opaque pixels count; a grey level below 40 is taken as black, above
                // 215 as white.
                black |= qAlpha(pixel) == 255 && qGray(pixel) < 40;
                white |= qAlpha(pixel) == 255 && qGray(pixel) > 215;
            }
        }
        EXPECT_TRUE(black && white);
        // Each picture is compared with every earlier one, so n pictures take n(n-1)/2
        // comparisons.
        for (const auto& [otherName, other] : pictures)
            EXPECT_NE(other, image) << "looks like " << otherName;
        pictures.emplace_back(name, image);
    }
}

TEST(DocCursorsTest, UnknownNamesGiveTheArrow)
{
    // Names must match exactly: the empty name and near misses in case, spacing or suffix all fall
    // back to the arrow.
    for (const std::string_view name : { "", "normcar", "WhlScl33", "NormCar ", "FBrArrow" })
        EXPECT_EQ(DocCursor(name).shape(), Qt::ArrowCursor) << name;
    // MakeDocCursor falls back to the arrow as well, whatever the ratio.
    EXPECT_EQ(MakeDocCursor("Nothing", 2.0).shape(), Qt::ArrowCursor);
}

TEST(DocCursorsTest, ToolPicksTheFlavour)
{
    struct Case
    {
        uint8_t Tool;
        TToolCursor Kind;
        std::string_view Name;
    };
    // Several tools, and an unknown value such as 200, give the plain names; the format brush,
    // highlight and font colour tools give their prefixed ones.
    const Case cases[] {
        { mtNormal, TToolCursor::NormCar, NormCar },
        { mtNormal, TToolCursor::NormArr, Arrow },
        { mtNormal, TToolCursor::SelCell, SelectTableCell },
        { mtNormal, TToolCursor::SelCol, SelectTableCol },
        { mtEasyHand, TToolCursor::ItCar, ItCar },
        { mtMagnifier, TToolCursor::SelLine, SelLine },
        { mtFormatPicker, TToolCursor::NormArr, Arrow },
        { mtFormatBrush, TToolCursor::ItCar, FBrItCar },
        { mtFormatBrush, TToolCursor::NormArr, FBrNormArr },
        { mtFormatBrush, TToolCursor::SelCol, FBrSelCol },
        { mtHighlight, TToolCursor::NormCar, HltNormCar },
        { mtHighlight, TToolCursor::SelLine, HltSelLine },
        { mtHighlight, TToolCursor::SelCell, HltSelCell },
        { mtFontColor, TToolCursor::ItCar, FntClrItCar },
        { mtFontColor, TToolCursor::NormArr, FntClrNormArr },
        { mtFontColor, TToolCursor::SelCol, FntClrSelCol },
        { 200, TToolCursor::NormCar, NormCar },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolCursorName(c.Tool, c.Kind), c.Name) << int(c.Tool);
}

TEST(DocCursorsTest, MiddleButtonCursorsAreTheAutoscrollPictures)
{
    struct Case
    {
        TAutoscrollDirection Direction;
        std::string_view Name;
    };
    const Case cases[] {
        { { 0, 0 }, WhlScl00 },
        { { 0, 2 }, WhlScl02 },
        { { 1, 1 }, WhlScl11 },
        { { 2, 1 }, WhlScl21 },
        { { 2, 2 }, WhlScl22 },
        // Out of range clamps to the nearest edge rather than reading past the table.
        { { -1, 5 }, WhlScl02 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoscrollCursorName(c.Direction), c.Name);
        const QCursor cursor = MakeDocCursor(c.Name, 1.0);
        // Every autoscroll picture acts at the same offset in both directions.
        EXPECT_EQ(cursor.hotSpot(), QPoint(AutoscrollMarkOffset, AutoscrollMarkOffset));
        // For the out-of-range row the reference picture is taken from {0, 2}, so this checks that
        // the name clamped the direction rather than passing it on.
        EXPECT_EQ(
            cursor.pixmap().toImage(),
            AutoscrollCursor(c.Direction.Row < 0 ? TAutoscrollDirection { 0, 2 } : c.Direction)
                .pixmap()
                .toImage())
            << c.Name;
    }
    // The stationary name uses the origin image instead of a direction picture; checked at ratio
    // 2.
    EXPECT_EQ(MakeDocCursor(WhlScl11Stat, 2.0).pixmap().toImage(),
              AutoscrollOriginImage(2.0).toImage());
}

TEST(DocCursorsTest, TheTableKeepsWhatItDrew)
{
    const QCursor& first = DocCursor(DragText);
    // DocCursor returns a reference into its table, so asking twice gives the very same object and
    // another name gives a different one.
    EXPECT_EQ(&DocCursor(DragText), &first);
    EXPECT_NE(&DocCursor(DupText), &first);
}

// A sheet of every cursor at 1x and 2x on a white and on a grey page, each with a red dot
// where it acts, for a person to judge.
TEST(DocCursorsTest, DrawsTheSheet)
{
    constexpr int Cell = 112;
    constexpr int Columns = 8;
    // Rows round up: with 8 columns, 20 names would need 3 rows.
    const int rows = static_cast<int>((All.size() + Columns - 1) / Columns);
    for (const qreal ratio : PixelRatios) {
        for (const auto& [page, pageName] : { std::pair { QColor(Qt::white), "white" },
                                              std::pair { QColor(150, 150, 150), "grey" } }) {
            // The image is the logical sheet times the ratio in device pixels; setting the ratio
            // lets the painter keep working in logical coordinates.
            QImage sheet(QSize(Columns * Cell, rows * Cell) * ratio, QImage::Format_ARGB32);
            sheet.setDevicePixelRatio(ratio);
            sheet.fill(page);
            QPainter painter(&sheet);
            for (size_t i = 0; i < All.size(); ++i) {
                const QPoint cell(static_cast<int>(i % Columns) * Cell,
                                  static_cast<int>(i / Columns) * Cell);
                painter.setPen(Qt::black);
                painter.drawText(QRect(cell + QPoint(2, Cell - 18), QSize(Cell - 4, 16)),
                                 Qt::AlignCenter, Name(All[i]));
                const QCursor cursor = MakeDocCursor(All[i], ratio);
                // The picture is centred across the cell, 16 pixels below its top, leaving the
                // bottom 18 pixels for the label.
                const QPoint at = cell + QPoint(Cell / 2 - CursorImageSize / 2, 16);
                if (cursor.shape() != Qt::BitmapCursor) {
                    painter.drawText(QRect(cell + QPoint(0, 16), QSize(Cell, CursorImageSize)),
                                     Qt::AlignCenter, QStringLiteral("(desktop's)"));
                    continue;
                }
                painter.drawPixmap(at, cursor.pixmap());
                // One logical pixel at the hot spot, painted after the picture so it stays visible
                // on top of it.
                painter.fillRect(QRectF(at + cursor.hotSpot(), QSizeF(1, 1)), Qt::red);
            }
            painter.end();
            // One file per ratio and page colour, such as cursors-2x-grey.png.
            SaveTestPicture(sheet, "cursors",
                            QStringLiteral("cursors-%1x-%2.png")
                                .arg(qRound(ratio))
                                .arg(QString::fromLatin1(pageName)));
        }
    }
}
