#pragma once

#include "linux/platform/WindowActivation.h"

#include <memory>

namespace lexenta {

// An EWMH activation request that carries the user's time, for X window managers.
std::unique_ptr<WindowActivation> CreateWindowActivationX11();

}  // namespace lexenta
