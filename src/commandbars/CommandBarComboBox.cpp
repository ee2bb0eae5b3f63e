#include "commandbars/CommandBarComboBox.h"

#include <QEvent>

// Stand-in until the command bar controls are built.
TCommandBarComboBox::TCommandBarComboBox(QWidget* owner) : TAdvComboBox(owner) {}

void TCommandBarComboBox::showPopup()
{
    TAdvComboBox::showPopup();
}

void TCommandBarComboBox::enterEvent(QEnterEvent* event)
{
    TAdvComboBox::enterEvent(event);
}

void TCommandBarComboBox::leaveEvent(QEvent* event)
{
    TAdvComboBox::leaveEvent(event);
}

bool TCommandBarComboBox::event(QEvent* event)
{
    return TAdvComboBox::event(event);
}
