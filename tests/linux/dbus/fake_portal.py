#!/usr/bin/python3
"""A stand-in for the desktop portal's GlobalShortcuts on a test's private session bus: a frontend
(xdg-desktop-portal, the program that owns org.freedesktop.portal.Desktop) in front of a backend
(the desktop's own implementation), each behaving as its own source says. Read 2026-12:
xdg-desktop-portal 1.16.0 (Debian 12's) and the changes of its later releases,
xdg-desktop-portal-kde 5.27.5 and 6, xdg-desktop-portal-gnome 48.0 and 49, and
xdg-desktop-portal-hyprland; each class below says what it models.

Knobs (arguments):
  --frontend=1.16.0|1.16.1|1.19|1.21
  --backend=plasma5|plasma6|gnome48.0|gnome49|hyprland|none
                          none: the frontend found no backend with GlobalShortcuts, so it offers none
  --user=accepts|refuses|waits
                          what the user does in a dialog the backend shows; waits: nothing until the
                          test calls Answer()
  --kglobalaccel=granted|taken
                          kglobalaccel (Plasma's keeper of global keys) runs beside the portal, and gave
                          the session's component the key it asked for, or only noted it as the
                          default because another program holds it, while the portal still describes it
  --desktop-entries=DIR   where the frontend finds <app id>.desktop files, as in $XDG_DATA_DIRS

The test drives it through org.lexenta.test.FakePortal at /control: Calls() lists what clients
asked, in order; Sessions() the open sessions; Press(session, shortcut, token) sends Activated as
the backend does; Describe(trigger) gives every shortcut of every session (the ones a client asked
to bind included) that trigger and sends ShortcutsChanged, as a desktop's shortcut settings do when
the user assigns a key there ("" takes it off);
CloseSessions() closes every session from the portal's side; Answer() gives a waiting dialog the
user's answer; Quit() ends the portal.
"""
import os
import random
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

GS = "org.freedesktop.portal.GlobalShortcuts"
ROOT = "/org/freedesktop/portal/desktop"
KNOBS = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
FRONTEND = KNOBS.get("frontend", "1.16.0")
BACKEND = KNOBS.get("backend", "plasma5")
USER = KNOBS.get("user", "accepts")
KGLOBALACCEL = KNOBS.get("kglobalaccel")

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
calls = []
sessions = {}   # path -> Session
registered = {}  # sender -> app id it declared
waiting = []    # dialogs the user has not answered: (session, request path, shortcuts)


def plain(shortcuts):
    return [(str(s), {str(k): str(v) for k, v in p.items()}) for s, p in shortcuts]


def summary(shortcuts):
    return ",".join("%s:%s:%s" % (sid, props.get("preferred_trigger", ""), props.get("description", ""))
                    for sid, props in shortcuts)


def described(shortcuts):
    """(id, description, trigger_description or None for none) as the portal's a(sa{sv})."""
    entries = []
    for sid, description, trigger in shortcuts:
        properties = {"description": description}
        if trigger is not None:
            properties["trigger_description"] = trigger
        entries.append(dbus.Struct((sid, dbus.Dictionary(properties, signature="sv"))))
    return dbus.Array(entries, signature="(sa{sv})")


def request_path(sender, token):
    return "%s/request/%s/%s" % (ROOT, sender[1:].replace(".", "_"), token)


def respond(path, code, results):
    """A Request's one Response, then the request is gone. Sent before the call's own reply when
    the backend needs no dialog, as a portal may: clients must listen first."""
    request = Request(bus, path)
    request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
    request.remove_from_connection()


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, path, app_id):
        super().__init__(bus, path)
        self.path = path
        self.app_id = app_id
        self.shortcuts = {}   # id -> (description, trigger or None)
        self.asked = {}       # id -> description, of every shortcut a client asked to bind
        self.bound = False

    def descriptions(self):
        return described([(sid, d, t) for sid, (d, t) in self.shortcuts.items()])

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        calls.append("Session.Close")
        sessions.pop(self.path, None)
        GLib.idle_add(lambda: self.remove_from_connection())

    @dbus.service.signal("org.freedesktop.portal.Session", signature="a{sv}")
    def Closed(self, details):
        pass


# -- backends ------------------------------------------------------------------------------------
# create(session, options) -> (code, results); bind(session, shortcuts, answer) answers through
# answer(code, results), now or once the user has; listing(session) -> (code, results).

