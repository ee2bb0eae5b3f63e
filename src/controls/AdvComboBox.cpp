#include "controls/AdvComboBox.h"

#include "services/SoundManager.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace {

// Room beside the widest item text for the item's padding and the frame of the list.
constexpr int32_t ListTextMargin = 16;

} // namespace

TAdvComboBox::TAdvComboBox(QWidget* owner) : TComboBoxW(owner)
{
    view()->installEventFilter(this);
    // The list's own window sees the presses outside the list that close it.
    view()->window()->installEventFilter(this);
}

int32_t TAdvComboBox::DropDownWidth() const
{
    const QFontMetrics metrics = view()->fontMetrics();
    int32_t widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    int32_t listWidth = widest + ListTextMargin;
    if (count() > maxVisibleItems())
        listWidth += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(listWidth, width());
}

void TAdvComboBox::showPopup()
{
    PlayEventSound(DropDownSound);
    m_selCancelled = false;
    view()->setMinimumWidth(DropDownWidth());
    TComboBoxW::showPopup();
    m_listOpen = true;
    if (OnDropDown)
        OnDropDown(this);
}

void TAdvComboBox::hidePopup()
{
    TComboBoxW::hidePopup();
    if (!m_listOpen)
        return;
    m_listOpen = false;
    if (OnListClose)
        OnListClose(this);
}

void TAdvComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && !view()->isVisible()) {
        showPopup();
        event->accept();
        return;
    }
    TComboBoxW::keyPressEvent(event);
}

bool TAdvComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Qt closes the list on Esc, or on a press outside it, without changing the
    // selection; the box only notes the cancel.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_selCancelled = true;
    if (watched == view()->window() && watched != this &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!view()->window()->rect().contains(press->position().toPoint()))
            m_selCancelled = true;
    }
    return TComboBoxW::eventFilter(watched, event);
}
