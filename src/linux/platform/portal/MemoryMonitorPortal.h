#pragma once

#include "linux/platform/MemoryMonitor.h"

#include <QDBusConnection>

#include <memory>

namespace lexenta {

// The warnings of the desktop portal's MemoryMonitor (org.freedesktop.portal.MemoryMonitor),
// which passes on what the desktop's own monitor sees. Unavailable once the portal has not
// answered for the interface.
std::unique_ptr<MemoryMonitor> CreateMemoryMonitorPortal(const QDBusConnection& bus);

}  // namespace lexenta