class Plasma5:
    """xdg-desktop-portal-kde 5.27: CreateSession makes the session's actions from the "shortcuts"
    option, each with its preferred trigger, and answers with their descriptions; BindShortcuts
    binds nothing (it opens System Settings) and answers with the session's descriptions, as
    ListShortcuts does. Triggers in Qt's native text; Activated carries timestamp 0."""
    press_time = 0

    def create(self, session, options):
        for sid, props in plain(options.get("shortcuts", [])):
            session.shortcuts[sid] = (props.get("description", ""), "Ctrl+Shift+D")
        return 0, {"shortcuts": session.descriptions()}

    def bind(self, session, shortcuts, answer):
        calls.append("SystemSettings")
        answer(0, {"shortcuts": session.descriptions()})

    def listing(self, session):
        return 0, {"shortcuts": session.descriptions()}


class Plasma6(Plasma5):
    """xdg-desktop-portal-kde 6: CreateSession loads the keys kglobalaccel keeps for the component
    (none on a first run) and answers with nothing; BindShortcuts asks the user about new shortcuts
    in a dialog and answers an accepted one with an empty result, a refused one with 1."""
    press_time = 1766400000123

    def create(self, session, options):
        return 0, {}

    def bind(self, session, shortcuts, answer):
        def decided(accepted):
            if not accepted:
                session.shortcuts.clear()
                answer(1, {})
                return
            for sid, props in shortcuts:
                session.shortcuts[sid] = (props.get("description", ""), "Ctrl+Shift+D")
            answer(0, {})
        dialog(decided)


class Gnome48(Plasma5):
    """xdg-desktop-portal-gnome 48.0: CreateSession answers with a session id; BindShortcuts asks the
    user in a dialog (refused: 2), grabs the keys, sends ShortcutsChanged with "Press <accelerator>"
    and only then answers, with a response code it never set (48.0; fixed in 49); a second
    BindShortcuts on the session answers 2. ListShortcuts describes what is bound."""
    press_time = 123456789

    def create(self, session, options):
        return 0, {"session_id": session.path}

    def success_code(self):
        return random.randint(1, 2 ** 31)

    def bind(self, session, shortcuts, answer):
        if session.bound:
            answer(2, {})
            return
        session.bound = True

        def decided(accepted):
            if not accepted:
                answer(2, {})
                return
            for sid, props in shortcuts:
                session.shortcuts[sid] = (props.get("description", ""), "Press <ctrl><shift>D")
            portal.ShortcutsChanged(dbus.ObjectPath(session.path), session.descriptions())
            answer(self.success_code(), {"shortcuts": session.descriptions()})
        dialog(decided)


class Gnome49(Gnome48):
    def success_code(self):
        return 0


class Hyprland(Plasma5):
    """xdg-desktop-portal-hyprland: registers every shortcut it is given (the user binds keys to them
    in hyprland.conf, so the preferred trigger is ignored) and describes each with an empty
    trigger_description, in BindShortcuts and ListShortcuts; CreateSession answers with nothing;
    Activated's timestamp is in seconds."""
    press_time = 1766400000

    def create(self, session, options):
        for sid, props in plain(options.get("shortcuts", [])):
            session.shortcuts[sid] = (props.get("description", ""), "")
        return 0, {}

    def bind(self, session, shortcuts, answer):
        for sid, props in shortcuts:
            session.shortcuts[sid] = (props.get("description", ""), "")
        answer(0, {"shortcuts": session.descriptions()})


BACKENDS = {"plasma5": Plasma5, "plasma6": Plasma6, "gnome48.0": Gnome48, "gnome49": Gnome49, "hyprland": Hyprland}
backend = BACKENDS[BACKEND]() if BACKEND in BACKENDS else None


def dialog(decided):
    if USER == "waits":
        waiting.append(decided)
    else:
        decided(USER == "accepts")


# -- the frontend --------------------------------------------------------------------------------

def refuse(message):
    raise dbus.exceptions.DBusException(message, name="org.freedesktop.portal.Error.NotAllowed")


class Portal(dbus.service.Object):
    pass


