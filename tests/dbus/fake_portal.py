#!/usr/bin/python3
"""A stand-in for the desktop portal's GlobalShortcuts, on a test's private session bus.

Knobs (arguments):
  --no-global-shortcuts   the portal has no GlobalShortcuts interface (no backend for it)
  --registry              the portal knows org.freedesktop.host.portal.Registry (1.19 and later)
  --bind=ok|cancel|fail|empty|hold
                          BindShortcuts answers with the preferred trigger bound, the user's
                          refusal (1), a failure (2), no trigger (the key went to another program),
                          or only when the test calls Answer() (a dialog the user has not answered)
  --trigger-in-create     CreateSession's results name the trigger already (Plasma 5.27)
  --kglobalaccel=granted|taken
                          kglobalaccel runs beside the portal, and gave the session's component
                          the key it asked for, or only noted it as the default (another program
                          holds it) while the portal still reports it bound, as Plasma 5.27 does

The test drives it through org.lexenta.test.FakePortal at /control: Calls() lists what clients
asked, in order; Press(session, shortcut, token) sends Activated; Unbind() sends ShortcutsChanged
without a trigger; CloseSessions() closes every session from the portal's side; Answer() answers a
held BindShortcuts; Quit() ends the portal.
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

GS = "org.freedesktop.portal.GlobalShortcuts"
ROOT = "/org/freedesktop/portal/desktop"
args = sys.argv[1:]
bind_mode = next((a.split("=", 1)[1] for a in args if a.startswith("--bind=")), "ok")

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
calls = []
sessions = {}   # path -> (shortcuts, Session)
held = []


def sender_part(sender):
    return sender[1:].replace(".", "_")


def described(shortcuts, bound):
    return dbus.Array([dbus.Struct((sid, dbus.Dictionary(
        {"description": props.get("description", ""),
         "trigger_description": props.get("preferred_trigger", "") if bound else ""}, signature="sv")))
        for sid, props in shortcuts], signature="(sa{sv})")


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        calls.append("Session.Close")
        sessions.pop(self.path, None)
        GLib.idle_add(lambda: self.remove_from_connection())

    @dbus.service.signal("org.freedesktop.portal.Session", signature="a{sv}")
    def Closed(self, details):
        pass


def answer(sender, token, code, results):
    # Before the call's own reply, as a portal without a dialog may answer: clients must listen first.
    path = "%s/request/%s/%s" % (ROOT, sender_part(sender), token)
    request = Request(bus, path)
    request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
    request.remove_from_connection()
    return dbus.ObjectPath(path)


def summary(shortcuts):
    return ",".join("%s:%s:%s" % (sid, props.get("preferred_trigger", ""), props.get("description", ""))
                    for sid, props in shortcuts)


class Portal(dbus.service.Object):
    pass


class GlobalShortcuts(Portal):
    @dbus.service.method(GS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        shortcuts = [(str(s), {str(k): str(v) for k, v in p.items()}) for s, p in options.get("shortcuts", [])]
        calls.append("CreateSession %s %s" % (options.get("session_handle_token", ""), summary(shortcuts)))
        path = "%s/session/%s/%s" % (ROOT, sender_part(sender), options["session_handle_token"])
        sessions[path] = (shortcuts, Session(path))
        results = {"session_handle": dbus.String(path)}
        if "--trigger-in-create" in args:
            results["shortcuts"] = described(shortcuts, True)
        return answer(sender, options["handle_token"], 0, results)

    @dbus.service.method(GS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        wanted = [(str(s), {str(k): str(v) for k, v in p.items()}) for s, p in shortcuts]
        calls.append("BindShortcuts %s" % summary(wanted))
        sessions[str(session)] = (wanted, sessions[str(session)][1])
        if bind_mode == "hold":
            request = Request(bus, "%s/request/%s/%s" % (ROOT, sender_part(sender), options["handle_token"]))
            held.append((request, wanted))
            return dbus.ObjectPath(request.__dbus_object_path__)
        code = {"ok": 0, "empty": 0, "cancel": 1, "fail": 2}[bind_mode]
        results = {"shortcuts": described(wanted, bind_mode == "ok")} if code == 0 else {}
        return answer(sender, options["handle_token"], code, results)

    @dbus.service.signal(GS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(GS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class Registry(Portal):
    @dbus.service.method("org.freedesktop.host.portal.Registry", in_signature="sa{sv}")
    def Register(self, app_id, options):
        calls.append("Register %s" % app_id)


bases = []
if "--no-global-shortcuts" not in args:
    bases.append(GlobalShortcuts)
if "--registry" in args:
    bases.append(Registry)
portal = type("DesktopPortal", tuple(bases) or (Portal,), {})(bus, ROOT)


class Control(dbus.service.Object):
    @dbus.service.method("org.lexenta.test.FakePortal", out_signature="as")
    def Calls(self):
        return calls

    @dbus.service.method("org.lexenta.test.FakePortal", in_signature="sss")
    def Press(self, session, shortcut, token):
        if not session:
            session = next(iter(sessions))
        portal.Activated(dbus.ObjectPath(session), shortcut, dbus.UInt64(12345),
                         dbus.Dictionary({"activation_token": token} if token else {}, signature="sv"))

    @dbus.service.method("org.lexenta.test.FakePortal", out_signature="as")
    def Sessions(self):
        return list(sessions)

    @dbus.service.method("org.lexenta.test.FakePortal")
    def Unbind(self):
        for path, (shortcuts, _) in sessions.items():
            portal.ShortcutsChanged(dbus.ObjectPath(path), described(shortcuts, False))

    @dbus.service.method("org.lexenta.test.FakePortal")
    def CloseSessions(self):
        for path, (_, session) in list(sessions.items()):
            session.Closed(dbus.Dictionary({}, signature="sv"))
        sessions.clear()

    @dbus.service.method("org.lexenta.test.FakePortal")
    def Answer(self):
        for request, wanted in held:
            request.Response(dbus.UInt32(0), dbus.Dictionary({"shortcuts": described(wanted, True)}, signature="sv"))
        held.clear()

    @dbus.service.method("org.lexenta.test.FakePortal")
    def Quit(self):
        GLib.idle_add(loop.quit)


Control(bus, "/control")

kglobalaccel = next((a.split("=", 1)[1] for a in args if a.startswith("--kglobalaccel=")), None)
if kglobalaccel:
    class Component(dbus.service.Object):
        def __init__(self, name):
            super().__init__(bus, "/component/" + name.replace(".", "_"))
            self.name = name

        @dbus.service.method("org.kde.kglobalaccel.Component", out_signature="a(ssssssaiai)")
        def allShortcutInfos(self):
            calls.append("allShortcutInfos")
            infos = []
            for path, (shortcuts, _) in sessions.items():
                for sid, props in shortcuts:
                    key = [0x06000044]  # Ctrl+Shift+D as Qt writes it; [0] is kglobalaccel's "none"
                    infos.append((sid, props.get("description", ""), self.name, self.name, "default", "Default Context",
                                  dbus.Array(key if kglobalaccel == "granted" else [0], signature="i"),
                                  dbus.Array(key, signature="i")))
            return dbus.Array(infos, signature="(ssssssaiai)")

    class KGlobalAccel(dbus.service.Object):
        components = {}

        @dbus.service.method("org.kde.KGlobalAccel", in_signature="s", out_signature="o")
        def getComponent(self, name):
            calls.append("getComponent %s" % name)
            if name not in self.components:
                self.components[name] = Component(name)
            return dbus.ObjectPath(self.components[name].__dbus_object_path__)

    KGlobalAccel(bus, "/kglobalaccel")
    accel_name = dbus.service.BusName("org.kde.kglobalaccel", bus, do_not_queue=True)

name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
loop.run()
