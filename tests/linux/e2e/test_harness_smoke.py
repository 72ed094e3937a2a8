"""Checks the harness itself against stock X clients, the stub internet and a small Qt WebEngine
program with a tray icon, and (once it is built) that Lexenta starts on the harness's desktop."""

import http.client
import os
import pathlib
import unittest
import urllib.error
import urllib.request

import lexenta_e2e
from lexenta_e2e import E2ETestCase, Garbage, Hang, Reply, Reset, StubServer

PROBE_TITLE = "Harness probe"
DICTIONARY_HOSTS = tuple(lexenta_e2e.HOST_COLOURS)


def probe_program():
    return pathlib.Path(os.environ["LEXENTA_E2E_PROBE"])


class DesktopTest(E2ETestCase):
    def start_message_box(self):
        # "okay" (exit 0) sits at the bottom left; Return presses the default, "other" (exit 5).
        box = self.desktop.spawn(["xmessage", "-title", PROBE_TITLE, "-buttons", "okay:0,other:5",
                                  "-default", "other", "A window for the harness"], "xmessage")
        return box, self.desktop.x11.wait_for_window(PROBE_TITLE)

    def test_tray_bar_is_a_dock_at_the_top_right(self):
        x11 = self.desktop.x11
        bar = x11.tray_host()
        self.assertIsNotNone(bar)
        self.assertIn("_NET_WM_WINDOW_TYPE_DOCK", x11.window_types(bar))
        geometry = x11.client_geometry(bar)
        self.assertEqual((geometry.y, geometry.x + geometry.width), (0, lexenta_e2e.SCREEN_SIZE[0]))

    def test_new_window_is_framed_active_and_on_top_below_the_dock(self):
        x11 = self.desktop.x11
        _, window = self.start_message_box()
        extents = x11.frame_extents(window)
        self.assertIsNotNone(extents)
        self.assertGreater(extents.top, 0)
        client, frame = x11.client_geometry(window), x11.frame_geometry(window)
        self.assertEqual((frame.x + extents.left, frame.y + extents.top), (client.x, client.y))
        x11.wait(lambda: x11.active_window() == window, 5, "the new window to be active")
        self.assertEqual(x11.stacking_order()[-1], x11.tray_host())
        self.assertEqual(x11.topmost_window(), window)

    def test_input_reaches_the_window(self):
        cases = [
            ("click on the bottom-left button", lambda x11, w: x11.click_in(w, 14, x11.client_geometry(w).height - 18), 0),
            ("Return for the default button", lambda x11, w: x11.key("Return"), 5),
        ]
        for name, act, exit_code in cases:
            with self.subTest(name):
                box, window = self.start_message_box()
                act(self.desktop.x11, window)
                lexenta_e2e.wait_until(lambda: box.poll() is not None, 10, "xmessage to exit")
                self.assertEqual(box.returncode, exit_code)
                self.desktop.x11.wait_viewable(window, viewable=False)

    def test_screen_pixels_are_read_in_window_coordinates(self):
        _, window = self.start_message_box()
        inside = self.desktop.pixel_colour_in(window, 2, 2)
        frame = self.desktop.x11.frame_geometry(window)
        title_bar = self.desktop.pixel_colour(frame.x + frame.width // 2, frame.y + 3)
        self.assertEqual(inside, (255, 255, 255))
        self.assertNotEqual(title_bar, inside)


class StubServerTest(unittest.TestCase):
    """The canned faults as an HTTP client that uses the stub as its proxy experiences them."""

    def setUp(self):
        self.server = self.enterContext(StubServer())
        self.opener = urllib.request.build_opener(urllib.request.ProxyHandler({"http": self.server.proxy_url}))

    def fetch(self, url):
        with self.opener.open(url, timeout=2) as response:
            return response.status, response.read()

    def test_default_page_is_coloured_per_host_and_has_the_search_form(self):
        for host in DICTIONARY_HOSTS + ("elsewhere.example",):
            with self.subTest(host):
                status, body = self.fetch(f"http://{host}/some/page?x=1")
                red, green, blue = lexenta_e2e.host_colour(host)
                self.assertEqual(status, 200)
                self.assertIn(f"rgb({red}, {green}, {blue})".encode(), body)
                self.assertIn(b'name="q" autofocus', body)
        self.assertEqual(len(set(lexenta_e2e.HOST_COLOURS.values()) | {lexenta_e2e.OTHER_HOST_COLOUR}),
                         len(DICTIONARY_HOSTS) + 1)
        with self.assertRaises(urllib.error.HTTPError) as missing_icon:
            self.fetch("http://engdic.daum.net/favicon.ico")
        self.assertEqual(missing_icon.exception.code, 404)

    def test_requests_are_recorded_with_absolute_urls_and_decoded_queries(self):
        mark = self.server.mark()
        self.fetch("http://engdic.daum.net/dicen/small_top.do?q=red%7Capple")
        request = self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark, q="red|apple")
        self.assertEqual(request.method, "GET")
        self.assertEqual(request.url, "http://engdic.daum.net/dicen/small_top.do?q=red%7Capple")

    def test_registered_responses_and_faults(self):
        cases = [
            ("/status", Reply(status=503, body=b"busy"), urllib.error.HTTPError),
            ("/reset", Reset(), ConnectionResetError),
            ("/garbage", Garbage(), http.client.BadStatusLine),
            ("/hang", Hang(), TimeoutError),
        ]
        for path, response, error in cases:
            with self.subTest(path):
                self.server.respond(path, response, host="endic.naver.com")
                with self.assertRaises(error):
                    self.fetch(f"http://endic.naver.com{path}")
                self.assertEqual(self.fetch(f"http://engdic.daum.net{path}")[0], 200)

    def test_tunnels_are_refused(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=2)
        self.addCleanup(connection.close)
        connection.request("CONNECT", "www.google.co.kr:443")
        self.assertEqual(connection.getresponse().status, 403)
        self.assertEqual(self.server.requests()[-1].host, "www.google.co.kr")


