"""The metainfo's screenshot: the main window's client area showing docs/screenshots/lookup.html, a
lookup page of the project's own, in place of the dictionary page the window asks for. The window
manager's frame is left out, so that the picture is the program's alone.

Run as a program it writes the screenshot (docs/screenshots/main-window.png is made so):

    LEXENTA_EXE=build/lexenta PYTHONPATH=tests/e2e python3 tests/linux/e2e/screenshot.py docs/screenshots/main-window.png
"""

import pathlib
import subprocess
import sys
import tempfile
import time

from harness.desktop import Desktop
from harness.program import Lexenta
from harness.stub_server import Reply, StubServer
from main_window import DICTIONARIES

DOCS = pathlib.Path(__file__).resolve().parents[3] / "docs/screenshots"
LOOKUP_PAGE = DOCS / "lookup.html"
COMMITTED = DOCS / "main-window.png"
# The page's header band, at a point of the client area that nothing else paints in that colour.
HEADER_COLOUR = (0x2F, 0x5D, 0x8A)
HEADER_PROBE = (380, 4)
# A dictionary the window starts on, and the settings that choose it.
START_ROW = DICTIONARIES[2]
SETTINGS = "[Dic]\nLastDic=2\n"


def make_screenshot(start_program, server, path, scratch, timeout=30):
    """Shows the lookup page in a copy started by start_program(ini_text) and writes the window's
    client area to path once two captures in a row are the same."""
    server.respond(START_ROW[2], Reply(body=LOOKUP_PAGE.read_bytes()), host=START_ROW[1])
    app = start_program(SETTINGS)
    window = app.wait_for_window()
    app.wait(lambda: app.pixel_colour_in(window, *HEADER_PROBE) == HEADER_COLOUR, timeout,
             "the lookup page to be painted")
    client = app.client_geometry(window)
    crop = ["-crop", f"{client.width}x{client.height}+{client.x}+{client.y}", "+repage", "-strip"]
    screen, previous = pathlib.Path(scratch) / "screen.png", None
    deadline = time.monotonic() + timeout
    while True:
        app.screenshot(screen)
        subprocess.run(["convert", str(screen), *crop, str(path)], check=True)
        current = pathlib.Path(path).read_bytes()
        if current == previous:
            return path
        if time.monotonic() > deadline:
            raise AssertionError(f"the window did not settle within {timeout} s")
        previous = current
        time.sleep(0.5)


def main(output):
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-screenshot-"))
    with Desktop(scratch, tray=False) as desktop, StubServer() as server:
        programs = []

        def start(ini_text):
            programs.append(Lexenta(desktop, server, ini_text=ini_text).start())
            return programs[-1]
        try:
            make_screenshot(start, server, pathlib.Path(output).resolve(), scratch)
        finally:
            for program in programs:
                program.close()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else COMMITTED)
