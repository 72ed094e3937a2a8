/*
 * Sends key presses and pointer clicks to the compositor over a Wayland connection of its own. The
 * constructor finds the fake-input global through the registry listener, binds it and
 * authenticates; the input methods then send requests on it. They call Sync() between steps, which
 * also turns a broken connection into an exception.
 */
#include "FakeInput.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstring>
#include <stdexcept>

namespace lexenta::e2e {
namespace {

// Both the lowest version accepted and the one bound: a compositor offering 5 is still bound at 4.
constexpr std::uint32_t kKeyboardKeyVersion = 4;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    // The listener's data is the address of input_, so binding here fills the member directly.
    auto** input = static_cast<org_kde_kwin_fake_input**>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= kKeyboardKeyVersion)
        *input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeyboardKeyVersion));
}

// Needed although it does nothing: libwayland aborts when an event meets a null listener entry.
void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};

}  // namespace

FakeInput::FakeInput()
{
    display_ = wl_display_connect(nullptr);
    if (!display_)
        throw std::runtime_error("cannot connect to the Wayland display");
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, &input_);
    // The compositor announces its globals before it answers the round trip, so input_ is settled
    // afterwards.
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (!input_) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        wl_display_disconnect(display_);
        throw std::runtime_error("the compositor does not offer org_kde_kwin_fake_input to this program");
    }
    org_kde_kwin_fake_input_authenticate(input_, "lexenta-e2e", "end-to-end tests");
    Sync();
}

FakeInput::~FakeInput()
{
    org_kde_kwin_fake_input_destroy(input_);
    wl_display_disconnect(display_);
}

void FakeInput::Chord(const std::uint32_t* keys, int count)
{
    for (int i = 0; i < count; ++i)
        org_kde_kwin_fake_input_keyboard_key(input_, keys[i], kPressed);
    Sync();
    for (int i = count - 1; i >= 0; --i)
        org_kde_kwin_fake_input_keyboard_key(input_, keys[i], kReleased);
    Sync();
}

void FakeInput::ClickAt(double x, double y, std::uint32_t button)
{
    // Wayland's fixed-point numbers count in 1/256: 200.5 is sent as 51328.
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x), wl_fixed_from_double(y));
    Sync();
    org_kde_kwin_fake_input_button(input_, button, kPressed);
    Sync();
    org_kde_kwin_fake_input_button(input_, button, kReleased);
    Sync();
}

void FakeInput::Sync()
{
    if (wl_display_roundtrip(display_) < 0)
        throw std::runtime_error("the Wayland connection broke");
}

}  // namespace lexenta::e2e
