"""Where the real program keeps its settings: beside the program file when the user may create and
replace files in its folder, in the user's configuration folder when the folder is read-only, as
for an installed copy. The read-only folder is a real read-only bind mount."""

import configparser
import pathlib
import shutil
import subprocess
import tempfile

import lexenta_e2e
from fault_injection import (dismiss_with_return, remount, run_in_private_mount_namespace, unmount,
                             wait_for_error_box)
from harness.program import home_environment
from lexenta_e2e import E2ETestCase, built_program
from main_window import DICTIONARIES, MENU_EXIT, click_button


def bind_read_only(folder):
    subprocess.run(["mount", "--bind", str(folder), str(folder)], check=True)
    remount(folder, "bind,ro")


def saved_values(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(path.read_text(encoding="utf-8"))
    return {(section, key): value for section in parser.sections() for key, value in parser[section].items()}


class SettingsLocationTest(E2ETestCase):
    def scratch(self, prefix):
        folder = pathlib.Path(tempfile.mkdtemp(prefix=prefix))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def program_folder(self, read_only, beside=None):
        """A folder holding a copy of the program (and `beside` as its settings file), made read-only
        for everybody, root included, when asked."""
        folder = self.scratch("lexenta-program-")
        shutil.copy2(built_program(), folder / built_program().name)
        if beside is not None:
            (folder / f"{built_program().name}.ini").write_text(beside, encoding="utf-8")
        if read_only:
            bind_read_only(folder)
            self.addCleanup(unmount, folder)
        return folder

    def start_in(self, folder, config_home):
        """Starts the copy in folder with a home of its own, away from the program's folder."""
        home = self.scratch("lexenta-home-")
        env = home_environment(home, home / "runtime") | {"XDG_CONFIG_HOME": str(config_home)}
        app = self.start_lexenta(folder=folder, extra_env=env)
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        return app, window

    def switch_to_naver_and_exit(self, app, window):
        click_button(app, window, "naver")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn")
        app.choose_tray_menu_entry(MENU_EXIT)

    def test_exit_saves_beside_a_writable_copy_and_in_the_config_folder_for_a_read_only_one(self):
        name = built_program().name
        cases = [("writable folder", False, lambda folder, config: folder / f"{name}.ini",
                  lambda folder, config: config / "Lexenta" / f"{name}.ini"),
                 ("read-only folder", True, lambda folder, config: config / "Lexenta" / f"{name}.ini",
                  lambda folder, config: folder / f"{name}.ini")]
        for case, read_only, saved, untouched in cases:
            with self.subTest(case):
                folder = self.program_folder(read_only)
                config = self.scratch("lexenta-config-")
                app, window = self.start_in(folder, config)
                self.switch_to_naver_and_exit(app, window)
                self.assertEqual(app.wait_exit(), 0)
                self.assertEqual(saved_values(saved(folder, config)).get(("Dic", "LastDic")), "2")
                self.assertFalse(untouched(folder, config).exists())
                if read_only:
                    self.assertEqual((config / "Lexenta").stat().st_mode & 0o777, 0o700, "made for the user alone")

    def test_a_read_only_copy_starts_from_the_config_folders_file_not_from_one_beside_it(self):
        folder = self.program_folder(True, beside="[FormPos]\nLeft=40\nTop=30\n[Dic]\nLastDic=4\n")
        config = self.scratch("lexenta-config-")
        (config / "Lexenta").mkdir()
        (config / "Lexenta" / f"{built_program().name}.ini").write_text(
            "[FormPos]\nLeft=300\nTop=200\n[Dic]\nLastDic=3\n", encoding="utf-8")
        app, window = self.start_in(folder, config)
        frame = app.frame_geometry(window)
        self.assertEqual((frame.x, frame.y), (300, 200))
        _, host, path, _ = DICTIONARIES[3]
        self.server.wait_for_url(host, path)

    def test_a_config_folder_that_cannot_be_made_is_reported_and_the_next_exit_saves(self):
        folder = self.program_folder(True)
        config = self.scratch("lexenta-config-")
        bind_read_only(config)
        self.addCleanup(unmount, config)
        app, window = self.start_in(folder, config)
        self.switch_to_naver_and_exit(app, window)
        box = wait_for_error_box(app)
        self.assertFalse((config / "Lexenta").exists())
        dismiss_with_return(app, box)
        self.assertTrue(app.is_running(), "a refused save keeps the program in the tray")

        remount(config, "bind,rw")
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(saved_values(config / "Lexenta" / f"{built_program().name}.ini").get(("Dic", "LastDic")), "2")


if __name__ == "__main__":
    run_in_private_mount_namespace()
    lexenta_e2e.main()
