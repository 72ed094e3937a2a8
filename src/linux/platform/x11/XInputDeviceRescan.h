#pragma once

#include <QAbstractNativeEventFilter>

#include <memory>

namespace lexenta {

// Makes Qt learn every change of the X server's input devices by reading the whole device list
// again, from one answer of the server, instead of asking about one device at a time.
//
// Qt's xcb platform sets up a device that an XInput "device changed" event names by asking the
// server about that device alone, and takes the device's master from that answer. A device that is
// floating by then (detached from every master, as Xwayland leaves its new pointer devices when the
// compositor's seat loses its pointer again right away) has no master, and Qt 6.8 crashes on a
// touchpad-like one of those. Qt reads the whole list, masters first, on hierarchy events; so each
// such event is handed to Qt as a hierarchy event instead, and so is a device's attachment or
// enabling, after which Qt would otherwise never set up a device it had met floating.
//
// Installed on the application while it lives; null when the application does not run on an X
// server with XInput.
std::unique_ptr<QAbstractNativeEventFilter> InstallXInputDeviceRescan();

}  // namespace lexenta
