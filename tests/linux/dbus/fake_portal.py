#!/usr/bin/python3
"""A stand-in for the desktop portal's GlobalShortcuts on a test's private session bus: a frontend
(xdg-desktop-portal, the program that owns org.freedesktop.portal.Desktop) in front of a backend
(the desktop's own implementation). Each class below says what it models and which real version it
was checked against; the real ones were driven headless by a small D-Bus client (Debian 12:
xdg-desktop-portal 1.16.0 with xdg-desktop-portal-kde 5.27.5 and KWin 5.27; Debian 13:
xdg-desktop-portal 1.20.3 with xdg-desktop-portal-kde 6.3.5 and KWin 6.3.6, and with
xdg-desktop-portal-gnome 48.0 under gnome-shell 48.7). Where no real one runs here (frontend 1.21,
Hyprland's backend) the class is read from their sources and says so.

Knobs (arguments):
  --frontend=1.16.0|1.20|1.21
  --backend=plasma5|plasma6|gnome48|hyprland|none
                          none: the frontend found no backend with GlobalShortcuts, so it offers none
  --user=accepts|refuses|waits
                          what the user does in a dialog the backend shows; waits: nothing until the
                          test calls Answer()
  --key=free|taken        taken: another program bound Ctrl+Shift+D first; the backend still
                          describes the key to us, but its presses go to the other program
  --desktop-entries=DIR   where the frontend finds <app id>.desktop files, as in $XDG_DATA_DIRS
  --memory=FILE           what the desktop remembers across portal restarts (Plasma's
                          kglobalshortcutsrc, GNOME's dconf grants), kept in FILE
  --kglobalaccel=unreadable
                          Plasma's kglobalaccel answers in a form of another release

The test drives it through org.lexenta.test.FakePortal at /control: Calls() lists what clients
asked, in order; Sessions() the open sessions; Press(session, shortcut, token) sends Activated
for a key press as the backend does (with "" for the session: a real press, which reaches only the
sessions the desktop gives the key to); Describe(trigger) gives every shortcut of every session the
trigger and sends ShortcutsChanged, as a desktop's shortcut settings do when the user assigns a key
there ("" takes it off); CloseSessions() closes every session from the portal's side; Answer()
gives a waiting dialog the user's Add; Quit() ends the portal.
"""
import json
import os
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
KEY_TAKEN = KNOBS.get("key", "free") == "taken"
MEMORY = KNOBS.get("memory")
KGLOBALACCEL = KNOBS.get("kglobalaccel", "readable")
CTRL_SHIFT_D = 0x06000044  # as Qt and kglobalaccel write the key

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
calls = []
sessions = {}    # path -> Session
registered = {}  # sender -> app id it declared
spoken = set()   # senders that made a portal call
waiting = []     # dialogs the user has not answered


def load_memory():
    if not MEMORY or not os.path.exists(MEMORY):
        return {}
    with open(MEMORY) as memory:
        return json.load(memory)


memory = load_memory()


def remembered():
    return memory


def remember(name, what):
    memory[name] = what
    if MEMORY:
        with open(MEMORY, "w") as kept:
            json.dump(memory, kept)


def plain(shortcuts):
    return [(str(s), {str(k): str(v) for k, v in p.items()}) for s, p in shortcuts]


def summary(shortcuts):
    return ",".join("%s:%s:%s" % (sid, props.get("preferred_trigger", ""), props.get("description", ""))
                    for sid, props in shortcuts)


def described(shortcuts):
    """{id: (description, trigger_description)} as the portal's a(sa{sv})."""
    return dbus.Array([dbus.Struct((sid, dbus.Dictionary({"description": d, "trigger_description": t},
                                                          signature="sv")))
                       for sid, (d, t) in shortcuts.items()], signature="(sa{sv})")


def request_path(sender, token):
    return "%s/request/%s/%s" % (ROOT, sender[1:].replace(".", "_"), token)


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass


def answerer(path):
    """answer(code, results): the Request's one Response, then the request is gone. Backends that
    need no dialog answer before the call's own reply, as the real ones may: clients must listen
    first."""
    request = Request(bus, path)

    def answer(code, results):
        request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
        request.remove_from_connection()
    return answer


