#pragma once

#include "linux/platform/MemoryMonitor.h"

#include <memory>

namespace lexenta {

// The warnings of GLib's GMemoryMonitor, the desktop's monitor as a program outside a sandbox
// reaches it (on Debian, low-memory-monitor on the system bus). Never unavailable: where nothing
// feeds it, no warning comes.
std::unique_ptr<MemoryMonitor> CreateMemoryMonitorGio();

}  // namespace lexenta
