#pragma once

#include "linux/platform/GlobalHotkey.h"

#include <QDBusConnection>

#include <functional>
#include <memory>

namespace lexenta {

// The program as the desktop knows it: the name of its desktop entry, and whether that entry is
// installed where the desktop looks for it. Portals from 1.19 on know a program outside a sandbox
// only by a name it declares, and take only one whose entry they find.
struct PortalApplication {
    QString id;
    bool hasDesktopEntry = false;
};

// The desktop portal's GlobalShortcuts on the session bus, for Wayland sessions, where no program
// sees another's keys. `bus` holds the claim that tells copies of the program apart; each attempt
// to bind talks to the portal on a new connection that `connectToPortal` makes. The portal binds
// the key (asking the user first, on some desktops), so Register only starts the binding.
// Available() turns true once there is proof that the key reaches the program: a press the
// desktop delivers, or kglobalaccel's record where Plasma's keys are kept; a key the desktop only
// describes may belong to another program. It turns false again when the portal goes away or the
// user takes the key off. A portal that appears later or comes back is asked again, unless it
// already answered without a key.
std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyPortal(const QDBusConnection& bus,
                                                       std::function<QDBusConnection()> connectToPortal,
                                                       const PortalApplication& application, QObject* parent = nullptr);

}  // namespace lexenta
