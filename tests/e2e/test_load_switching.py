"""A thousand dictionary switches in a row: every click still navigates, and the memory of the
program and its web engine helpers comes back to where it was."""

import sys

import lexenta_e2e
from lexenta_e2e import E2ETestCase
from load_checks import ALLOWED_GROWTH, describe_memory, memory_after_load_kib, settled_memory_kib
from main_window import BUTTON_X, DICTIONARIES, PANEL_TOP, wait_for_page_colour

WARM_UP = 50
SWITCHES = 1000
BATCH = 50


class DictionarySwitchingLoadTest(E2ETestCase):
    def switch(self, app, window, count, start):
        """Click count dictionary buttons in turn, a batch per xdotool run; after each batch the
        last click must reach the server. Returns the row shown last."""
        client = app.client_geometry(window)
        row = start
        for done in range(0, count, BATCH):
            steps = []
            for _ in range(min(BATCH, count - done)):
                row = (row + 1) % len(DICTIONARIES)
                x = client.x + BUTTON_X[DICTIONARIES[row][0]] + 13
                steps += ["mousemove", str(x), str(client.y + PANEL_TOP + 14), "click", "1", "sleep", "0.02"]
            mark = self.server.mark()
            app.tool("xdotool", *steps, timeout=60)
            _, host, path, _ = DICTIONARIES[row]
            self.server.wait_for_url(host, path, after=mark)
        return row

    def test_a_thousand_switches_keep_the_program_responsive_and_its_memory_level(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        row = self.switch(app, window, WARM_UP, 0)
        before = settled_memory_kib(app)
        row = self.switch(app, window, SWITCHES, row)
        wait_for_page_colour(app, window, DICTIONARIES[row][1])
        after = memory_after_load_kib(app, before)
        print(describe_memory(before, after), file=sys.stderr)
        self.assertLessEqual(after - before, ALLOWED_GROWTH * before, describe_memory(before, after))


if __name__ == "__main__":
    lexenta_e2e.main()
