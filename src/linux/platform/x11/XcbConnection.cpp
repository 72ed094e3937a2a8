/*
 * Finds the X connection Qt already holds and wraps the few raw requests made over it. InternAtom
 * and SelectEvents wait for the server's answer, so each call costs at least one round trip, while
 * SendToWindowManager waits for nothing. Connection may return null; the functions that take a
 * connection use it unchecked, so test it first.
 */
#include "linux/platform/x11/XcbConnection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace lexenta::xcb {

xcb_connection_t* Connection()
{
    // qApp is null until the application object exists, and nativeInterface gives null when Qt
    // runs on another platform.
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

int DefaultScreen()
{
    // Qt connects to the display named by DISPLAY, whose screen part picks the default screen.
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name makes xcb read DISPLAY, and 0 means parsing failed: ":0.1" gives screen 1, ":0"
    // gives 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stopping at the last remaining root keeps the iterator valid: with two screens, a screen
    // number of 5 still yields the second root.
    for (int screen = DefaultScreen(); roots.rem > 1 && screen > 0; --screen)
        xcb_screen_next(&roots);
    return roots.data->root;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool SelectEvents(xcb_connection_t* connection, xcb_window_t window, uint32_t events)
{
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes)
        return false;
    // The server replaces this client's whole mask on a window, so leaving out the present bits
    // would silence events Qt selected.
    const uint32_t mask = attributes->your_event_mask | events;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask));
    std::free(error);
    return error == nullptr;
}

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    // The message goes to the root window, where the window manager listens with these masks; the
    // window meant is named inside it.
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

}  // namespace lexenta::xcb
