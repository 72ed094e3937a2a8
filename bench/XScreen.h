#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct _XCBKeySymbols;

namespace lexbench {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Point {
    int x = 0, y = 0;
};

// The X server as the benchmark sees it from outside the measured program: which top-level
// windows appear and vanish, what colour their pixels are, and synthetic input through XTest.
class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // From now on, every window created on the root is watched for being mapped.
    void WatchNewWindows();
    // Also watches a window that already exists, for its unmapping and mapping.
    void Watch(xcb_window_t window);

    // Waits for a watched top-level window owned by `pid` to be mapped; 0 on timeout.
    xcb_window_t WaitForMappedWindowOf(std::uint32_t pid, double timeoutMs);
    // Waits for `window` to be mapped (or unmapped); false on timeout.
    bool WaitForMap(xcb_window_t window, bool mapped, double timeoutMs);

    bool Viewable(xcb_window_t window);
    // Polls until every pixel of a small square around `at` in `window` is `colour`; false on timeout.
    bool WaitForColour(xcb_window_t window, Point at, Rgb colour, double timeoutMs);
    Point Size(xcb_window_t window);

    // What the window manager's close button does: WM_DELETE_WINDOW to the client.
    void RequestClose(xcb_window_t window);
    // Presses the keys in order, then releases them in reverse order.
    void PressChord(const std::vector<unsigned>& keysyms);
    void Click(xcb_window_t window, Point at);

private:
    bool ColourMatches(xcb_window_t window, Point at, Rgb colour);
    std::optional<std::uint32_t> PidOf(xcb_window_t window);
    void SelectStructure(xcb_window_t window);
    xcb_atom_t Atom(const char* name);
    xcb_keycode_t KeycodeOf(unsigned keysym);
    // Applies the events that have arrived; waits up to `waitMs` for the first one.
    void Pump(double waitMs);

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    _XCBKeySymbols* keySymbols_;
    std::map<xcb_window_t, bool> mapped_;
};

}  // namespace lexbench
