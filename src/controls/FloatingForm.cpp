#include "controls/FloatingForm.h"

#include "controls/WorkArea.h"
#include "platform/CurrentScreen.h"

#include <algorithm>

#include <QStatusBar>
#include <QWindow>

namespace {

// The window's size with its frame. A window not shown yet has no frame, but its
// native window knows the frame it will get as far as the window system tells.
QSize FrameSize(QWidget& form)
{
    if (form.isVisible())
        return form.frameGeometry().size();
    form.winId();
    return form.size().grownBy(form.windowHandle()->frameMargins());
}

} // namespace

TFloatingNonModalForm::TFloatingNonModalForm(QWidget* owner) : TFormEx(owner)
{
    setWindowFlag(Qt::Tool);
}

void TFloatingNonModalForm::SetRememberedPosition(int32_t left, int32_t top)
{
    m_rememberedLeft = left;
    m_rememberedTop = top;
}

void TFloatingNonModalForm::ShowFloating()
{
    if (isVisible())
        return;
    if (m_showCount == 0)
        PlaceFirstTime();
    show();
    raise();
    activateWindow();
    ++m_showCount;
}

void TFloatingNonModalForm::PlaceFirstTime()
{
    if (m_rememberedLeft == NoPosition) {
        PlaceAboveStatusBar(*this, m_dockOffset);
        return;
    }
    // The screens may have changed since the position was stored. A window larger
    // than the screen keeps its top left corner, and so its caption, on it.
    const TScreenRect screen = CurrentScreen();
    const QSize size = FrameSize(*this);
    const int32_t left = std::max(
        std::min(m_rememberedLeft, screen.Left + screen.Width - size.width()), screen.Left);
    const int32_t top =
        std::max(std::min(m_rememberedTop, screen.Top + screen.Height - size.height()), screen.Top);
    move(left, top);
}

void PlaceAboveStatusBar(QWidget& form, int32_t statusBarHeights)
{
    const QSize size = FrameSize(form);
    const QWidget* mainForm = MainFormWidget();
    if (!mainForm) {
        form.move(GetWorkArea().center() - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    // The program's own status bar is no QStatusBar: it goes by its name.
    const QWidget* statusBar = mainForm->findChild<const QStatusBar*>();
    if (!statusBar)
        statusBar = mainForm->findChild<const QWidget*>(QLatin1StringView(StatusBarObjectName));
    const int32_t statusBarHeight = statusBar ? statusBar->sizeHint().height() : 0;
    const QRect frame = mainForm->frameGeometry();
    form.move(frame.x() + (frame.width() - size.width()) / 2,
              frame.y() + frame.height() - statusBarHeights * statusBarHeight - size.height());
}
