/*
 * Draws one row of the language list. DrawLanguageItem fills the row, adds the spell-checker glyph
 * when the spellcheck manager has a checker for the language, writes the name, and can draw a
 * double separator line. The delegate reads the language id and the separator flag from the item's
 * roles. It picks the highlight or base brush and the matching text colour from the item's
 * selection state.
 */
#include "controls/LanguageItemDelegate.h"

#include "controls/SharedGlyphPainter.h"
#include "foundation/CodePages.h"
#include "language/SpellcheckManager.h"
#include "model/LangManager.h"

#include <QPainter>

namespace {

constexpr int TextIndent = 3;

// The glyph index that DrawSharedGlyphCentred draws as the spell-checker mark.
constexpr int32_t SpellcheckerGlyph = 17;

} // namespace

void DrawLanguageItem(int32_t langId, QPainter& painter, bool separatorBelow, const QRect& rect,
                      const QBrush& brush, const QColor& fontColor)
{
    // save and restore keep the pen set here from reaching the caller's painter.
    painter.save();
    painter.fillRect(rect, brush);
    int left = rect.left() + TextIndent;
    if (SpellcheckManager().HasSpellchecker(langId)) {
        // The spell-checker mark.
        const int markWidth =
            DrawSharedGlyphCentred(painter, SpellcheckerGlyph, rect, left, brush.color());
        // A width of 0 means no mark was drawn, so no gap is left before the name.
        if (markWidth > 0)
            left += markWidth + TextIndent;
    }
    // The language manager gives the name as 8-bit text, widened here with the default code page.
    const QString name = QString::fromStdU16String(
        AnsiToWide(GetLangManager().GetLanguageName(langId), GetDefaultCodePage()));
    painter.setPen(fontColor);
    // QRect::right() is inclusive, hence the +1: for a rect from x 0 to 99 with left at 3, the
    // text gets 97 pixels, and never a negative width.
    const QRect textRect(left, rect.top(), std::max(0, rect.right() + 1 - left), rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (separatorBelow) {
        // Both lines use the font colour set above, one at rect.bottom()-2 and one at
        // rect.bottom().
        painter.drawLine(rect.left(), rect.bottom() - 2, rect.right(), rect.bottom() - 2);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    painter.restore();
}

void TLanguageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // A selected item takes the palette's highlight brush and highlighted-text colour, any other
    // the base brush and text colour.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    DrawLanguageItem(
        index.data(LanguageIdRole).toInt(), *painter, index.data(SeparatorBelowRole).toBool(),
        option.rect, selected ? palette.highlight() : palette.base(),
        selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
}
