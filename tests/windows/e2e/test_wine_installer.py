"""Lexenta's Windows installer under Wine: a silent install for the user alone, the installed
program's start as sign-in would start it, the silent uninstall that leaves the settings, updates
over a running copy, and the installer's page that turns the start at sign-in off."""

import os
import pathlib
import re
import subprocess

import wine_e2e
from harness.wine import WINE64
from harness.x11 import Rect
from main_window import DICTIONARIES, MENU_EXIT, read_settings
from wine_e2e import WineTestCase

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexenta"
EMULATION_KEY = r"HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
# The IE engine's current standards mode, 11001.
STANDARDS_MODE = ("REG_DWORD", "0x2af9")
SETUP_CAPTION = "Lexenta Setup"
UNINSTALL_CAPTION = "Lexenta Uninstall"
SS_BITMAP = 0xE
# The last page's picture as the art script draws it.
FINISH_ART = pathlib.Path(__file__).parents[3] / "resources" / "images" / "installer-finish.bmp"


def average_colour(picture):
    """The average (r, g, b) of a picture file."""
    completed = subprocess.run(["convert", str(picture), "-depth", "8", "rgb:-"], capture_output=True, check=True,
                               timeout=60)
    data = completed.stdout
    count = len(data) // 3
    return [sum(data[channel::3]) / count for channel in range(3)]


def installer():
    return pathlib.Path(os.environ["LEXENTA_INSTALLER"])


def command_program(command):
    """The program a Windows command line starts: its first word, or the quoted text at its start."""
    match = re.match(r'\s*(?:"([^"]*)"|(\S+))(.*)$', command)
    return match.group(1) or match.group(2), match.group(3).strip()


