#include "commandbars/ToolbarImageStrip.h"

#include "commandbars/ToolbarMetrics.h"
#include "commands/ToolbarImages.h"
#include "foundation/UiScale.h"
#include "platform/Screen.h"

#include <map>
#include <tuple>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QSvgRenderer>

// The pictures are drawn from their SVG files when first asked for, at the size and pixel
// ratio asked, and kept until the toolbar settings change: start-up draws none of them.

namespace {

const QString PictureFolder = QStringLiteral(":/toolbar/");
const QString PictureList = QStringLiteral(":/toolbar/pictures.txt");
// Icons of the imported theme are drawn for 22 pixels and sit in the 24-pixel cell with a
// margin of one pixel; the program's own pictures fill the cell.
const QString ImportedThemeFolder = QStringLiteral("breeze/");
constexpr qreal ImportedIconSide = 22;
constexpr qreal DesignCellSide = 24;
// Glyphs keep the design cell's size scaled to the screen, whatever the button size.
constexpr int32_t GlyphSide = 24;
constexpr int32_t PlaceholderIndex = 0;

struct TPictureKey
{
    int32_t Index;
    int32_t Side;
    qreal DevicePixelRatio;

    bool operator<(const TPictureKey& other) const
    {
        return std::tie(Index, Side, DevicePixelRatio) <
               std::tie(other.Index, other.Side, other.DevicePixelRatio);
    }
};

std::map<TPictureKey, QImage>& DrawnPictures()
{
    static std::map<TPictureKey, QImage> Pictures;
    return Pictures;
}

// The picture list embedded beside the files: identifier → file below PictureFolder.
std::map<uint32_t, QString> ReadPictureSources()
{
    static const QRegularExpression Blanks(QStringLiteral("\\s+"));
    std::map<uint32_t, QString> sources;
    QFile file(PictureList);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sources;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QStringList fields = line.split(Blanks, Qt::SkipEmptyParts);
        if (fields.size() < 2 || fields[0].startsWith(QLatin1Char('#')))
            continue;
        bool ok = false;
        const uint32_t id = fields[0].toUInt(&ok);
        if (ok)
            sources.emplace(id, fields[1]);
    }
    return sources;
}

QString SourceOfIndex(int32_t index)
{
    static const std::map<uint32_t, QString> Sources = ReadPictureSources();
    const auto ids = ToolbarImageIds();
    if (index < 0 || static_cast<size_t>(index) >= ids.size())
        return {};
    const auto found = Sources.find(ids[static_cast<size_t>(index)]);
    return found != Sources.end() ? found->second : QString();
}

// A ratio that is no positive number (a screen not yet known) draws at 1.
qreal UsableRatio(qreal devicePixelRatio)
{
    return devicePixelRatio > 0 ? devicePixelRatio : 1;
}

// A white image `side` logical pixels square at the ratio, at least one pixel.
QImage WhiteImage(int32_t side, qreal devicePixelRatio)
{
    const int32_t pixelSide = std::max(1, qRound(side * devicePixelRatio));
    QImage image(pixelSide, pixelSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Draws the picture at the index on white; false when its file is missing or no SVG.
bool RenderPicture(int32_t index, int32_t side, qreal devicePixelRatio, QImage& image)
{
    const QString source = SourceOfIndex(index);
    if (source.isEmpty())
        return false;
    QSvgRenderer renderer(PictureFolder + source);
    if (!renderer.isValid())
        return false;
    image = WhiteImage(side, devicePixelRatio);
    // The painter works in device pixels, whatever the image's ratio.
    const qreal pixelSide = image.width();
    QRectF cell(0, 0, pixelSide, pixelSide);
    if (source.startsWith(ImportedThemeFolder)) {
        const qreal margin = pixelSide * (DesignCellSide - ImportedIconSide) / 2 / DesignCellSide;
        cell.adjust(margin, margin, -margin, -margin);
    }
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, cell);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return true;
}

// The picture at the index, `side` logical pixels square at the ratio; the placeholder
// when it cannot be drawn, white when not even that can.
QImage PictureAt(int32_t index, int32_t side, qreal devicePixelRatio)
{
    devicePixelRatio = UsableRatio(devicePixelRatio);
    const TPictureKey key { index, side, devicePixelRatio };
    auto& pictures = DrawnPictures();
    if (const auto found = pictures.find(key); found != pictures.end())
        return found->second;

    QImage image;
    if (!RenderPicture(index, side, devicePixelRatio, image) &&
        (index == PlaceholderIndex ||
         !RenderPicture(PlaceholderIndex, side, devicePixelRatio, image)))
        image = WhiteImage(side, devicePixelRatio);
    pictures.emplace(key, image);
    return image;
}

bool IsStripIndex(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < ToolbarImageIds().size();
}

} // namespace

void LoadToolbarImages(uint8_t spacing, uint8_t size)
{
    SetToolbarMetrics(ComputeToolbarMetrics(spacing, size, ScreenPixelsPerInch()));
    DrawnPictures().clear();
    UpdateToolbarColors();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        SetSystemScrollBarWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

QImage ToolbarImage(int32_t imageIndex, qreal devicePixelRatio)
{
    const int32_t index = IsStripIndex(imageIndex) ? imageIndex : PlaceholderIndex;
    return PictureAt(index, ToolbarImageSize(), devicePixelRatio);
}

// Glyphs are drawn on their own at their own size, so that at a button size smaller than
// the glyphs none is cut by its neighbour.
QImage GlyphImage(int32_t glyph, qreal devicePixelRatio)
{
    const int32_t index = GlyphImageIndex(glyph);
    return PictureAt(index >= 0 ? index : PlaceholderIndex, ScaleToScreenDpi(GlyphSide),
                     devicePixelRatio);
}

// A command without a picture leaves the bitmap white, the colour button painting treats
// as the background.
void DrawCommandImage(int32_t commandId, QImage& bitmap, qreal devicePixelRatio)
{
    const int32_t index = ToolbarImageIndexOfCommand(commandId);
    if (index > 0) {
        bitmap = ToolbarImage(index, devicePixelRatio);
        return;
    }
    bitmap = WhiteImage(ToolbarImageSize(), UsableRatio(devicePixelRatio));
}
