"""The web engine and the network failing under the program: renderer processes killed, and a
server that hangs, resets the connection or answers garbage. The program must stay usable."""

import os
import signal

import lexenta_e2e
from lexenta_e2e import E2ETestCase, Garbage, Hang, Reset
from main_window import DICTIONARIES, MENU_MAIN, click_button, close_with_window_manager, wait_for_page_colour


def kill_renderers(app):
    renderers = app.web_renderers()
    for renderer in renderers:
        os.kill(renderer.pid, signal.SIGKILL)
    app.wait(lambda: not {r.pid for r in renderers} & {r.pid for r in app.web_renderers()}, 10,
             "the killed renderers to be gone")
    return renderers


class RendererKilledTest(E2ETestCase):
    def start_on_naver(self):
        app = self.start_lexenta(ini_text="[Dic]\nLastDic=2\n")
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        wait_for_page_colour(app, window, "endic.naver.com")
        return app, window

    def assert_page_comes_back(self, app, window, mark):
        """A page that works again asks the server for itself anew and paints it."""
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn", after=mark)
        wait_for_page_colour(app, window, "endic.naver.com")

    def kill_renderers_while(self, moment):
        app, window = self.start_on_naver()
        if moment == "hidden":
            close_with_window_manager(app, window)
        mark = self.server.mark()
        self.assertTrue(kill_renderers(app), "the page had a renderer process")
        self.assertTrue(app.is_running())
        return app, window, mark

    def check_showing_again(self, moment):
        app, window, mark = self.kill_renderers_while(moment)
        if moment == "shown":
            close_with_window_manager(app, window)
        app.key("ctrl+shift+d")
        app.wait_viewable(window)
        self.assert_page_comes_back(app, window, mark)

    def check_dictionary_button(self, moment):
        app, window, _ = self.kill_renderers_while(moment)
        if moment == "hidden":
            app.choose_tray_menu_entry(MENU_MAIN)
            app.wait_viewable(window)
        mark = self.server.mark()
        click_button(app, window, "daum")
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark)
        wait_for_page_colour(app, window, "engdic.daum.net")

    def test_killed_while_shown_showing_the_window_again_gives_a_working_page(self):
        self.check_showing_again("shown")

    def test_killed_while_hidden_showing_the_window_gives_a_working_page(self):
        self.check_showing_again("hidden")

    def test_killed_while_shown_a_dictionary_button_gives_a_working_page(self):
        self.check_dictionary_button("shown")

    def test_killed_while_hidden_a_dictionary_button_gives_a_working_page(self):
        self.check_dictionary_button("hidden")


class BrokenServerTest(E2ETestCase):
    """Every dictionary page hangs, resets or answers garbage; the window must not wait for it."""

    def check_responsive(self, fault):
        for _, host, path, _ in DICTIONARIES:
            self.server.respond(path, fault, host=host)
        app = self.start_lexenta()
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        self.server.wait_for_url("www.google.co.kr", "/dictionary/mini")
        for button, host, path, _ in (DICTIONARIES[2], DICTIONARIES[4], DICTIONARIES[2]):
            mark = self.server.mark()
            click_button(app, window, button)
            self.server.wait_for_url(host, path, after=mark)
        close_with_window_manager(app, window)
        menu = app.open_tray_menu()
        app.key("Escape")
        app.wait_viewable(menu, viewable=False)
        self.assertFalse(app.is_viewable(window))
        app.key("ctrl+shift+d")
        app.wait_viewable(window)
        self.assertTrue(app.is_running())

    def test_a_server_that_never_answers(self):
        self.check_responsive(Hang())

    def test_a_server_that_resets_the_connection(self):
        self.check_responsive(Reset())

    def test_a_server_that_answers_garbage(self):
        self.check_responsive(Garbage())


if __name__ == "__main__":
    lexenta_e2e.main()
