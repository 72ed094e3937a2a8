"""Lexenta for Windows run under Wine on a Desktop, in a WinePrefix whose proxy is the stub.

Its windows are X windows of its own process, as on Linux; its tray icon is a window of Wine's
explorer.exe docked into the tray bar, and its tray menu a window Wine draws itself, read from the
screen. Keys go through the prefix's window probe (SendInput), since Wine's hotkeys see only keys
that Wine's own input queue receives.
"""

from .program import MAIN_WINDOW_TITLE, Lexenta
from .wine import WINE64
from .x11 import Rect, X11Control


class WineLexenta(Lexenta):
    def __init__(self, desktop, server, prefix, **kwargs):
        self.prefix = prefix
        self._icons_before_start = set()
        self._icon = None
        super().__init__(desktop, server, **kwargs)

    def command(self):
        return [str(WINE64), self.prefix.windows_path(self.program), *self.arguments]

    def _environment(self, extra_env):
        # The proxy lives in the prefix's registry and the settings beside the program: the
        # program sees the desktop and its prefix and nothing of the Linux tests' home folders.
        env = {**self.prefix.env, **extra_env}
        return {key: value for key, value in env.items() if value is not None}

    def start(self):
        self._icons_before_start = set(self.tray_icons())
        return super().start()

    # -- the tray ------------------------------------------------------------------------------

    def wait_for_tray_icon(self, pid=None, timeout=20, settle=0.5):
        """This copy's icon: the one that docked after it started (explorer.exe owns them all)."""
        def settled_new_icon():
            if self._icon is None:
                new = set(self.tray_icons()) - self._icons_before_start
                if len(new) > 1:
                    raise AssertionError(f"more than one icon docked after this copy started: {new}")
                self._icon = next(iter(new), None)
            return self._icon
        icon = self.wait(settled_new_icon, timeout, "this copy's icon to dock in the tray bar")
        return X11Control.wait_for_tray_icon(self, timeout=timeout, settle=settle, icon=icon)

    def popup_menus(self, pid=None):
        """Open menus of this copy; Wine also keeps a 1x1 override-redirect window of its own."""
        return [menu for menu in super().popup_menus(pid)
                if self.client_geometry(menu).width > 1 and self.client_geometry(menu).height > 1]

    def menu_layout(self, menu):
        """The open menu's rows as drawn: a list of ('entry' | 'separator', Rect in root coordinates)."""
        area = self.client_geometry(menu)
        return menu_rows(area, self.pixel_rows(area, self.prefix.scratch / "menu.png"))

    def choose_menu_entry(self, menu, index):
        """Click the index-th entry (0 = top, -1 = bottom; separators do not count) of an open menu,
        and wait for the menu to close."""
        entries = [rect for kind, rect in self.menu_layout(menu) if kind == "entry"]
        self.click_at(*entries[index].centre)
        self.wait_viewable(menu, viewable=False)

    # -- keys ------------------------------------------------------------------------------------

    def key(self, *keys, window=None):
        """Keys through Wine's input queue (xdotool's names for the few keys the probe knows)."""
        self.prefix.press(*(chord.lower() for chord in keys))

    # -- the system's view -----------------------------------------------------------------------

    def client_area(self, title=MAIN_WINDOW_TITLE):
        """The client area of the window titled title on screen. Its place is the X server's: Wine's
        own idea of where a window stands can lag behind the window manager's placing it (the About
        box was seen reported where it was made, at 0,0, for the whole of a test). Wine frames tool
        windows itself, so their X window is their whole frame, and the client area lies in it
        where Wine says."""
        system = self.system_window(title)
        frame_x, frame_y, frame_width, frame_height = system["frame"]
        client_x, client_y, width, height = system["client"]
        shown = self.client_geometry(self.wait_for_window(title))
        if (shown.width, shown.height) == (frame_width, frame_height):
            return Rect(shown.x + client_x - frame_x, shown.y + client_y - frame_y, width, height)
        return Rect(shown.x, shown.y, width, height)

    def click_in_client(self, title, x, y, button=1):
        area = self.client_area(title)
        self.click_at(area.x + x, area.y + y, button)

    def system_window(self, title=MAIN_WINDOW_TITLE, visible=True):
        """The probe's report of this program's top-level window titled title."""
        windows = self.prefix.windows_titled(title, visible=visible)
        if len(windows) != 1:
            raise AssertionError(f"expected one window titled {title!r} (visible={visible}), got {windows}")
        return windows[0]


def menu_rows(area, rows, inset=1):
    """Split a drawn menu into entries and separators. Rows holding pixels unlike the menu's
    background are ink; a separator is one whose ink crosses most of the menu; text rows closer than
    four pixels (an access key's underline below its letter) belong to one entry."""
    background = max(set(rows[len(rows) // 2]), key=rows[len(rows) // 2].count)
    inner = [row[inset:-inset] for row in rows[inset:-inset]]
    layout = []
    for y, row in enumerate(inner, start=inset):
        ink = sum(1 for pixel in row if pixel != background)
        if ink > 0.8 * len(row):
            layout.append(["separator", y, y])
        elif ink:
            if layout and layout[-1][0] == "entry" and y - layout[-1][2] < 4:
                layout[-1][2] = y
            else:
                layout.append(["entry", y, y])
    return [(kind, Rect(area.x, area.y + top, area.width, bottom - top + 1)) for kind, top, bottom in layout]
