"""What the end-to-end tests on the Wayland desktop import, beside lexenta_e2e's stub internet.

    class HotkeyTest(wayland_e2e.WaylandTestCase):
        def test_close_hides(self):
            app = self.start_lexenta()
            app.wait_for_window()
            app.close_window()
            self.assertTrue(app.is_running())

Each test gets its own session (KWin starts in about a second), so no shortcut binding or tray
item carries over from one test to the next. A test that needs other desktops for its cases
starts each with `with self.session(portal=..., tray=...):`.
"""

import contextlib
import os
import pathlib

import lexenta_e2e
from harness.wayland import (NO_PORTAL, PORTAL_WITH_SHORTCUTS, PORTAL_WITHOUT_SHORTCUTS, SCREEN_SIZE, KWinWindow,
                             MenuEntry, Rect, TrayItem, WaylandDesktop)
from harness.wayland_program import WaylandLexenta
from lexenta_e2e import E2ETestCase

__all__ = ["KWinWindow", "MenuEntry", "NO_PORTAL", "PORTAL_WITHOUT_SHORTCUTS", "PORTAL_WITH_SHORTCUTS", "Rect",
           "SCREEN_SIZE", "TrayItem", "WaylandDesktop", "WaylandLexenta", "WaylandTestCase", "main",
           "typing_window_program"]

NATIVE_WAYLAND = {"QT_QPA_PLATFORM": "wayland"}
XWAYLAND = {"QT_QPA_PLATFORM": "xcb"}


def typing_window_program():
    return pathlib.Path(os.environ["LEXENTA_E2E_TYPING_WINDOW"])


class WaylandTestCase(E2ETestCase):
    """E2ETestCase on a WaylandDesktop: portal and start_with_tray say what the session offers."""

    portal = PORTAL_WITH_SHORTCUTS
    program_class = WaylandLexenta
    one_session_per_test = True
    # Lexenta installed in each session as its package installs it (start_installed).
    installed = False

    def make_desktop(self):
        if not self.one_session_per_test:
            return None
        return WaylandDesktop(self.artefacts, portal=self.portal, tray=self.start_with_tray, installed=self.installed)

    @contextlib.contextmanager
    def session(self, portal=PORTAL_WITH_SHORTCUTS, tray=True):
        """A session of its own for one case of a test; the programs started in it end with it."""
        if self.desktop is not None:
            raise RuntimeError("this test already has a session; set one_session_per_test = False")
        with contextlib.ExitStack() as programs:
            self.desktop = WaylandDesktop(self.artefacts / portal.replace(" ", "-"), portal=portal, tray=tray,
                                          installed=self.installed)
            try:
                with self.desktop:
                    self._session_programs = programs
                    try:
                        yield self.desktop
                    finally:
                        programs.close()
                        self._session_programs = None
            finally:
                self.desktop = None

    def start_lexenta(self, *args, **kwargs):
        program = super().start_lexenta(*args, **kwargs)
        if getattr(self, "_session_programs", None) is not None:
            self._session_programs.callback(lambda: program.close(keep_files=self._failed))
        return program

    def start_installed(self, ini_text=None, extra_env=None):
        """The installed Lexenta started by its desktop entry's command, as the desktop's menu or
        the session's autostart starts it; its settings are beside it."""
        program, *arguments = self.desktop.installed_command()
        if pathlib.Path(program) != self.desktop.installed_program:
            raise AssertionError(f"the desktop entry starts {program}, not the installed program")
        return self.start_lexenta(ini_text=ini_text, arguments=arguments, extra_env=extra_env,
                                  folder=self.desktop.installed_program.parent)

    def start_typing_window(self, title, platform_env):
        """A window of another program, on the platform given (NATIVE_WAYLAND or XWAYLAND), that
        takes the focus and logs what is typed into it; returns its log and KWin's window."""
        name = f"typing-{title.replace(' ', '-')}"
        self.desktop.spawn([str(typing_window_program()), title], name, env={**self.desktop.env, **platform_env})
        return self.desktop.artefacts / f"{name}.log", self.desktop.wait_for_window(title)

    def focus(self, window):
        """Make window (a KWinWindow) the active one, as a click on it would."""
        def focused():
            current = self.desktop.active_window()
            if current is not None and current.caption == window.caption and current.pid == window.pid:
                return True
            self.desktop.activate_window(self.desktop.wait_for_window(window.caption, pid=window.pid).id)
            return False
        self.desktop.wait(focused, 10, f"{window.caption!r} to have the focus")


def main():
    lexenta_e2e.main()