class Session(dbus.service.Object):
    def __init__(self, path, sender, token):
        super().__init__(bus, path)
        self.path = path
        self.sender = sender
        self.app_id = registered.get(sender, "")
        self.token = token
        self.shortcuts = {}  # id -> (description, trigger) the backend describes to this session
        self.asked = {}      # id -> description, of every shortcut a client asked to bind
        self.keyed = False   # the desktop delivers presses of the key to this session
        self.binds = 0

    def describe(self):
        portal.ShortcutsChanged(dbus.ObjectPath(self.path), described(self.shortcuts))

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        calls.append("Session.Close")
        sessions.pop(self.path, None)
        GLib.idle_add(lambda: self.remove_from_connection())

    @dbus.service.signal("org.freedesktop.portal.Session", signature="a{sv}")
    def Closed(self, details):
        pass


# -- backends ------------------------------------------------------------------------------------
# create(session, options) -> results; bind(session, shortcuts, answer) answers through
# answer(code, results), now or once the user has; listing(session) -> results.

class Plasma5:
    """xdg-desktop-portal-kde 5.27.5 (Debian 12, checked with frontend 1.16.0): CreateSession binds
    the shortcuts of its "shortcuts" option in kglobalaccel, each with Ctrl+Shift+D, under the
    component named by the session's token (the frontend gives a program outside a sandbox no app
    id), and answers with their descriptions; BindShortcuts binds nothing, asks the desktop to open
    System Settings and answers with the session's descriptions, as ListShortcuts does. Activated
    carries timestamp 0. A key another component holds is described all the same; kglobalaccel
    then keeps only a default for ours, its active keys a single 0."""
    press_time = 0
    none_active = [0]

    def component(self, session):
        return session.app_id + session.token

    def create(self, session, options):
        for sid, props in plain(options.get("shortcuts", [])):
            session.shortcuts[sid] = (props.get("description", ""), "Ctrl+Shift+D")
            session.keyed = not KEY_TAKEN
        return {"shortcuts": described(session.shortcuts)} if session.shortcuts else {}

    def bind(self, session, shortcuts, answer):
        calls.append("SystemSettings")
        answer(0, {"shortcuts": described(session.shortcuts)})

    def listing(self, session):
        return {"shortcuts": described(session.shortcuts)}


class Plasma6(Plasma5):
    """xdg-desktop-portal-kde 6.3.5 with KWin 6.3.6's kglobalaccel (Debian 13, frontend 1.20.3):
    the component is the app id once the program registered one, else token_<session token>, and
    kglobalaccel remembers its keys across sessions and restarts, so ListShortcuts on a new session
    lists a remembered key before any BindShortcuts. BindShortcuts shows no dialog: it binds at
    once, answers 0 with the shortcuts described, and asks the desktop to open
    systemsettings://kcm_keys/<component>, every time. A key another component holds is described
    as Ctrl+Shift+D when first bound, with no active key in kglobalaccel and no presses; on later
    sessions it is described as ''. Activated carries timestamp 0; two sessions of one component
    both get it. CreateSession ignores "shortcuts"."""
    none_active = []

    def component(self, session):
        return session.app_id or "token_" + session.token

    def create(self, session, options):
        for sid, (description, trigger) in remembered().get(self.component(session), {}).items():
            session.shortcuts[sid] = (description, trigger)
            session.keyed = bool(trigger) and not KEY_TAKEN
        return {}

    def bind(self, session, shortcuts, answer):
        calls.append("SystemSettings")
        kept = remembered().get(self.component(session), {})
        for sid, props in shortcuts:
            trigger = kept.get(sid, (None, "Ctrl+Shift+D"))[1]
            session.shortcuts[sid] = (props.get("description", ""), trigger)
            session.keyed = bool(trigger) and not KEY_TAKEN
        # What kglobalaccel writes down: a key it could not give is left empty for the next run.
        remember(self.component(session), {sid: (d, "" if KEY_TAKEN else t) for sid, (d, t) in session.shortcuts.items()})
        for other in sessions.values():
            if other is not session and self.component(other) == self.component(session):
                other.shortcuts, other.keyed = dict(session.shortcuts), session.keyed
        answer(0, {"shortcuts": described(session.shortcuts)})


