"""A thousand dictionary switches in a row: after each burst of clicks the window shows the last
click's page, the pages it asked for came in the order of the clicks, and the memory of the program
and its web engine helpers comes back to where it was. A click that the next one overtakes before
its page was asked for is no lost click: a click only starts a load, and the user sees the last."""

import sys

import lexenta_e2e
from lexenta_e2e import E2ETestCase
from load_checks import ALLOWED_GROWTH, describe_memory, memory_after_load_kib, settled_memory_kib
from main_window import BUTTON_X, DICTIONARIES, PANEL_TOP, wait_for_page_colour

WARM_UP = 50
SWITCHES = 1000
BATCH = 50


def in_order_of(asked, clicked):
    """Whether asked is clicked with some clicks left out: no page came after a later click's."""
    remaining = iter(clicked)
    return all(page in remaining for page in asked)


class DictionarySwitchingLoadTest(E2ETestCase):
    def dictionary_pages_asked(self, since):
        """The dictionary pages requested since the mark, in order, as (host, path)."""
        pages = {(host, path) for _, host, path, _ in DICTIONARIES}
        return [(r.host, r.path) for r in self.server.requests()[since:] if (r.host, r.path) in pages]

    def switch(self, app, window, count, start):
        """Click count dictionary buttons in turn, a batch per xdotool run; after each batch the
        last click's page is asked for and shown. Returns the row shown last."""
        client = app.client_geometry(window)
        row = start
        mark = self.server.mark()
        clicked = []
        for done in range(0, count, BATCH):
            steps = []
            for _ in range(min(BATCH, count - done)):
                row = (row + 1) % len(DICTIONARIES)
                button, host, path, _ = DICTIONARIES[row]
                clicked.append((host, path))
                x = client.x + BUTTON_X[button] + 13
                steps += ["mousemove", str(x), str(client.y + PANEL_TOP + 14), "click", "1", "sleep", "0.02"]
            batch = self.server.mark()
            app.tool("xdotool", *steps, timeout=60)
            app.wait(lambda: self.dictionary_pages_asked(batch)[-1:] == clicked[-1:], 20,
                     f"the page of click {len(clicked)}, the batch's last, to be asked for")
            wait_for_page_colour(app, window, clicked[-1][0])
        asked = self.dictionary_pages_asked(mark)
        self.assertTrue(in_order_of(asked, clicked), "a page was asked for after a later click's")
        return row

    def test_a_thousand_switches_keep_the_program_responsive_and_its_memory_level(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        # The start page first, so that its request is not taken for a click's.
        wait_for_page_colour(app, window, DICTIONARIES[0][1])
        row = self.switch(app, window, WARM_UP, 0)
        before = settled_memory_kib(app)
        row = self.switch(app, window, SWITCHES, row)
        wait_for_page_colour(app, window, DICTIONARIES[row][1])
        after = memory_after_load_kib(app, before)
        print(describe_memory(before, after), file=sys.stderr)
        self.assertLessEqual(after - before, ALLOWED_GROWTH * before, describe_memory(before, after))


if __name__ == "__main__":
    lexenta_e2e.main()
