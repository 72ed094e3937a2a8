#pragma once

#include "linux/platform/WindowActivation.h"

#include <memory>

namespace lexenta {

// XDG activation with the token that came with the user's action, for Wayland compositors.
std::unique_ptr<WindowActivation> CreateWindowActivationWayland();

}  // namespace lexenta
