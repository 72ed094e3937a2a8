"""Lexenta installed in a Plasma Wayland session, as its package installs it, and started by its
desktop entry: the portal knows it by that entry's name (from xdg-desktop-portal 1.19 on), and
kglobalaccel, where Plasma keeps the keys, tells whether Ctrl+Shift+D is Lexenta's. With no tray,
closing the window hides it only while the key works, and otherwise ends the program, which saves
and says why."""

import wayland_e2e
from wayland_e2e import PORTAL_WITH_SHORTCUTS, WaylandTestCase
from lexenta_e2e import host_colour
from main_window import PAGE_PROBE, read_settings
from hotkey_session import NAVER, ON_NAVER, HotkeyChecks

NO_WAY_BACK = "closing the window ended Lexenta, as nothing could have called the window back"
ACTIVATE_COMMAND = ("gdbus call --session --dest org.lexenta.Lexenta --object-path /org/lexenta/Lexenta "
                    "--method org.freedesktop.Application.Activate")


class InstalledProgramTest(HotkeyChecks, WaylandTestCase):
    installed = True
    one_session_per_test = False

    def start_resident(self):
        app = self.start_installed(ON_NAVER)
        app.wait_for_window(timeout=60)
        app.wait(lambda: app.pixel_colour_in("Lexenta", *PAGE_PROBE) == host_colour(NAVER[0]), 30,
                 "the page of Naver to be painted")
        return app

    def assert_close_hides_and_the_key_shows_it(self, app):
        app.close_window()
        self.assertTrue(app.is_running(), "the key can bring the window back")
        self.assert_hotkey_shows_it_ready_for_typing(app)

    def calls_since(self, mark):
        """The portal methods programs called since mark, a count of calls before."""
        return [member for _, member in self.desktop.portal_calls()[mark:]]

    def test_the_key_works_at_once_after_a_portal_restart_and_in_a_second_start_which_binds_nothing(self):
        with self.session(portal=PORTAL_WITH_SHORTCUTS, tray=False):
            app = self.start_resident()
            with self.subTest("close hides, and the key shows the window"):
                self.assert_close_hides_and_the_key_shows_it(app)
            with self.subTest("the portal restarted"):
                mark = len(self.desktop.portal_calls())
                self.desktop.restart_portal()
                self.desktop.wait(lambda: "CreateSession" in self.calls_since(mark), 20, "Lexenta to ask the new portal")
                self.assert_hotkey_shows_it_ready_for_typing(app)
                self.assert_close_hides_and_the_key_shows_it(app)
            with self.subTest("a second start: Plasma keeps the key, and a bind would open System Settings"):
                self.assertEqual(app.terminate(), 0)
                mark = len(self.desktop.portal_calls())
                again = self.start_resident()
                self.assertIn("CreateSession", self.calls_since(mark))
                self.assertNotIn("BindShortcuts", self.calls_since(mark))
                self.assert_close_hides_and_the_key_shows_it(again)

    def test_a_key_another_program_holds_leaves_no_window_stranded(self):
        with self.session(portal=PORTAL_WITH_SHORTCUTS, tray=False) as desktop:
            pressed = desktop.bind_shortcut_elsewhere("CTRL+SHIFT+D")
            app = self.start_resident()
            # Plasma describes the key to Lexenta too; only kglobalaccel knows better.
            desktop.wait(lambda: desktop.active_keys(desktop.portal_component("org.lexenta.Lexenta"),
                                                     "LexentaKey") == [], 30,
                         "kglobalaccel to keep Lexenta's key for the other program")
            app.key("ctrl+shift+d")
            desktop.wait(lambda: desktop.pump() or pressed, 10, "the other program's press")
            app.close_window()
            self.assertEqual(app.wait_exit(), 0, "with no way back the close ends the program")
            settings = read_settings(app)
            self.assertEqual((settings.get(("FormPos", "left")), settings.get(("Dic", "lastdic"))), ("200", "2"))
            self.assertIn(NO_WAY_BACK, app.stderr_text())
            self.assertIn(ACTIVATE_COMMAND, app.stderr_text())


if __name__ == "__main__":
    wayland_e2e.main()
