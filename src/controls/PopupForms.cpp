#include "controls/PopupForms.h"

#include <QEvent>

TShadowedForm::TShadowedForm(QWidget* owner) : QWidget(owner, Qt::Window) {}

TPopupStayOnTopForm::TPopupStayOnTopForm(QWidget* owner) : TShadowedForm(owner)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

bool TPopupStayOnTopForm::event(QEvent* event)
{
    // Freed through the event queue: the event being handled still uses the form.
    if (event->type() == QEvent::WindowDeactivate)
        deleteLater();
    const bool handled = TShadowedForm::event(event);
    if (event->type() == QEvent::WindowBlocked)
        deleteLater();
    return handled;
}
