"""Questions about and input to one X display, through the stock X11 command-line tools."""

import dataclasses
import re
import subprocess
import time

from .polling import wait_until

_ERE_SPECIALS = re.compile(r"([\\^$.|?*+()\[\]{}])")


@dataclasses.dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


@dataclasses.dataclass(frozen=True)
class FrameExtents:
    left: int
    right: int
    top: int
    bottom: int


def exact_title_pattern(title):
    """An xdotool --name pattern (POSIX extended regex) matching exactly title."""
    return "^" + _ERE_SPECIALS.sub(r"\\\1", title) + "$"


class X11Control:
    """Tool-backed access to a display; env holds its DISPLAY. on_timeout(message) runs before a
    wait gives up and may return a note for the error, such as where it saved a screenshot."""

    def __init__(self, env, on_timeout=None):
        self.env = env
        self.on_timeout = on_timeout

    # -- running tools -----------------------------------------------------------------------

    def tool(self, *argv, check=True, timeout=20):
        """Run an X tool on this display and return its stdout."""
        completed = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                   timeout=timeout, check=False)
        if check and completed.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({completed.returncode}): {completed.stderr.strip()}")
        return completed.stdout

    def wait(self, condition, timeout, what):
        return wait_until(condition, timeout, what, on_timeout=self.on_timeout)

    # -- finding windows ---------------------------------------------------------------------

    def search(self, *criteria):
        """Window ids from `xdotool search` with the given criteria (an empty result is no error)."""
        output = self.tool("xdotool", "search", *criteria, check=False)
        return [int(line) for line in output.split()]

    def wait_for_window(self, title, timeout=30, pid=None):
        """Wait until a viewable window whose title is exactly title exists (owned by pid when
        given, since window ids are reused on a display) and return its id."""
        # --all: without it xdotool matches windows of pid OR with the title.
        criteria = ["--all", "--onlyvisible", "--name", exact_title_pattern(title)]
        if pid is not None:
            criteria = ["--pid", str(pid)] + criteria

        def found():
            windows = self.search(*criteria)
            return windows[0] if windows else None
        return self.wait(found, timeout, f"a visible window titled {title!r}")

    def window_info(self, window):
        """xwininfo's fields for window as a dict of label -> text; {} when the window is gone."""
        output = self.tool("xwininfo", "-id", str(window), check=False)
        info = {}
        for line in output.splitlines():
            label, colon, value = line.strip().partition(": ")
            if colon:
                info[label] = value.strip()
        return info

    def is_viewable(self, window):
        return self.window_info(window).get("Map State") == "IsViewable"

    def wait_viewable(self, window, viewable=True, timeout=10):
        state = "viewable" if viewable else "unmapped"
        return self.wait(lambda: self.is_viewable(window) == viewable or None, timeout,
                         f"window {window:#x} to become {state}")

    def client_geometry(self, window):
        """The window's client area in root coordinates."""
        info = self.window_info(window)
        if not info:
            raise RuntimeError(f"window {window:#x} does not exist")
        return Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]))

    def frame_extents(self, window):
        values = self.cardinals(window, "_NET_FRAME_EXTENTS")
        return FrameExtents(*values) if len(values) == 4 else None

    def frame_geometry(self, window):
        """The window-manager frame around window in root coordinates (the client area when the
        window has no frame)."""
        client = self.client_geometry(window)
        extents = self.frame_extents(window) or FrameExtents(0, 0, 0, 0)
        return Rect(client.x - extents.left, client.y - extents.top,
                    client.width + extents.left + extents.right,
                    client.height + extents.top + extents.bottom)

    def child_windows(self, window):
        """The ids of window's child windows (window None means the root window)."""
        target = ["-root"] if window is None else ["-id", str(window)]
        output = self.tool("xwininfo", *target, "-children", check=False)
        return [int(found, 16) for found in re.findall(r"^\s+(0x[0-9a-f]+) ", output, re.MULTILINE)]

    def outer_frame_geometry(self, window):
        """The window-manager frame around window as the X server holds it, in root coordinates
        and with the frame window's border: the top-level window that holds window."""
        top = window
        while True:
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", self.tool("xwininfo", "-tree", "-id", str(top)))
            root = re.search(r"Root window id: (0x[0-9a-f]+)", self.tool("xwininfo", "-tree", "-id", str(top)))
            if not parent or not root or parent[1] == root[1]:
                break
            top = int(parent[1], 16)
        info = self.window_info(top)
        border = int(info["Border width"])
        return Rect(int(info["Absolute upper-left X"]) - border, int(info["Absolute upper-left Y"]) - border,
                    int(info["Width"]) + 2 * border, int(info["Height"]) + 2 * border)

    # -- properties --------------------------------------------------------------------------

    def property_text(self, window, name):
        """xprop's text for one property ('' when unset); window None means the root window."""
        target = ["-root"] if window is None else ["-id", str(window)]
        output = self.tool("xprop", *target, name, check=False)
        if "not found" in output or "no such atom" in output or not output.startswith(name):
            return ""
        return output[len(name):]

    def _values(self, window, name):
        text = self.property_text(window, name)
        for separator in (" = ", ": window id # "):
            if separator in text:
                return [v.strip() for v in text.split(separator, 1)[1].split(",") if v.strip()]
        return []

    def cardinals(self, window, name):
        return [int(v, 0) for v in self._values(window, name)]

    def atoms(self, window, name):
        return set(self._values(window, name))

    def window_ids(self, window, name):
        return [int(v, 16) for v in self._values(window, name) if int(v, 16)]

    def wm_state(self, window):
        """The atoms in _NET_WM_STATE, e.g. {'_NET_WM_STATE_ABOVE'}."""
        return self.atoms(window, "_NET_WM_STATE")

    def window_types(self, window):
        return self.atoms(window, "_NET_WM_WINDOW_TYPE")

    def motif_hints(self, window):
        """_MOTIF_WM_HINTS as (flags, functions, decorations, input_mode, status), or None."""
        values = self.cardinals(window, "_MOTIF_WM_HINTS")
        return tuple(values) if values else None

    def normal_hints(self, window):
        """WM_NORMAL_HINTS as {xprop's label: numbers (or text)}, e.g. the minimum size as (423, 586)."""
        hints = {}
        for line in self.property_text(window, "WM_NORMAL_HINTS").splitlines()[1:]:
            label, _, value = line.strip().partition(": ")
            numbers = tuple(int(n) for n in re.findall(r"-?\d+", value))
            hints[label] = numbers if numbers else value
        return hints

    def pid_of(self, window):
        values = self.cardinals(window, "_NET_WM_PID")
        return values[0] if values else None

    # -- stacking and focus ------------------------------------------------------------------

    def active_window(self):
        windows = self.window_ids(None, "_NET_ACTIVE_WINDOW")
        return windows[0] if windows else None

    def stacking_order(self):
        """Managed windows bottom to top."""
        return self.window_ids(None, "_NET_CLIENT_LIST_STACKING")

    def topmost_window(self):
        """The highest managed window a user sees: docks (the tray bar stays above everything)
        and minimised windows are passed over."""
        for window in reversed(self.stacking_order()):
            if "_NET_WM_WINDOW_TYPE_DOCK" in self.window_types(window):
                continue
            if "_NET_WM_STATE_HIDDEN" in self.wm_state(window):
                continue
            return window
        return None

    # -- pointer and keyboard ----------------------------------------------------------------

    def pointer_location(self):
        fields = dict(part.split(":") for part in self.tool("xdotool", "getmouselocation").split())
        return int(fields["x"]), int(fields["y"])

    def move_pointer(self, x, y):
        # mousemove --sync never returns when the pointer already is at the target, so poll instead.
        self.tool("xdotool", "mousemove", str(x), str(y))
        self.wait(lambda: self.pointer_location() == (x, y), 5, f"the pointer to reach {x},{y}")

    def click_at(self, x, y, button=1):
        """Click at a root position."""
        self.move_pointer(x, y)
        self.tool("xdotool", "click", str(button))

    def click_in(self, window, x, y, button=1):
        """Click at x,y relative to the window's client area."""
        client = self.client_geometry(window)
        self.click_at(client.x + x, client.y + y, button)

    def key(self, *keys, window=None):
        """Press key combinations such as 'ctrl+shift+d'. Without window they go, like a user's
        typing, to whatever has the focus (and to global grabs); with window they are sent to it."""
        target = ["--window", str(window)] if window is not None else []
        self.tool("xdotool", "key", "--clearmodifiers", *target, *keys)

    def type_text(self, text, window=None):
        target = ["--window", str(window)] if window is not None else []
        self.tool("xdotool", "type", "--clearmodifiers", *target, "--", text)

    # -- tray --------------------------------------------------------------------------------

    def tray_host(self):
        """The tray bar's window, or None while no tray runs."""
        for window in self.search("--onlyvisible", "--classname", "^panel$"):
            if '"trayer"' in self.property_text(window, "WM_CLASS"):
                return window
        return None

    def tray_icons(self):
        """Windows embedded in the tray bar, as {window: geometry}. The bar wraps each embedded
        client in a socket window of its own, so the icons are the bar's grandchildren."""
        host = self.tray_host()
        if host is None:
            return {}
        entries = []
        for line in self.tool("xwininfo", "-id", str(host), "-tree", check=False).splitlines():
            match = re.match(r"^(\s*)(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$", line)
            if match:
                entries.append((len(match.group(1)), int(match.group(2), 16),
                                Rect(int(match.group(5)), int(match.group(6)),
                                     int(match.group(3)), int(match.group(4)))))
        if not entries:
            return {}
        # xwininfo indents each level of the tree by three more spaces than its parent.
        grandchild_indent = min(indent for indent, _, _ in entries) + 3
        return {window: rect for indent, window, rect in entries if indent == grandchild_indent}

    def wait_for_tray_icon(self, pid=None, timeout=20, settle=0.5, icon=None):
        """Wait until a client (owned by pid, or the window icon, when given) is embedded and
        viewable in the tray bar and has kept its place for settle seconds; return (window,
        geometry in root coordinates). The bar grows and moves left as an icon arrives, so an early
        position would be stale."""
        seen = {}

        def settled():
            for window, rect in self.tray_icons().items():
                if icon is not None and window != icon:
                    continue
                if (pid is None or self.pid_of(window) == pid) and self.is_viewable(window):
                    now = time.monotonic()
                    if seen.get("place") != (window, rect):
                        seen.update(place=(window, rect), since=now)
                    return (window, rect) if now - seen["since"] >= settle else None
            seen.clear()
            return None
        return self.wait(settled, timeout, "an icon embedded in the tray bar")

    # -- menus -------------------------------------------------------------------------------

    def popup_menus(self, pid=None):
        """Viewable override-redirect top-level windows (of pid when given): open menus. Qt gives
        a tray icon's menu no menu window type, so the override-redirect flag is what tells."""
        menus = []
        for line in self.tool("xwininfo", "-root", "-children").splitlines():
            match = re.match(r"^\s+(0x[0-9a-f]+) ", line)
            if not match:
                continue
            window = int(match.group(1), 16)
            info = self.window_info(window)
            if info.get("Map State") != "IsViewable" or info.get("Override Redirect State") != "yes":
                continue
            if pid is None or self.pid_of(window) == pid:
                menus.append(window)
        return menus

    def wait_for_popup_menu(self, pid=None, timeout=10):
        def menu():
            menus = self.popup_menus(pid)
            return menus[0] if menus else None
        return self.wait(menu, timeout, "a popup menu to appear")

    def choose_menu_entry(self, menu, index):
        """Pick the index-th entry (0 = top, -1 = bottom; separators do not count) of an open
        menu in which nothing is highlighted yet, by keyboard, and wait for the menu to close."""
        steps = ["Down"] * (index + 1) if index >= 0 else ["Up"] * (-index)
        self.tool("xdotool", "key", *steps, "Return")
        self.wait_viewable(menu, viewable=False)

    # -- pixels ------------------------------------------------------------------------------

    def screenshot(self, path):
        self.tool("import", "-window", "root", str(path), timeout=60)
        return path

    def pixel_colour(self, x, y, scratch_path):
        """The (r, g, b) shown at a root position; scratch_path receives the screen capture."""
        self.screenshot(scratch_path)
        output = self.tool("convert", str(scratch_path), "-crop", f"1x1+{x}+{y}", "+repage", "txt:-")
        match = re.search(r"#([0-9A-Fa-f]{6})", output)
        if not match:
            raise RuntimeError(f"no colour in convert's output: {output!r}")
        value = int(match.group(1), 16)
        return (value >> 16, (value >> 8) & 0xFF, value & 0xFF)

    def pixel_colour_in(self, window, x, y, scratch_path):
        """The (r, g, b) shown at x,y relative to the window's client area."""
        client = self.client_geometry(window)
        return self.pixel_colour(client.x + x, client.y + y, scratch_path)

    def pixel_rows(self, rect, scratch_path):
        """What the screen shows in rect (root coordinates), as rows of (r, g, b), top row first."""
        self.screenshot(scratch_path)
        completed = subprocess.run(["convert", str(scratch_path), "-crop",
                                    f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage",
                                    "-depth", "8", "rgb:-"], env=self.env, capture_output=True, timeout=60,
                                   check=True)
        data = completed.stdout
        if len(data) != rect.width * rect.height * 3:
            raise RuntimeError(f"convert gave {len(data)} bytes for {rect}")
        pixels = [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]
        return [pixels[row * rect.width:(row + 1) * rect.width] for row in range(rect.height)]
