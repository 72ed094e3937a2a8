#pragma once

#include "linux/platform/WindowFrame.h"

#include <memory>

namespace lexenta {

// For desktops that tell a client nothing of the frame before it shows (Wayland's).
std::unique_ptr<WindowFrame> CreateWindowFrameNone();

}  // namespace lexenta
