#pragma once

#include "linux/platform/MemoryMonitor.h"

#include <functional>
#include <memory>

namespace lexenta {

// One monitor of the desktop's memory: `first`, and once that is found unavailable the one
// `otherwise` makes in its place. Only one of them is heard at any time, so one shortage on the
// desktop is one warning here.
std::unique_ptr<MemoryMonitor> CreateMemoryMonitorFallback(std::unique_ptr<MemoryMonitor> first,
                                                           std::function<std::unique_ptr<MemoryMonitor>()> otherwise);

}  // namespace lexenta
