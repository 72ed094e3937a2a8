"""Lexenta for Windows under Wine: its window, the tray, the hotkey, the ways back to a window the
system minimised, Exit, the buttons' addresses, the translation window and the About box. Wine's IE control fetches pages but draws nothing, so
pages are judged by what reaches the stub, never by pixels.

The program's secondary windows are owned, as on Windows, by its hidden application window, so the
window manager does not keep them above the main window: a click on the main window raises it over
the About box, which Windows would not do. Tests bring the box to the front before clicking in it."""

import os

import wine_e2e
from main_window import (ABOUT_OK_CENTRE, CLIENT_SIZE, DICTIONARIES, HOMEPAGE_LINK_AT, MENU_ABOUT, MENU_EXIT, MENU_MAIN,
                         MENU_TRANSLATE, TRANSLATE_HOST, bring_to_focus, check_each_dictionary_button, click_button,
                         close_with_window_manager, fake_default_browser, raw_query, read_settings)
from wine_e2e import WineTestCase

MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x02, 0x08, 0x10
WS_MINIMIZE = 0x20000000
TRANSLATION_CLIENT_SIZE = (1103, 594)
# What the tray menu shows, top to bottom: its title, then Main Window, Google Translate and About,
# then Exit, with separators between the three groups.
TRAY_MENU_ROWS = ["entry", "separator", "entry", "entry", "entry", "separator", "entry"]


def x_rect(rect):
    return [rect.x, rect.y, rect.width, rect.height]


def requests_to(server, host, after):
    return [request for request in server.requests()[after:] if request.host == host]


def click_ok_until_closed(app, about):
    """Click the About box's OK until the box has closed. The program brought its main window to the
    front for the tray menu, and the window manager may do so only after the box has opened, over
    it: a click that met the main window instead is given again."""
    def closed():
        if not app.is_viewable(about):
            return True
        bring_to_focus(app, about)
        app.click_in_client("About Lexenta", *ABOUT_OK_CENTRE)
        return False
    try:
        app.wait(closed, 20, "the About box to close on OK")
    except AssertionError as error:
        shown = [(window["text"], window["frame"], window["enabled"]) for window in app.prefix.windows()
                 if window["visible"] and window["text"]]
        raise AssertionError(f"{error}; X window {app.window_info(about)}; shown: {shown}") from error


class StartTest(WineTestCase):
    def test_opens_fixed_at_the_saved_place_off_the_task_bar_and_loads_both_pages(self):
        app = self.start_lexenta(ini_text="[FormPos]\r\nLeft=150\r\nTop=120\r\n[Dic]\r\nLastDic=3\r\n")
        window = app.wait_for_window()
        client = app.client_geometry(window)
        self.assertEqual((client.width, client.height), CLIENT_SIZE)
        system = app.system_window()
        self.assertEqual(system["frame"][:2], [150, 120], "Left and Top place the window's outer edge")
        self.assertEqual(system["client"], x_rect(client), "the X window is the program's client area")

        hints = app.normal_hints(window)
        self.assertEqual(hints["program specified minimum size"], CLIENT_SIZE)
        self.assertEqual(hints["program specified maximum size"], CLIENT_SIZE)
        flags, functions = app.motif_hints(window)[:2]
        self.assertTrue(flags & 1, "the functions field must be in use")
        self.assertFalse(functions & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE))

        request = self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do")
        self.assertEqual(raw_query(request), "")
        # The translation window loads its page at start and stays hidden.
        self.server.wait_for_url(TRANSLATE_HOST, "/")
        self.assertFalse(app.search("--pid", str(app.pid), "--all", "--onlyvisible", "--name", "^Google Translate$"))

        app.wait_for_tray_icon()
        for moment in ("at start", "after coming back"):
            with self.subTest(moment):
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", app.wm_state(window))
                close_with_window_manager(app, window)
                app.key("ctrl+shift+d")
                app.wait_viewable(window)


