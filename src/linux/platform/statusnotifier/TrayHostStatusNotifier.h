#pragma once

#include "linux/platform/TrayHost.h"

#include <QDBusConnection>

#include <memory>

namespace lexenta {

// The D-Bus notification area (StatusNotifierItem) of KDE Plasma, of GNOME's AppIndicator
// extension and of most Wayland panels: available while a watcher runs on `bus` and a host that
// shows the items has registered with it.
std::unique_ptr<TrayHost> CreateTrayHostStatusNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

}  // namespace lexenta
