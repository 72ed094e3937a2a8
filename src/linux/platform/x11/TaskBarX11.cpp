#include "linux/platform/x11/TaskBarX11.h"

#include "linux/platform/x11/XcbConnection.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lexenta {
namespace {

constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool IsMapped(xcb_connection_t* connection, xcb_window_t window)
{
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::vector<xcb_atom_t> NetWmState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

class TaskBarX11 final : public TaskBar {
public:
    // The window manager reads _NET_WM_STATE when it takes a window on and removes it when the window
    // is withdrawn, so an unmapped window gets the property itself (Qt keeps atoms it does not manage
    // when it maps the window) and a mapped one gets it through the window manager.
    void HideButton(QWidget* window) override
    {
        xcb_connection_t* connection = xcb::Connection();
        if (!connection || !window)
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_atom_t netWmState = xcb::InternAtom(connection, "_NET_WM_STATE");
        const xcb_atom_t skipTaskbar = xcb::InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        const xcb_atom_t skipPager = xcb::InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER");

        if (!IsMapped(connection, id)) {
            std::vector<xcb_atom_t> states = NetWmState(connection, id, netWmState);
            const auto initialCount = states.size();
            for (const xcb_atom_t wanted : {skipTaskbar, skipPager}) {
                if (std::find(states.begin(), states.end(), wanted) == states.end())
                    states.push_back(wanted);
            }
            if (states.size() != initialCount) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                                    static_cast<uint32_t>(states.size()), states.data());
            }
        }
        // Also sent to an unmapped window: the window manager may have read the property between the
        // map request and now, and ignores the message for windows it does not manage.
        xcb::SendToWindowManager(connection, id, netWmState,
                                 {kNetWmStateAdd, skipTaskbar, skipPager, kSourceApplication, 0});
        xcb_flush(connection);
    }
};

}  // namespace

std::unique_ptr<TaskBar> CreateTaskBarX11()
{
    return std::make_unique<TaskBarX11>();
}

}  // namespace lexenta
