"""The desktop says memory is short while Lexenta waits in the tray: the hidden pages go, the
process tree's own memory falls, and the hotkey brings the window back with the word last looked up.

The desktop here is the machine's own xdg-desktop-portal on a session bus of the test's, fed, as
on a desktop, by the system's memory monitor on the system bus; only that monitor, which watches
the kernel's memory pressure, is a stand-in (tests/dbus/fake_low_memory_monitor.py)."""

import pathlib
import subprocess
import sys
import tempfile
import time

import lexenta_e2e
from fault_injection import tree_pss_kib
from load_checks import describe_memory, own_memory_kib
from harness.processes import spawn, stop_tree
from harness.session_bus import SessionBus
from lexenta_e2e import OTHER_HOST_COLOUR, SEARCH_FIELD, E2ETestCase, Reply, default_page, wait_until
from main_window import PAGE_PROBE, bring_to_focus, close_with_window_manager, wait_for_page_colour

FAKE_LOW_MEMORY_MONITOR = pathlib.Path(__file__).resolve().parent.parent / "dbus" / "fake_low_memory_monitor.py"
PORTAL = "/usr/libexec/xdg-desktop-portal"
FIELD_CENTRE = (SEARCH_FIELD[0] + SEARCH_FIELD[2] // 2, SEARCH_FIELD[1] + SEARCH_FIELD[3] // 2)
NAVER = ("endic.naver.com", "/popManager.nhn")
# The dictionary's result page has an address of its own and a colour of its own, and, as result
# pages do, may not be kept in the engine's cache: it is asked for again when it comes back.
LOOKUP_PATH = "/search"
LOOKUP_PAGE = ('<!DOCTYPE html><html><body style="margin: 0; height: 100%%; background: rgb(%d, %d, %d)">'
               "apple</body></html>" % OTHER_HOST_COLOUR).encode()
# The pages' renderers, whose going takes with it about 30 % of the tree's own memory (their
# anonymous and shared-memory pages; the pages of the libraries they map are shared with every web
# engine program on the machine, so that their share moves whenever one of those starts or ends).
SMALLEST_FALL = 0.2


class MemoryPressureTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        scratch = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory(prefix="lexenta-memory-")))
        base = {"PATH": self.desktop.env["PATH"], "LANG": "C.UTF-8"}
        (scratch / "system").mkdir()
        self.system_bus = self.enterContext(SessionBus(scratch / "system", base, self.artefacts))
        monitor = spawn(["/usr/bin/python3", str(FAKE_LOW_MEMORY_MONITOR)],
                        {**base, "DBUS_SESSION_BUS_ADDRESS": self.system_bus.address})
        self.addCleanup(stop_tree, monitor)
        runtime = scratch / "runtime"
        runtime.mkdir(mode=0o700)
        (scratch / "session").mkdir()
        # The portal is started by the bus when the program first asks for it, as on a desktop.
        self.session_bus = SessionBus(scratch / "session", {**base, "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus.address,
                                                            "XDG_RUNTIME_DIR": str(runtime)}, self.artefacts)
        self.session_bus.add_service("org.freedesktop.portal.Desktop", [PORTAL])
        self.enterContext(self.session_bus)
        wait_until(lambda: self.system_bus_has("org.freedesktop.LowMemoryMonitor"), 20,
                   "the stand-in memory monitor to be on the system bus")

    def system_bus_has(self, name):
        answer = subprocess.run(["gdbus", "call", "--address", self.system_bus.address, "-d", "org.freedesktop.DBus",
                                 "-o", "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.NameHasOwner", name],
                                capture_output=True, text=True, timeout=20)
        return "true" in answer.stdout

    def warn(self, level):
        subprocess.run(["gdbus", "call", "--address", self.system_bus.address, "-d", "org.freedesktop.LowMemoryMonitor",
                        "-o", "/control", "-m", "org.lexenta.test.FakeLowMemoryMonitor.Warn", f"byte {level}"],
                       check=True, capture_output=True, timeout=20)

    def start(self):
        start_page = default_page(*NAVER).replace(f'action="{NAVER[1]}"'.encode(), f'action="{LOOKUP_PATH}"'.encode())
        self.server.respond(NAVER[1], Reply(body=start_page), host=NAVER[0])
        self.server.respond(LOOKUP_PATH, Reply(body=LOOKUP_PAGE, headers=(
            ("Content-Type", "text/html; charset=utf-8"), ("Cache-Control", "no-store"))), host=NAVER[0])
        return self.start_lexenta("[Dic]\nLastDic=2\n", extra_env={
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus.address,
            "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus.address,
        })

    @staticmethod
    def wait_for_lookup_colour(app, window):
        app.wait(lambda: app.pixel_colour_in(window, *PAGE_PROBE) == OTHER_HOST_COLOUR, 20,
                 "the lookup's page to be painted")

    def test_a_warning_while_hidden_gives_memory_back_and_the_hotkey_brings_back_the_last_lookup(self):
        app = self.start()
        main = app.wait_for_window()
        wait_for_page_colour(app, main, NAVER[0])
        bring_to_focus(app, main)
        app.click_in(main, *FIELD_CENTRE)
        app.type_text("apple")
        app.key("Return")
        lookup = self.server.wait_for_url(NAVER[0], LOOKUP_PATH, q="apple")
        self.wait_for_lookup_colour(app, main)

        close_with_window_manager(app, main)
        time.sleep(5)
        before, pss_before = own_memory_kib(app), tree_pss_kib(app.pid)
        # The portal's own subscription to the system's monitor is made some time after the
        # program started it, and nothing tells when: the pressure goes on until it is heard.
        def renderer_ended():
            if not app.web_renderers():
                return True
            self.warn(50)
            return False
        wait_until(renderer_ended, 20, "the pages' renderer to end", on_timeout=app.on_timeout, interval=1)
        time.sleep(2)
        after, pss_after = own_memory_kib(app), tree_pss_kib(app.pid)
        print(f"{describe_memory(before, after)}; all PSS {pss_before} KiB before, {pss_after} KiB after",
              file=sys.stderr)
        self.assertLessEqual(after, (1 - SMALLEST_FALL) * before, describe_memory(before, after))

        mark = self.server.mark()
        app.key("ctrl+shift+d")
        app.wait_viewable(main)
        again = self.server.wait_for_url(NAVER[0], LOOKUP_PATH, after=mark, q="apple")
        self.assertEqual(again.url, lookup.url)
        self.wait_for_lookup_colour(app, main)
        pages = [r.url for r in self.server.requests()[mark:] if not r.path.endswith("/favicon.ico")]
        self.assertEqual(pages, [lookup.url], "the lookup comes back, once, and not the start page")

        # Shown, a warning, now known to be heard, changes nothing: the page is in use.
        mark = self.server.mark()
        renderers = app.web_renderers()
        self.warn(255)
        time.sleep(2)
        self.assertEqual(app.web_renderers(), renderers, "the renderer of a page in view stays")
        self.assertEqual([r.url for r in self.server.requests()[mark:] if not r.path.endswith("/favicon.ico")], [],
                         "nothing loads again while shown")


if __name__ == "__main__":
    lexenta_e2e.main()
