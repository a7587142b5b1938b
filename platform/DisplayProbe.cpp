// Whether an X display can be opened. Qt's X11 platform ends the process when its display cannot be reached, so the
// start of the window asks first, with the same library and the same rules for the display name and its
// authorisation as Qt's own connection.
#include "platform/Platform.h"

#include <xcb/xcb.h>

bool canOpenX11Display(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // xcb_connect never returns null: a failed connection is an object in an error state, freed like any other.
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}
