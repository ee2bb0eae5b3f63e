#include "commandbars/ToolbarImageStrip.h"

#include "commandbars/ToolbarMetrics.h"

// Stand-in until the image strip is built: blank pictures.
void LoadToolbarImages(uint8_t, uint8_t) {}

QImage ToolbarImage(int32_t, qreal devicePixelRatio)
{
    const int side = qRound(ToolbarImageSize() * devicePixelRatio);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage GlyphImage(int32_t, qreal devicePixelRatio)
{
    return ToolbarImage(0, devicePixelRatio);
}

void DrawCommandImage(int32_t, QImage& bitmap, qreal devicePixelRatio)
{
    bitmap = QImage(ToolbarImageSize(), ToolbarImageSize(), QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(devicePixelRatio);
}
