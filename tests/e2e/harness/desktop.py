"""A private X desktop: Xvfb, openbox and optionally a system tray bar, torn down without fail."""

import itertools
import os
import pathlib
import select
import shutil
import subprocess
import tempfile
import time

from .polling import HarnessTimeout, wait_until
from .processes import spawn, stop_tree
from .x11 import X11Control

SCREEN_SIZE = (1280, 1024)
TRAY_BAR = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
            "--height", "24", "--transparent", "false"]
# A bar that keeps its place and size when icons dock. Wine 8.0 keeps the geometry the bar had when
# an icon docked: once a bar sized by request has grown, the clicks on the icon reach Wine's own
# stand-in for the bar instead, and the program never hears of them.
FIXED_WIDTH_TRAY_BAR = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                        "--width", "120", "--height", "24", "--transparent", "false"]


OPENBOX = "openbox"
# Xfce's window manager sets a window's frame only after it maps it, and keeps its settings on the
# session bus; the compositor stays off, as it adds nothing a test looks at.
XFWM4 = "xfwm4"
# The X server's sample window manager knows nothing of EWMH: it tells a client nothing of its
# frame, which it draws of a title bar and a 2-pixel window border.
TWM = "twm"
WINDOW_MANAGERS = {OPENBOX: ["openbox"], XFWM4: ["xfwm4", "--compositor=off"], TWM: ["twm"]}


def start_x_server(spawn_logged, screen_size, artefacts):
    """An Xvfb of screen_size on the first free display, started through spawn_logged(argv,
    log_name, pass_fds=...); returns its DISPLAY."""
    read_end, write_end = os.pipe()
    try:
        server = spawn_logged(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               f"{screen_size[0]}x{screen_size[1]}x24", "-nolisten", "tcp", "-noreset"], "xvfb",
                              pass_fds=(write_end,))
        os.close(write_end)
        write_end = None
        received = b""
        deadline = time.monotonic() + 20
        while not received.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                state = "exited" if server.poll() is not None else "did not answer"
                raise HarnessTimeout(f"Xvfb {state} before naming its display; see {artefacts}/xvfb.log")
            received += chunk
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    return f":{int(received.strip())}"


