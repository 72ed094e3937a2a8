"""A private Wayland desktop: KWin nested in an Xvfb of its own, with Xwayland, on a session bus of
its own, with the desktop portal, KDE's portal backend, KWin's global shortcuts and kded's tray
watcher. The same code drives Plasma 5.27 (Debian 12) and Plasma 6 (Debian 13).

Talking to the session needs python3-dbus and python3-gi, which only the system's /usr/bin/python3
has; CTest runs these test files with it.
"""

import dataclasses
import functools
import itertools
import json
import os
import pathlib
import re
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

import dbus
import dbus.mainloop.glib
import dbus.service

from .bus_client import SessionBusClient
from .desktop import start_x_server
from .polling import HarnessTimeout, wait_until
from .processes import spawn, stop_tree
from .program import built_program
from .session_bus import bus_configuration
from .x11 import Rect

SCREEN_SIZE = (1280, 1024)
SOCKET_NAME = "wayland-lexenta"
HERE = pathlib.Path(__file__).resolve().parent

# What the session offers programs that look for the desktop portal.
PORTAL_WITH_SHORTCUTS = "global shortcuts"
PORTAL_WITHOUT_SHORTCUTS = "portal without global shortcuts"
NO_PORTAL = "no portal"

PORTAL_SERVICE = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
GLOBAL_SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
KDE_PORTAL_FILE = pathlib.Path("/usr/share/xdg-desktop-portal/portals/kde.portal")
SYSTEM_SERVICES = pathlib.Path("/usr/share/dbus-1/services")
# The bus may start these on demand; everything else a program asks for is simply not there. The
# portal and its backend are started by hand once the displays are known: KWin 6 asks for the
# portal as it starts, before it could tell a backend where its displays are.
ACTIVATABLE_SERVICE_FILES = ("org.freedesktop.impl.portal.PermissionStore.service",)
PORTAL_FRONTEND = "org.freedesktop.portal.Desktop"
KDE_PORTAL_BACKEND = "org.freedesktop.impl.portal.desktop.kde"
WATCHER = ("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
WATCHER_INTERFACE = "org.kde.StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"

# KWin starts this once Wayland and Xwayland are up, with both displays in its environment.
SESSION_SCRIPT = """#!/bin/sh
printf 'WAYLAND_DISPLAY=%s\\nDISPLAY=%s\\n' "$WAYLAND_DISPLAY" "$DISPLAY" > "$0.env.partial"
mv "$0.env.partial" "$0.env"
exec sleep infinity
"""

KCONF_UPDATES = pathlib.Path("/usr/share/kconf_update")

# KWin grants its fake-input protocol only to a program whose desktop entry names it by path.
INPUT_DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name=Lexenta test input
NoDisplay=true
Exec={program}
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
"""

# evdev key codes (linux/input-event-codes.h) of the keys tests press, by xdotool-like names.
KEY_CODES = {
    "escape": 1, "tab": 15, "return": 28, "ctrl": 29, "shift": 42, "alt": 56, "space": 57, "f4": 62,
    **{letter: code for letter, code in zip("qwertyuiop", range(16, 26))},
    **{letter: code for letter, code in zip("asdfghjkl", range(30, 39))},
    **{letter: code for letter, code in zip("zxcvbnm", range(44, 51))},
    **{digit: code for digit, code in zip("1234567890", range(2, 12))},
}
BUTTON_LEFT = 0x110


def service_program(name):
    """The program a service file of the system's starts for name."""
    for line in (SYSTEM_SERVICES / f"{name}.service").read_text().splitlines():
        if line.startswith("Exec="):
            return line[len("Exec="):].split()
    raise RuntimeError(f"no Exec line in the service file of {name}")


@functools.cache
def plasma_release():
    """KWin's major version: 5 on Debian 12, 6 on Debian 13. The installed kwin_wayland carries a
    file capability a container may not grant, so a copy runs instead."""
    with tempfile.TemporaryDirectory() as folder:
        kwin = pathlib.Path(folder) / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        output = subprocess.run([str(kwin), "--version"], capture_output=True, text=True, timeout=30).stdout
    match = re.search(r"(\d+)\.\d+", output)
    if not match:
        raise RuntimeError(f"kwin_wayland --version said {output!r}")
    return int(match.group(1))


def desktop_entry():
    """The program's desktop entry as the build makes it, which CTest names in LEXENTA_DESKTOP_ENTRY."""
    path = os.environ.get("LEXENTA_DESKTOP_ENTRY")
    if not path:
        raise RuntimeError("LEXENTA_DESKTOP_ENTRY is not set; run the e2e tests through ctest")
    return pathlib.Path(path)


def input_program():
    """The fake-input tool CTest names in LEXENTA_E2E_WAYLAND_INPUT."""
    path = os.environ.get("LEXENTA_E2E_WAYLAND_INPUT")
    if not path:
        raise RuntimeError("LEXENTA_E2E_WAYLAND_INPUT is not set; run the e2e tests through ctest")
    return pathlib.Path(path).resolve()


def chord_codes(combination):
    """'ctrl+shift+d' as the fake-input tool's step '29+42+32'."""
    try:
        return "+".join(str(KEY_CODES[name.lower()]) for name in combination.split("+"))
    except KeyError as error:
        raise ValueError(f"no key code for {error.args[0]!r} in {combination!r}") from None


def install_lexenta(prefix):
    """Lexenta as its package lays it out, under prefix: the program in bin, its desktop entry in
    share/applications naming the program there. Returns both paths."""
    (prefix / "bin").mkdir(parents=True)
    (prefix / "share/applications").mkdir(parents=True)
    program = prefix / "bin/lexenta"
    shutil.copy2(built_program(), program)
    entry = desktop_entry()
    text = re.sub(r"^(Exec|TryExec)=\S+", lambda m: f"{m.group(1)}={program}", entry.read_text(), flags=re.MULTILINE)
    installed_entry = prefix / "share/applications" / entry.name
    installed_entry.write_text(text)
    return program, installed_entry


def entry_command(entry):
    """The command a desktop entry starts, as a launcher reads its Exec line."""
    exec_line = re.search(r"^Exec=(.*)$", entry.read_text(), flags=re.MULTILINE).group(1)
    return [word for word in shlex.split(exec_line) if not re.fullmatch(r"%[a-zA-Z]", word)]


def watch_portal_calls(spawn_logged, bus_address, artefacts):
    """dbus-monitor recording the portal calls programs make on the bus, and the portal's signals,
    which it sends to the session's owner alone; returns its log."""
    spawn_logged(["dbus-monitor", "--address", bus_address, f"type='method_call',interface='{GLOBAL_SHORTCUTS}'",
                  "type='method_call',interface='org.freedesktop.host.portal.Registry'",
                  f"type='signal',interface='{GLOBAL_SHORTCUTS}'"], "portal-calls")
    return artefacts / "portal-calls.log"


def portal_calls(log, kind="method call"):
    """What watch_portal_calls recorded of kind ("method call" or "signal"): [(sender, member)] of
    calls, [(destination, member)] of signals, in order."""
    if log is None or not log.exists():
        return []
    party = "sender" if kind == "method call" else "destination"
    return re.findall(rf"^{kind} .*?{party}=(\S+) .*?member=(\w+)$", log.read_text(), flags=re.MULTILINE)


@dataclasses.dataclass(frozen=True)
class KWinWindow:
    """One of KWin's windows as its script sees it; id stays the same while the window exists."""
    id: str
    caption: str
    resource_class: str
    pid: int
    frame: Rect
    client: Rect
    active: bool
    stacking: int
    minimized: bool
    skip_taskbar: bool
    x11: bool

    @classmethod
    def from_report(cls, entry):
        # KWin tells windows of the same title apart by numbering the later ones ("Lexenta <2>"),
        # and ends the number with a left-to-right mark.
        caption = re.sub(r" <\d+>\u200e?$", "", entry["caption"])
        return cls(entry["id"], caption, entry["resourceClass"], int(entry["pid"]),
                   Rect(*(int(v) for v in entry["frame"])), Rect(*(int(v) for v in entry["client"])),
                   bool(entry["active"]), int(entry["stacking"]), bool(entry["minimized"]), bool(entry["skipTaskbar"]), bool(entry["x11"]))


@dataclasses.dataclass(frozen=True)
class MenuEntry:
    """One entry of a tray menu as com.canonical.dbusmenu describes it."""
    id: int
    label: str
    enabled: bool
    visible: bool
    separator: bool
    properties: dict


class Screenshot:
    """The whole screen as the compositor showed it: red, green, blue bytes, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def from_png(cls, path):
        """A PNG file's pixels, through ImageMagick."""
        completed = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], capture_output=True, timeout=60,
                                   check=True)
        # The header's last field ends with one blank; the pixels follow at once.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", completed.stdout)
        if not header:
            raise RuntimeError(f"convert made no PPM of {path}")
        return cls(int(header.group(1)), int(header.group(2)), completed.stdout[header.end():])

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise ValueError(f"{x},{y} lies outside the {self.width}x{self.height} screen")
        offset = 3 * (y * self.width + x)
        return tuple(self.data[offset:offset + 3])

    def find_button(self, colour):
        """The centre of a flat button of exactly colour, its label of another: the rows where the
        colour spans 30 to 150 pixels, ten or more of them, 20 to 50 such rows one below the other;
        None when there is none."""
        wanted = bytes(colour)
        rows = {}  # row -> [first x, last x, how many] of the colour there
        start = 0
        while (index := self.data.find(wanted, start)) >= 0:
            if index % 3:
                start = index + 1
                continue
            start = index + 3
            y, x = divmod(index // 3, self.width)
            row = rows.setdefault(y, [x, x, 0])
            row[1] = x
            row[2] += 1
        button_rows = sorted(y for y, (first, last, count) in rows.items() if 30 <= last - first + 1 <= 150 and count >= 10)
        bands = [[]]
        for y in button_rows:
            if bands[-1] and y != bands[-1][-1] + 1:
                bands.append([])
            bands[-1].append(y)
        for band in bands:
            if 20 <= len(band) <= 50:
                first = min(rows[y][0] for y in band)
                last = max(rows[y][1] for y in band)
                return ((first + last) // 2, (band[0] + band[-1]) // 2)
        return None

    def save_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            rows += self.data[3 * y * self.width:3 * (y + 1) * self.width]

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                         + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
        return path


class _KWinReports(dbus.service.Object):
    """Where the window-listing script calls back."""

    def __init__(self, connection, path):
        super().__init__(connection, path)
        self.reports = {}

    @dbus.service.method("org.lexenta.E2E.KWinReport", in_signature="ss")
    def Report(self, token, text):
        self.reports[str(token)] = str(text)


class TrayItem:
    """A StatusNotifierItem as the tray host sees it: its properties, its Activate, its menu."""

    def __init__(self, bus, service, path):
        self.bus, self.service, self.path = bus, service, path
        self._object = bus.get_object(service, path)

    @property
    def pid(self):
        return int(self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                   .GetConnectionUnixProcessID(self.service, dbus_interface="org.freedesktop.DBus"))

    def properties(self):
        values = self._object.GetAll(ITEM_INTERFACE, dbus_interface=PROPERTIES)
        return {str(name): value for name, value in values.items()}

    def activate(self, x=10, y=10):
        """A left click on the icon, as a panel reports it."""
        self._object.Activate(x, y, dbus_interface=ITEM_INTERFACE)

    def _menu(self):
        return self.bus.get_object(self.service, str(self.properties()["Menu"]))

    def menu_entries(self):
        """The menu's top-level entries, top to bottom."""
        menu = self._menu()
        menu.AboutToShow(0, dbus_interface=MENU_INTERFACE)
        _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU_INTERFACE)
        entries = []
        for child in layout[2]:
            entry_id, properties = int(child[0]), {str(k): v for k, v in child[1].items()}
            entries.append(MenuEntry(entry_id, str(properties.get("label", "")), bool(properties.get("enabled", True)),
                                     bool(properties.get("visible", True)),
                                     str(properties.get("type", "standard")) == "separator", properties))
        return entries

    def click(self, label):
        """Clicks the entry whose label, without its access-key mark (dbusmenu's "_"), is label."""
        for entry in self.menu_entries():
            if entry.label.replace("_", "") == label:
                self._menu().Event(entry.id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0),
                                   dbus_interface=MENU_INTERFACE)
                return
        raise AssertionError(f"no menu entry {label!r} in {[e.label for e in self.menu_entries()]}")


