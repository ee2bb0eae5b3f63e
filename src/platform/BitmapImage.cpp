/*
 * Copies a TBitmap into a QImage of the matching Qt format row by row. It widens 4-bit rows to one
 * index byte a pixel, because the target for both 4- and 8-bit bitmaps is an 8-bit indexed image,
 * and gives 1-, 4- and 8-bit bitmaps a colour table built from the palette.
 */
#include "platform/BitmapImage.h"

#include <QList>

#include <algorithm>
#include <cstring>

QImage BitmapToImage(const TBitmap& bitmap)
{
    QImage::Format format = QImage::Format_RGB888;
    switch (bitmap.PixelFormat()) {
    case TPixelFormat::pf1bit:
        format = QImage::Format_Mono;
        break;
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        format = QImage::Format_Indexed8;
        break;
    case TPixelFormat::pf24bit:
        format = QImage::Format_BGR888;
        break;
    case TPixelFormat::pf32bit:
        format = QImage::Format_RGB32;
        break;
    }
    QImage image(bitmap.Width(), bitmap.Height(), format);
    // An empty bitmap gives a null image, which is returned as it is.
    if (image.isNull())
        return image;
    // The shorter of the two row strides, so that no copy runs past either row.
    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(image.bytesPerLine()),
                                             static_cast<size_t>(bitmap.RowBytes()));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        if (bitmap.PixelFormat() == TPixelFormat::pf4bit) {
            const uint8_t* source = bitmap.ScanLine(y);
            uchar* target = image.scanLine(y);
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                target[x] = (source[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
        } else {
            std::memcpy(image.scanLine(y), bitmap.ScanLine(y), rowBytes);
        }
    }
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
        const int entries = format == QImage::Format_Mono ? 2 : 256;
        QList<QRgb> table(entries, qRgb(0, 0, 0));
        for (int i = 0; i < entries && i < static_cast<int>(bitmap.Palette.size()); ++i)
            table[i] = 0xFF000000u | bitmap.Palette[static_cast<size_t>(i)];
        image.setColorTable(table);
    }
    return image;
}
