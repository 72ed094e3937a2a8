"""Lexenta installed in a GNOME 48 session and started by its desktop entry, as GNOME starts it.
GNOME asks the user once, in its "Add Keyboard Shortcuts" dialog, whether Lexenta may have
Ctrl+Shift+D, and describes the key it gave whether or not another program holds it: a key counts
once a press of it arrives. GNOME shows no tray, so closing the window hides it only while the key
has shown that it works, and otherwise ends the program, which saves and says why."""

import gnome_e2e
from gnome_e2e import GnomeTestCase
from lexenta_e2e import host_colour
from main_window import PAGE_PROBE, read_settings
from hotkey_session import NAVER, ON_NAVER, HotkeyChecks

# What Lexenta tells on standard error when a close ends it for want of a way back.
NO_WAY_BACK = "closing the window ended Lexenta, as nothing could have called the window back"
ACTIVATE_COMMAND = ("gdbus call --session --dest org.lexenta.Lexenta --object-path /org/lexenta/Lexenta "
                    "--method org.freedesktop.Application.Activate")


def saved_place_and_dictionary(app):
    settings = read_settings(app)
    return tuple(settings.get(key) for key in (("FormPos", "left"), ("FormPos", "top"), ("Dic", "lastdic")))


class GnomeHotkeyTest(HotkeyChecks, GnomeTestCase):
    def start_resident(self, dialog=None, installed=True):
        """Lexenta shown with its page painted, GNOME's dialog answered with Add (dialog=True) or
        Cancel (False) when it asks: installed and started by its entry, or a copy of its own, where
        the desktop finds no entry of it."""
        app = (self.start_installed(ON_NAVER) if installed else
               self.start_lexenta(ini_text=ON_NAVER, extra_env={"XDG_DATA_DIRS": "/usr/local/share:/usr/share"}))
        window = app.wait_for_window(timeout=60)
        if dialog is not None:
            self.desktop.answer_shortcuts_dialog(add=dialog)
        app.wait(lambda: app.pixel_colour_in(window, *PAGE_PROBE) == host_colour(NAVER[0]), 30,
                 "the page of Naver to be painted")
        return app

    def assert_close_ends_and_saves_and_says_why(self, app):
        app.close_window()
        self.assertEqual(app.wait_exit(), 0, "with no way back the close ends the program")
        self.assertEqual(saved_place_and_dictionary(app), ("200", "120", "2"))
        self.assertIn(NO_WAY_BACK, app.stderr_text())
        self.assertIn(ACTIVATE_COMMAND, app.stderr_text())

    def test_the_key_added_in_gnomes_dialog_brings_the_window_back_after_its_first_press(self):
        app = self.start_resident(dialog=True)
        self.desktop.wait_for_key_described(1)
        with self.subTest("close hides once the key was pressed, and the key shows the window"):
            self.assert_hotkey_shows_it_ready_for_typing(app)
            app.close_window()
            self.assertTrue(app.is_running(), "the key can bring the window back")
            self.assert_hotkey_shows_it_ready_for_typing(app)
        with self.subTest("the portal restarted: GNOME gives the key again without asking"):
            self.desktop.restart_portal()
            self.desktop.wait_for_key_described(2)
            self.assert_hotkey_shows_it_ready_for_typing(app)
            app.close_window()
            self.assertTrue(app.is_running(), "the key can bring the window back")
            self.assert_hotkey_shows_it_ready_for_typing(app)
        with self.subTest("a second start gets the key without the dialog"):
            self.assertEqual(app.terminate(), 0)
            again = self.start_resident()
            self.desktop.wait_for_key_described(3, timeout=10)
            self.assert_hotkey_shows_it_ready_for_typing(again)
            again.close_window()
            self.assertTrue(again.is_running(), "the key can bring the window back")
            self.assert_hotkey_shows_it_ready_for_typing(again)

    def test_cancel_in_gnomes_dialog_leaves_no_window_stranded(self):
        app = self.start_resident(dialog=False)
        self.assert_close_ends_and_saves_and_says_why(app)

    def test_a_key_another_program_holds_leaves_no_window_stranded(self):
        # GNOME gives both programs the key in their dialogs and describes it to both, but only the
        # first one's presses arrive.
        pressed = self.desktop.bind_shortcut_elsewhere("CTRL+SHIFT+d")
        self.desktop.answer_shortcuts_dialog(add=True)
        self.desktop.wait_for_key_described(1)
        app = self.start_resident(dialog=True)
        self.desktop.wait_for_key_described(2)
        app.key("ctrl+shift+d")
        self.desktop.wait(lambda: self.desktop.pump() or pressed, 10, "the other program's press")
        self.assert_close_ends_and_saves_and_says_why(app)

    def test_a_copy_without_a_desktop_entry_gets_no_key_and_says_why(self):
        # GNOME refuses a program it cannot name at once, with no dialog.
        app = self.start_resident(installed=False)
        app.wait(lambda: "it knows no org.lexenta.Lexenta.desktop" in app.stderr_text(), 20,
                 "Lexenta to say why it has no key")
        self.assertEqual(self.desktop.keys_described(), 0)
        self.assert_close_ends_and_saves_and_says_why(app)


if __name__ == "__main__":
    gnome_e2e.main()
