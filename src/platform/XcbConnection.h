#pragma once

#include <memory>
#include <xcb/xcb.h>

// A connection of the program's own to the X server, for what Qt does not offer (the XKB
// state and rules); closed when released.
struct TXcbConnectionCloser
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using TXcbConnection = std::unique_ptr<xcb_connection_t, TXcbConnectionCloser>;

// Connects to the X server that DISPLAY names; a null connection without one or when the
// connection fails. screenNumber receives the display's default screen.
TXcbConnection ConnectToDisplay(int* screenNumber = nullptr);
