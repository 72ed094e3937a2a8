#pragma once

#include "core/WindowPlacement.h"

#include <vector>

namespace lexenta::win32 {

// The part of each monitor that windows may use (without the task bar and docked bars), in screen
// pixels, the primary monitor first.
std::vector<ScreenRect> MonitorWorkAreas();

}  // namespace lexenta::win32
