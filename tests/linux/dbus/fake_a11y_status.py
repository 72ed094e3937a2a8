#!/usr/bin/python3
"""A stand-in for at-spi2-core's bus launcher (at-spi-bus-launcher) as a client asks it whether
assistive technology runs: the service org.a11y.Bus with the boolean properties IsEnabled and
ScreenReaderEnabled of org.a11y.Status at /org/a11y/bus, read through org.freedesktop.DBus.Properties
(the launcher keeps both in GSettings; a screen reader sets ScreenReaderEnabled when it starts).

Arguments: the values of IsEnabled and ScreenReaderEnabled, each "true" or "false".
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
values = {"IsEnabled": sys.argv[1] == "true", "ScreenReaderEnabled": sys.argv[2] == "true"}


class Launcher(dbus.service.Object):
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if interface != "org.a11y.Status" or prop not in values:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")
        return dbus.Boolean(values[prop])


Launcher(bus, "/org/a11y/bus")
name = dbus.service.BusName("org.a11y.Bus", bus, do_not_queue=True)
GLib.MainLoop().run()
