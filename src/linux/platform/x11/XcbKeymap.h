#pragma once

#include <xcb/xcb.h>

#include <Qt>

#include <cstdint>

namespace lexenta::xcb {

// The modifier bits of the keys that latch a state (Caps, Num and Scroll Lock): a grab must be
// taken once for each combination of them, or it stops firing while one of the lights is on.
uint16_t LockModifiers(xcb_connection_t* connection);

// The core modifier bits for Ctrl, Shift, Alt and Meta.
uint16_t CoreModifiers(Qt::KeyboardModifiers modifiers);

// The keycode that produces `key` in any group of the current keymap. When no active layout has
// it (only non-Latin layouts loaded), the keycode of the key's place on a US keyboard, so that the
// same physical key still works. 0 for keys we do not know.
xcb_keycode_t KeycodeFor(xcb_connection_t* connection, Qt::Key key);

}  // namespace lexenta::xcb
