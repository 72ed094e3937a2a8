/*
 * Follows windows and sends input over one xcb connection. Selected events are read by Pump alone,
 * which folds them into mapped_, the record that WaitForMap and WaitForMappedWindowOf consult. A
 * window therefore has to be registered through Watch or WatchNewWindows before its changes can be
 * waited for. Colours have no such event: WaitForColour fetches pixels again and again, with Pump
 * as the pause between looks. Requests that expect no reply stay in xcb's buffer until a flush or
 * a later round trip sends them.
 */
#include "XScreen.h"

#include "Clock.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace lexbench {

namespace {

// xcb allocates replies with malloc and leaves freeing them to the caller. A null reply is fine
// here, as unique_ptr skips the deleter for it.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Half the side of the square whose pixels must all show the colour.
constexpr int kProbeRadius = 4;
// Between two looks at the pixels: short enough for millisecond figures, long enough not to keep
// the single-threaded X server from the measured program's own drawing.
constexpr double kPollIntervalMs = 1.0;

}  // namespace

XScreen::XScreen()
{
    int screenNumber = 0;
    // A null name means the DISPLAY variable. xcb_connect returns an object even on failure, hence
    // the separate error check.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot open the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // Points into the connection's own setup data, so it is valid only until xcb_disconnect.
    screen_ = screens.data;
    keySymbols_ = xcb_key_symbols_alloc(connection_);
}

XScreen::~XScreen()
{
    // The symbol table refers to the connection and has to go first.
    xcb_key_symbols_free(keySymbols_);
    xcb_disconnect(connection_);
}

void XScreen::WatchNewWindows()
{
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
    // The answer is thrown away; the round trip is the point. The server handles a client's
    // requests in order, so once this reply is here the event selection is in force, and Start may
    // let the program run.
    Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XScreen::Watch(xcb_window_t window)
{
    // Selecting before asking closes a gap: a change after the query still arrives as an event and
    // corrects the recorded state.
    SelectStructure(window);
    mapped_[window] = Viewable(window);
}

void XScreen::SelectStructure(xcb_window_t window)
{
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Replaces whatever event mask this connection had on the window; other clients' selections
    // are untouched.
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

void XScreen::Pump(double waitMs)
{
    // Looks in xcb's own queue first: events read in while waiting for some reply are no longer in
    // the socket, and poll would not report them.
    xcb_generic_event_t* event = xcb_poll_for_event(connection_);
    if (!event && waitMs > 0) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // poll takes whole milliseconds, so the wait is rounded up: 0.2 becomes 1, where
        // truncation to 0 would turn the callers' loops into busy ones.
        poll(&descriptor, 1, static_cast<int>(waitMs + 0.999));
        event = xcb_poll_for_event(connection_);
    }
    for (; event; event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client and is masked off. Errors have type
        // 0 and fall to the default case.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent == screen_->root) {
                SelectStructure(created->window);
                // emplace leaves an existing entry alone, so a window already recorded keeps its
                // state.
                mapped_.emplace(created->window, false);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // The selection on the root reports the same mapping with the root as event window;
            // only the report from the window's own selection counts.
            if (map->event == map->window)
                mapped_[map->window] = true;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (unmap->event == unmap->window)
                mapped_[unmap->window] = false;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The server may reuse the id later, so no old state may stay behind.
            mapped_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break;
        }
        std::free(event);
    }
}

xcb_window_t XScreen::WaitForMappedWindowOf(std::uint32_t pid, double timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    // Windows already examined. Each is judged once, when first seen mapped, which spares the
    // later turns its size and process id round trips.
    std::map<xcb_window_t, bool> checked;
    while (NowMs() < deadline) {
        Pump(kPollIntervalMs);
        // Size and PidOf do not pump events, so mapped_ is not changed while it is being walked.
        for (const auto& [window, mapped] : mapped_) {
            if (!mapped || checked[window])
                continue;
            checked[window] = true;
            const Point size = Size(window);
            // Tray docks and input helpers are tiny; the measured window is the page.
            if (size.x >= 100 && size.y >= 100 && PidOf(window) == pid)
                return window;
        }
    }
    return 0;
}

