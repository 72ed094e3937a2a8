"""A private GNOME session: gnome-shell headless with a virtual monitor, on session and system buses
of its own, with the desktop portal and GNOME's backend, whose global shortcuts ask the user in
gnome-control-center's dialog. Input goes through mutter's remote-desktop interface, as a remote
desktop client's does, so that keys reach the compositor, its shortcuts and then the focused
window; screenshots come from GNOME Shell. Xwayland starts on demand for X clients.

Measured against GNOME 48 (Debian 13: gnome-shell and mutter 48.7, xdg-desktop-portal-gnome 48.0,
gnome-control-center 48.4). Talking to the session needs python3-dbus and python3-gi.
"""

import itertools
import os
import pathlib
import re
import shutil
import tempfile
import time

import dbus
import dbus.mainloop.glib

from .bus_client import SessionBusClient
from .polling import HarnessTimeout, wait_until
from .processes import spawn, stop_tree
from .session_bus import bus_configuration
from .wayland import (GLOBAL_SHORTCUTS, PORTAL_FRONTEND, PORTAL_PATH, PORTAL_SERVICE, SYSTEM_SERVICES, Screenshot,
                      entry_command, install_lexenta, portal_calls, service_program, watch_portal_calls)
from .x11 import X11Control

SCREEN_SIZE = (1280, 800)
SOCKET_NAME = "wayland-lexenta"
GNOME_PORTAL_BACKEND = "org.freedesktop.impl.portal.desktop.gnome"
SHORTCUTS_DIALOG = "org.gnome.Settings.GlobalShortcutsProvider"
# What the bus may start on demand: the permission store and dconf, which the portal and the shell
# need, the program that shows GNOME's shortcuts dialog, and GNOME's portal backend, which ends
# now and then and is started again as it is in a user's session (the harness starts it first).
ACTIVATABLE_SERVICE_FILES = ("org.freedesktop.impl.portal.PermissionStore.service", "ca.desrt.dconf.service",
                             f"{SHORTCUTS_DIALOG}.service", f"{GNOME_PORTAL_BACKEND}.service")
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
# X keysyms of the keys tests press, by xdotool-like names.
KEYSYMS = {"ctrl": 0xFFE3, "shift": 0xFFE1, "alt": 0xFFE9, "return": 0xFF0D, "escape": 0xFF1B, "tab": 0xFF09,
           "space": 0x20, **{chr(c): c for c in range(ord("a"), ord("z") + 1)},
           **{chr(c): c for c in range(ord("0"), ord("9") + 1)}}
# The session's pieces beside the shell, by the service file the bus starts each from, and the
# package that brings it.
SESSION_PIECES = {f"{GNOME_PORTAL_BACKEND}.service": "xdg-desktop-portal-gnome",
                  f"{SHORTCUTS_DIALOG}.service": "gnome-control-center",
                  f"{PORTAL_FRONTEND}.service": "xdg-desktop-portal",
                  "org.freedesktop.impl.portal.PermissionStore.service": "xdg-desktop-portal",
                  "ca.desrt.dconf.service": "dconf-service"}
ANOTHER_PROGRAM = "org.lexenta.e2e.AnotherProgram"
# The dialog's Add button, the one thing of Adwaita's accent colour on the screen then, tells that
# the dialog is shown.
ACCENT_BLUE = (0x35, 0x84, 0xE4)