class ResidencyTest(WineTestCase):
    def start_shown(self, ini_text=None, folder=None):
        app = self.start_lexenta(ini_text=ini_text, folder=folder)
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        return app, window

    def test_close_hides_and_the_hotkey_shows_it_again_in_place_without_reloading(self):
        app, window = self.start_shown("[FormPos]\r\nLeft=300\r\nTop=200\r\n[Dic]\r\nLastDic=2\r\n")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn")
        place = app.client_geometry(window)
        close_with_window_manager(app, window)
        self.assertTrue(app.is_running())
        self.assertIn(app.wait_for_tray_icon()[0], app.tray_icons(), "the tray icon stays while the window is hidden")
        mark = self.server.mark()
        app.key("ctrl+shift+d")
        app.wait_viewable(window)
        self.assertEqual(app.client_geometry(window), place)
        self.assertFalse(requests_to(self.server, "endic.naver.com", mark), "showing the window must not reload it")

    def test_tray_menu_has_its_four_entries_and_each_does_its_job(self):
        app, window = self.start_shown()
        menu = app.open_tray_menu()
        self.assertEqual([kind for kind, _ in app.menu_layout(menu)], TRAY_MENU_ROWS)
        app.choose_menu_entry(menu, MENU_MAIN)

        close_with_window_manager(app, window)
        app.choose_tray_menu_entry(MENU_MAIN)
        app.wait_viewable(window)

        app.choose_tray_menu_entry(MENU_TRANSLATE)
        translation = app.wait_for_window("Google Translate")
        close_with_window_manager(app, translation)

        app.choose_tray_menu_entry(MENU_ABOUT)
        click_ok_until_closed(app, app.wait_for_window("About Lexenta"))

        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)

    def test_every_way_back_restores_a_window_the_system_minimised(self):
        app, window = self.start_shown("[FormPos]\r\nLeft=180\r\nTop=90\r\n")
        ways_back = [("Ctrl+Shift+D", "Lexenta", lambda: app.key("ctrl+shift+d")),
                     ("the tray's Main Window", "Lexenta", lambda: app.choose_tray_menu_entry(MENU_MAIN)),
                     ("the tray's Google Translate", "Google Translate",
                      lambda: app.choose_tray_menu_entry(MENU_TRANSLATE))]
        app.choose_tray_menu_entry(MENU_TRANSLATE)
        app.wait_for_window("Google Translate")
        for way, title, take in ways_back:
            with self.subTest(way):
                shown = app.wait_for_window(title)
                place = app.system_window(title)["frame"]
                self.prefix.minimise(title)
                app.wait_viewable(shown, viewable=False)
                take()
                app.wait_viewable(shown)
                system = app.system_window(title)
                self.assertFalse(system["style"] & WS_MINIMIZE, "restored, not shown minimised")
                self.assertEqual(system["frame"], place, "back where it was")
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        settings = read_settings(app)
        self.assertEqual((settings["FormPos", "left"], settings["FormPos", "top"]), ("180", "90"))

    def test_exit_and_the_sessions_end_save_the_hidden_windows_moved_place_and_unknown_dictionary(self):
        endings = [("Exit in the tray menu", lambda app: app.choose_tray_menu_entry(MENU_EXIT)),
                   ("the session's end", lambda app: self.prefix.run("wineboot.exe", "--end-session"))]
        for ending, end in endings:
            with self.subTest(ending):
                mark = self.server.mark()
                app, window = self.start_shown("; mine\r\n[Mine]\r\nKeep=me\r\n[Dic]\r\nLastDic=7\r\n")
                google_mini = DICTIONARIES[0]
                request = self.server.wait_for_url(google_mini[1], google_mini[2], after=mark)
                self.assertEqual(raw_query(request), google_mini[3], "LastDic=7 shows the first dictionary")
                moved = self.move(app, window, 260, 180)
                close_with_window_manager(app, window)
                end(app)
                self.assertEqual(app.wait_exit(), 0)
                saved = app.ini_path.read_bytes()
                self.assertTrue(saved.startswith(b"; mine\r\n[Mine]\r\nKeep=me\r\n"), saved)
                settings = read_settings(app)
                self.assertEqual((settings["FormPos", "left"], settings["FormPos", "top"], settings["Dic", "lastdic"]),
                                 (str(moved[0]), str(moved[1]), "7"))

    def move(self, app, window, x, y):
        """Move the window as the window manager does, and return its frame once the program knows."""
        start = app.client_geometry(window)
        app.tool("xdotool", "windowmove", str(window), str(x), str(y))

        def moved_and_known():
            client = app.client_geometry(window)
            system = app.system_window()
            return system["frame"] if client != start and system["client"] == x_rect(client) else None
        return app.wait(moved_and_known, 10, "the program to learn of the move")

    def test_a_second_copy_runs_without_the_hotkey_and_its_tray_brings_it_back(self):
        first, first_window = self.start_shown()
        second, second_window = self.start_shown(folder=first.folder)
        self.assertEqual(len(first.tray_icons()), 2, "both copies have tray icons")
        close_with_window_manager(first, first_window)
        close_with_window_manager(second, second_window)
        self.assertTrue(second.is_running(), "closing hides the second copy too: its tray icon is a way back")
        first.key("ctrl+shift+d")
        first.wait_viewable(first_window)
        self.assertFalse(second.is_viewable(second_window))

        second.choose_tray_menu_entry(MENU_MAIN)
        second.wait_viewable(second_window)
        second.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(second.wait_exit(), 0)
        close_with_window_manager(first, first_window)
        first.key("ctrl+shift+d")
        first.wait_viewable(first_window)