class WaylandDesktop(SessionBusClient):
    """Context manager owning a private session bus and a KWin Wayland session with Xwayland, KWin
    nested in an Xvfb of its own, whose screen is KWin's: its pixels are what KWin composited,
    Wayland and X windows alike (KWin 6 offers no screenshots when it composites in software).

    portal is PORTAL_WITH_SHORTCUTS, PORTAL_WITHOUT_SHORTCUTS (the portal, with a backend that
    offers no GlobalShortcuts, like older GNOME's) or NO_PORTAL; with tray, kded's watcher and a
    tray host run from the start (start_tray and stop_tray change that later). With installed,
    Lexenta is installed in the session as its package installs it, its desktop entry where the
    desktop looks for it (installed_program). HOME is fresh, so no shortcut binding survives from
    an earlier session. Helper logs and screenshots go to artefacts, which a test may point
    elsewhere between cases.
    """

    def __init__(self, artefacts, portal=PORTAL_WITH_SHORTCUTS, tray=True, input_programs=(), installed=False):
        self.artefacts = pathlib.Path(artefacts)
        # Besides the harness's own input tool, programs (a benchmark's) that press keys themselves.
        self.input_programs = [input_program(), *(pathlib.Path(p).resolve() for p in input_programs)]
        self.portal = portal
        self.with_tray = tray
        self.installed = installed
        self.installed_program = None
        self._installed_entry = None
        self.env = None
        self.bus_address = None
        self.bus = None
        self._processes = []
        self._tray_processes = []
        self._portal_backend = None
        self._portal_frontend = None
        self._portal_calls_log = None
        self._outer_display = None
        self._scratch = None
        self._reports = None
        self._tokens = itertools.count(1)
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
        self.artefacts.mkdir(parents=True, exist_ok=True)
        self._scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-wayland-"))
        home, runtime = self._scratch / "home", self._scratch / "run"
        (home / ".local/share/applications").mkdir(parents=True)
        runtime.mkdir(mode=0o700)
        for number, program in enumerate(self.input_programs):
            (home / f".local/share/applications/lexenta-e2e-input-{number}.desktop").write_text(
                INPUT_DESKTOP_ENTRY.format(program=program))
        (home / ".config").mkdir()
        (home / ".config/kconf_updaterc").write_text(_configuration_updates_done())
        base_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CURRENT_DESKTOP": "KDE",
            "KDE_SESSION_VERSION": str(plasma_release()),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_DESKTOP_PORTAL_DIR": str(self._portal_definitions()),
            "XDG_DATA_DIRS": ":".join([*self._install_program(), "/usr/local/share", "/usr/share"]),
            "NO_AT_BRIDGE": "1",
        }
        self.bus_address = self._start_bus(base_env)
        base_env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.bus = dbus.bus.BusConnection(self.bus_address, mainloop=dbus.mainloop.glib.DBusGMainLoop())
        self._reports = _KWinReports(self.bus, "/KWinReport")
        self._outer_display = start_x_server(self.spawn, SCREEN_SIZE, self.artefacts)
        displays = self._start_kwin(base_env)
        # Named by its path, the display stays reachable for programs with a runtime folder of their own.
        displays["WAYLAND_DISPLAY"] = str(runtime / displays["WAYLAND_DISPLAY"])
        self.env = {**base_env, **displays}
        # Services the bus starts later need the displays; kded's first run hangs on services
        # started without them.
        self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").UpdateActivationEnvironment(
            {**displays, "QT_QPA_PLATFORM": "wayland"}, dbus_interface="org.freedesktop.DBus")
        self.wait_for_name("org.kde.kglobalaccel", 20)
        if self.portal != NO_PORTAL:
            self._watch_portal_calls()
            self.start_portal()
        if self.with_tray:
            self.start_tray()

    def _install_program(self):
        """With installed, Lexenta as its package lays it out (install_lexenta); returns the data
        folders to add for it."""
        if not self.installed:
            return []
        self.installed_program, self._installed_entry = install_lexenta(self._scratch / "prefix")
        return [str(self._scratch / "prefix/share")]

    def installed_command(self):
        return entry_command(self._installed_entry)

    def _portal_definitions(self):
        # The portal finds its backends in this folder. The KDE backend offers GlobalShortcuts; the
        # same backend declared without it stands for a desktop whose portal has none.
        folder = self._scratch / "portals"
        folder.mkdir()
        definition = KDE_PORTAL_FILE.read_text()
        if self.portal == PORTAL_WITHOUT_SHORTCUTS:
            definition = definition.replace(";org.freedesktop.impl.portal.GlobalShortcuts", "")
            definition = definition.replace("org.freedesktop.impl.portal.GlobalShortcuts;", "")
        (folder / "kde.portal").write_text(definition)
        return folder

    def _start_bus(self, env):
        services = self._scratch / "services"
        services.mkdir()
        if self.portal != NO_PORTAL:
            for name in ACTIVATABLE_SERVICE_FILES:
                shutil.copy(SYSTEM_SERVICES / name, services / name)
        config = self._scratch / "bus.conf"
        config.write_text(bus_configuration(f"unix:dir={self._scratch}", services,
                                            '<limit name="service_start_timeout">60000</limit>'))
        read_end, write_end = os.pipe()
        try:
            bus = self.spawn(["dbus-daemon", "--nofork", f"--config-file={config}",
                              f"--print-address={write_end}"], "dbus-daemon", env=env, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            return self._read_line(read_end, bus, "dbus-daemon")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def _read_line(self, read_end, process, name, timeout=20):
        received = b""
        deadline = time.monotonic() + timeout
        while not received.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            chunk = os.read(read_end, 256) if ready else b""
            if not chunk:
                state = "exited" if process.poll() is not None else "did not answer"
                raise HarnessTimeout(f"{name} {state} before giving its address; see {self.artefacts}/{name}.log")
            received += chunk
        return received.decode().strip()

    def _start_kwin(self, env):
        # The installed kwin_wayland carries a file capability a container may not grant; a copy
        # has none and runs.
        kwin = self._scratch / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        session = self._scratch / "session.sh"
        session.write_text(SESSION_SCRIPT)
        session.chmod(0o755)
        process = self.spawn([str(kwin), "--x11-display", self._outer_display, "--xwayland", "--no-lockscreen",
                              "--socket", SOCKET_NAME, "--width", str(SCREEN_SIZE[0]), "--height", str(SCREEN_SIZE[1]),
                              "--exit-with-session", str(session)], "kwin",
                             # KWin 6 grants fake input only to programs its service database
                             # knows, which a fresh HOME's desktop entries never reach.
                             env={**env, "DISPLAY": self._outer_display, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"})
        report = pathlib.Path(f"{session}.env")

        def displays():
            if process.poll() is not None:
                raise AssertionError(f"KWin exited with code {process.returncode}; see {self.artefacts}/kwin.log")
            return report.exists() and dict(line.split("=", 1) for line in report.read_text().split())
        return wait_until(displays, 30, "KWin to start Wayland and Xwayland", on_timeout=self.capture_failure)

    def start_portal(self):
        """The desktop's portal backend, then the portal, each with a log of its own, as the
        session starts them (again, after stop_portal); returns once the portal answers."""
        if self._portal_frontend is not None:
            raise RuntimeError("the portal already runs")
        if self._portal_backend is None:
            self._portal_backend = self.spawn(service_program(KDE_PORTAL_BACKEND), "portal-kde",
                                              env={**self.env, "QT_QPA_PLATFORM": "wayland"})
            self.wait_for_name(KDE_PORTAL_BACKEND, 30)
        self._portal_frontend = self.spawn(service_program(PORTAL_FRONTEND), "portal-frontend")
        self.wait_for_name(PORTAL_FRONTEND, 30)
        if self.portal == PORTAL_WITH_SHORTCUTS:
            self.wait(lambda: GLOBAL_SHORTCUTS in self.portal_interfaces(), 30, "the portal to offer GlobalShortcuts")

    def stop_portal(self):
        """The portal ends, as when it crashes or its service restarts; the desktop's backend
        goes on."""
        self.forget(self._portal_frontend)
        self._portal_frontend = None
        self.wait(lambda: not self.has_name(PORTAL_FRONTEND), 10, "the portal to leave the bus")

    def restart_portal(self):
        self.stop_portal()
        self.start_portal()

    def _watch_portal_calls(self):
        self._portal_calls_log = watch_portal_calls(self.spawn, self.bus_address, self.artefacts)

    def portal_calls(self):
        """The portal's methods programs called, in order: [(sender, member)]."""
        return portal_calls(self._portal_calls_log)

    def _stop(self):
        self.stop_tray(missing_ok=True)
        self._portal_backend = self._portal_frontend = None
        if self.bus is not None:
            self.bus.close()
            self.bus = None
        for process in reversed(self._processes):
            stop_tree(process)
        self._processes.clear()
        if self._scratch is not None:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    # -- helpers started on this desktop -----------------------------------------------------

    def spawn(self, argv, log_name, env=None, pass_fds=()):
        """Start a program in this session, logging to artefacts/<log_name>.log; it is stopped
        when the desktop closes."""
        with open(self.artefacts / f"{log_name}.log", "ab") as log:
            process = spawn(argv, env if env is not None else self.env, stdout=log, stderr=log,
                            pass_fds=pass_fds)
        self._processes.append(process)
        return process

    def forget(self, process):
        """Stop a helper started with spawn before the desktop closes."""
        stop_tree(process)
        if process in self._processes:
            self._processes.remove(process)

    def program_environment(self, folder):
        """What a program started on this desktop gets besides its own HOME: the session's bus and
        displays, and no platform choice, as in a user's Wayland session."""
        return {
            "WAYLAND_DISPLAY": self.env["WAYLAND_DISPLAY"], "DISPLAY": self.env["DISPLAY"],
            "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE",
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address, "QT_QPA_PLATFORM": None,
        }

    def wait(self, condition, timeout, what):
        return wait_until(condition, timeout, what, on_timeout=self.capture_failure)

    # -- the session bus ---------------------------------------------------------------------

    def owner_pid(self, name):
        """The process that owns a bus name."""
        return int(self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                   .GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus"))

    def portal_interfaces(self):
        """The interfaces the portal exports on its desktop object."""
        xml = str(self.bus.get_object(PORTAL_SERVICE, PORTAL_PATH).Introspect(
            dbus_interface="org.freedesktop.DBus.Introspectable", timeout=60))
        return {line.split('"')[1] for line in xml.splitlines() if line.strip().startswith("<interface name=")}

    def _portal_request(self, method, *arguments, token, options):
        """A GlobalShortcuts call from the test's own connection, answered through its Request's
        Response, which is listened for before the call; returns (code, results)."""
        sender = self.bus.get_unique_name()[1:].replace(".", "_")
        path = f"{PORTAL_PATH}/request/{sender}/{token}"
        answers = []
        match = self.bus.add_signal_receiver(lambda code, results: answers.append((int(code), results)), "Response",
                                             "org.freedesktop.portal.Request", PORTAL_SERVICE, path)
        try:
            getattr(dbus.Interface(self.bus.get_object(PORTAL_SERVICE, PORTAL_PATH), GLOBAL_SHORTCUTS), method)(
                *arguments, {**options, "handle_token": token}, timeout=60)
            deadline = time.monotonic() + 30
            while not answers:
                if time.monotonic() > deadline:
                    raise HarnessTimeout(f"the portal did not answer {method} within 30 s")
                self.pump(0.01)
        finally:
            match.remove()
        return answers[0]

    def bind_shortcut_elsewhere(self, trigger, session_token="another_program"):
        """Another program of the session binds trigger through the portal under a session of its
        own, as Plasma 5.27 takes it: in CreateSession and BindShortcuts. Returns the ids of its
        shortcuts that the portal reports pressed, as they come."""
        shortcuts = dbus.Array([dbus.Struct(("show", {"description": dbus.String("Another program's window"),
                                                      "preferred_trigger": dbus.String(trigger)}), signature="sa{sv}")],
                               signature="(sa{sv})")
        code, results = self._portal_request("CreateSession", token=f"{session_token}_create",
                                             options={"session_handle_token": session_token, "shortcuts": shortcuts})
        if code != 0:
            raise AssertionError(f"the other program's session was refused ({code})")
        session = str(results["session_handle"])
        self._portal_request("BindShortcuts", dbus.ObjectPath(session), shortcuts, "", token=f"{session_token}_bind",
                             options={})
        pressed = []
        self.bus.add_signal_receiver(lambda path, shortcut, timestamp, options: pressed.append(str(shortcut))
                                     if str(path) == session else None,
                                     "Activated", GLOBAL_SHORTCUTS, PORTAL_SERVICE, PORTAL_PATH)
        return pressed

    def portal_component(self, app_id=""):
        """The name kglobalaccel keeps a portal client's keys under, for the client's session named
        lexenta: Plasma 6 names it after the app id the client declared (app_id), else after the
        session; Plasma 5.27's portal takes no declaration."""
        if plasma_release() < 6:
            return "lexenta"
        return app_id or "token_lexenta"

    def active_keys(self, component, shortcut):
        """The keys kglobalaccel, the keeper of the session's global keys, gave a component's
        shortcut, without the empty key (0) Plasma 5 lists for none; None while it does not know the
        component or the shortcut."""
        try:
            path = self.call("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "getComponent", component)
            infos = self.call("org.kde.kglobalaccel", str(path), "org.kde.kglobalaccel.Component", "allShortcutInfos")
        except dbus.DBusException:
            return None
        return next(([int(key) for key in info[6] if int(key)] for info in infos if str(info[0]) == shortcut), None)

    # -- KWin's windows ----------------------------------------------------------------------

    def _run_window_script(self, action="", target=""):
        token = str(next(self._tokens))
        script = (HERE / "kwin_windows.js").read_text()
        for marker, value in (("@SERVICE@", self.bus.get_unique_name()), ("@PATH@", "/KWinReport"),
                              ("@TOKEN@", token), ("@ACTION@", action), ("@TARGET@", target)):
            script = script.replace(marker, value)
        path = self._scratch / f"kwin-script-{token}.js"
        path.write_text(script)
        scripting = dbus.Interface(self.bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
        plugin = f"lexenta-e2e-{token}"
        scripting.loadScript(str(path), plugin, signature="ss")
        try:
            scripting.start()  # runs the scripts loaded and not yet started
            deadline = time.monotonic() + 10
            while token not in self._reports.reports:
                if time.monotonic() > deadline:
                    raise HarnessTimeout("KWin's window script did not report within 10 s")
                self.pump(0.01)
        finally:
            scripting.unloadScript(plugin)
            path.unlink()
        return [KWinWindow.from_report(entry) for entry in json.loads(self._reports.reports.pop(token))]

    def windows(self, pid=None, caption=None):
        """Windows KWin manages and shows, bottom to top of the stack (of pid, titled caption)."""
        return [w for w in self._run_window_script()
                if (pid is None or w.pid == pid) and (caption is None or w.caption == caption)]

    def wait_for_window(self, caption, pid=None, timeout=30):
        def found():
            windows = self.windows(pid, caption)
            return windows[0] if windows else None
        return self.wait(found, timeout, f"a window titled {caption!r} on the Wayland desktop")

    def window(self, window_id):
        """The window's current state, or None once it is gone (hidden windows are unmapped)."""
        return next((w for w in self._run_window_script() if w.id == window_id), None)

    def close_window(self, window_id):
        """The compositor's close, as the close box or Alt+F4 give it."""
        self._run_window_script("close", window_id)

    def activate_window(self, window_id):
        self._run_window_script("activate", window_id)

    def active_window(self):
        return next((w for w in self._run_window_script() if w.active), None)

    def topmost_window(self):
        windows = [w for w in self._run_window_script() if not w.minimized]
        return max(windows, key=lambda w: w.stacking) if windows else None

    # -- input -------------------------------------------------------------------------------

    def _input(self, *steps):
        completed = subprocess.run([str(input_program()), *steps], env=self.env,
                                   capture_output=True, text=True, timeout=20)
        if completed.returncode != 0:
            raise RuntimeError(f"fake input {' '.join(steps)} failed: {completed.stderr.strip()}")

    def key(self, *combinations):
        """Press key combinations such as 'ctrl+shift+d' as a keyboard would: they go to the
        compositor, its shortcuts, and then whatever window has the focus."""
        self._input(*(chord_codes(c) for c in combinations))

    def type_text(self, text):
        self._input(*(chord_codes(f"shift+{c.lower()}" if c.isupper() else c) for c in text))

    def click_at(self, x, y):
        self._input(f"click:{x},{y}:{BUTTON_LEFT}")

    # -- tray --------------------------------------------------------------------------------

    def start_tray(self):
        """kded's StatusNotifierWatcher and a host, as a panel that starts (again) provides them."""
        if self._tray_processes:
            raise RuntimeError("the tray already runs")
        # Outside a Plasma session kded loads no module by itself.
        kded = f"kded{plasma_release()}"
        self._tray_processes.append(self.spawn([kded], kded, env={**self.env, "QT_QPA_PLATFORM": "wayland"}))
        self.wait(lambda: self.has_name(f"org.kde.{kded}"), 60, f"{kded} on the session bus")
        self.call(f"org.kde.{kded}", "/kded", f"org.kde.{kded}", "loadModule", "statusnotifierwatcher", timeout=60)
        self.wait_for_name(WATCHER[0])
        host = self.spawn(["/usr/bin/python3", "-u", str(HERE / "sni_host.py")], "tray-host")
        self._tray_processes.append(host)
        self.wait(self.tray_host_registered, 20, "the tray host to register with the watcher")

    def stop_tray(self, missing_ok=False):
        """Stop the watcher and its host, as when the panel crashes or the user quits it."""
        if not self._tray_processes and not missing_ok:
            raise RuntimeError("no tray runs")
        for process in reversed(self._tray_processes):
            self.forget(process)
        self._tray_processes.clear()

    def tray_host_registered(self):
        return self.has_name(WATCHER[0]) and bool(self.call(*WATCHER, PROPERTIES, "Get", WATCHER_INTERFACE,
                                                            "IsStatusNotifierHostRegistered"))

    def tray_items(self, pid=None):
        """The items the watcher lists (of the process pid)."""
        if not self.has_name(WATCHER[0]):
            return []
        items = []
        for entry in self.call(*WATCHER, PROPERTIES, "Get", WATCHER_INTERFACE, "RegisteredStatusNotifierItems"):
            service, _, path = str(entry).partition("/")
            item = TrayItem(self.bus, service, "/" + path if path else "/StatusNotifierItem")
            try:
                if pid is None or item.pid == pid:
                    items.append(item)
            except dbus.DBusException:  # an item whose owner left meanwhile
                continue
        return items

    def wait_for_tray_item(self, pid=None, timeout=20):
        def found():
            items = self.tray_items(pid)
            return items[0] if items else None
        return self.wait(found, timeout, "an item registered with the tray watcher")

    # -- evidence ----------------------------------------------------------------------------

    def capture_screen(self):
        """The screen as KWin composited it, off the Xvfb KWin draws into."""
        completed = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                                   env={**self.env, "DISPLAY": self._outer_display}, capture_output=True, timeout=60)
        width, height = SCREEN_SIZE
        if completed.returncode != 0 or len(completed.stdout) != 3 * width * height:
            raise RuntimeError(f"the screen capture gave {len(completed.stdout)} bytes for {width}x{height}: "
                               f"{completed.stderr.decode(errors='replace').strip()}")
        return Screenshot(width, height, completed.stdout)

    def pixel_colour(self, x, y):
        return self.capture_screen().pixel(x, y)

    def pixel_colour_in(self, window, x, y):
        """The (r, g, b) shown at x,y of the window's client area (window: a KWinWindow)."""
        return self.pixel_colour(window.client.x + x, window.client.y + y)

    def screenshot(self, name):
        path = self.artefacts / f"{next(self._shot_numbers):02d}-{name}.png"
        return self.capture_screen().save_png(path)

    def capture_failure(self, message, name="timeout"):
        """Timeout hook: keep what the screen showed when a wait gave up."""
        try:
            return f"screenshot {self.screenshot(name)}"
        except Exception as error:
            return f"no screenshot ({error})"


def _configuration_updates_done():
    """kconf_updaterc for a HOME whose configuration is up to date. kded runs the desktop's pending
    configuration updates at start and waits for them; one of them waits half a minute for an
    activity manager this session does not have, and a tray watcher needs none of them."""
    groups = []
    for update in sorted(KCONF_UPDATES.glob("*.upd")):
        ids = [line[3:].strip() for line in update.read_text(errors="replace").splitlines() if line.startswith("Id=")]
        if ids:
            groups.append(f"[{update.name}]\ndone={','.join(ids)}\n")
    return "\n".join(groups)

