#include "commandbars/CommandBarButton.h"

#include "commandbars/CommandBar.h"

#include <QEvent>

namespace {

TCommandBarButton* MenuButton = nullptr;

} // namespace

TCommandBarButton* OpenMenuButton()
{
    return MenuButton;
}

void SetOpenMenuButton(TCommandBarButton* button)
{
    MenuButton = button;
}

// Stand-in until the command bar controls are built.
TCommandBarButton::TCommandBarButton(QWidget* owner) : QWidget(owner) {}

TCommandBar* TCommandBarButton::Bar() const
{
    return qobject_cast<TCommandBar*>(parentWidget());
}

void TCommandBarButton::paintEvent(QPaintEvent*) {}

void TCommandBarButton::enterEvent(QEnterEvent*) {}

void TCommandBarButton::leaveEvent(QEvent*) {}

void TCommandBarButton::mousePressEvent(QMouseEvent*) {}

void TCommandBarButton::mouseReleaseEvent(QMouseEvent*) {}

bool TCommandBarButton::event(QEvent* event)
{
    return QWidget::event(event);
}
