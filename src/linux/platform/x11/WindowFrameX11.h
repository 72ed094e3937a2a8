#pragma once

#include "linux/platform/WindowFrame.h"

#include <memory>

namespace lexenta {

// The frame as the window manager announces it on an unmapped window when asked through EWMH's
// _NET_REQUEST_FRAME_EXTENTS (openbox and xfwm4 answer it), over Qt's own display connection.
std::unique_ptr<WindowFrame> CreateWindowFrameX11();

}  // namespace lexenta
