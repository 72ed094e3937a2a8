#pragma once

#include "linux/platform/TaskBar.h"

#include <memory>

namespace lexenta {

// The EWMH skip-taskbar and skip-pager states, through Qt's own display connection.
std::unique_ptr<TaskBar> CreateTaskBarX11();

}  // namespace lexenta
