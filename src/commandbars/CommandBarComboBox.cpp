#include "commandbars/CommandBarComboBox.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/ExtCommandBarForm.h"
#include "commandbars/ToolbarCustomization.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

TCommandBar* BarOf(const QWidget& combo)
{
    return qobject_cast<TCommandBar*>(combo.parentWidget());
}

// An overflow window comes to the top again when one of its combos is used, and the
// banner of its toolbar above it.
void RaiseOverflowWindow(const QWidget& combo)
{
    TCommandBar* bar = BarOf(combo);
    if (!bar || !bar->IsOverflowBar)
        return;
    if (QWidget* form = bar->window(); form && form != bar)
        form->raise();
    TCommandBarCatHintWindow* banner = BannerWindow();
    if (banner && banner->Bar == bar->OwnerBar && banner->isVisible())
        banner->raise();
}

// The overflow window that holds the combo, or nullptr for a combo of a bar of its own.
TExtCommandBarForm* OverflowFormOf(const QWidget& combo)
{
    TCommandBar* bar = BarOf(combo);
    if (!bar || !bar->IsOverflowBar)
        return nullptr;
    return qobject_cast<TExtCommandBarForm*>(bar->window());
}

} // namespace

TCommandBarComboBox::TCommandBarComboBox(QWidget* owner) : TAdvComboBox(owner)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        // Qt also reports an item whose text was typed when the edit loses the focus;
        // only Enter and a pick apply, Escape and leaving the combo never do.
        if (m_losingFocus)
            return;
        m_picked = true;
        if (!OnApply)
            return;
        // Applying may rebuild the bar and free the combo.
        const QPointer<TCommandBarComboBox> self(this);
        OnApply(*this);
        if (self)
            ReturnKeyboard();
    });
}

bool TCommandBarComboBox::IsDropped() const
{
    return view()->isVisible();
}

void TCommandBarComboBox::showPopup()
{
    RaiseOverflowWindow(*this);
    if (TCommandBar* bar = BarOf(*this))
        bar->CancelHover();
    m_picked = false;
    // The dropped list has the keyboard; the edit gets it back when the list closes.
    if (lineEdit())
        lineEdit()->setFocus();
    else
        setFocus();
    // A pixel wider and back: the list is placed anew for the current geometry.
    resize(width() + 1, height());
    resize(width() - 1, height());
    TAdvComboBox::showPopup();
}

void TCommandBarComboBox::enterEvent(QEnterEvent* event)
{
    TAdvComboBox::enterEvent(event);
    if (IsMenuActive() || IsDropped())
        return;
    if (TCommandBar* bar = BarOf(*this))
        bar->NoteHover(this);
}

void TCommandBarComboBox::leaveEvent(QEvent* event)
{
    TAdvComboBox::leaveEvent(event);
    if (TCommandBar* bar = BarOf(*this))
        bar->CancelHover();
}

void TCommandBarComboBox::hidePopup()
{
    TAdvComboBox::hidePopup();
    TExtCommandBarForm* form = OverflowFormOf(*this);
    if (!form || !lineEdit())
        return;
    // Closed without a pick (Escape, a click elsewhere): the edit takes the typing. A
    // pick is reported after the list closes, so the choice waits for it.
    QTimer::singleShot(0, this, [this] {
        if (!m_picked && isVisible())
            TakeKeyboard();
    });
}

void TCommandBarComboBox::TakeKeyboard()
{
    // The overflow window takes no activation of its own: an edit there would never see
    // a key. It lets the keyboard in for typing a value.
    TExtCommandBarForm* form = OverflowFormOf(*this);
    if (form && lineEdit() && !ToolbarCustomization().Active)
        form->TakeKeyboardFor(*lineEdit());
}

void TCommandBarComboBox::ReturnKeyboard()
{
    if (TExtCommandBarForm* form = OverflowFormOf(*this))
        form->ReturnKeyboard();
}

bool TCommandBarComboBox::HandleKey(const QKeyEvent& key)
{
    if (!OnKey)
        return false;
    const QPointer<TCommandBarComboBox> self(this);
    if (!OnKey(*this, key))
        return false;
    // Enter and Escape end the typing: an overflow window gives the keyboard back.
    if (self)
        ReturnKeyboard();
    return true;
}

bool TCommandBarComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        RaiseOverflowWindow(*this);
    if (event->type() == QEvent::ToolTip &&
        RichTooltipShowsFor(qobject_cast<TCommandBar*>(parentWidget()))) {
        event->ignore();
        return true;
    }
    return TAdvComboBox::event(event);
}

void TCommandBarComboBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback<bool> losing(m_losingFocus, true);
    TAdvComboBox::focusOutEvent(event);
}

void TCommandBarComboBox::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(*event)) {
        event->accept();
        return;
    }
    TAdvComboBox::keyPressEvent(event);
}

bool TCommandBarComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return TAdvComboBox::eventFilter(watched, event);
    // The edit of an editable combo gets the keys first.
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        RaiseOverflowWindow(*this);
        TakeKeyboard();
    }
    return TAdvComboBox::eventFilter(watched, event);
}
