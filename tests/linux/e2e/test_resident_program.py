"""Lexenta as a resident program: where it starts, the buttons, the tray, the hotkey and Exit."""

import os
import pathlib
import shlex
import subprocess

import lexenta_e2e
from harness.program import Lexenta, home_environment
from harness.session_bus import SessionBus, exe_of, read_service_file
from harness.xfce_session import XfceSession
from lexenta_e2e import XFWM4, Desktop, E2ETestCase, host_colour
from main_window import (CLIENT_SIZE, DICTIONARIES, MENU_EXIT, MENU_MAIN, PAGE_PROBE, TRANSLATE_HOST,
                         check_each_dictionary_button, click_button, close_with_window_manager, raw_query,
                         read_settings, wait_for_page_colour)

MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x08, 0x10
README = pathlib.Path(__file__).resolve().parents[3] / "README.md"


def readme_activate_command():
    """The command the README tells users to bind to a key, in a block of its own."""
    lines = [line.strip() for line in README.read_text(encoding="utf-8").splitlines()
             if line.startswith("    gdbus call ")]
    if len(lines) != 1:
        raise AssertionError(f"the README should give one gdbus command, not {lines}")
    return shlex.split(lines[0])


def files_open_under(app, folder):
    """The files under folder that the program or any of its helpers holds open."""
    found = set()
    for pid in [app.pid, *(child.pid for child in app.child_processes())]:
        try:
            entries = os.listdir(f"/proc/{pid}/fd")
        except OSError:
            continue
        for entry in entries:
            try:
                target = pathlib.Path(os.readlink(f"/proc/{pid}/fd/{entry}"))
            except OSError:
                continue
            if target.is_relative_to(folder):
                found.add(target)
    return found


