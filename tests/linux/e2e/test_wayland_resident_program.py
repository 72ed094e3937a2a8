"""Lexenta as a resident program in a Wayland session: the hotkey through the desktop portal
whichever client has the focus, the tray over D-Bus, org.freedesktop.Application, a tray or portal
that is missing, two copies, and Qt's native Wayland platform."""

import wayland_e2e
from wayland_e2e import NATIVE_WAYLAND, NO_PORTAL, PORTAL_WITH_SHORTCUTS, PORTAL_WITHOUT_SHORTCUTS, XWAYLAND, WaylandTestCase
from main_window import PAGE_PROBE, read_settings
from hotkey_session import NAVER, ON_NAVER, HotkeyChecks
from lexenta_e2e import host_colour

APPLICATION_ID = "org.lexenta.Lexenta"
APPLICATION_PATH = "/org/lexenta/Lexenta"
FOCUS_HOLDERS = [("a Wayland client", NATIVE_WAYLAND), ("an X client", XWAYLAND)]
# The tray menu over com.canonical.dbusmenu: (label, enabled, separator), top to bottom; dbusmenu
# marks the access key with an underscore.
TRAY_MENU = [("Lexenta", False, False), ("", True, True), ("Main Window", True, False),
             ("Google Translate", True, False), ("About Lexenta...", True, False), ("", True, True),
             ("_Exit", True, False)]


def saved_place_and_dictionary(app):
    settings = read_settings(app)
    return tuple(settings.get(key) for key in (("FormPos", "left"), ("FormPos", "top"), ("Dic", "lastdic")))


class ResidentTestCase(HotkeyChecks, WaylandTestCase):
    def start_resident(self, ini_text=ON_NAVER, extra_env=None):
        """Lexenta on the session's default platform, shown with its page painted."""
        app = self.start_lexenta(ini_text=ini_text, extra_env=extra_env)
        app.wait_for_window(timeout=60)
        self.wait_for_page(app)
        return app

    def wait_for_page(self, app, host=NAVER[0]):
        app.wait(lambda: app.pixel_colour_in("Lexenta", *PAGE_PROBE) == host_colour(host), 30,
                 f"the page of {host} to be painted")


class HotkeyTest(ResidentTestCase):
    def test_hotkey_while_another_program_has_the_focus_shows_the_window_ready_for_typing(self):
        app = self.start_resident()
        for holder, platform in FOCUS_HOLDERS:
            with self.subTest(holder):
                app.close_window()
                self.assertTrue(app.is_running(), "closing only hides the window")
                log, window = self.start_typing_window(f"Focus on {holder}", platform)
                self.focus(window)
                self.assert_hotkey_shows_it_ready_for_typing(app)
                self.assertNotIn("typed", log.read_text())

    def test_hotkey_over_the_visible_window_of_another_program_brings_it_to_the_front(self):
        app = self.start_resident()
        log, window = self.start_typing_window("Cover", NATIVE_WAYLAND)
        self.focus(window)
        self.assertTrue(app.shown_window(), "the window stays shown under the other program's")
        self.assert_hotkey_shows_it_ready_for_typing(app)

    def test_activate_over_the_session_bus_shows_the_window_as_the_hotkey_does(self):
        app = self.start_resident()
        app.close_window()
        self.assertEqual(self.desktop.owner_pid(APPLICATION_ID), app.pid)
        mark = self.server.mark()
        self.desktop.call(APPLICATION_ID, APPLICATION_PATH, "org.freedesktop.Application", "Activate",
                          {"desktop-startup-id": ""}, timeout=10)
        app.wait_active()
        app.type_text("apple")
        app.key("return")
        self.server.wait_for_url(*NAVER, after=mark, q="apple")

    def test_a_second_copy_gets_no_hotkey_and_the_first_keeps_it(self):
        first = self.start_resident()
        second = self.start_resident(ini_text="[FormPos]\nLeft=500\nTop=300\n[Dic]\nLastDic=2\n")
        first.wait_for_tray_item()
        second_item = second.wait_for_tray_item()
        first.close_window()
        second.close_window()
        first.key("ctrl+shift+d")
        first.wait_active()
        self.assertIsNone(second.shown_window())
        second_item.click("Exit")
        self.assertEqual(second.wait_exit(), 0)
        first.close_window()
        self.assert_hotkey_shows_it_ready_for_typing(first)


class TrayTest(ResidentTestCase):
    def test_close_hides_and_the_tray_menu_has_the_entries_and_brings_it_back(self):
        app = self.start_resident()
        item = app.wait_for_tray_item()
        self.assertEqual([(e.label, e.enabled, e.separator) for e in item.menu_entries()], TRAY_MENU)
        app.close_window()
        self.assertTrue(app.is_running(), "closing only hides the window")
        item.click("Main Window")
        app.wait_active()

    def test_a_left_click_on_the_icon_does_nothing(self):
        app = self.start_resident()
        item = app.wait_for_tray_item()
        app.close_window()
        self.assertTrue(app.is_running(), "closing only hides the window")
        item.activate()
        # The menu's answer comes after Lexenta has handled the click; KWin's list after any window
        # it mapped meanwhile.
        item.menu_entries()
        self.assertIsNone(app.shown_window())

    def test_exit_saves_the_hidden_windows_place_and_dictionary_and_ends_with_zero(self):
        app = self.start_resident("; mine\n[FormPos]\nLeft=210\nTop=140\n[Dic]\nLastDic=2\n")
        app.close_window()
        self.assertTrue(app.is_running(), "closing only hides the window")
        app.wait_for_tray_item().click("Exit")
        self.assertEqual(app.wait_exit(), 0)
        self.assertTrue(app.ini_path.read_text(encoding="utf-8").startswith("; mine\n"))
        self.assertEqual(saved_place_and_dictionary(app), ("210", "140", "2"))


