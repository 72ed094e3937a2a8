#include "linux/platform/x11/GlobalHotkeyX11.h"

#include "linux/platform/x11/XcbConnection.h"
#include "linux/platform/x11/XcbKeymap.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <vector>

// The XKB protocol header names a structure member after a C++ keyword; it must come last.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace lexenta {
namespace {

// Key events to XKB-aware clients such as Qt may carry the layout group in these state bits
// (whether grabbed ones do depends on per-client XKB flags); the group must not matter.
constexpr uint16_t kXkbGroupBits = 0x6000;
constexpr uint16_t kCoreModifierBits = 0xff;

class GlobalHotkeyX11 final : public GlobalHotkey, private QAbstractNativeEventFilter {
public:
    explicit GlobalHotkeyX11(QObject* parent) : GlobalHotkey(parent), connection_(xcb::Connection())
    {
        if (!connection_)
            return;
        root_ = xcb::RootWindow(connection_);
        WatchXkbKeymapChanges();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~GlobalHotkeyX11() override
    {
        // Nobody is told of a loss that comes with the end of the hotkey itself.
        Ungrab();
        if (connection_)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    quint32 AddAtom(const QString& name) override
    {
        return connection_ ? xcb::InternAtom(connection_, name.toUtf8().constData()) : 0;
    }

    bool Register(quint32 id, Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        Unregister();
        if (!connection_)
            return false;
        key_ = key;
        modifiers_ = xcb::CoreModifiers(modifiers);
        const xcb_keycode_t keycode = xcb::KeycodeFor(connection_, key_);
        if (keycode == 0 || !Grab(keycode, xcb::LockModifiers(connection_)))
            return false;
        id_ = id;
        registered_ = true;
        ReportAvailability();
        return true;
    }

    void Unregister() override
    {
        if (!registered_)
            return;
        Ungrab();
        registered_ = false;
        ReportAvailability();
    }

    bool Available() const override { return !grabbedModifiers_.empty(); }

private:
    // Qt selects these for its own keymap already; selecting them again only for the kinds we
    // affect leaves Qt's other selections alone and does not depend on Qt's choice.
    void WatchXkbKeymapChanges()
    {
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
        if (!xkb || !xkb->present)
            return;
        xkbFirstEvent_ = xkb->first_event;
        constexpr uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        constexpr uint16_t mapParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
        xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, mapParts, mapParts, nullptr);
        xcb_flush(connection_);
    }

    // Grabs the key under every combination of the lock modifiers; all or nothing.
    bool Grab(xcb_keycode_t keycode, uint16_t lockModifiers)
    {
        std::vector<uint16_t> combinations;
        for (uint16_t locks = lockModifiers;; locks = (locks - 1) & lockModifiers) {
            if ((locks & modifiers_) == 0)
                combinations.push_back(static_cast<uint16_t>(modifiers_ | locks));
            if (locks == 0)
                break;
        }
        std::vector<xcb_void_cookie_t> cookies;
        for (const uint16_t combination : combinations) {
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, combination, keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
        xcb_flush(connection_);
        bool allTaken = true;
        grabbedModifiers_.clear();
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            // Another client holding the combination answers with BadAccess.
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookies[i])) {
                std::free(error);
                allTaken = false;
            } else {
                grabbedModifiers_.push_back(combinations[i]);
            }
        }
        keycode_ = keycode;
        lockModifiers_ = lockModifiers;
        if (!allTaken)
            Ungrab();
        return allTaken;
    }

    void Ungrab()
    {
        if (grabbedModifiers_.empty())
            return;
        for (const uint16_t combination : grabbedModifiers_)
            xcb_ungrab_key(connection_, keycode_, root_, combination);
        grabbedModifiers_.clear();
        xcb_flush(connection_);
    }

    // A new layout may move the key to another keycode and the lock keys to other modifiers.
    void FollowKeymapChange()
    {
        if (!registered_)
            return;
        const xcb_keycode_t keycode = xcb::KeycodeFor(connection_, key_);
        const uint16_t lockModifiers = xcb::LockModifiers(connection_);
        if (keycode == keycode_ && lockModifiers == lockModifiers_ && !grabbedModifiers_.empty())
            return;
        // Still wanted when this grab fails: the next keymap change tries again.
        Ungrab();
        if (keycode != 0)
            Grab(keycode, lockModifiers);
        ReportAvailability();
    }

    void ReportAvailability()
    {
        if (Available() == reportedAvailable_)
            return;
        reportedAvailable_ = Available();
        emit AvailabilityChanged(reportedAvailable_);
    }

    bool IsKeymapChange(const xcb_generic_event_t* event) const
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            return mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER;
        }
        if (xkbFirstEvent_ == 0 || type != xkbFirstEvent_)
            return false;
        const auto* xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
        return xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb->xkbType == XCB_XKB_MAP_NOTIFY;
    }

    bool IsOurKeyPress(const xcb_generic_event_t* event) const
    {
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        const uint16_t held = press->state & kCoreModifierBits & ~lockModifiers_ & ~kXkbGroupBits;
        return press->event == root_ && press->detail == keycode_ && held == modifiers_;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (IsKeymapChange(event)) {
            FollowKeymapChange();
        } else if (!grabbedModifiers_.empty() && IsOurKeyPress(event)) {
            // Queued and not swallowed: Qt first takes the press's time as its user time, which
            // the focus request made in answer to this signal relies on.
            const auto time = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
            QMetaObject::invokeMethod(
                this, [this, id = id_, time] { emit HotKeyPressed(id, time, {}); }, Qt::QueuedConnection);
        }
        return false;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    uint8_t xkbFirstEvent_ = 0;
    quint32 id_ = 0;
    Qt::Key key_ = Qt::Key_unknown;
    uint16_t modifiers_ = 0;
    uint16_t lockModifiers_ = 0;
    xcb_keycode_t keycode_ = 0;
    std::vector<uint16_t> grabbedModifiers_;
    bool registered_ = false;
    bool reportedAvailable_ = false;
};

}  // namespace

std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyX11(QObject* parent)
{
    return std::make_unique<GlobalHotkeyX11>(parent);
}

}  // namespace lexenta
