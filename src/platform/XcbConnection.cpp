/*
 * Opens a connection to the X server that DISPLAY names; it is null when DISPLAY is unset or
 * empty.
 */
#include "platform/XcbConnection.h"

#include <cstdlib>

TXcbConnection ConnectToDisplay(int* screenNumber)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    TXcbConnection connection(xcb_connect(display, screenNumber));
    // xcb_connect returns a connection object even on failure, so the error flag decides;
    // returning null here releases the failed one through the closer.
    if (!connection || xcb_connection_has_error(connection.get()))
        return nullptr;
    return connection;
}
