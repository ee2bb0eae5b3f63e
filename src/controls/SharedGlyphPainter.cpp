/*
 * Renders a shared glyph into a bitmap at the screen's density, turns the bitmap into an image
 * tagged with the painter's device pixel ratio, and draws it vertically centred with its left edge
 * at left. It returns the width the glyph took in logical pixels.
 */
#include "controls/SharedGlyphPainter.h"

#include "imaging/SharedGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ColorRef.h"

#include <QPainter>

int DrawSharedGlyphCentred(QPainter& painter, int32_t index, const QRect& rect, int left,
                           const QColor& background)
{
    constexpr double LogicalPixelsPerInch = 96.0;
    // A painter with no device counts as ratio 1.0, which gives plain 96 dpi.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    TBitmap glyph;
    // The dpi is 96 times the ratio, rounded: a ratio of 1.5 asks for 144.
    DrawSharedGlyph(index, glyph, QColorToColorRef(background),
                    static_cast<int32_t>(LogicalPixelsPerInch * ratio + 0.5));
    QImage image = BitmapToImage(glyph);
    if (image.isNull())
        return 0;
    // Tagged with the ratio, a 36-pixel image at 1.5 is drawn as 24 logical pixels, which is the
    // size deviceIndependentSize reports.
    image.setDevicePixelRatio(ratio);
    const QSizeF size = image.deviceIndependentSize();
    // Integer halving of the leftover height: a rect 20 high and a glyph 15 high put the top 2
    // pixels down.
    const int top = rect.top() + (rect.height() - qRound(size.height())) / 2;
    painter.drawImage(QPointF(left, top), image);
    return qRound(size.width());
}
