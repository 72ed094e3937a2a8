#pragma once

#include "linux/platform/TaskBar.h"

#include <memory>

namespace lexenta {

// For desktops that give a client no say in it (Wayland's): the window keeps its button.
std::unique_ptr<TaskBar> CreateTaskBarNone();

}  // namespace lexenta
