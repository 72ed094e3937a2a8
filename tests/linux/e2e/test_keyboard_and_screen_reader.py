"""The program as a screen reader and the keyboard alone meet it: what the desktop's AT-SPI
registry shows of the buttons, the page and the About box's link, and the Ctrl+digit keys."""

import json
import os
import subprocess

import lexenta_e2e
from lexenta_e2e import SEARCH_FIELD, Desktop, E2ETestCase, Reply, default_page
from main_window import (DICTIONARIES, bring_to_focus, click_button, environment_of_last_call, fake_default_browser,
                         wait_for_page_colour)

FIELD_CENTRE = (SEARCH_FIELD[0] + SEARCH_FIELD[2] // 2, SEARCH_FIELD[1] + SEARCH_FIELD[3] // 2)
ATSPI_TREE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "e2e", "harness",
                          "atspi_tree.py")
BUTTONS = [  # accessible name, key, in the panel's order
    ("Google compact dictionary", "Ctrl+1"), ("Google dictionary", "Ctrl+2"), ("Naver English dictionary", "Ctrl+3"),
    ("Daum English dictionary", "Ctrl+4"), ("Yahoo Korean dictionary", "Ctrl+5"), ("Google Translate", "Ctrl+6"),
    ("About Lexenta", "Ctrl+7"),
]
# The first page reports every key it gets with Ctrl held, so that the test sees which reach it.
KEY_REPORTER = b"""<script>document.addEventListener('keydown', function (e) {
  if (e.ctrlKey && e.key !== 'Control') new Image().src = '/key-seen?code=' + e.code; });</script></body>"""


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


class ScreenReaderTest(E2ETestCase):
    def make_desktop(self):
        return Desktop(self.artefacts, session_bus=True)

    def accessible_tree(self, app):
        output = subprocess.run([os.environ["LEXENTA_SYSTEM_PYTHON"], ATSPI_TREE, "tree", str(app.pid)],
                                env=self.desktop.env, capture_output=True, text=True, timeout=60, check=True).stdout
        return json.loads(output)

    def role_names(self, *roles):
        """What the desktop's AT-SPI calls these roles (Atspi.Role names such as PUSH_BUTTON)."""
        output = subprocess.run([os.environ["LEXENTA_SYSTEM_PYTHON"], ATSPI_TREE, "names", *roles],
                                env=self.desktop.env, capture_output=True, text=True, timeout=60, check=True).stdout
        return json.loads(output)

    def wait_for_node(self, app, what, predicate, timeout=30):
        def found():
            tree = self.accessible_tree(app)
            return next((node for node in walk(tree) if predicate(node)), None) if tree else None
        return app.wait(found, timeout, what)

    def test_a_screen_reader_finds_what_every_button_opens_the_page_and_the_link(self):
        self.desktop.enable_screen_reader()
        env, opener_log = fake_default_browser(self.artefacts / "bin")
        app = self.start_lexenta(extra_env=env)
        main = app.wait_for_window()
        wait_for_page_colour(app, main, "www.google.co.kr")

        # The page's own content, not an empty document.
        self.wait_for_node(app, "the page's search field in the accessible tree",
                           lambda node: node["role"] == "text" and node["focusable"])
        tree = self.accessible_tree(app)
        push_button = self.role_names("PUSH_BUTTON")["PUSH_BUTTON"]
        buttons = [node for node in walk(tree) if node["role"] == push_button and node["name"] in dict(BUTTONS)]
        self.assertEqual([(node["name"], node["description"].rsplit("(", 1)[-1].rstrip(")")) for node in buttons], BUTTONS)
        for node in buttons:
            self.assertIn("Press", node["actions"])
            self.assertFalse(node["focusable"], "speed buttons take no focus")

        click_button(app, main, "about")
        about = app.wait_for_window("About Lexenta")
        link = self.wait_for_node(app, "the About box's link",
                                  lambda node: node["role"] == "link" and node["name"] == os.environ["LEXENTA_HOMEPAGE"])
        self.assertIn(os.environ["LEXENTA_HOMEPAGE_SEARCH"], link["description"])
        self.assertEqual(link["actions"], ["Press"])
        self.assertFalse(link["focusable"], "OK stays the only control with the focus")
        subprocess.run([os.environ["LEXENTA_SYSTEM_PYTHON"], ATSPI_TREE, "do", str(app.pid), "link", link["name"], "Press"],
                       env=self.desktop.env, check=True, timeout=60)
        app.wait(lambda: opener_log.exists() and opener_log.read_text().strip(), 20, "the default browser to be called")
        self.assertEqual(opener_log.read_text().splitlines(), [f"call <{os.environ['LEXENTA_HOMEPAGE_SEARCH']}>"])
        self.assertNotIn("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", environment_of_last_call(opener_log),
                         "the engine's switch stays out of the programs the user starts")
        self.assertTrue(app.is_viewable(about))


class KeyboardAloneTest(E2ETestCase):
    def test_ctrl_with_a_digit_reaches_every_button_from_the_page_and_no_other_key_is_taken(self):
        host, path = "www.google.co.kr", "/dictionary/mini"
        self.server.respond(path, Reply(body=default_page(host, path).replace(b"</body>", KEY_REPORTER)), host=host)
        app = self.start_lexenta()
        main = app.wait_for_window()
        wait_for_page_colour(app, main, host)
        bring_to_focus(app, main)
        app.click_in(main, *FIELD_CENTRE)
        mark = self.server.mark()
        app.key("ctrl+8")
        self.server.wait_for_url(host, "/key-seen", after=mark, code="Digit8")
        for key, (button, dictionary_host, dictionary_path, _) in zip(("ctrl+3", "ctrl+5", "ctrl+2"), (
                DICTIONARIES[2], DICTIONARIES[4], DICTIONARIES[1])):
            with self.subTest(key):
                app.key(key)
                self.server.wait_for_url(dictionary_host, dictionary_path, after=mark)
        seen = [r.query_value("code") for r in self.server.requests()[mark:] if r.path == "/key-seen"]
        self.assertEqual(seen, ["Digit8"], "the buttons' keys never reach the page")

        app.key("ctrl+6")
        translation = app.wait_for_window("Google Translate")
        bring_to_focus(app, main)
        app.key("ctrl+7")
        about = app.wait_for_window("About Lexenta")
        app.key("space")
        app.wait_viewable(about, viewable=False)
        self.assertTrue(app.is_viewable(translation))

if __name__ == "__main__":
    lexenta_e2e.main()
