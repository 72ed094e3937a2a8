#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace lexenta::test {

// A second, independent connection to the test display: another program, as the server sees it.
class OtherClient {
public:
    OtherClient();
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    xcb_atom_t Atom(const char* name);

    // True when the server lets this client grab the key; the grab is released again at once.
    bool CanGrabKey(uint16_t modifiers, xcb_keycode_t keycode);
    // Holds the key until Release() or destruction.
    bool HoldKey(uint16_t modifiers, xcb_keycode_t keycode);
    void Release();

    uint8_t LockedModifiers();
    uint8_t LockedGroup();
    void LockGroup(uint8_t group);

    std::vector<xcb_atom_t> AtomsOf(xcb_window_t window, const char* property);
    xcb_window_t ActiveWindow();
    xcb_window_t Parent(xcb_window_t window);
    xcb_window_t Root() const { return root_; }
    xcb_window_t SelectionOwner(const char* selection);
    xcb_window_t InputFocus();

    // Changes a root window property; its notification reaches every client after all that came
    // before it on the display.
    void TouchRoot(xcb_atom_t property);

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    struct Held {
        uint16_t modifiers;
        xcb_keycode_t keycode;
    };
    std::vector<Held> held_;
};

}  // namespace lexenta::test