class WebEngineProbeTest(E2ETestCase):
    def start_probe(self, url="http://engdic.daum.net/dicen/small_top.do"):
        return self.start_lexenta(executable=probe_program(), arguments=[PROBE_TITLE, url])

    def test_page_comes_from_the_stub_and_fills_the_view(self):
        probe = self.start_probe()
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", timeout=60)
        window = probe.wait_for_window(PROBE_TITLE)
        client = probe.client_geometry(window)
        self.assertEqual((client.width, client.height), (423, 586))
        probe.wait(lambda: probe.pixel_colour_in(window, 200, 400) == lexenta_e2e.host_colour("engdic.daum.net"),
                   30, "the stub's page colour in the web view")

    def test_form_submission_reaches_the_stub(self):
        probe = self.start_probe()
        window = probe.wait_for_window(PROBE_TITLE)
        probe.wait(lambda: "loadFinished true" in probe.stdout_text(), 60, "the page to load")
        mark = self.server.mark()
        left, top, width, height = lexenta_e2e.SEARCH_FIELD
        probe.click_in(window, left + width // 2, top + height // 2)
        probe.type_text("apple")
        probe.key("Return")
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark, q="apple")

    def test_web_helpers_are_listed_and_stopped_with_the_program(self):
        probe = self.start_probe()
        probe.wait_for_window(PROBE_TITLE)
        probe.wait(probe.web_renderers, 60, "a web renderer process")
        helpers = probe.web_engine_helpers()
        probe.terminate()
        for helper in helpers:
            self.assertFalse(pathlib.Path(f"/proc/{helper.pid}/exe").exists(), helper)


class TrayArrivingLaterTest(E2ETestCase):
    start_with_tray = False

    def test_icon_embeds_once_a_tray_starts_and_its_menu_works(self):
        probe = self.start_lexenta(executable=probe_program(), arguments=[PROBE_TITLE, "http://endic.naver.com/"])
        probe.wait_for_window(PROBE_TITLE)
        self.assertIsNone(probe.tray_host())
        self.desktop.start_tray()
        probe.wait_for_tray_icon()
        probe.choose_tray_menu_entry(1)
        probe.wait(lambda: "menu Second" in probe.stdout_text(), 10, "the second menu entry to run")
        probe.choose_tray_menu_entry(-1)
        self.assertEqual(probe.wait_exit(), 3)


@unittest.skipUnless(os.path.isfile(os.environ.get("LEXENTA_EXE", "")), "Lexenta is not built")
class LexentaStartsTest(E2ETestCase):
    def test_main_window_tray_icon_and_a_dictionary_request(self):
        app = self.start_lexenta()
        app.wait_for_window(lexenta_e2e.MAIN_WINDOW_TITLE, timeout=60)
        app.wait_for_tray_icon()
        self.server.wait_for_request(lambda r: r.host in DICTIONARY_HOSTS, timeout=60,
                                     what="a request to a dictionary site")


if __name__ == "__main__":
    lexenta_e2e.main()
