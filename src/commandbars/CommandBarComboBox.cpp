#include "commandbars/CommandBarComboBox.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/ExtCommandBarForm.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

TCommandBar* BarOf(const QWidget& combo)
{
    return qobject_cast<TCommandBar*>(combo.parentWidget());
}

// An overflow window comes to the top again when one of its combos is used.
void RaiseOverflowWindow(const QWidget& combo)
{
    TCommandBar* bar = BarOf(combo);
    if (bar && bar->IsOverflowBar)
        if (QWidget* form = bar->window(); form && form != bar)
            form->raise();
}

} // namespace

TCommandBarComboBox::TCommandBarComboBox(QWidget* owner) : TAdvComboBox(owner)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (OnApply)
            OnApply(*this);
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

void TCommandBarComboBox::keyPressEvent(QKeyEvent* event)
{
    if (OnKey && OnKey(*this, *event)) {
        event->accept();
        return;
    }
    TAdvComboBox::keyPressEvent(event);
}

bool TCommandBarComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The edit of an editable combo gets the keys first.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && OnKey &&
        OnKey(*this, *static_cast<QKeyEvent*>(event)))
        return true;
    return TAdvComboBox::eventFilter(watched, event);
}