class ButtonsTest(WineTestCase):
    def test_each_dictionary_button_sends_its_address_and_clicking_again_reloads(self):
        app = self.start_lexenta()
        check_each_dictionary_button(self, app, app.wait_for_window())

    def test_translate_button_shows_the_loaded_translation_window(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        self.server.wait_for_url(TRANSLATE_HOST, "/")
        mark = self.server.mark()
        click_button(app, window, "translate")
        app.wait_for_window("Google Translate")
        # A tool window, which Wine frames itself: the X window is its whole frame.
        translation = app.system_window("Google Translate")
        self.assertEqual((translation["frame"][:2], translation["client"][2:]), ([0, 0], list(TRANSLATION_CLIENT_SIZE)))
        self.assertFalse(requests_to(self.server, TRANSLATE_HOST, mark), "showing it must not reload it")


class AboutBoxTest(WineTestCase):
    def test_is_modal_shows_the_program_files_version_and_its_link_opens_the_default_browser(self):
        env, log = fake_default_browser(self.artefacts / "bin")
        app = self.start_lexenta(extra_env=env)
        main = app.wait_for_window()
        click_button(app, main, "about")
        about = app.wait_for_window("About Lexenta")
        texts = [child["text"] for child in app.system_window("About Lexenta")["children"]]
        self.assertIn(os.environ["LEXENTA_VERSION_TEXT"], texts)
        self.assertFalse(app.system_window()["enabled"], "the main window takes no input while the box is open")

        # Wine hands the address to the first xdg-open on PATH, the stand-in here.
        bring_to_focus(app, about)
        app.click_in_client("About Lexenta", *HOMEPAGE_LINK_AT)
        app.wait(lambda: log.exists() and log.read_text().strip(), 20, "the default browser to be called")
        self.assertEqual(log.read_text().splitlines(), [f"call <{os.environ['LEXENTA_HOMEPAGE_SEARCH']}>"])
        self.assertTrue(app.is_viewable(about), "the box stays open")

        mark = self.server.mark()
        click_button(app, main, "naver")
        # The window manager raised the main window on that click; the box keeps the keyboard,
        # and Enter presses its OK.
        app.key("return")
        app.wait_viewable(about, viewable=False)
        self.assertTrue(app.system_window()["enabled"])
        click_button(app, main, "daum")
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark)
        self.assertFalse(requests_to(self.server, "endic.naver.com", mark),
                         "a click on the main window while the box is open does nothing")

    def test_tray_menu_and_exit_stay_available_while_the_box_is_open(self):
        app = self.start_lexenta("[FormPos]\r\nLeft=260\r\nTop=40\r\n")
        app.wait_for_window()
        app.wait_for_tray_icon()
        app.choose_tray_menu_entry(MENU_ABOUT)
        app.wait_for_window("About Lexenta")

        def centred_over_the_main_window():
            (x, y, width, height), (main_x, main_y, main_width, main_height) = (
                app.system_window("About Lexenta")["frame"], app.system_window()["frame"])
            return (abs((x + width // 2) - (main_x + main_width // 2)) <= 1
                    and abs((y + height // 2) - (main_y + main_height // 2)) <= 1)
        # Wine may report the box where it was made for a moment after it maps.
        app.wait(centred_over_the_main_window, 10, "the About box centred over the main window")

        app.choose_tray_menu_entry(MENU_ABOUT)
        self.assertEqual(len(app.prefix.windows_titled("About Lexenta", visible=True)), 1)
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(read_settings(app)["FormPos", "left"], "260")


if __name__ == "__main__":
    wine_e2e.main()
