/*
 * Keeps a bitset of the keys currently held down, in Windows virtual-key numbering. An
 * application-wide event filter feeds it from key presses and releases, and SetKeyStateSource
 * hands TrackedKeyDown to the keyboard layer as its lookup. Install needs an existing application
 * object and creates at most one tracker, owned by that application. Uninstall detaches the lookup
 * before deleting the tracker.
 */
#include "foundation/KeyStateTracker.h"

#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// A QPointer becomes null once the tracker is destroyed, by Uninstall or by the application's
// teardown, so lookups then answer false instead of reaching freed memory.
QPointer<TKeyStateTracker> g_tracker;

bool TrackedKeyDown(int32_t virtualKey)
{
    return g_tracker && g_tracker->IsDown(virtualKey);
}

} // namespace

// A second call, or a call before the application exists, does nothing.
void TKeyStateTracker::Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || g_tracker)
        return;
    g_tracker = new TKeyStateTracker;
    g_tracker->setParent(application);
    application->installEventFilter(g_tracker);
    SetKeyStateSource(TrackedKeyDown);
}

void TKeyStateTracker::Uninstall()
{
    // The source is cleared first so that no lookup runs while the tracker is being deleted.
    SetKeyStateSource(nullptr);
    delete g_tracker;
}

// Letters, digits and F1 to F24 are contiguous in both numberings, so they map by offset:
// Qt::Key_C gives 0x41 + 2 = 0x43. Any key not listed gives 0 and is never tracked.
int32_t TKeyStateTracker::VirtualKeyFromQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    default:
        return 0;
    }
}

// Zero and numbers outside the bitset are reported as not down.
bool TKeyStateTracker::IsDown(int32_t virtualKey) const
{
    return virtualKey > 0 && virtualKey < static_cast<int32_t>(m_down.size()) &&
           m_down.test(static_cast<size_t>(virtualKey));
}

bool TKeyStateTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int32_t virtualKey = VirtualKeyFromQtKey(key->key());
        // An auto-repeated release comes with a press: the key is still down.
        if (virtualKey > 0 && !key->isAutoRepeat())
            m_down.set(static_cast<size_t>(virtualKey), event->type() == QEvent::KeyPress);
        break;
    }
    // Releases go to another application while this one is inactive, so every key is forgotten
    // rather than left stuck down.
    case QEvent::ApplicationDeactivate:
        m_down.reset();
        break;
    default:
        break;
    }
    // Returns the base filter's answer, so events are only observed and still reach their targets.
    return QObject::eventFilter(watched, event);
}