bool XScreen::WaitForMap(xcb_window_t window, bool mapped, double timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        Pump(kPollIntervalMs);
        // Looking up an id without an entry adds it as false, so a destroyed window counts as
        // unmapped.
        if (mapped_[window] == mapped)
            return true;
    }
    return false;
}

bool XScreen::Viewable(xcb_window_t window)
{
    const auto attributes =
        Own(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped. A window that no longer
    // exists gives no reply and counts as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

Point XScreen::Size(xcb_window_t window)
{
    const auto geometry = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A window that is gone has size {0, 0}, which also fails the minimum size in
    // WaitForMappedWindowOf.
    return geometry ? Point{geometry->width, geometry->height} : Point{};
}

bool XScreen::ColourMatches(xcb_window_t window, Point at, Rgb colour)
{
    // The square is 8 by 8: a probe at {400, 300} covers x 396 to 403 and y 296 to 303. X refuses
    // an image that reaches off the screen, so a probe too close to the screen's edge never
    // matches.
    constexpr int side = 2 * kProbeRadius;
    const auto image = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(at.x - kProbeRadius),
                      static_cast<std::int16_t>(at.y - kProbeRadius), side, side, ~0u),
        nullptr));
    // A window being mapped or reparented answers with an error for a moment; that is "not yet".
    if (!image || image->depth < 24 || xcb_get_image_data_length(image.get()) < side * side * 4)
        return false;
    const std::uint8_t* pixels = xcb_get_image_data(image.get());
    // Allows a difference of 2 per channel, so 128 accepts 126 to 130.
    const auto near = [](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) <= 2; };
    for (int i = 0; i < side * side; ++i) {
        // Four bytes per pixel, blue first. Rows of 32-bit pixels need no padding, so the 64
        // pixels follow one another directly.
        const std::uint8_t* bgrx = pixels + 4 * i;
        if (!near(bgrx[2], colour.r) || !near(bgrx[1], colour.g) || !near(bgrx[0], colour.b))
            return false;
    }
    return true;
}

bool XScreen::WaitForColour(xcb_window_t window, Point at, Rgb colour, double timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        // Looks before pausing, so a colour already there is found without delay. The pause ends
        // early when an event arrives.
        if (ColourMatches(window, at, colour))
            return true;
        Pump(kPollIntervalMs);
    }
    return false;
}

std::optional<std::uint32_t> XScreen::PidOf(xcb_window_t window)
{
    const auto property = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A window without the property gives a value of length 0, which must not be read. The empty
    // result compares unequal to every pid.
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
}

xcb_atom_t XScreen::Atom(const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. Every call costs a round
    // trip.
    const auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void XScreen::RequestClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window. It is only a request, so callers wait for the unmapping themselves.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

xcb_keycode_t XScreen::KeycodeOf(unsigned keysym)
{
    const auto codes = std::unique_ptr<xcb_keycode_t, decltype(&std::free)>(
        xcb_key_symbols_get_keycode(keySymbols_, keysym), &std::free);
    // The list ends with XCB_NO_SYMBOL, so an empty one begins with it. Of several keys the first
    // is used.
    if (!codes || *codes == static_cast<xcb_keycode_t>(XCB_NO_SYMBOL))
        throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    return *codes;
}

void XScreen::PressChord(const std::vector<unsigned>& keysyms)
{
    std::vector<xcb_keycode_t> codes;
    // All keys are looked up before any is pressed, so an unknown keysym throws without leaving a
    // key held down.
    for (unsigned keysym : keysyms)
        codes.push_back(KeycodeOf(keysym));
    for (xcb_keycode_t code : codes)
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

void XScreen::Click(xcb_window_t window, Point at)
{
    // XTest moves the pointer in root coordinates: for a window at {100, 50}, a click at {10, 20}
    // goes to {110, 70}.
    const auto onRoot = Own(xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, window, screen_->root, static_cast<std::int16_t>(at.x),
                                  static_cast<std::int16_t>(at.y)),
        nullptr));
    if (!onRoot)
        throw std::runtime_error("the window is gone");
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root, onRoot->dst_x,
                        onRoot->dst_y, 0);
    // The button event goes to whatever lies under the pointer, so the window must not be covered
    // at that point.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

}  // namespace lexbench
