#include "linux/platform/x11/WindowFrameX11.h"

#include "linux/platform/x11/XcbConnection.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace lexenta {
namespace {

// A window manager answers within milliseconds; one that claims the request and never answers
// delays the start by this much, and the window then opens where the frame is guessed.
constexpr std::chrono::milliseconds kPatience{500};
constexpr std::chrono::milliseconds kPollInterval{5};
// Far more than any window manager announces.
constexpr uint32_t kMaxSupportedAtoms = 4096;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                            xcb_atom_t type, uint32_t length)
{
    return {xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr),
            &std::free};
}

bool Supports(xcb_connection_t* connection, xcb_atom_t feature)
{
    const xcb_atom_t supported = xcb::InternAtom(connection, "_NET_SUPPORTED");
    const auto reply = Property(connection, xcb::RootWindow(connection), supported, XCB_ATOM_ATOM, kMaxSupportedAtoms);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return std::find(atoms, end, feature) != end;
}

// Left, right, top and bottom, in the screen's own pixels.
std::optional<std::array<uint32_t, 4>> FrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                                    xcb_atom_t extents)
{
    const auto reply = Property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * sizeof(uint32_t))
        return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::array<uint32_t, 4>{values[0], values[1], values[2], values[3]};
}

// Rounded as Qt rounds the frame it learns later, so that both name the same frame.
int InWindowPixels(uint32_t screenPixels, qreal ratio)
{
    return qRound(screenPixels / ratio);
}

class WindowFrameX11 final : public WindowFrame {
public:
    std::optional<QMargins> BeforeFirstShow(QWidget& window) override
    {
        xcb_connection_t* connection = xcb::Connection();
        if (!connection)
            return std::nullopt;
        const xcb_atom_t request = xcb::InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = xcb::InternAtom(connection, "_NET_FRAME_EXTENTS");
        if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !Supports(connection, request))
            return std::nullopt;
        // The window is made here, unmapped: the window manager sizes the frame for its type and hints.
        const auto id = static_cast<xcb_window_t>(window.winId());
        xcb::SendToWindowManager(connection, id, request, {0, 0, 0, 0, 0});
        // Asked for rather than awaited as an event: Qt's own thread reads this connection's events.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            if (const auto frame = FrameExtents(connection, id, extents)) {
                const qreal ratio = window.devicePixelRatioF();
                const auto& [left, right, top, bottom] = *frame;
                return QMargins(InWindowPixels(left, ratio), InWindowPixels(top, ratio), InWindowPixels(right, ratio),
                                InWindowPixels(bottom, ratio));
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(kPollInterval);
        }
    }
};

}  // namespace

std::unique_ptr<WindowFrame> CreateWindowFrameX11()
{
    return std::make_unique<WindowFrameX11>();
}

}  // namespace lexenta
