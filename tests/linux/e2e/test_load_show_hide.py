"""A thousand times hidden with Alt+F4 and shown with the hotkey: the window answers every time,
the page still works, and the memory of the process tree comes back to where it was."""

import sys

import lexenta_e2e
from lexenta_e2e import E2ETestCase, wait_until
from load_checks import ALLOWED_GROWTH, describe_memory, memory_after_load_kib, settled_memory_kib
from main_window import bring_to_focus, click_button, wait_for_page_colour

WARM_UP = 50
CYCLES = 1000


class ShowHideLoadTest(E2ETestCase):
    def cycle(self, app, window, count):
        for number in range(count):
            app.key("alt+F4")
            wait_until(lambda: not app.is_viewable(window), 10, f"cycle {number}: the window to hide",
                       on_timeout=app.on_timeout, interval=0.005)
            app.key("ctrl+shift+d")
            wait_until(lambda: app.is_viewable(window) and app.active_window() == window, 10,
                       f"cycle {number}: the window to come back with the focus",
                       on_timeout=app.on_timeout, interval=0.005)

    def test_a_thousand_show_hide_cycles_keep_the_window_answering_and_its_memory_level(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        wait_for_page_colour(app, window, "www.google.co.kr")
        bring_to_focus(app, window)
        self.cycle(app, window, WARM_UP)
        before = settled_memory_kib(app)
        self.cycle(app, window, CYCLES)
        mark = self.server.mark()
        click_button(app, window, "naver")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn", after=mark)
        wait_for_page_colour(app, window, "endic.naver.com")
        after = memory_after_load_kib(app, before)
        print(describe_memory(before, after), file=sys.stderr)
        self.assertLessEqual(after - before, ALLOWED_GROWTH * before, describe_memory(before, after))


if __name__ == "__main__":
    lexenta_e2e.main()