class Gnome48:
    """xdg-desktop-portal-gnome 48.0 under gnome-shell 48.7 with gnome-control-center 48.4's
    shortcuts dialog (Debian 13, frontend 1.20.3). Without an app id BindShortcuts answers 2 {} at
    once. With one, a first bind shows "Add Keyboard Shortcuts": Add sends ShortcutsChanged with
    "Press <Shift><Control>d", then Response 2 (not 0) with the shortcuts, and the grant is
    remembered for later sessions and restarts, which get it the same way without the dialog;
    Cancel answers 2 {} and is not remembered. ListShortcuts is empty on a new session until
    BindShortcuts; a second BindShortcuts on a session answers 2 {}. Activated carries the
    compositor's milliseconds and no activation token. Two programs given the same key: only the
    first one bound gets its presses."""
    press_time = 1785039

    def create(self, session, options):
        return {}

    def bind(self, session, shortcuts, answer):
        session.binds += 1
        if not session.app_id or session.binds > 1:
            answer(2, {})
            return

        def decided(accepted):
            if not accepted:
                answer(2, {})
                return
            remember(session.app_id, True)
            for sid, props in shortcuts:
                session.shortcuts[sid] = (props.get("description", ""), "Press <Shift><Control>d")
            session.keyed = not KEY_TAKEN
            session.describe()
            answer(2, {"shortcuts": described(session.shortcuts)})
        if remembered().get(session.app_id):
            decided(True)
        else:
            dialog(decided)

    def listing(self, session):
        return {"shortcuts": described(session.shortcuts)}


class Hyprland:
    """xdg-desktop-portal-hyprland, from its sources (not in Debian): registers every shortcut it
    is given (the user binds keys to them in hyprland.conf, so the preferred trigger is ignored) and
    describes each with an empty trigger_description; CreateSession answers with nothing;
    Activated's timestamp is in seconds, and reaches the session whatever the description."""
    press_time = 1766400000

    def create(self, session, options):
        return {}

    def bind(self, session, shortcuts, answer):
        for sid, props in shortcuts:
            session.shortcuts[sid] = (props.get("description", ""), "")
        session.keyed = True
        answer(0, {"shortcuts": described(session.shortcuts)})

    def listing(self, session):
        return {"shortcuts": described(session.shortcuts)}


BACKENDS = {"plasma5": Plasma5, "plasma6": Plasma6, "gnome48": Gnome48, "hyprland": Hyprland}
backend = BACKENDS[BACKEND]() if BACKEND in BACKENDS else None


def dialog(decided):
    calls.append("Dialog")
    if USER == "waits":
        waiting.append(decided)
    else:
        decided(USER == "accepts")


# -- the frontend --------------------------------------------------------------------------------

class Portal(dbus.service.Object):
    pass


