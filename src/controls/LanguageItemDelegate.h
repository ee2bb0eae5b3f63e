#pragma once

#include <cstdint>

#include <QStyledItemDelegate>

class QBrush;
class QColor;
class QPainter;
class QRect;

// Paints one item of an owner-drawn language list: fills the rectangle with the brush,
// then from 3 pixels in the spell-checker mark when a spell checker serves the language
// and the language's name, both centred vertically; with separatorBelow, two 1-pixel
// lines in the font colour across the bottom (rows bottom-3 and bottom-1).
void DrawLanguageItem(int32_t langId, QPainter& painter, bool separatorBelow, const QRect& rect,
                      const QBrush& brush, const QColor& fontColor);

// A language list's items, drawn with DrawLanguageItem: each item carries its language
// identifier in LanguageIdRole and, when a separator follows it, true in
// SeparatorBelowRole.
class TLanguageItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int LanguageIdRole = Qt::UserRole;
    static constexpr int SeparatorBelowRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
