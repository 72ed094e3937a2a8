#pragma once

#include "linux/platform/GlobalHotkey.h"

#include <QDBusConnection>

#include <memory>

namespace lexenta {

// The desktop portal's GlobalShortcuts on the session bus `bus`, for Wayland sessions, where no
// program sees another's keys. The portal binds the key (asking the user first, on some desktops),
// so Register only starts the binding. Available() turns true once there is evidence that the key
// works (the desktop describes its trigger, or delivers a press), and false again when the portal
// goes away or the user takes the key off. A portal that appears later or comes back is asked
// again, unless it already answered without a key. `appId` is the desktop entry's name, which newer
// portals want to hear first from a program outside a sandbox.
std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyPortal(const QDBusConnection& bus, const QString& appId,
                                                       QObject* parent = nullptr);

}  // namespace lexenta
