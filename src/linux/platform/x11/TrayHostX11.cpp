#include "linux/platform/x11/TrayHostX11.h"

#include "linux/platform/x11/XcbConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>
#include <memory>
#include <string>

namespace lexenta {
namespace {

// A tray host owns the screen's _NET_SYSTEM_TRAY_S<n> selection, announces taking it with a
// MANAGER message to the root window, and loses it when its owner window is destroyed.
class TrayHostX11 final : public TrayHost, private QAbstractNativeEventFilter {
public:
    explicit TrayHostX11(QObject* parent) : TrayHost(parent), connection_(xcb::Connection())
    {
        if (!connection_)
            return;
        root_ = xcb::RootWindow(connection_);
        const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(xcb::DefaultScreen());
        selection_ = xcb::InternAtom(connection_, selection.c_str());
        manager_ = xcb::InternAtom(connection_, "MANAGER");
        // Listening before asking: a host starting in between is then heard of either way.
        xcb::SelectEvents(connection_, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        QCoreApplication::instance()->installNativeEventFilter(this);
        Follow(CurrentOwner());
    }

    ~TrayHostX11() override
    {
        if (connection_)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool Available() const override { return owner_ != XCB_WINDOW_NONE; }

private:
    xcb_window_t CurrentOwner() const
    {
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr),
            &std::free);
        return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    // Watches the owner's window for its destruction; an owner already gone has given the
    // selection up, and whoever takes it next announces itself.
    void Follow(xcb_window_t owner)
    {
        if (owner != XCB_WINDOW_NONE && !xcb::SelectEvents(connection_, owner, XCB_EVENT_MASK_STRUCTURE_NOTIFY))
            owner = XCB_WINDOW_NONE;
        const bool wasAvailable = Available();
        owner_ = owner;
        if (Available() != wasAvailable)
            emit AvailabilityChanged(Available());
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* announcement = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (announcement->window == root_ && announcement->type == manager_ &&
                announcement->data.data32[1] == selection_)
                Follow(announcement->data.data32[2]);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The server has cleared the selection by now; another host may hold it already.
            if (owner_ != XCB_WINDOW_NONE &&
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == owner_)
                Follow(CurrentOwner());
            break;
        default:
            break;
        }
        return false;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    xcb_atom_t manager_ = XCB_ATOM_NONE;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

}  // namespace

std::unique_ptr<TrayHost> CreateTrayHostX11(QObject* parent)
{
    return std::make_unique<TrayHostX11>(parent);
}

}  // namespace lexenta
