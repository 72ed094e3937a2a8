#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace lexenta::xcb {

// Qt's own connection, so that our requests are ordered with Qt's and our events arrive through
// Qt's event dispatcher; null when the application does not run on xcb.
xcb_connection_t* Connection();

// The number of the screen Qt opened the display on.
int DefaultScreen();

// The root window of that screen.
xcb_window_t RootWindow(xcb_connection_t* connection);

// Creates the atom when the server does not know it yet; XCB_ATOM_NONE on a connection error.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// Adds `events` to what this connection hears from `window`, keeping what Qt chose for it.
// False when the window no longer exists.
bool SelectEvents(xcb_connection_t* connection, xcb_window_t window, uint32_t events);

// The way an EWMH client asks the window manager to change something on a mapped window.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data);

}  // namespace lexenta::xcb