class InstallerTest(WineTestCase):
    def install_folder(self):
        return self.prefix.local_app_data / "Programs" / "Lexenta"

    def shortcut(self):
        return self.prefix.start_menu_programs / "Lexenta.lnk"

    def value(self, key, name):
        values = self.prefix.registry_values(key)
        return values.get(name) if values is not None else None

    def test_installs_silently_starts_as_at_sign_in_and_uninstalls_leaving_the_settings(self):
        self.assertIn(b'level="asInvoker"', installer().read_bytes(), "the installer asks for no elevation")
        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        folder = self.install_folder()
        program = folder / "Lexenta.exe"
        self.assertEqual(program.read_bytes(), pathlib.Path(os.environ["LEXENTA_EXE"]).read_bytes())
        windows_program = self.prefix.windows_path(program)
        # A shell link keeps its target's path as the system's code page has it.
        self.assertIn(windows_program.encode() + b"\0", self.shortcut().read_bytes(),
                      "the Start-menu shortcut starts the installed program")
        run_type, run_command = self.value(RUN_KEY, "Lexenta")
        self.assertEqual((run_type, command_program(run_command)), ("REG_SZ", (windows_program, "")))
        self.assertEqual(self.value(EMULATION_KEY, "Lexenta.exe"), STANDARDS_MODE)
        entry = self.prefix.registry_values(UNINSTALL_KEY)
        self.assertEqual({name: entry[name][1] for name in ("DisplayName", "DisplayVersion")},
                         {"DisplayName": "Lexenta", "DisplayVersion": os.environ["LEXENTA_VERSION"]})
        self.assertTrue(entry["Publisher"][1])
        uninstaller, arguments = command_program(entry["UninstallString"][1])
        self.assertEqual((uninstaller, arguments), (self.prefix.windows_path(folder / "uninstall.exe"), ""))

        # Started as sign-in starts it; the uninstaller ends it in order, and it saves beside itself.
        app = self.start_lexenta(folder=self.prefix.unix_path(command_program(run_command)[0]).parent)
        app.wait_for_window()
        self.assertEqual(self.prefix.run(uninstaller, "/S").returncode, 0)
        self.assertEqual(app.wait_exit(), 0)
        # The uninstaller runs on from a copy of itself in the temporary folder; its entry among the
        # installed apps is the last thing it removes.
        app.wait(lambda: self.prefix.registry_values(UNINSTALL_KEY) is None, 30, "the uninstaller to finish")
        self.assertEqual(sorted(path.name for path in folder.iterdir()), ["Lexenta.exe.ini"])
        self.assertEqual(read_settings(app)["Dic", "lastdic"], "0")
        self.assertFalse(self.shortcut().exists())
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"))
        self.assertIsNone(self.value(EMULATION_KEY, "Lexenta.exe"))

    def test_an_update_over_a_program_file_named_in_lower_case_leaves_lexenta_exe_and_its_settings(self):
        # An earlier build installed the program as lexenta.exe; Windows would keep that name for a
        # file written over it, and the title would stay "lexenta".
        folder = self.install_folder()
        folder.mkdir(parents=True)
        (folder / "lexenta.exe").write_bytes(pathlib.Path(os.environ["LEXENTA_EXE"]).read_bytes())
        (folder / "lexenta.exe.ini").write_bytes(b"[Dic]\r\nLastDic=4\r\n")
        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        self.assertEqual(sorted(path.name for path in folder.iterdir()),
                         ["Lexenta.exe", "lexenta.exe.ini", "uninstall.exe"])
        # The updated program reads the settings it had.
        mark = self.server.mark()
        app = self.start_lexenta(folder=folder)
        app.wait_for_window()
        yahoo = DICTIONARIES[4]
        self.server.wait_for_url(yahoo[1], yahoo[2], after=mark)
        app.wait_for_tray_icon()
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(sorted(path.name for path in folder.iterdir()),
                         ["Lexenta.exe", "lexenta.exe.ini", "uninstall.exe"])

    def test_an_update_ends_the_running_copy_in_order_and_its_page_takes_the_start_at_sign_in_back(self):
        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        self.assertIsNotNone(self.value(RUN_KEY, "Lexenta"))
        app = self.start_lexenta(ini_text="[Dic]\r\nLastDic=3\r\n", folder=self.install_folder())
        app.wait_for_window()

        # Silently, the copy that ran ends in order and the updated program starts in its place.
        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(read_settings(app)["Dic", "lastdic"], "3")
        restarted = self.wait_for_lexenta(other_than={app.pid})

        # Shown, with the box cleared: the restarted copy ends too, and the last page starts one. The
        # first page says so before it happens, and that the update goes where Lexenta is.
        setup = self.desktop.spawn([str(WINE64), str(installer())], "setup", env=self.prefix.env)
        self.desktop.x11.wait_for_window(SETUP_CAPTION)
        first_page = " ".join(self.setup_page_texts())
        self.assertIn(self.prefix.windows_path(self.install_folder()), first_page)
        self.assertIn("will be updated", first_page)
        self.assertIn("Lexenta is running", first_page)
        self.assertIn("closes it", first_page)
        self.assertIn("started again", first_page)
        self.assertIn(restarted, self.lexenta_processes(), "nothing happened before the user went on")
        self.assertEqual(self.start_at_sign_in_box()["checked"], 1, "the box says what the Run value says")
        # The box has the focus: Space clears it, Return installs; on the last page Return finishes.
        self.prefix.press("space", "return")
        self.desktop.x11.wait(lambda: any(text.startswith("Completing") for text in self.setup_page_texts()), 30,
                              "the installer's last page")
        self.assertNotIn(restarted, self.lexenta_processes())
        self.assert_the_page_shows_the_programs_art()
        self.prefix.press("return")
        self.desktop.x11.wait(lambda: setup.poll() is not None, 30, "the installer to end")
        self.assertEqual(setup.returncode, 0)
        self.wait_for_lexenta(other_than={app.pid, restarted})
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"))
        self.assertEqual(self.value(UNINSTALL_KEY, "DisplayName"), ("REG_SZ", "Lexenta"))

    def test_an_update_keeps_the_start_at_sign_in_the_user_turned_off(self):
        # Shown, the first install says what it will do, and the user clears the box.
        setup = self.desktop.spawn([str(WINE64), str(installer())], "setup", env=self.prefix.env)
        self.desktop.x11.wait_for_window(SETUP_CAPTION)
        first_page = " ".join(self.setup_page_texts())
        self.assertIn("will be installed for you alone", first_page)
        self.assertIn(self.prefix.windows_path(self.install_folder()), first_page)
        self.assertNotIn("Lexenta is running", first_page)
        self.assertFalse(self.install_folder().exists(), "nothing is installed before the user goes on")
        self.assertEqual(self.start_at_sign_in_box()["checked"], 1, "a first install offers the start at sign-in")
        self.prefix.press("space", "return")
        self.desktop.x11.wait(lambda: any(text.startswith("Completing") for text in self.setup_page_texts()), 30,
                              "the installer's last page")
        self.prefix.press("return")
        self.desktop.x11.wait(lambda: setup.poll() is not None, 30, "the installer to end")
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"))

        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"), "a silent update keeps it off")

        setup = self.desktop.spawn([str(WINE64), str(installer())], "setup", env=self.prefix.env)
        self.desktop.x11.wait_for_window(SETUP_CAPTION)
        self.assertEqual(self.start_at_sign_in_box()["checked"], 0, "shown, the box is cleared as the user left it")
        self.quit_setup(setup)
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"))

    def quit_setup(self, setup):
        """Cancel the installer, and confirm that it should quit."""
        self.prefix.press("escape")

        def ended():
            if setup.poll() is not None:
                return True
            self.prefix.press("return")
            return False
        self.desktop.x11.wait(ended, 30, "the installer to quit")

    def test_the_uninstaller_says_that_the_settings_file_stays_and_where(self):
        self.assertEqual(self.prefix.run(installer(), "/S").returncode, 0)
        settings = self.install_folder() / "Lexenta.exe.ini"
        settings.write_bytes(b"[Dic]\r\nLastDic=2\r\n")
        # The uninstaller runs on from a copy of itself in the temporary folder.
        self.desktop.spawn([str(WINE64), str(self.install_folder() / "uninstall.exe")], "uninstall",
                           env=self.prefix.env)
        # Its caption ends in a blank, as the installer's last page's does.
        page = " ".join(self.desktop.x11.wait(lambda: self.page_texts(UNINSTALL_CAPTION), 30, "the uninstaller's page"))
        self.assertIn(self.prefix.windows_path(settings), page)
        self.assertIn("stays", page)
        self.assertIn("Lexenta is closed", page, "a running copy is closed first, as it says")
        self.prefix.press("escape")
        self.desktop.x11.wait(lambda: not self.page_texts(UNINSTALL_CAPTION), 30, "the uninstaller to end")
        self.assertTrue(settings.exists())

    def start_at_sign_in_box(self):
        boxes = [child for child in self.setup_page() if child["class"] == "Button" and "sign in" in child["text"]]
        self.assertEqual(len(boxes), 1, "the page offers the start at sign-in")
        return boxes[0]

    def assert_the_page_shows_the_programs_art(self):
        """The last page's picture is the program's own art, as committed, not the installer's stock
        picture: judged by its average colour, which no rounding of a Wine version moves far."""
        pictures = [child for child in self.setup_page()
                    if child["class"] == "Static" and child["style"] & 0xF == SS_BITMAP]
        self.assertEqual(len(pictures), 1, "the last page shows one picture")
        x, y, width, height = pictures[0]["frame"]
        shown = self.desktop.x11.pixel_rows(Rect(x, y, width, height), self.artefacts / "finish.png")
        average = [sum(pixel[channel] for row in shown for pixel in row) / (width * height) for channel in range(3)]
        expected = average_colour(FINISH_ART)
        self.assertTrue(all(abs(a - b) < 12 for a, b in zip(average, expected)), f"shown {average}, art {expected}")

    def lexenta_processes(self):
        """The processes that show a Lexenta main window."""
        x11 = self.desktop.x11
        return {x11.pid_of(window) for window in x11.search("--all", "--onlyvisible", "--name", "^Lexenta$")}

    def wait_for_lexenta(self, other_than):
        """The process of a Lexenta main window that none of the processes other_than shows."""
        return self.desktop.x11.wait(lambda: next(iter(self.lexenta_processes() - set(other_than)), None), 30,
                                     "a Lexenta started by the installer")

    def setup_page(self, caption=SETUP_CAPTION):
        """The visible controls of the installer's window."""
        # The last page's caption ends in a blank.
        windows = [window for window in self.prefix.windows()
                   if window["visible"] and window["text"].strip() == caption]
        return [child for window in windows for child in window["children"] if child["visible"]]

    def setup_page_texts(self):
        return self.page_texts(SETUP_CAPTION)

    def page_texts(self, caption):
        return [child["text"] for child in self.setup_page(caption)]


if __name__ == "__main__":
    wine_e2e.main()
