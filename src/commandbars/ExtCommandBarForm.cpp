#include "commandbars/ExtCommandBarForm.h"

#include "commandbars/CommandBar.h"

#include <QEvent>
#include <QWindow>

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

void TExtCommandBarForm::TakeKeyboardFor(QWidget& control)
{
    m_keyboardWanted = true;
    // Keys reach only the active window, and a window that refuses the focus is never
    // activated: the refusal is lifted on the live window, which keeps it shown.
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (!isActiveWindow())
        activateWindow();
    control.setFocus(Qt::OtherFocusReason);
}

void TExtCommandBarForm::ReturnKeyboard()
{
    const bool active = isActiveWindow();
    RefuseActivation();
    // The main window's own focus (the document) comes back with its activation.
    if (active)
        m_owner->window()->activateWindow();
}

void TExtCommandBarForm::RefuseActivation()
{
    m_keyboardWanted = false;
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

bool TExtCommandBarForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (m_keyboardWanted)
            break;
        // Activation would take the focus from the document: it goes to the owner bar.
        m_owner->setFocus();
        return true;
    case QEvent::WindowDeactivate:
        RefuseActivation();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TExtCommandBarForm::hideEvent(QHideEvent* event)
{
    // A window that closes while it has the keyboard leaves it to the main window.
    ReturnKeyboard();
    QWidget::hideEvent(event);
}
