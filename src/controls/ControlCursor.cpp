#include "controls/ControlCursor.h"

#include <QCursor>
#include <QWidget>

void SetControlCursor(QWidget* control, const QCursor& cursor)
{
    if (!control)
        return;
    // Qt puts a widget's new cursor on the screen at once when the mouse is over it.
    control->setCursor(cursor);
}
