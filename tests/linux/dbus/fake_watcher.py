#!/usr/bin/python3
"""A stand-in for a StatusNotifierWatcher (kded's, or a panel's), on a test's private session bus.

--host: a host has registered from the start.
--exports-late=SECONDS|never: the watcher owns its name at once but exports its object only after
SECONDS, or never, and sends no StatusNotifierHostRegistered then, as kded6 6.13 does (it owns the
names of the modules it loads on demand, and answers "No such object path" until the module is
loaded; the host registered meanwhile is announced to nobody).
The test drives it through org.lexenta.test.FakeWatcher at /control: SetHost(b) registers or
unregisters the host (with the watcher's signals, as kded sends them), Asked() counts the questions
for the watcher's object that came while it was not exported, Quit() ends the watcher.
"""
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

W = "org.kde.StatusNotifierWatcher"
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
state = {"host": "--host" in sys.argv[1:], "asked_early": 0}
KNOBS = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
LATE = KNOBS.get("exports-late")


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


watcher = Watcher()


def export():
    watcher.add_to_connection(bus, "/StatusNotifierWatcher")
    state["exported"] = True
    return False


def answer_early_questions(connection, message):
    """Before the object is exported, a question for it gets kded6's answer."""
    if (message.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL or message.get_path() != "/StatusNotifierWatcher"
            or state.get("exported")):
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
    state["asked_early"] += 1
    connection.send_message(dbus.lowlevel.ErrorMessage(message, "org.freedesktop.DBus.Error.UnknownObject",
                                                       "No such object path '/StatusNotifierWatcher'"))
    return dbus.lowlevel.HANDLER_RESULT_HANDLED


bus.add_message_filter(answer_early_questions)
if LATE is None:
    export()
elif LATE != "never":
    GLib.timeout_add(int(float(LATE) * 1000), export)


class Control(dbus.service.Object):
    @dbus.service.method("org.lexenta.test.FakeWatcher", in_signature="b")
    def SetHost(self, registered):
        state["host"] = bool(registered)
        (watcher.StatusNotifierHostRegistered if registered else watcher.StatusNotifierHostUnregistered)()

    @dbus.service.method("org.lexenta.test.FakeWatcher", out_signature="u")
    def Asked(self):
        return state["asked_early"]

    @dbus.service.method("org.lexenta.test.FakeWatcher")
    def Quit(self):
        GLib.idle_add(loop.quit)


Control(bus, "/control")
name = dbus.service.BusName(W, bus, do_not_queue=True)
loop.run()
