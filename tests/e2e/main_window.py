"""Where things are in Lexenta's windows, and the few steps the end-to-end tests take with them."""

import configparser
import os
import pathlib
import struct
import subprocess
import urllib.parse

from lexenta_e2e import host_colour

CLIENT_SIZE = (423, 586)
PANEL_TOP = 558
# x of each speed button on the bottom panel; the buttons are 26 x 26 at y = 1.
BUTTON_X = {"google_mini": 0, "google": 25, "naver": 50, "daum": 75, "yahoo": 100,
            "translate": 371, "about": 396}
DICTIONARIES = [  # (button, host, path, query) in catalogue order
    ("google_mini", "www.google.co.kr", "/dictionary/mini", "langpair=en|ko&hl=ko"),
    ("google", "www.google.co.kr", "/dictionary", ""),
    ("naver", "endic.naver.com", "/popManager.nhn", "m=miniPopMain"),
    ("daum", "engdic.daum.net", "/dicen/small_top.do", ""),
    ("yahoo", "kr.dictionary.search.yahoo.com", "/search/all/", "style_mode=mini"),
]
TRANSLATE_HOST = "translate.google.co.kr"
# Tray menu entries counted from the bottom (the harness picks them with Up from nothing selected).
MENU_EXIT, MENU_ABOUT, MENU_TRANSLATE, MENU_MAIN = -1, -2, -3, -4
# A point well inside the web view, away from the stub page's form.
PAGE_PROBE = (300, 400)


def raw_query(request):
    """The query exactly as sent, with percent-escapes undone ('|' may travel as %7C)."""
    return urllib.parse.unquote(request.parts.query)


def read_settings(app):
    """The program's settings file as {(section, lower-case key): value}."""
    parser = configparser.ConfigParser()
    parser.read_string(app.ini_path.read_text(encoding="utf-8"))
    return {(section, key): value for section in parser.sections() for key, value in parser[section].items()}


def click_button(app, window, name):
    app.click_in(window, BUTTON_X[name] + 13, PANEL_TOP + 14)


def check_each_dictionary_button(test, app, window, after_click=None):
    """Click each dictionary button, last first, twice (the second click reloads its page), and
    check the address that reaches the stub each time; after_click(host) runs after each click."""
    for button, host, path, query in reversed(DICTIONARIES):
        with test.subTest(button):
            for attempt in ("first click", "same button again"):
                mark = test.server.mark()
                click_button(app, window, button)
                request = test.server.wait_for_url(host, path, after=mark)
                test.assertEqual(raw_query(request), query, attempt)
                if after_click is not None:
                    after_click(host)


def wait_for_page_colour(app, window, host, timeout=20):
    colour = host_colour(host)
    app.wait(lambda: app.pixel_colour_in(window, *PAGE_PROBE) == colour, timeout,
             f"the page of {host} to be painted")


def bring_to_focus(app, window, timeout=15):
    """Make window the active one, on top, as a user's click on it would. The window manager drops
    an activation asked for before it manages a newly mapped window, so the request is repeated
    until it has taken effect."""
    def focused():
        if app.active_window() == window and app.topmost_window() == window:
            return True
        app.tool("xdotool", "windowactivate", str(window), check=False)
        return False
    app.wait(focused, timeout, f"window {window:#x} to be active and on top")


def close_with_window_manager(app, window):
    """The window manager's close, as the close box or Alt+F4 give it: the window is asked to close."""
    app.tool("wmctrl", "-i", "-c", hex(window))
    app.wait_viewable(window, viewable=False)


VERSION_LABEL_AT = (18, 35)
# In the About box's client area: a point on the home-page link, and the middle of OK.
HOMEPAGE_LINK_AT = (30, 131)
ABOUT_OK_CENTRE = (230 + 75 // 2, 120 + 25 // 2)


def render_label_program():
    return pathlib.Path(os.environ["LEXENTA_RENDER_LABEL"])


def version_line_difference(app, about, text, artefacts, draw_label):
    """How many pixels of the About box's version line differ from text as draw_label(text, path)
    draws it (render_label, run where the program's fonts are); "0" when it reads text."""
    expected = artefacts / f"expected-{text.replace(' ', '_')}.png"
    draw_label(text, expected)
    width, height = (int(n) for n in subprocess.run(["identify", "-format", "%w %h", str(expected)],
                                                    capture_output=True, text=True, check=True).stdout.split())
    client = app.client_geometry(about)
    shot = app.screenshot(artefacts / "about-screen.png")
    shown = artefacts / "about-version.png"
    subprocess.run(["convert", str(shot), "-crop",
                    f"{width}x{height}+{client.x + VERSION_LABEL_AT[0]}+{client.y + VERSION_LABEL_AT[1]}",
                    "+repage", str(shown)], check=True)
    compare = subprocess.run(["compare", "-metric", "AE", str(shown), str(expected), "null:"],
                             capture_output=True, text=True)
    return compare.stderr.strip()


def version_record(major, minor, release, build):
    """The bytes of the program file's version record for the given file version."""
    ms, ls = major << 16 | minor, release << 16 | build
    return struct.pack("<7I", 0x5256584C, 1, 28, ms, ls, ms, ls)


def rewrite_version_record(program, record_bytes, scratch):
    scratch.write_bytes(record_bytes)
    subprocess.run(["objcopy", f"--update-section=.lexenta.version={scratch}", str(program)], check=True)


FAKE_XDG_OPEN = """#!/bin/sh
env -0 > "$0.env"
{ printf 'call'; for argument in "$@"; do printf ' <%s>' "$argument"; done; printf '\\n'; } >> "$0.log"
"""


def fake_default_browser(folder):
    """A stand-in for the desktop's opener, first on PATH: it only logs its arguments, and keeps
    the environment it was started with. Returns the environment to start the program with and
    the log it writes."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    opener = folder / "xdg-open"
    opener.write_text(FAKE_XDG_OPEN)
    opener.chmod(0o755)
    return {"PATH": f"{folder}:{os.environ.get('PATH', '/usr/bin:/bin')}"}, pathlib.Path(f"{opener}.log")


def environment_of_last_call(log):
    """The environment the fake default browser ran with, the last time it was called."""
    entries = log.with_suffix(".env").read_bytes().split(b"\0")
    return dict(entry.decode().split("=", 1) for entry in entries if entry)
