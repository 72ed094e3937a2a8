#include "linux/platform/x11/XInputDeviceRescan.h"

#include "linux/platform/x11/XcbConnection.h"

#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xinput.h>

namespace lexenta {
namespace {

// What makes Qt read the device list again; it ignores the others.
constexpr uint32_t kRescanFlags = XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED;
constexpr uint32_t kReattachedFlags = XCB_INPUT_HIERARCHY_MASK_SLAVE_ATTACHED | XCB_INPUT_HIERARCHY_MASK_DEVICE_ENABLED;

class XInputDeviceRescan final : public QAbstractNativeEventFilter {
public:
    explicit XInputDeviceRescan(uint8_t opcode) : opcode_(opcode) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_ge_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->extension != opcode_)
            return false;
        // Both events are read in place: the two layouts share their header, and Qt reads no more
        // of a hierarchy event than its flags.
        auto* hierarchy = reinterpret_cast<xcb_input_hierarchy_event_t*>(event);
        if (event->event_type == XCB_INPUT_DEVICE_CHANGED) {
            const auto* changed = reinterpret_cast<const xcb_input_device_changed_event_t*>(event);
            if (changed->reason != XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE)
                return false;  // another device of a master's became the active one: Qt asks nothing
            hierarchy->event_type = XCB_INPUT_HIERARCHY;
            hierarchy->flags = kRescanFlags;
            hierarchy->num_infos = 0;
        } else if (event->event_type == XCB_INPUT_HIERARCHY && (hierarchy->flags & kReattachedFlags) != 0) {
            hierarchy->flags |= kRescanFlags;
        }
        return false;
    }

private:
    uint8_t opcode_;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> InstallXInputDeviceRescan()
{
    xcb_connection_t* connection = xcb::Connection();
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present)
        return nullptr;
    auto filter = std::make_unique<XInputDeviceRescan>(xinput->major_opcode);
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    return filter;
}

}  // namespace lexenta