class StartUpTest(E2ETestCase):
    def test_opens_at_the_saved_place_on_the_saved_dictionary(self):
        app = self.start_lexenta(ini_text="[FormPos]\nLeft=150\nTop=120\n[Dic]\nLastDic=3\n")
        window = app.wait_for_window()
        frame, client = app.frame_geometry(window), app.client_geometry(window)
        self.assertEqual((frame.x, frame.y), (150, 120))
        self.assertEqual((client.width, client.height), CLIENT_SIZE)
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do")
        wait_for_page_colour(app, window, "engdic.daum.net")
        # The translation window loads its page from the start, hidden.
        self.server.wait_for_url(TRANSLATE_HOST, "/")

    def test_without_settings_opens_at_the_origin_on_the_compact_google_page(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        frame = app.frame_geometry(window)
        self.assertEqual((frame.x, frame.y), (0, 0))
        request = self.server.wait_for_url("www.google.co.kr", "/dictionary/mini")
        self.assertEqual(raw_query(request), "langpair=en|ko&hl=ko")

    def test_window_offers_only_the_close_box_and_no_task_bar_entry(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        flags, functions = app.motif_hints(window)[:2]
        self.assertTrue(flags & 1, "the functions field must be in use")
        self.assertFalse(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE))
        hints = app.normal_hints(window)
        self.assertEqual(hints["program specified minimum size"], CLIENT_SIZE)
        self.assertEqual(hints["program specified maximum size"], CLIENT_SIZE)
        for moment in ("at start", "after coming back"):
            with self.subTest(moment):
                self.assertTrue({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= app.wm_state(window))
                close_with_window_manager(app, window)
                app.key("ctrl+shift+d")
                app.wait_viewable(window)


class ButtonsTest(E2ETestCase):
    def test_each_button_shows_its_dictionary_and_clicking_again_reloads(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        check_each_dictionary_button(self, app, window, lambda host: wait_for_page_colour(app, window, host))


class TrayAndHotkeyTest(E2ETestCase):
    def start_shown(self, ini_text=None):
        app = self.start_lexenta(ini_text=ini_text)
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        return app, window

    def test_close_hides_and_the_hotkey_brings_it_back_in_place_whatever_the_lock_keys(self):
        app, window = self.start_shown("[FormPos]\nLeft=300\nTop=200\n[Dic]\nLastDic=2\n")
        wait_for_page_colour(app, window, "endic.naver.com")
        place = app.frame_geometry(window)
        for locks in ((), ("Num_Lock",), ("Caps_Lock",), ("Num_Lock", "Caps_Lock")):
            with self.subTest(locks=locks):
                if locks:
                    app.key(*locks)
                close_with_window_manager(app, window)
                self.assertTrue(app.is_running())
                self.assertTrue(app.tray_icons(), "the tray icon stays while the window is hidden")
                mark = self.server.mark()
                app.key("ctrl+shift+d")
                app.wait_viewable(window)
                self.assertEqual(app.frame_geometry(window), place)
                wait_for_page_colour(app, window, "endic.naver.com")
                self.assertFalse([r for r in self.server.requests()[mark:] if r.host == "endic.naver.com"],
                                 "showing the window must not reload its page")
                if locks:
                    app.key(*locks)

    def test_hotkey_raises_a_covered_window_with_the_focus_and_never_hides_it(self):
        app, window = self.start_shown()
        cover = self.desktop.spawn(["xmessage", "-title", "Cover", "-geometry", "600x700+0+0", "cover"], "xmessage")
        self.addCleanup(cover.kill)
        covering = self.desktop.x11.wait_for_window("Cover")
        app.wait(lambda: app.topmost_window() == covering, 10, "the cover to be on top")
        for press in ("covered", "already in front"):
            with self.subTest(press):
                app.key("ctrl+shift+d")
                app.wait(lambda: app.topmost_window() == window and app.active_window() == window, 10,
                         "Lexenta on top with the focus")
                self.assertTrue(app.is_viewable(window))

    def test_main_window_entry_shows_the_hidden_window(self):
        app, window = self.start_shown()
        close_with_window_manager(app, window)
        app.choose_tray_menu_entry(MENU_MAIN)
        app.wait_viewable(window)

    def test_exit_saves_the_hidden_windows_place_and_dictionary_and_ends_with_zero(self):
        app, window = self.start_shown("; a comment\n[Mine]\nKeep=me\n[FormPos]\nLeft=210\nTop=140\n")
        click_button(app, window, "naver")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn")
        close_with_window_manager(app, window)
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        text = app.ini_path.read_text(encoding="utf-8")
        self.assertTrue(text.startswith("; a comment\n[Mine]\nKeep=me\n"), text)
        settings = read_settings(app)
        self.assertEqual((settings["FormPos", "left"], settings["FormPos", "top"], settings["Dic", "lastdic"]),
                         ("210", "140", "2"))

    def test_termination_signal_ends_in_order_and_saves(self):
        app, window = self.start_shown("[FormPos]\nLeft=90\nTop=80\n[Dic]\nLastDic=7\n")
        self.assertEqual(app.terminate(), 0)
        settings = read_settings(app)
        self.assertEqual((settings["FormPos", "left"], settings["Dic", "lastdic"]), ("90", "7"))

    def test_a_second_copy_runs_without_the_hotkey_and_leaves_the_first_alone(self):
        first, first_window = self.start_shown()
        second = self.start_lexenta(ini_text="[FormPos]\nLeft=500\nTop=300\n")
        second_window = second.wait_for_window()
        second.wait_for_tray_icon()
        self.assertEqual(len(first.tray_icons()), 2, "both copies have tray icons")
        close_with_window_manager(first, first_window)
        close_with_window_manager(second, second_window)
        first.key("ctrl+shift+d")
        first.wait_viewable(first_window)
        self.assertFalse(second.is_viewable(second_window))

        second.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(second.wait_exit(), 0)
        self.assertIn("Left=500", second.ini_path.read_text(encoding="utf-8"))
        close_with_window_manager(first, first_window)
        first.key("ctrl+shift+d")
        first.wait_viewable(first_window)

    def test_a_second_copy_of_the_same_user_keeps_out_of_the_first_copys_web_profile(self):
        first, first_window = self.start_shown()
        # The cookie database is open once a page has been asked for.
        profile = first.folder / "home/.local/share/Lexenta"
        first.wait(lambda: files_open_under(first, profile), 20, "the first copy to open its web profile")
        second = self.start_lexenta(ini_text="[FormPos]\nLeft=500\nTop=300\n",
                                    extra_env=home_environment(first.folder / "home", first.folder / "runtime"))
        second_window = second.wait_for_window()
        wait_for_page_colour(second, second_window, DICTIONARIES[0][1])
        self.assertEqual(files_open_under(second, profile), set(),
                         "two writers on one cookie database would corrupt it")
        second.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(second.wait_exit(), 0)
        mark = self.server.mark()
        click_button(first, first_window, "naver")
        self.server.wait_for_url(DICTIONARIES[2][1], DICTIONARIES[2][2], after=mark)
        wait_for_page_colour(first, first_window, DICTIONARIES[2][1])


class SessionBusActivationTest(E2ETestCase):
    def test_the_readmes_command_starts_the_program_that_does_not_run_and_shows_its_window(self):
        # The service file the package installs: its name, and the program it starts.
        service = read_service_file(os.environ["LEXENTA_DBUS_SERVICE_FILE"])
        self.assertEqual(service, {"Name": os.environ["LEXENTA_APP_ID"], "Exec": os.environ["LEXENTA_INSTALLED_PROGRAM"]})
        # The same service on a bus of the test's own, for a copy of the built program.
        app = Lexenta(self.desktop, self.server)
        self.addCleanup(lambda: app.close(keep_files=self._failed))
        bus = self.enterContext(SessionBus(app.folder / "bus", app.env, self.artefacts))
        bus.add_service(service["Name"], app.command())
        command = readme_activate_command()

        def bound_key_pressed():
            called = subprocess.run(command, env=bus.env, capture_output=True, text=True, timeout=60)
            self.assertEqual(called.returncode, 0, called.stderr)

        # Nothing runs yet, so the bus starts the program, which shows its window on the page it
        # starts on. It is not the harness's child: the desktop's own queries find it.
        bound_key_pressed()
        x11 = self.desktop.x11
        window = x11.wait(lambda: x11.search("--all", "--onlyvisible", "--name", "^Lexenta$"), 30,
                          "the window of the program the bus started")[0]
        pid = x11.pid_of(window)
        self.assertEqual(exe_of(pid), app.program)
        x11.wait(lambda: self.desktop.pixel_colour_in(window, *PAGE_PROBE) == host_colour(DICTIONARIES[0][1]), 20,
                 "its page to be painted")
        close_with_window_manager(x11, window)
        bound_key_pressed()
        x11.wait_viewable(window)
        self.assertEqual(x11.pid_of(window), pid, "the running program answers; no second one starts")


class WithoutTrayTest(E2ETestCase):
    start_with_tray = False

    def test_a_tray_that_starts_later_gets_the_icon(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        self.desktop.start_tray()
        app.wait_for_tray_icon()
        close_with_window_manager(app, window)
        app.choose_tray_menu_entry(MENU_MAIN)
        app.wait_viewable(window)



class SessionTest(E2ETestCase):
    """Lexenta in a session of Xfce's session manager, which saves the session and ends it."""

    def make_desktop(self):
        return Desktop(self.artefacts, window_manager=XFWM4, session_bus=True)

    def test_the_session_managers_save_and_log_out_store_the_settings(self):
        session = self.enterContext(XfceSession(self.desktop))
        app = self.start_lexenta(ini_text="[FormPos]\nLeft=101\nTop=77\n[Dic]\nLastDic=2\n",
                                 extra_env=session.client_environment())
        window = app.wait_for_window()
        wait_for_page_colour(app, window, "endic.naver.com")
        app.wait(lambda: str(app.program) in session.client_programs(), 20, "Lexenta to join the session")

        mark = self.server.mark()
        click_button(app, window, "daum")
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark)
        session.checkpoint()
        app.wait(lambda: read_settings(app)["Dic", "lastdic"] == "3", 20, "the session's save to store the dictionary")
        self.assertTrue(app.is_running(), "saving the session leaves the program running")

        mark = self.server.mark()
        click_button(app, window, "yahoo")
        self.server.wait_for_url("kr.dictionary.search.yahoo.com", "/search/all/", after=mark)
        session.log_out()
        # Ended in order at the session manager's word: not dropped later by the ICE library's exit(1).
        self.assertEqual(app.wait_exit(), 0)
        session.wait_ended()
        settings = read_settings(app)
        self.assertEqual((settings["FormPos", "left"], settings["FormPos", "top"], settings["Dic", "lastdic"]),
                         ("101", "77", "4"))

if __name__ == "__main__":
    lexenta_e2e.main()
