#!/usr/bin/python3
"""A stand-in for low-memory-monitor, the system service that watches the kernel's memory pressure
and tells the desktop when memory runs short: org.freedesktop.LowMemoryMonitor at
/org/freedesktop/LowMemoryMonitor with its one signal, LowMemoryWarning(y level), on the bus given
as DBUS_SESSION_BUS_ADDRESS, which the test's clients take for their system bus. Only the
service's signal is modelled, not its watching: the kernel's pressure cannot be raised on demand.
Checked against what hears it for real: GLib 2.74.6's GMemoryMonitor and xdg-desktop-portal 1.16.0,
which passes the level on unchanged as its own MemoryMonitor's LowMemoryWarning.

The test drives it through org.lexenta.test.FakeLowMemoryMonitor at /control: Warn(level) sends
the signal, as the service does each time the pressure crosses one of its levels (50 low,
100 medium, 255 critical).
"""
import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.LowMemoryMonitor"

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class LowMemoryMonitor(dbus.service.Object):
    @dbus.service.signal(NAME, signature="y")
    def LowMemoryWarning(self, level):
        pass


class Control(dbus.service.Object):
    @dbus.service.method("org.lexenta.test.FakeLowMemoryMonitor", in_signature="y")
    def Warn(self, level):
        monitor.LowMemoryWarning(dbus.Byte(level))


monitor = LowMemoryMonitor(bus, "/org/freedesktop/LowMemoryMonitor")
control = Control(bus, "/control")
name = dbus.service.BusName(NAME, bus)
GLib.MainLoop().run()