class GlobalShortcuts(Portal):
    """xdg-desktop-portal: the frontend. 1.16.0 hands CreateSession's options to the backend as they
    are; from 1.16.1 it passes on only the ones it knows, and "shortcuts" is not one of them. Before
    1.17 the session handle in CreateSession's results is a string, later an object path. From 1.21
    a program outside a sandbox must have declared its application id first."""

    @dbus.service.method(GS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        calls.append("CreateSession %s %s" % (options.get("session_handle_token", ""),
                                              summary(plain(options.get("shortcuts", [])))))
        if FRONTEND == "1.21" and not registered.get(sender):
            refuse("An app id is required")
        path = "%s/session/%s/%s" % (ROOT, sender[1:].replace(".", "_"), options["session_handle_token"])
        session = Session(path, registered.get(sender, ""))
        passed = dict(options) if FRONTEND == "1.16.0" else {"session_handle_token": options["session_handle_token"]}
        code, results = backend.create(session, passed)
        results = dict(results)
        results.pop("session_id", None)
        if code == 0:
            sessions[path] = session
            results["session_handle"] = dbus.String(path) if FRONTEND.startswith("1.16") else dbus.ObjectPath(path)
        else:
            session.remove_from_connection()
        answer_path = request_path(sender, options["handle_token"])
        respond(answer_path, code, results)
        return dbus.ObjectPath(answer_path)

    @dbus.service.method(GS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        wanted = plain(shortcuts)
        calls.append("BindShortcuts %s" % summary(wanted))
        sessions[str(session)].asked.update({sid: props.get("description", "") for sid, props in wanted})
        path = request_path(sender, options["handle_token"])
        request = Request(bus, path)

        def answer(code, results):
            request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
        backend.bind(sessions[str(session)], wanted, answer)
        return dbus.ObjectPath(path)

    @dbus.service.method(GS, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session, options, sender):
        calls.append("ListShortcuts")
        path = request_path(sender, options["handle_token"])
        code, results = backend.listing(sessions[str(session)])
        respond(path, code, results)
        return dbus.ObjectPath(path)

    @dbus.service.signal(GS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(GS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class Registry(Portal):
    """org.freedesktop.host.portal.Registry (1.19 and later): a program outside a sandbox names its
    application id, before any other portal call, and only one that has a desktop entry."""

    @dbus.service.method("org.freedesktop.host.portal.Registry", in_signature="sa{sv}", sender_keyword="sender")
    def Register(self, app_id, options, sender):
        calls.append("Register %s" % app_id)
        entries = KNOBS.get("desktop-entries")
        if not entries or not os.path.isfile(os.path.join(entries, "%s.desktop" % app_id)):
            raise dbus.exceptions.DBusException("App info not found for '%s'" % app_id,
                                                name="org.freedesktop.portal.Error.NotFound")
        registered[sender] = str(app_id)


bases = [GlobalShortcuts] if backend is not None else []
if FRONTEND in ("1.19", "1.21"):
    bases.append(Registry)
portal = type("DesktopPortal", tuple(bases) or (Portal,), {})(bus, ROOT)


class Control(dbus.service.Object):
    @dbus.service.method("org.lexenta.test.FakePortal", out_signature="as")
    def Calls(self):
        return calls

    @dbus.service.method("org.lexenta.test.FakePortal", out_signature="as")
    def Sessions(self):
        return list(sessions)

    @dbus.service.method("org.lexenta.test.FakePortal", in_signature="sss")
    def Press(self, session, shortcut, token):
        if not session:
            session = next(iter(sessions))
        portal.Activated(dbus.ObjectPath(session), shortcut, dbus.UInt64(backend.press_time),
                         dbus.Dictionary({"activation_token": token} if token else {}, signature="sv"))

    @dbus.service.method("org.lexenta.test.FakePortal", in_signature="s")
    def Describe(self, trigger):
        for session in sessions.values():
            for sid, description in {**session.asked, **{s: d for s, (d, _) in session.shortcuts.items()}}.items():
                session.shortcuts[sid] = (description, trigger)
            portal.ShortcutsChanged(dbus.ObjectPath(session.path), session.descriptions())

    @dbus.service.method("org.lexenta.test.FakePortal")
    def CloseSessions(self):
        for session in list(sessions.values()):
            session.Closed(dbus.Dictionary({}, signature="sv"))
        sessions.clear()

    @dbus.service.method("org.lexenta.test.FakePortal")
    def Answer(self):
        for decided in waiting:
            decided(True)
        waiting.clear()

    @dbus.service.method("org.lexenta.test.FakePortal")
    def Quit(self):
        GLib.idle_add(loop.quit)


Control(bus, "/control")

if KGLOBALACCEL:
    class Component(dbus.service.Object):
        def __init__(self, name):
            super().__init__(bus, "/component/" + name.replace(".", "_"))
            self.name = name

        @dbus.service.method("org.kde.kglobalaccel.Component", out_signature="a(ssssssaiai)")
        def allShortcutInfos(self):
            calls.append("allShortcutInfos")
            infos = []
            for session in sessions.values():
                for sid, (description, _) in session.shortcuts.items():
                    key = [0x06000044]  # Ctrl+Shift+D as Qt writes it; [0] is kglobalaccel's "none"
                    infos.append((sid, description, self.name, self.name, "default", "Default Context",
                                  dbus.Array(key if KGLOBALACCEL == "granted" else [0], signature="i"),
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
