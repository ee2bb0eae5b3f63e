/*
 * Builds a tool window that holds a command bar, sized from its kind's entry list and the current
 * toolbar metrics, whose clicks go to the command manager. ShowPinned records the control's
 * rectangle and the window and widget that had the keyboard, lays the palette out again if the
 * metrics changed, moves it to its pinned point, shows it and starts an application-wide event
 * filter. While that filter runs, outside clicks, key presses and other windows' activation hide
 * the palette, and its own activation is handed back. Hiding stops the filter and calls OnHide;
 * move and resize events put the palette back at its pinned point.
 */
#include "commandbars/FloatingToolbar.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/FloatingToolbarLayout.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

// The bar belongs to no toolbar of the band.
constexpr int32_t NoBandIndex = -1;

} // namespace

// A tool window that stays on top and refuses focus, with only a title and a close button;
// WA_ShowWithoutActivating keeps show() from activating it.
TFloatingToolbar::TFloatingToolbar(int32_t kind, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    const TFloatingToolbarKind& table = FloatingToolbarKind(kind);
    setWindowTitle(
        QString::fromUtf8(table.Caption.data(), static_cast<qsizetype>(table.Caption.size())));
    m_bar = new TCommandBar(this);
    m_bar->Tag = NoBandIndex;
    // The button's Tag is the command sent to the command manager; the click does nothing when
    // there is no manager.
    m_bar->OnClick = [](TCommandBarButton& button) {
        if (TCommandManager* commands = GetCommandManager())
            commands->CommandClick(button.Tag, false);
    };
    // Laying out here gives the window its fixed size before it is first shown.
    LayOut();
}

void TFloatingToolbar::LayOut()
{
    // Kept so that ShowPinned can tell when the metrics have changed.
    m_metrics = ToolbarMetrics();
    const TFloatingToolbarSize size =
        FloatingToolbarClientSize(FloatingToolbarKind(m_kind).Entries, m_metrics);
    setFixedSize(size.Width, size.Height);
    const std::vector<int32_t> commands = FloatingToolbarCommands(m_kind);
    m_bar->Rebuild(commands, 0, size.Width, UnlimitedRows, NoBandIndex, 0);
    m_bar->setGeometry(0, 0, size.Width, size.Height);
}

void TFloatingToolbar::ShowPinned(const TPixelRect& control, int32_t workAreaBottom,
                                  int32_t paddedBorder)
{
    m_control = control;
    m_workAreaBottom = workAreaBottom;
    m_paddedBorder = paddedBorder;
    // Taken before show() so that GiveActivationBack can restore them; the QPointers become null
    // if either is destroyed.
    m_ownerWindow = QApplication::activeWindow();
    m_ownerFocus = QApplication::focusWidget();
    // The buttons' size may have changed in the toolbar settings since the last time.
    if (ToolbarMetrics() != m_metrics)
        LayOut();
    move(PinnedPoint());
    show();
    raise();
    // Once shown, the frame may change the outer size, so the place is checked again.
    KeepPinned();
    // The m_watching guard makes repeated calls harmless.
    StartWatching();
    m_bar->UpdateControls();
}

QPoint TFloatingToolbar::PinnedPoint() const
{
    // The frame geometry is used so that the frame, and not only the client area, stays clear of
    // the control and the work area's bottom.
    const QRect outer = frameGeometry();
    const TPixelPoint point = FloatingToolbarPinPoint(m_control, outer.width(), outer.height(),
                                                      m_workAreaBottom, m_paddedBorder);
    return { point.X, point.Y };
}

void TFloatingToolbar::KeepPinned()
{
    // The pos() comparison ends the loop: move() raises moveEvent, which calls this again and
    // finds the palette already in place.
    if (isVisible() && pos() != PinnedPoint() && KeepsPinned && KeepsPinned())
        move(PinnedPoint());
}

void TFloatingToolbar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    KeepPinned();
}

// The frame the window manager adds after showing changes the outer size.
void TFloatingToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KeepPinned();
}

void TFloatingToolbar::wheelEvent(QWheelEvent* event)
{
    QWidget* target = WheelTarget ? WheelTarget() : nullptr;
    if (!target) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPointF global = event->globalPosition();
    // The same wheel event with its position mapped into the target's coordinates; it is sent
    // synchronously and then accepted so that it goes no further.
    QWheelEvent passed(target->mapFromGlobal(global), global, event->pixelDelta(),
                       event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                       event->inverted(), event->source());
    QCoreApplication::sendEvent(target, &passed);
    event->accept();
}

void TFloatingToolbar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    StopWatching();
    if (OnHide)
        OnHide();
}

void TFloatingToolbar::StartWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
    // The palette hides when the application stops being active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    hide();
            });
}

void TFloatingToolbar::StopWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    qApp->removeEventFilter(this);
    // Removes every connection from qApp to this palette, including the state lambda.
    disconnect(qApp, nullptr, this, nullptr);
}

// Window systems that activate every window shown take the keyboard from the document:
// it goes back at once.
void TFloatingToolbar::GiveActivationBack()
{
    // Nothing was recorded, or that window has been destroyed since.
    if (!m_ownerWindow)
        return;
    m_ownerWindow->activateWindow();
    if (m_ownerFocus)
        m_ownerFocus->setFocus(Qt::OtherFocusReason);
}

bool TFloatingToolbar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        // Watched objects that are not widgets are ignored; clicks inside the palette's own window
        // keep it shown.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() != this)
            hide();
        break;
    }
    case QEvent::KeyPress:
        hide();
        break;
    case QEvent::WindowActivate: {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Only top-level widgets other than the recorded owner window hide the palette.
        if (widget == this)
            GiveActivationBack();
        else if (widget && widget->isWindow() && widget != m_ownerWindow)
            hide();
        break;
    }
    default:
        break;
    }
    // Events always go on; the filter never consumes one.
    return QWidget::eventFilter(watched, event);
}