class LateTrayTest(ResidentTestCase):
    start_with_tray = False

    def test_a_tray_that_starts_after_the_program_gets_the_icon(self):
        app = self.start_resident()
        self.assertEqual(app.tray_items(), [])
        self.desktop.start_tray()
        item = app.wait_for_tray_item(timeout=30)
        app.close_window()
        self.assertTrue(app.is_running(), "with the icon there, closing only hides the window")
        item.click("Main Window")
        app.wait_active()


class UnreachableTest(ResidentTestCase):
    one_session_per_test = False

    def test_without_tray_and_hotkey_closing_ends_the_program_and_saves(self):
        for portal in (NO_PORTAL, PORTAL_WITHOUT_SHORTCUTS):
            with self.subTest(portal), self.session(portal=portal, tray=False):
                app = self.start_resident("[FormPos]\nLeft=210\nTop=140\n[Dic]\nLastDic=2\n")
                app.close_window()
                self.assertEqual(app.wait_exit(), 0)
                self.assertEqual(saved_place_and_dictionary(app), ("210", "140", "2"))

    def test_a_portal_that_goes_away_takes_the_hotkey_with_it(self):
        with self.session(portal=PORTAL_WITH_SHORTCUTS, tray=False) as desktop:
            app = self.start_resident()
            app.close_window()
            self.assertTrue(app.is_running(), "the portal's hotkey can bring the window back")
            app.key("ctrl+shift+d")
            app.wait_active()
            desktop.stop_portal()
            app.close_window()
            self.assertEqual(app.wait_exit(), 0)


class TrayWithoutHotkeyTest(ResidentTestCase):
    portal = PORTAL_WITHOUT_SHORTCUTS

    def test_close_hides_and_the_tray_brings_the_window_back(self):
        app = self.start_resident()
        item = app.wait_for_tray_item()
        app.close_window()
        self.assertTrue(app.is_running(), "the tray icon can bring the window back")
        app.key("ctrl+shift+d")
        # Lexenta answers the menu's question after anything the key could have made it do.
        item.menu_entries()
        self.assertIsNone(app.shown_window(), "the desktop gave the program no hotkey")
        item.click("Main Window")
        app.wait_active()


class KeyTakenElsewhereTest(ResidentTestCase):
    one_session_per_test = False

    def test_with_the_key_held_by_another_portal_client_the_close_follows_the_tray(self):
        for tray in (True, False):
            with self.subTest(tray=tray), self.session(portal=PORTAL_WITH_SHORTCUTS, tray=tray) as desktop:
                pressed = desktop.bind_shortcut_elsewhere("CTRL+SHIFT+D")
                app = self.start_resident("[FormPos]\nLeft=210\nTop=140\n[Dic]\nLastDic=2\n")
                # The portal still describes the key to Lexenta; only kglobalaccel knows better.
                desktop.wait(lambda: desktop.active_keys(desktop.portal_component(), "LexentaKey") == [], 30,
                             "kglobalaccel to keep Lexenta's key for the other program")
                if not tray:
                    app.close_window()
                    self.assertEqual(app.wait_exit(), 0, "without the tray nothing could bring the window back")
                    self.assertEqual(saved_place_and_dictionary(app), ("210", "140", "2"))
                    continue
                item = app.wait_for_tray_item()
                app.close_window()
                self.assertTrue(app.is_running(), "the tray icon can bring the window back")
                app.key("ctrl+shift+d")
                desktop.wait(lambda: desktop.pump() or pressed, 10, "the other program's press")
                item.menu_entries()
                self.assertIsNone(app.shown_window(), "the key is the other program's")


class NativeWaylandTest(ResidentTestCase):
    def test_starts_shows_hides_and_exits_leaving_the_saved_place_as_it_was(self):
        app = self.start_resident(ON_NAVER, extra_env=NATIVE_WAYLAND)
        self.assertFalse(app.wait_for_window().x11, "Lexenta runs as a Wayland client")
        app.wait_for_tray_item()
        app.close_window()
        self.assertTrue(app.is_running(), "closing only hides the window")
        self.assert_hotkey_shows_it_ready_for_typing(app)
        app.close_window()
        app.wait_for_tray_item().click("Exit")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(saved_place_and_dictionary(app), ("200", "120", "2"))

    def test_by_default_the_windows_run_on_xwayland_where_the_saved_place_holds(self):
        app = self.start_resident(ON_NAVER)
        window = app.wait_for_window()
        self.assertTrue(window.x11, "Lexenta runs on Xwayland unless told otherwise")
        self.assertEqual((window.frame.x, window.frame.y), (200, 120))
        self.assertTrue(window.skip_taskbar)


if __name__ == "__main__":
    wayland_e2e.main()
