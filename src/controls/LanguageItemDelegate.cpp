#include "controls/LanguageItemDelegate.h"

#include "foundation/CodePages.h"
#include "imaging/SharedGlyphs.h"
#include "language/SpellcheckManager.h"
#include "model/LangManager.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ColorRef.h"

#include <QPainter>

namespace {

constexpr int TextIndent = 3;

// The spell-checker mark (glyph 17 of the shared strip) on the item's background, centred
// vertically at left; returns its width. Drawn at the device's pixel ratio, so it stays
// sharp on high-density screens.
int DrawSpellcheckerMark(QPainter& painter, const QRect& rect, int left, const QColor& background)
{
    constexpr int32_t SpellcheckerGlyph = 17;
    constexpr double LogicalPixelsPerInch = 96.0;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    TBitmap glyph;
    DrawSharedGlyph(SpellcheckerGlyph, glyph, QColorToColorRef(background),
                    static_cast<int32_t>(LogicalPixelsPerInch * ratio + 0.5));
    QImage image = BitmapToImage(glyph);
    if (image.isNull())
        return 0;
    image.setDevicePixelRatio(ratio);
    const QSizeF size = image.deviceIndependentSize();
    const int top = rect.top() + (rect.height() - qRound(size.height())) / 2;
    painter.drawImage(QPointF(left, top), image);
    return qRound(size.width());
}

} // namespace

void DrawLanguageItem(int32_t langId, QPainter& painter, bool separatorBelow, const QRect& rect,
                      const QBrush& brush, const QColor& fontColor)
{
    painter.save();
    painter.fillRect(rect, brush);
    int left = rect.left() + TextIndent;
    if (SpellcheckManager().HasSpellchecker(langId)) {
        const int markWidth = DrawSpellcheckerMark(painter, rect, left, brush.color());
        if (markWidth > 0)
            left += markWidth + TextIndent;
    }
    const QString name = QString::fromStdU16String(
        AnsiToWide(GetLangManager().GetLanguageName(langId), GetDefaultCodePage()));
    painter.setPen(fontColor);
    const QRect textRect(left, rect.top(), std::max(0, rect.right() + 1 - left), rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (separatorBelow) {
        painter.drawLine(rect.left(), rect.bottom() - 2, rect.right(), rect.bottom() - 2);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    painter.restore();
}

void TLanguageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    DrawLanguageItem(
        index.data(LanguageIdRole).toInt(), *painter, index.data(SeparatorBelowRole).toBool(),
        option.rect, selected ? palette.highlight() : palette.base(),
        selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
}
