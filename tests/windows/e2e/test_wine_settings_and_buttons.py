"""Lexenta for Windows under Wine: the settings file's name and line ends, and the speed buttons'
faces under the pointer. Pages are not drawn under this Wine; the buttons are the program's own
drawing, judged against the panel's face beside them, not against fixed colours."""

import pathlib
import tempfile

import wine_e2e
from harness.x11 import Rect
from main_window import BUTTON_X, MENU_EXIT, PANEL_TOP
from wine_e2e import WineTestCase


class SettingsFileTest(WineTestCase):
    """The settings file is the program file's name with ".ini" appended, found whatever the case of
    its letters, as Windows finds files."""

    def settings_files(self, folder):
        return sorted(path.name for path in pathlib.Path(folder).iterdir() if path.suffix.lower() == ".ini")

    def run_to_exit(self, app):
        app.wait_for_window()
        app.wait_for_tray_icon()
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)

    def test_the_program_file_is_lexenta_exe_and_a_new_settings_file_ends_its_lines_as_windows_does(self):
        app = self.start_lexenta()
        self.assertEqual(app.program.name, "Lexenta.exe", "the program file's name gives the title Lexenta")
        self.run_to_exit(app)
        self.assertEqual(self.settings_files(app.folder), ["Lexenta.exe.ini"])
        saved = app.ini_path.read_bytes()
        self.assertEqual((saved.count(b"\r\n"), saved.count(b"\n")), (5, 5), saved)

    def test_an_existing_settings_file_in_lower_case_is_read_and_keeps_its_line_ends(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="Lexenta-", dir=self.prefix.drive_c))
        (folder / "lexenta.exe.ini").write_bytes(b"; mine\n[FormPos]\nLeft=150\nTop=120\n")
        app = self.start_lexenta(folder=folder)
        app.wait_for_window()
        self.assertEqual(app.system_window()["frame"][:2], [150, 120])
        self.run_to_exit(app)
        files = self.settings_files(folder)
        self.assertEqual(len(files), 1, "the save replaced the file it read")
        self.assertEqual((folder / files[0]).read_bytes(), b"; mine\n[FormPos]\nLeft=150\nTop=120\n[Dic]\nLastDic=0\n")


def luma(pixel):
    red, green, blue = pixel
    return 0.299 * red + 0.587 * green + 0.114 * blue


class SpeedButtonLookTest(WineTestCase):
    def test_the_buttons_are_flat_raise_under_the_pointer_and_press_in_when_clicked(self):
        app = self.start_lexenta()
        window = app.wait_for_window()
        client = app.client_geometry(window)
        naver = Rect(client.x + BUTTON_X["naver"], client.y + PANEL_TOP + 1, 26, 26)
        # The panel's face between the buttons, which a flat button's edge shares.
        away = (client.x + 240, client.y + PANEL_TOP + 14)
        app.move_pointer(*away)
        face = app.pixel_colour(*away, self.artefacts / "face.png")

        def edges():
            rows = app.pixel_rows(naver, self.artefacts / "button.png")
            return {"top": rows[0][2:-2], "bottom": rows[-1][2:-2],
                    "left": [row[0] for row in rows[2:-2]], "right": [row[-1] for row in rows[2:-2]]}

        def looks(lit, shaded):
            def check():
                seen = edges()
                lit_ok = all(luma(pixel) > luma(face) for side in lit for pixel in seen[side])
                shaded_ok = all(luma(pixel) < luma(face) for side in shaded for pixel in seen[side])
                return lit_ok and shaded_ok
            return check

        def flat():
            return all(pixel == face for side in edges().values() for pixel in side)

        app.wait(flat, 10, "the button to be flat at rest")
        app.move_pointer(*naver.centre)
        app.wait(looks(("top", "left"), ("bottom", "right")), 10, "the button to rise under the pointer")
        app.tool("xdotool", "mousedown", "1")
        app.wait(looks(("bottom", "right"), ("top", "left")), 10, "the button to press in")
        # Let go away from it: no click, and the button goes flat again.
        app.move_pointer(*away)
        app.tool("xdotool", "mouseup", "1")
        app.wait(flat, 10, "the button to be flat again")


if __name__ == "__main__":
    wine_e2e.main()
