#!/usr/bin/python3
"""A stand-in for a StatusNotifierWatcher (kded's, or a panel's), on a test's private session bus.

--host: a host has registered from the start. The test drives it through
org.lexenta.test.FakeWatcher at /control: SetHost(b) registers or unregisters the host (with the
watcher's signals, as kded sends them), Quit() ends the watcher.
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

W = "org.kde.StatusNotifierWatcher"
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
state = {"host": "--host" in sys.argv[1:]}


class Watcher(dbus.service.Object):
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if prop == "IsStatusNotifierHostRegistered":
            return dbus.Boolean(state["host"])
        if prop == "RegisteredStatusNotifierItems":
            return dbus.Array([], signature="s")
        if prop == "ProtocolVersion":
            return dbus.Int32(0)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(W, in_signature="s")
    def RegisterStatusNotifierItem(self, service):
        pass

    @dbus.service.method(W, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(W)
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(W)
    def StatusNotifierHostUnregistered(self):
        pass


watcher = Watcher(bus, "/StatusNotifierWatcher")


class Control(dbus.service.Object):
    @dbus.service.method("org.lexenta.test.FakeWatcher", in_signature="b")
    def SetHost(self, registered):
        state["host"] = bool(registered)
        (watcher.StatusNotifierHostRegistered if registered else watcher.StatusNotifierHostUnregistered)()

    @dbus.service.method("org.lexenta.test.FakeWatcher")
    def Quit(self):
        GLib.idle_add(loop.quit)


Control(bus, "/control")
name = dbus.service.BusName(W, bus, do_not_queue=True)
loop.run()
