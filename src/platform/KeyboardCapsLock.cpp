#include "platform/Keyboard.h"
#include "platform/XcbConnection.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include <QGuiApplication>
// xcb's XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

namespace {

const TCapsLockSource* g_capsLockSource = nullptr;

// One connection for the program's life to the X server the GUI runs on, with the XKB
// extension ready; nullptr when the GUI is no X11 session or the server lacks XKB.
// Opened on first use: typing asks only after a word that Caps Lock may have spoilt.
xcb_connection_t* CapsLockConnection()
{
    static const TXcbConnection connection = []() -> TXcbConnection {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        TXcbConnection opened = ConnectToDisplay();
        if (!opened)
            return nullptr;
        std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(&std::free)> use(
            xcb_xkb_use_extension_reply(
                opened.get(),
                xcb_xkb_use_extension(opened.get(), XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
                nullptr),
            &std::free);
        if (!use || !use->supported)
            return nullptr;
        return opened;
    }();
    return connection.get();
}

TCapsLockState SessionCapsLockState()
{
    xcb_connection_t* connection = CapsLockConnection();
    if (!connection)
        return TCapsLockState::Unknown;
    std::unique_ptr<xcb_xkb_get_state_reply_t, decltype(&std::free)> state(
        xcb_xkb_get_state_reply(connection, xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD),
                                nullptr),
        &std::free);
    if (!state)
        return TCapsLockState::Unknown;
    return (state->lockedMods & XCB_MOD_MASK_LOCK) != 0 ? TCapsLockState::On : TCapsLockState::Off;
}

bool SwitchSessionCapsLockOff()
{
    xcb_connection_t* connection = CapsLockConnection();
    if (!connection)
        return false;
    // Only the lock modifier is touched: other locks and the layout group stay.
    const xcb_void_cookie_t cookie = xcb_xkb_latch_lock_state_checked(
        connection, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, 0, 0, 0, 0, 0, 0);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection, cookie), &std::free);
    return !error;
}

} // namespace

TCapsLockState CapsLockState()
{
    if (g_capsLockSource && g_capsLockSource->State)
        return g_capsLockSource->State();
    return SessionCapsLockState();
}

bool SwitchCapsLockOff()
{
    if (g_capsLockSource && g_capsLockSource->SwitchOff)
        return g_capsLockSource->SwitchOff();
    return SwitchSessionCapsLockOff();
}

void SetCapsLockSource(const TCapsLockSource* source)
{
    g_capsLockSource = source;
}
