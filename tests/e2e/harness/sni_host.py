"""A StatusNotifierHost, as a panel is one: it registers with the watcher and stays until stopped.

Run with the system's python3 (python3-dbus, python3-gi); the session bus is the one in the
environment. It prints "registered" once the watcher knows it. The test reads the items and their
menus itself; this process only has to exist, since the watcher follows the host's bus name.
"""

import os

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

WATCHER = ("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = "org.kde.StatusNotifierHost-%d" % os.getpid()
    bus.request_name(name)
    watcher = dbus.Interface(bus.get_object(*WATCHER), "org.kde.StatusNotifierWatcher")
    watcher.RegisterStatusNotifierHost(name)
    print("registered", name, flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
