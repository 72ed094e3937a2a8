"""Lexenta on the Wayland desktop: its windows as KWin manages them, keys through the compositor,
its tray item over D-Bus. The X11 queries it inherits still reach its windows on Xwayland."""

from .program import MAIN_WINDOW_TITLE, Lexenta
from .x11 import Rect


class WaylandLexenta(Lexenta):
    """A window shown again after a close is a new window to KWin, so windows are named by their
    title, as a user names them, rather than by an id."""

    def windows(self, title=MAIN_WINDOW_TITLE):
        return self.desktop.windows(pid=self.pid, caption=title)

    def shown_window(self, title=MAIN_WINDOW_TITLE):
        """KWin's view of the window while it is shown, else None."""
        windows = self.windows(title)
        return windows[0] if windows else None

    def wait_for_window(self, title=MAIN_WINDOW_TITLE, timeout=30, pid=None):
        return self.wait(lambda: self.shown_window(title), timeout, f"Lexenta's window {title!r} to be shown")

    def wait_hidden(self, title=MAIN_WINDOW_TITLE, timeout=10):
        self.wait(lambda: self.shown_window(title) is None, timeout, f"Lexenta's window {title!r} to be hidden")

    def wait_active(self, title=MAIN_WINDOW_TITLE, timeout=10):
        """The window shown, on top of the others and with the keyboard focus."""
        def active():
            window = self.shown_window(title)
            top = self.desktop.topmost_window()
            return window if window and window.active and top and top.id == window.id else None
        return self.wait(active, timeout, f"Lexenta's window {title!r} to be active and on top")

    def close_window(self, title=MAIN_WINDOW_TITLE):
        """The compositor's close, as the close box or Alt+F4 give it; returns once the close was
        handled: the window is hidden or the program has ended."""
        self.desktop.close_window(self.wait_for_window(title).id)
        self.desktop.wait(lambda: not self.is_running() or self.shown_window(title) is None, 10,
                          f"Lexenta to handle the close of {title!r}")

    def client_area(self, title=MAIN_WINDOW_TITLE):
        """The window's client area in screen coordinates. KWin reports a Wayland window's surface,
        but an X window's frame, so an X window's area comes from Xwayland."""
        window = self.wait_for_window(title)
        if not window.x11:
            return window.client
        client = self.client_geometry(super().wait_for_window(title, pid=self.pid))
        return Rect(client.x, client.y, client.width, client.height)

    def pixel_colour_in(self, title, x, y, scratch_path=None):
        area = self.client_area(title)
        return self.desktop.pixel_colour(area.x + x, area.y + y)

    def key(self, *keys, window=None):
        self.desktop.key(*keys)

    def type_text(self, text, window=None):
        self.desktop.type_text(text)

    def tray_items(self):
        return self.desktop.tray_items(pid=self.pid)

    def wait_for_tray_item(self, timeout=20):
        def found():
            items = self.tray_items()
            return items[0] if items else None
        return self.wait(found, timeout, "Lexenta's item registered with the tray watcher")

    def screenshot(self, path=None):
        return self.desktop.capture_screen().save_png(path) if path is not None else self.desktop.screenshot("lexenta")
