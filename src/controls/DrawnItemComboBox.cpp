/*
 * Lets a combo box's owner draw every item through the single TItemPainter held by the combo box.
 * The delegate draws the rows of the open list, and paintEvent draws the closed box. In both cases
 * this code paints only the surroundings and picks the ink, and the owner's painter draws the item
 * itself.
 */
#include "controls/DrawnItemComboBox.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

class TDrawnItemDelegate : public QStyledItemDelegate
{
public:
    TDrawnItemDelegate(const TDrawnItemComboBox::TItemPainter& painter, int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), m_painter(painter), m_itemHeight(itemHeight)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The background follows the selection state, and the ink handed to the painter is the
        // text colour that matches that background.
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        m_painter(*painter, option.rect, index.row(),
                  option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; the width stays the one the style computes.
        return m_itemHeight > 0 ? QSize(size.width(), m_itemHeight) : size;
    }

private:
    // This refers to the combo box's m_painter rather than holding a copy of it.
    const TDrawnItemComboBox::TItemPainter& m_painter;
    int m_itemHeight { 0 };
};

} // namespace

TDrawnItemComboBox::TDrawnItemComboBox(TItemPainter painter, QWidget* parent, int itemHeight)
    : QComboBox(parent), m_painter(std::move(painter))
{
    // The delegate is made after m_painter has been moved in, since it keeps a reference to that
    // member.
    setItemDelegate(new TDrawnItemDelegate(m_painter, itemHeight, this));
}

void TDrawnItemComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With the text cleared, the style draws only the frame and the arrow. The owner's painter
    // then fills the edit field with currentIndex(), which is -1 when nothing is chosen.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    m_painter(painter, field, currentIndex(),
              palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
}
