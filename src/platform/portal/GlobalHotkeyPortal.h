#pragma once

#include "platform/GlobalHotkey.h"

#include <QDBusConnection>

#include <memory>

namespace lexenta {

// The desktop portal's GlobalShortcuts on the session bus `bus`, for Wayland sessions, where no
// program sees another's keys. The portal binds the key (asking the user first, on some desktops),
// so Register only starts the binding; Available() turns true once the portal has bound a key, and
// false again when the portal goes away or the user takes the key off. `appId` is the desktop
// entry's name, which newer portals want to hear first from a program outside a sandbox.
std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyPortal(const QDBusConnection& bus, const QString& appId,
                                                       QObject* parent = nullptr);

}  // namespace lexenta
