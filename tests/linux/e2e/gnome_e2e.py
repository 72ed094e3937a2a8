"""What the end-to-end tests in a GNOME session import, beside lexenta_e2e's stub internet.

    class HotkeyTest(gnome_e2e.GnomeTestCase):
        def test_close_ends_without_a_key(self):
            app = self.start_installed()
            app.wait_for_window()
            self.desktop.answer_shortcuts_dialog(add=False)
            app.close_window()
            self.assertEqual(app.wait_exit(), 0)

Every test gets a session of its own (gnome-shell starts in a few seconds), so no grant of a key
carries over from one test to the next; the cases of one test share theirs.
"""

import pathlib

import lexenta_e2e
from harness.gnome import GnomeDesktop
from harness.program import MAIN_WINDOW_TITLE, Lexenta
from lexenta_e2e import E2ETestCase

__all__ = ["GnomeDesktop", "GnomeLexenta", "GnomeTestCase", "main"]


class GnomeLexenta(Lexenta):
    """Lexenta in the GNOME session. Its windows run on Xwayland, where mutter manages them as an X
    window manager does, so the X11 queries find them; keys and screenshots go through the shell."""

    def close_window(self, title=MAIN_WINDOW_TITLE):
        """The window manager's close, as the close box gives it; returns once the close was
        handled: the window is hidden or the program has ended."""
        window = self.wait_for_window(title)
        self.tool("wmctrl", "-i", "-c", hex(window))
        self.desktop.wait(lambda: not self.is_running() or not self.is_viewable(window), 10,
                          f"Lexenta to handle the close of {title!r}")

    def shown_window(self, title=MAIN_WINDOW_TITLE):
        windows = self.search("--all", "--onlyvisible", "--pid", str(self.pid), "--name", f"^{title}$")
        return windows[0] if windows else None

    def wait_active(self, title=MAIN_WINDOW_TITLE, timeout=10):
        """The window shown, with the keyboard focus."""
        return self.wait(lambda: (window := self.shown_window(title)) and self.active_window() == window and window,
                         timeout, f"Lexenta's window {title!r} to be active")

    def key(self, *keys, window=None):
        self.desktop.key(*keys)

    def type_text(self, text, window=None):
        self.desktop.type_text(text)

    def pixel_colour_in(self, window, x, y, scratch_path=None):
        client = self.client_geometry(window)
        return self.desktop.pixel_colour(client.x + x, client.y + y)

    def screenshot(self, path=None):
        return self.desktop.capture_screen().save_png(path) if path is not None else self.desktop.screenshot("lexenta")


class GnomeTestCase(E2ETestCase):
    program_class = GnomeLexenta

    def make_desktop(self):
        return GnomeDesktop(self.artefacts)

    def start_installed(self, ini_text=None, extra_env=None):
        """The installed Lexenta started by its desktop entry's command, as GNOME starts it."""
        program, *arguments = self.desktop.installed_command()
        if pathlib.Path(program) != self.desktop.installed_program:
            raise AssertionError(f"the desktop entry starts {program}, not the installed program")
        return self.start_lexenta(ini_text=ini_text, arguments=arguments, extra_env=extra_env,
                                  folder=self.desktop.installed_program.parent)


def main():
    lexenta_e2e.main()
