#include "commandbars/ExtCommandBarForm.h"

#include "commandbars/CommandBar.h"

#include <QEvent>

TExtCommandBarForm::TExtCommandBarForm(TCommandBar& owner)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_owner(&owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_bar = new TCommandBar(this);
    m_bar->IsOverflowBar = true;
    m_bar->OwnerBar = &owner;
    m_bar->Customizable = owner.Customizable;
    m_bar->Tag = owner.Tag;
    m_bar->OnClick = owner.OnClick;
}

bool TExtCommandBarForm::event(QEvent* event)
{
    // Activation would take the focus from the document: it goes to the owner bar.
    if (event->type() == QEvent::WindowActivate) {
        m_owner->setFocus();
        return true;
    }
    return QWidget::event(event);
}
