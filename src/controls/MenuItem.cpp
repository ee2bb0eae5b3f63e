/*
 * Forwards each trigger of the action to OnClick, if set, with the item itself.
 */
#include "controls/MenuItem.h"

TMenuItem::TMenuItem(QObject* parent)
    : QAction(parent)
{
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(*this);
    });
}