class Desktop:
    """Context manager owning an X server with a window manager and, unless tray=False, a tray bar.

    Its environment is private: programs started on it see only this display, a scratch HOME and
    a session bus address that leads nowhere, unless session_bus=True gives the desktop a session
    bus of its own (which the accessibility bus and xfwm4 need; programs on it then share it).
    window_manager is OPENBOX, XFWM4 or TWM; dpi sets the X resource Xft.dpi, from which Qt takes its
    scale (144 is 1.5, 192 is 2), as a desktop's display settings do; screen_size is the screen's
    width and height in device pixels; tray_bar is the tray bar's command. Screenshots and helper
    logs go to artefacts.
    """

    def __init__(self, artefacts, tray=True, window_manager=OPENBOX, session_bus=False, dpi=None,
                 screen_size=SCREEN_SIZE, tray_bar=TRAY_BAR):
        self.artefacts = pathlib.Path(artefacts)
        self.screen_size = screen_size
        self.with_tray = tray
        self.window_manager = window_manager
        self.with_session_bus = session_bus
        self.dpi = dpi
        self.tray_bar = tray_bar
        self.display = None
        self.env = None
        self.x11 = None
        self._processes = []
        self._tray = None
        self._scratch = None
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
        self._scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-desktop-"))
        self.display = self._start_x_server()
        home = self._scratch / "home"
        home.mkdir()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "DISPLAY": self.display,
            "HOME": str(home),
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self._scratch}/no-session-bus",
            "NO_AT_BRIDGE": "1",
        }
        self.x11 = X11Control(self.env, on_timeout=self.capture_failure)
        if self.dpi is not None:
            # Before any client connects: Qt and the window manager read the resources at start.
            subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {self.dpi}\n", text=True,
                           env=self.env, check=True, timeout=20)
        if self.with_session_bus:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        self.spawn(WINDOW_MANAGERS[self.window_manager], self.window_manager)
        # xfwm4 takes 4 to 6 s to take the screen on an idle machine, and more than 15 s beside the
        # whole test command on six cores.
        self.x11.wait(self._window_manager_ready, 60, f"{self.window_manager} to manage the screen")
        if self.with_tray:
            self.start_tray()

    def _window_manager_ready(self):
        if self.window_manager == TWM:
            # Without EWMH it names no check window; by the time it manages the screen it has made
            # the windows of its menus and icon manager on the root.
            return self.x11.child_windows(None)
        return self.x11.window_ids(None, "_NET_SUPPORTING_WM_CHECK")

    def _start_x_server(self):
        return start_x_server(self.spawn, self.screen_size, self.artefacts)

    def _start_session_bus(self):
        socket = self._scratch / "session-bus"
        address = f"unix:path={socket}"
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}"], "session-bus")
        wait_until(socket.exists, 15, "the session bus to listen")
        return address

    def _stop(self):
        for process in reversed(self._processes):
            stop_tree(process)
        self._processes.clear()
        self._tray = None
        if self._scratch is not None:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    # -- helpers started on this desktop -----------------------------------------------------

    def program_environment(self, folder):
        """What a program started in folder gets for this desktop (None removes a variable)."""
        if self.with_session_bus:
            # The desktop's own bus, with no D-Bus tray on it: Qt still shows its icon in the
            # XEmbed tray the tray bar hosts.
            return {"QT_QPA_PLATFORM": "xcb"}
        return {
            "QT_QPA_PLATFORM": "xcb",
            # No session bus, so Qt falls back to the XEmbed tray the desktop's tray bar hosts.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={folder}/no-session-bus",
        }

    def enable_screen_reader(self):
        """Say on the session bus that a screen reader runs, as Orca does when it starts: the
        desktop's AT-SPI bus launcher starts on the request and records it."""
        if not self.with_session_bus:
            raise RuntimeError("assistive technology needs the desktop's session bus (session_bus=True)")
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                            "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name, "<true>"],
                           env=self.env, check=True, capture_output=True, timeout=20)

    def spawn(self, argv, log_name, env=None, pass_fds=()):
        """Start a program on this display, logging to artefacts/<log_name>.log; it is stopped
        when the desktop closes."""
        with open(self.artefacts / f"{log_name}.log", "ab") as log:
            process = spawn(argv, env if env is not None else self.env, stdout=log, stderr=log,
                            pass_fds=pass_fds)
        self._processes.append(process)
        return process

    def start_tray(self, attempts=4, attempt_timeout=3):
        """Start the tray bar and wait until it is on screen; return its window.

        With --widthtype request an empty bar now and then stays unmapped for good (it sizes
        itself to zero width before the first map), so a bar that does not show in time is
        replaced by a fresh one.
        """
        if self._tray is not None:
            raise RuntimeError("the tray bar already runs")
        for _ in range(attempts - 1):
            self._tray = self.spawn(self.tray_bar, "trayer")
            try:
                return wait_until(self.x11.tray_host, attempt_timeout, "the tray bar to be mapped")
            except HarnessTimeout:
                self.stop_tray()
        self._tray = self.spawn(self.tray_bar, "trayer")
        return self.x11.wait(self.x11.tray_host, attempt_timeout, "the tray bar to be mapped")

    def stop_tray(self):
        """Stop the tray bar, as when a panel crashes or the user quits it."""
        if self._tray is None:
            raise RuntimeError("no tray bar runs")
        stop_tree(self._tray)
        self._processes.remove(self._tray)
        self._tray = None

    # -- evidence ----------------------------------------------------------------------------

    def screenshot(self, name):
        """Save the whole screen as a numbered PNG in artefacts and return its path."""
        path = self.artefacts / f"{next(self._shot_numbers):02d}-{name}.png"
        return self.x11.screenshot(path)

    def capture_failure(self, message, name="timeout"):
        """Timeout hook: keep what the screen showed when a wait gave up."""
        try:
            return f"screenshot {self.screenshot(name)}"
        except Exception as error:
            return f"no screenshot ({error})"

    def pixel_colour(self, x, y):
        return self.x11.pixel_colour(x, y, self._scratch / "pixel.png")

    def pixel_colour_in(self, window, x, y):
        return self.x11.pixel_colour_in(window, x, y, self._scratch / "pixel.png")
