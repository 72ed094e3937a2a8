#pragma once

#include <cstdint>

struct wl_display;
struct org_kde_kwin_fake_input;

namespace lexenta::e2e {

// Input through KWin's fake-input protocol: it enters the compositor as a real device's would,
// so global shortcuts, focus and the keyboard reach whichever client, Wayland or X, has it.
// KWin offers the protocol only to a program whose desktop entry asks for it by its Exec path.
class FakeInput {
public:
    // Connects to $WAYLAND_DISPLAY; throws std::runtime_error when that or the protocol fails.
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // evdev key codes (linux/input-event-codes.h), pressed in order and released in reverse.
    void Chord(const std::uint32_t* keys, int count);
    // Moves the pointer to a position of the whole screen and clicks an evdev button there.
    void ClickAt(double x, double y, std::uint32_t button);
    // Returns once the compositor has handled everything sent so far.
    void Sync();

private:
    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace lexenta::e2e