class GlobalShortcuts(Portal):
    """xdg-desktop-portal, the frontend. 1.16.0 (checked on Debian 12) hands CreateSession's options
    to the backend as they are, and answers with the session handle as a string. 1.20.3 (checked on
    Debian 13) passes on only the options it knows, "shortcuts" not among them, and also answers
    with a string. 1.21, from its sources, refuses CreateSession to a program outside a sandbox
    that has not declared its application id, and answers with an object path."""

    @dbus.service.method(GS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        spoken.add(sender)
        calls.append("CreateSession %s %s" % (options.get("session_handle_token", ""),
                                              summary(plain(options.get("shortcuts", [])))))
        if FRONTEND == "1.21" and not registered.get(sender):
            raise dbus.exceptions.DBusException("An app id is required",
                                                name="org.freedesktop.portal.Error.NotAllowed")
        token = str(options["session_handle_token"])
        path = "%s/session/%s/%s" % (ROOT, sender[1:].replace(".", "_"), token)
        session = Session(path, sender, token)
        passed = dict(options) if FRONTEND == "1.16.0" else {"session_handle_token": token}
        results = dict(backend.create(session, passed))
        sessions[path] = session
        results["session_handle"] = dbus.ObjectPath(path) if FRONTEND == "1.21" else dbus.String(path)
        answer_path = request_path(sender, options["handle_token"])
        answerer(answer_path)(0, results)
        return dbus.ObjectPath(answer_path)

    @dbus.service.method(GS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        wanted = plain(shortcuts)
        calls.append("BindShortcuts %s" % summary(wanted))
        path = request_path(sender, options["handle_token"])
        sessions[str(session)].asked.update({sid: props.get("description", "") for sid, props in wanted})
        backend.bind(sessions[str(session)], wanted, answerer(path))
        return dbus.ObjectPath(path)

    @dbus.service.method(GS, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session, options, sender):
        calls.append("ListShortcuts")
        path = request_path(sender, options["handle_token"])
        answerer(path)(0, backend.listing(sessions[str(session)]))
        return dbus.ObjectPath(path)

    @dbus.service.signal(GS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(GS, signature="osta{sv}")
    def Deactivated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(GS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class Registry(Portal):
    """org.freedesktop.host.portal.Registry (1.20.3, checked): a program outside a sandbox names its
    application id before any other portal call; the frontend takes only an id with a desktop entry
    whose program exists, and fails otherwise with Error.Failed."""

    @dbus.service.method("org.freedesktop.host.portal.Registry", in_signature="sa{sv}", sender_keyword="sender")
    def Register(self, app_id, options, sender):
        calls.append("Register %s" % app_id)
        if sender in spoken:
            raise dbus.exceptions.DBusException("Connection already associated with an application ID",
                                                name="org.freedesktop.portal.Error.Failed")
        entries = KNOBS.get("desktop-entries")
        if not entries or not os.path.isfile(os.path.join(entries, "%s.desktop" % app_id)):
            raise dbus.exceptions.DBusException("Could not register app ID: App info not found for '%s'" % app_id,
                                                name="org.freedesktop.portal.Error.Failed")
        registered[sender] = str(app_id)


bases = [GlobalShortcuts] if backend is not None else []
if FRONTEND != "1.16.0":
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
        targets = [session] if session else [path for path, s in sessions.items() if s.keyed]
        for path in targets:
            options = dbus.Dictionary({"activation_token": token} if token else {}, signature="sv")
            portal.Activated(dbus.ObjectPath(path), shortcut, dbus.UInt64(backend.press_time), options)
            portal.Deactivated(dbus.ObjectPath(path), shortcut, dbus.UInt64(backend.press_time), options)

    @dbus.service.method("org.lexenta.test.FakePortal", in_signature="s")
    def Describe(self, trigger):
        for session in sessions.values():
            descriptions = {**session.asked, **{sid: d for sid, (d, _) in session.shortcuts.items()}}
            session.shortcuts = {sid: (d, trigger) for sid, d in descriptions.items()}
            session.keyed = bool(trigger) or isinstance(backend, Hyprland)
            session.describe()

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

if isinstance(backend, Plasma5):
    class Component(dbus.service.Object):
        """kglobalaccel's view of one component's shortcuts: (action, its name, component, its
        name, context, its name, active keys, default keys)."""

        def __init__(self, name):
            super().__init__(bus, "/component/" + name.replace(".", "_"))
            self.name = name

        # The reply's signature follows what is returned, so that a form of another release can be told.
        @dbus.service.method("org.kde.kglobalaccel.Component")
        def allShortcutInfos(self):
            calls.append("allShortcutInfos")
            if KGLOBALACCEL == "unreadable":
                return dbus.Array([("LexentaKey", "Ctrl+Shift+D")], signature="(ss)")
            infos = []
            for session in sessions.values():
                if backend.component(session) != self.name:
                    continue
                for sid, (description, _) in session.shortcuts.items():
                    active = [CTRL_SHIFT_D] if session.keyed else backend.none_active
                    infos.append((sid, description, self.name, self.name, "default", "Default Context",
                                  dbus.Array(active, signature="i"), dbus.Array([CTRL_SHIFT_D], signature="i")))
                break
            return dbus.Array(infos, signature="(ssssssaiai)")

    class KGlobalAccel(dbus.service.Object):
        """kglobalaccel knows a component once a session bound a key under it, or remembers one."""
        components = {}

        @dbus.service.method("org.kde.KGlobalAccel", in_signature="s", out_signature="o")
        def getComponent(self, name):
            calls.append("getComponent %s" % name)
            known = name in remembered() or any(backend.component(s) == name and s.shortcuts for s in sessions.values())
            if not known:
                raise dbus.exceptions.DBusException("The component '%s' doesn't exist." % name,
                                                    name="org.kde.kglobalaccel.NoSuchComponent")
            if name not in self.components:
                self.components[name] = Component(name)
            return dbus.ObjectPath(self.components[name].__dbus_object_path__)

    KGlobalAccel(bus, "/kglobalaccel")
    accel_name = dbus.service.BusName("org.kde.kglobalaccel", bus, do_not_queue=True)

name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
loop.run()
