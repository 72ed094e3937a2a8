#pragma once

#include <QDBusConnection>

namespace lexenta {

// Whether assistive technology runs on the desktop now: the accessibility bus is up on the
// session bus and says it is enabled, or that a screen reader runs (the AT-SPI status a screen
// reader sets when it starts). Asks without starting the accessibility bus.
bool AssistiveTechnologyRuns(const QDBusConnection& sessionBus);

}  // namespace lexenta
