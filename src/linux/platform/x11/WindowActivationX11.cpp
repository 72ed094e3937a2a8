#include "linux/platform/x11/WindowActivationX11.h"

#include "linux/platform/x11/XcbConnection.h"

#include <QWidget>

#include <cstdlib>
#include <memory>

namespace lexenta {
namespace {

constexpr uint32_t kSourceApplication = 1;

// Qt keeps the user time on a helper window named by _NET_WM_USER_TIME_WINDOW; the window
// manager then reads it only there.
xcb_window_t UserTimeWindow(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t property = xcb::InternAtom(connection, "_NET_WM_USER_TIME_WINDOW");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return window;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

class WindowActivationX11 final : public WindowActivation {
public:
    void BringToFront(QWidget* window, quint32 userTime, const QString&) override
    {
        if (!window)
            return;
        ShowRaised(window);
        xcb_connection_t* connection = xcb::Connection();
        if (!connection || userTime == 0) {
            window->activateWindow();
            return;
        }
        // Focus-stealing prevention compares this time with the focused window's latest user action;
        // the press of our hotkey is newer than anything done in the other program.
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_atom_t userTimeAtom = xcb::InternAtom(connection, "_NET_WM_USER_TIME");
        for (const xcb_window_t target : {id, UserTimeWindow(connection, id)}) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target, userTimeAtom, XCB_ATOM_CARDINAL, 32, 1,
                                &userTime);
        }
        xcb::SendToWindowManager(connection, id, xcb::InternAtom(connection, "_NET_ACTIVE_WINDOW"),
                                 {kSourceApplication, userTime, XCB_WINDOW_NONE, 0, 0});
    }
};

}  // namespace

std::unique_ptr<WindowActivation> CreateWindowActivationX11()
{
    return std::make_unique<WindowActivationX11>();
}

}  // namespace lexenta