class GnomeDesktop(SessionBusClient):
    """Context manager owning the buses and a headless GNOME Shell. HOME is fresh, so GNOME knows no
    grant of a key from an earlier session. Lexenta is installed in the session as its package
    installs it (installed_program, with its desktop entry where the portal looks for it).
    Helper logs and screenshots go to artefacts."""

    def __init__(self, artefacts):
        self.artefacts = pathlib.Path(artefacts)
        self.env = None
        self.bus_address = None
        self.bus = None
        self.installed_program = None
        self.x11 = None
        self._installed_entry = None
        self._processes = []
        self._portal_backend = None
        self._portal_frontend = None
        self._portal_calls_log = None
        self._input = None
        self._clients = []
        self._scratch = None
        self._shell = None
        self._shot_numbers = itertools.count(1)

    # -- lifetime ----------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc_info):
        self._stop()
        return False

    def _start(self):
        missing = sorted({package for name, package in SESSION_PIECES.items() if not (SYSTEM_SERVICES / name).exists()})
        if missing:
            raise AssertionError(f"GNOME's session lacks {', '.join(missing)} (no service file in {SYSTEM_SERVICES}); "
                                 "scripts/setup.sh test installs what the tests need")
        self.artefacts.mkdir(parents=True, exist_ok=True)
        self._scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-gnome-"))
        home, runtime = self._scratch / "home", self._scratch / "run"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        self.installed_program, self._installed_entry = install_lexenta(self._scratch / "prefix")
        # Another program the portal knows by name, for a test to bind a key as it would.
        (self._scratch / "prefix/share/applications" / f"{ANOTHER_PROGRAM}.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Another program\nExec=/bin/true\n")
        base_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_TYPE": "wayland",
            "XDG_DATA_DIRS": f"{self._scratch / 'prefix/share'}:/usr/local/share:/usr/share",
            "NO_AT_BRIDGE": "1",
        }
        # gnome-shell wants a system bus; one of its own keeps the machine's out of the test.
        base_env["DBUS_SYSTEM_BUS_ADDRESS"] = self._start_bus(base_env, "system", [])
        # The dialog's program reads the session type and displays from the bus's environment.
        self.bus_address = self._start_bus(base_env, "session", ACTIVATABLE_SERVICE_FILES)
        base_env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.bus = dbus.bus.BusConnection(self.bus_address, mainloop=dbus.mainloop.glib.DBusGMainLoop())
        # GNOME Shell takes screenshots only for callers that own a name it trusts.
        self.bus.request_name("org.gnome.Screenshot")
        self._shell = self.spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                  f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}", "--wayland-display", SOCKET_NAME],
                                 "gnome-shell", env=base_env)
        for name in ("org.gnome.Shell", REMOTE_DESKTOP, "org.gnome.Shell.Screenshot"):
            self.wait(lambda name=name: self._shell.poll() is None and self.has_name(name), 60, f"{name} on the bus")
        displays = {"WAYLAND_DISPLAY": str(runtime / SOCKET_NAME), **self._xwayland(runtime)}
        self.env = {**base_env, **displays}
        self.x11 = X11Control(self.env, on_timeout=self.capture_failure)
        self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").UpdateActivationEnvironment(
            displays, dbus_interface="org.freedesktop.DBus")
        self._leave_overview()
        self._start_input()
        self._portal_calls_log = watch_portal_calls(self.spawn, self.bus_address, self.artefacts)
        self.start_portal()

    def _start_bus(self, env, kind, service_files):
        folder = self._scratch / f"{kind}-services"
        folder.mkdir()
        for name in service_files:
            shutil.copy(SYSTEM_SERVICES / name, folder / name)
        socket = self._scratch / f"{kind}-bus"
        config = self._scratch / f"{kind}-bus.conf"
        config.write_text(bus_configuration(f"unix:path={socket}", folder).replace(
            "<type>session</type>", f"<type>{kind}</type>"))
        process = self.spawn(["dbus-daemon", "--nofork", f"--config-file={config}"], f"{kind}-bus", env=env)
        wait_until(lambda: socket.exists() or process.poll() is not None, 20, f"the {kind} bus to listen")
        return f"unix:path={socket}"

    def _xwayland(self, runtime):
        """The X display the shell keeps for Xwayland, which it starts when an X client comes, and
        the authority file X clients need there."""
        def reserved():
            numbers = sorted(int(m.group(1)) for lock in pathlib.Path("/tmp").glob(".X*-lock")
                             if (m := re.fullmatch(r"\.X(\d+)-lock", lock.name))
                             and lock.read_text().strip() == str(self._shell.pid))
            authority = sorted(runtime.glob(".mutter-Xwaylandauth.*"))
            return numbers and authority and {"DISPLAY": f":{numbers[0]}", "XAUTHORITY": str(authority[0])}
        return self.wait(reserved, 30, "the shell to reserve an X display")

    def _overview_active(self):
        return bool(self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                              "org.gnome.Shell", "OverviewActive"))

    def _leave_overview(self):
        """The shell opens the overview, over every window, once it has started up; a user's first
        key leaves it, as this does. The overview opens in the shell's start-up animation, and one
        left before that animation has ended leaves the shell in a state in which no global
        shortcut fires (in about half the sessions, GNOME Shell 48.7), so the screen has to have
        come to rest first."""
        self.wait(self._overview_active, 30, "the shell to open its overview at start")
        self._wait_for_screen_at_rest("the shell's start-up animation to end")
        self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set", "org.gnome.Shell",
                  "OverviewActive", dbus.Boolean(False, variant_level=1))
        self.wait(lambda: not self._overview_active(), 10, "the shell to leave its overview")

    def _wait_for_screen_at_rest(self, what):
        """Until three screenshots, each a moment after the last, are alike: a shell kept from
        drawing for a moment by a busy machine may show one frame twice."""
        shots = []

        def at_rest():
            shots[:] = [*shots[-2:], self.capture_screen().data]
            if len(shots) == 3 and shots[0] == shots[1] == shots[2]:
                return True
            time.sleep(0.1)
            return False
        self.wait(at_rest, 30, what)

    def _start_input(self):
        """One remote-desktop session for the desktop's life: its virtual keyboard comes once, and
        the first key of a new device is lost, so a harmless one goes first."""
        path = self.call(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP, "CreateSession")
        self._input = dbus.Interface(self.bus.get_object(REMOTE_DESKTOP, path), f"{REMOTE_DESKTOP}.Session")
        self._input.Start()
        self._keysym(KEYSYMS["shift"], True)
        self._keysym(KEYSYMS["shift"], False)
        time.sleep(0.2)

    def _stop(self):
        for client in self._clients:
            client.close()
        self._clients.clear()
        if self.bus is not None:
            self.bus.close()
            self.bus = None
        for process in reversed(self._processes):
            stop_tree(process)
        self._processes.clear()
        if self._scratch is not None:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    # -- the portal --------------------------------------------------------------------------

    def start_portal(self):
        """GNOME's portal backend, then the portal, as the session starts them (again, after
        stop_portal); returns once the portal offers GlobalShortcuts."""
        if self._portal_frontend is not None:
            raise RuntimeError("the portal already runs")
        if self._portal_backend is None:
            self._portal_backend = self.spawn(service_program(GNOME_PORTAL_BACKEND), "portal-gnome")
            self.wait_for_name(GNOME_PORTAL_BACKEND, 30)
        self._portal_frontend = self.spawn(service_program(PORTAL_FRONTEND), "portal-frontend")
        self.wait_for_name(PORTAL_FRONTEND, 30)
        self.wait(lambda: GLOBAL_SHORTCUTS in self.portal_interfaces(), 30, "the portal to offer GlobalShortcuts")

    def stop_portal(self):
        """The portal ends, with GNOME's backend, as when the session's portal services restart.
        (The backend alone keeps the sessions of a portal that ended, and gives a key's presses to
        the first session bound to it: a portal restarted without it leaves the key with a
        session nobody hears.)"""
        for process, name in ((self._portal_frontend, PORTAL_FRONTEND), (self._portal_backend, GNOME_PORTAL_BACKEND)):
            self.forget(process)
            self.wait(lambda name=name: not self.has_name(name), 10, f"{name} to leave the bus")
        self._portal_frontend = self._portal_backend = None

    def restart_portal(self):
        self.stop_portal()
        self.start_portal()

    def portal_interfaces(self):
        xml = str(self.bus.get_object(PORTAL_SERVICE, PORTAL_PATH).Introspect(
            dbus_interface="org.freedesktop.DBus.Introspectable", timeout=60))
        return {line.split('"')[1] for line in xml.splitlines() if line.strip().startswith("<interface name=")}

    def portal_calls(self):
        """The portal's methods programs called, in order: [(sender, member)]."""
        return portal_calls(self._portal_calls_log)

    def installed_command(self):
        return entry_command(self._installed_entry)

    def keys_described(self):
        """How often GNOME described a key it gave to a program (ShortcutsChanged): after the
        dialog's Add, or at once for a key it remembers."""
        return sum(1 for _, member in portal_calls(self._portal_calls_log, "signal") if member == "ShortcutsChanged")

    def wait_for_key_described(self, count, timeout=30):
        self.wait(lambda: self.keys_described() >= count, timeout, f"GNOME to describe a key ({count} in all)")

    def bind_shortcut_elsewhere(self, trigger):
        """Another program, known to the portal by its desktop entry, binds trigger; GNOME's dialog
        then asks, and the caller answers it. Returns the list its presses are added to."""
        client = dbus.bus.BusConnection(self.bus_address, mainloop=dbus.mainloop.glib.DBusGMainLoop())
        self._clients.append(client)
        portal = client.get_object(PORTAL_SERVICE, PORTAL_PATH)
        dbus.Interface(portal, "org.freedesktop.host.portal.Registry").Register(ANOTHER_PROGRAM, {})
        shortcuts = dbus.Array([dbus.Struct(("show", {"description": dbus.String("Another program's window"),
                                                      "preferred_trigger": dbus.String(trigger)}), signature="sa{sv}")],
                               signature="(sa{sv})")
        sender = client.get_unique_name()[1:].replace(".", "_")
        answers = []
        client.add_signal_receiver(lambda code, results: answers.append(results), "Response",
                                   "org.freedesktop.portal.Request", PORTAL_SERVICE,
                                   f"{PORTAL_PATH}/request/{sender}/another_create")
        shortcuts_portal = dbus.Interface(portal, GLOBAL_SHORTCUTS)
        shortcuts_portal.CreateSession({"handle_token": "another_create", "session_handle_token": "another"})
        self.wait(lambda: self.pump() or answers, 20, "the other program's session")
        session = dbus.ObjectPath(answers[0]["session_handle"])
        pressed = []
        client.add_signal_receiver(lambda path, shortcut, timestamp, options: pressed.append(str(shortcut))
                                   if path == session else None, "Activated", GLOBAL_SHORTCUTS, PORTAL_SERVICE,
                                   PORTAL_PATH)
        shortcuts_portal.BindShortcuts(session, shortcuts, "", {"handle_token": "another_bind"})
        return pressed

    def answer_shortcuts_dialog(self, add):
        """Add or Cancel in GNOME's dialog once it is painted, from the keyboard as a user may
        (Alt+A is Add's access key, Escape cancels), and returns once it has gone. (The pointer of
        a remote desktop moves only relatively, and the shell speeds it up by how fast it moves, so
        a click's place depends on the machine's pace.)"""
        self.wait(lambda: self.capture_screen().find_button(ACCENT_BLUE), 30, "GNOME's Add Keyboard Shortcuts dialog")
        # A key that comes before the dialog has the focus is lost; an answer that had no effect is
        # given again.
        for _ in range(5):
            self.key("alt+a" if add else "escape")
            try:
                wait_until(lambda: self.capture_screen().find_button(ACCENT_BLUE) is None, 3, "GNOME's dialog to close")
                return
            except HarnessTimeout:
                continue
        self.wait(lambda: self.capture_screen().find_button(ACCENT_BLUE) is None, 1, "GNOME's dialog to close")

    # -- helpers started on this desktop -----------------------------------------------------

    def spawn(self, argv, log_name, env=None, pass_fds=()):
        with open(self.artefacts / f"{log_name}.log", "ab") as log:
            process = spawn(argv, env if env is not None else self.env, stdout=log, stderr=log, pass_fds=pass_fds)
        self._processes.append(process)
        return process

    def forget(self, process):
        stop_tree(process)
        if process in self._processes:
            self._processes.remove(process)

    def program_environment(self, folder):
        """What a program started in this session gets besides its own HOME: the buses and
        displays, and no platform choice, as in a user's GNOME session."""
        return {key: self.env[key] for key in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY", "XDG_SESSION_TYPE",
                                               "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS",
                                               "XDG_DATA_DIRS")} | {"QT_QPA_PLATFORM": None}

    def wait(self, condition, timeout, what):
        return wait_until(condition, timeout, what, on_timeout=self.capture_failure)

    # -- input -------------------------------------------------------------------------------

    def _keysym(self, keysym, pressed):
        self._input.NotifyKeyboardKeysym(dbus.UInt32(keysym), dbus.Boolean(pressed))

    def key(self, *combinations):
        """Press key combinations such as 'ctrl+shift+d' as a keyboard would: they go to the
        compositor, its shortcuts, and then whatever window has the focus."""
        for combination in combinations:
            keys = [KEYSYMS[name.lower()] for name in combination.split("+")]
            for keysym in keys:
                self._keysym(keysym, True)
            for keysym in reversed(keys):
                self._keysym(keysym, False)
            time.sleep(0.03)

    def type_text(self, text):
        self.key(*(f"shift+{c.lower()}" if c.isupper() else c for c in text))

    # -- evidence ----------------------------------------------------------------------------

    def capture_screen(self):
        path = self._scratch / "screen.png"
        success, _ = self.call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                               "Screenshot", False, False, str(path))
        if not success:
            raise RuntimeError("GNOME Shell took no screenshot")
        return Screenshot.from_png(path)

    def pixel_colour(self, x, y):
        return self.capture_screen().pixel(x, y)

    def screenshot(self, name):
        return self.capture_screen().save_png(self.artefacts / f"{next(self._shot_numbers):02d}-{name}.png")

    def capture_failure(self, message, name="timeout"):
        try:
            return f"screenshot {self.screenshot(name)}"
        except Exception as error:
            return f"no screenshot ({error})"
