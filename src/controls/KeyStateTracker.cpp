/*
 * Keeps one application-wide record of which virtual keys are down. Install creates a single
 * tracker owned by the application, installs it as an event filter and hands the platform layer
 * TrackedKeyDown as its key-state source. The filter sets or clears a key's bit on each
 * non-repeated press and release, and clears every bit when the application is deactivated. IsDown
 * reads those bits.
 */
#include "controls/KeyStateTracker.h"

#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// A QPointer becomes null once the tracker is deleted, whether by Uninstall or with the
// application, so TrackedKeyDown then answers false.
QPointer<TKeyStateTracker> g_tracker;

bool TrackedKeyDown(int32_t virtualKey)
{
    return g_tracker && g_tracker->IsDown(virtualKey);
}

} // namespace

void TKeyStateTracker::Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Does nothing without an application or when a tracker already exists, so a second Install
    // adds no second filter.
    if (!application || g_tracker)
        return;
    g_tracker = new TKeyStateTracker;
    // Owned by the application, so the tracker is deleted along with it even without Uninstall.
    g_tracker->setParent(application);
    application->installEventFilter(g_tracker);
    SetKeyStateSource(TrackedKeyDown);
}

void TKeyStateTracker::Uninstall()
{
    // The platform layer stops asking first, before the tracker it would ask is deleted; deleting
    // a null QPointer after an earlier Uninstall does nothing.
    SetKeyStateSource(nullptr);
    delete g_tracker;
}

int32_t TKeyStateTracker::VirtualKeyFromQtKey(int key)
{
    // No keypad flag and no scan code, so only the Qt key decides.
    return ::VirtualKeyFromQtKey(TQtKeyStroke { key, false, 0 });
}

bool TKeyStateTracker::IsDown(int32_t virtualKey) const
{
    // Only codes 1 to 255 can be down; 0, the code of unmapped keys, and anything out of range
    // read as up.
    return virtualKey > 0 && virtualKey < static_cast<int32_t>(m_down.size()) &&
           m_down.test(static_cast<size_t>(virtualKey));
}

bool TKeyStateTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int32_t virtualKey = ::VirtualKeyFromQtKey(
            { key->key(), key->modifiers().testFlag(Qt::KeypadModifier), key->nativeScanCode() });
        // An auto-repeated release comes with a press: the key is still down.
        if (virtualKey > 0 && !key->isAutoRepeat())
            m_down.set(static_cast<size_t>(virtualKey), event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases that happen in other programs never arrive here, so every key is taken as
        // released.
        m_down.reset();
        break;
    default:
        break;
    }
    // The base filter lets every event carry on to its target; the tracker only watches.
    return QObject::eventFilter(watched, event);
}
