"""Lexenta's Windows installer under Wine: a silent install for the user alone, the installed
program's start as sign-in would start it, the silent uninstall that leaves the settings, updates
over a running copy, and the installer's page that turns the start at sign-in off."""

import os
import pathlib
import re

import wine_e2e
from harness.wine import WINE64
from main_window import DICTIONARIES, MENU_EXIT, read_settings
from wine_e2e import WineTestCase

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexenta"
EMULATION_KEY = r"HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
# The IE engine's current standards mode, 11001.
STANDARDS_MODE = ("REG_DWORD", "0x2af9")
SETUP_CAPTION = "Lexenta Setup"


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
        self.assertEqual(sorted(path.name for path in folder.iterdir()), ["Lexenta.exe", "lexenta.exe.ini", "uninstall.exe"])
        # The updated program reads the settings it had.
        mark = self.server.mark()
        app = self.start_lexenta(folder=folder)
        app.wait_for_window()
        yahoo = DICTIONARIES[4]
        self.server.wait_for_url(yahoo[1], yahoo[2], after=mark)
        app.wait_for_tray_icon()
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(sorted(path.name for path in folder.iterdir()), ["Lexenta.exe", "lexenta.exe.ini", "uninstall.exe"])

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

        # Shown, with the box cleared: the restarted copy ends too, and the last page starts one.
        setup = self.desktop.spawn([str(WINE64), str(installer())], "setup", env=self.prefix.env)
        self.desktop.x11.wait_for_window(SETUP_CAPTION)
        boxes = [child for child in self.setup_page() if child["class"] == "Button" and "sign in" in child["text"]]
        self.assertEqual(len(boxes), 1, "the page offers the start at sign-in")
        # The box has the focus: Space clears it, Return installs; on the last page Return finishes.
        self.prefix.press("space", "return")
        self.desktop.x11.wait(lambda: any(text.startswith("Completing") for text in self.setup_page_texts()), 30,
                              "the installer's last page")
        self.assertNotIn(restarted, self.lexenta_processes())
        self.prefix.press("return")
        self.desktop.x11.wait(lambda: setup.poll() is not None, 30, "the installer to end")
        self.assertEqual(setup.returncode, 0)
        self.wait_for_lexenta(other_than={app.pid, restarted})
        self.assertIsNone(self.value(RUN_KEY, "Lexenta"))
        self.assertEqual(self.value(UNINSTALL_KEY, "DisplayName"), ("REG_SZ", "Lexenta"))

    def lexenta_processes(self):
        """The processes that show a Lexenta main window."""
        x11 = self.desktop.x11
        return {x11.pid_of(window) for window in x11.search("--all", "--onlyvisible", "--name", "^Lexenta$")}

    def wait_for_lexenta(self, other_than):
        """The process of a Lexenta main window that none of the processes other_than shows."""
        return self.desktop.x11.wait(lambda: next(iter(self.lexenta_processes() - set(other_than)), None), 30,
                                     "a Lexenta started by the installer")

    def setup_page(self):
        """The visible controls of the installer's window."""
        # The last page's caption ends in a blank.
        windows = [window for window in self.prefix.windows()
                   if window["visible"] and window["text"].strip() == SETUP_CAPTION]
        return [child for window in windows for child in window["children"] if child["visible"]]

    def setup_page_texts(self):
        return [child["text"] for child in self.setup_page()]


if __name__ == "__main__":
    wine_e2e.main()
