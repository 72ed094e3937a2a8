"""The settings file under faults, on the real program: killed part-way through a save, a full or
read-only filesystem at Exit, and two copies of one program file ending at the same moment."""

import os
import pathlib
import random
import shutil
import signal
import tempfile
import time

import lexenta_e2e
from fault_injection import (dismiss_with_return, error_boxes, fill_up, mount_tmpfs, remount,
                             run_in_private_mount_namespace, settings_values, temporary_files_in, unmount,
                             wait_for_error_box, with_values)
from harness.program import home_environment
from lexenta_e2e import E2ETestCase, built_program
from main_window import MENU_EXIT, bring_to_focus, click_button, close_with_window_manager

# Other people's sections around ours, and enough of them that a save takes a moment.
SHARED_SETTINGS = ("; kept by hand\r\n[Mine]\r\nKeep=me\r\n[FormPos]\r\nLeft=120\r\nTop=100\r\n[Notes]\r\n"
                   + "".join(f"Line{n}={'n' * 60}\r\n" for n in range(3000))
                   + "[Dic]\r\nLastDic=1\r\n[After]\r\nTail=end\r\n")
# What a complete save of the window, moved nowhere and switched to Naver, makes of it.
SAVED_WITH_NAVER = with_values(SHARED_SETTINGS, LastDic=2)


def settings_text(path):
    """The file's text with its line endings as they are on disk."""
    return path.read_bytes().decode("utf-8")


def describe(text):
    """A short account of a settings text for failure messages (the whole text runs to 200 kB)."""
    return f"{len(text)} characters; values {settings_values(text)}"[:400]


def exit_from_tray(app):
    app.choose_tray_menu_entry(MENU_EXIT)


def terminate(app):
    os.kill(app.pid, signal.SIGTERM)


class KilledDuringSaveTest(E2ETestCase):
    def test_a_save_killed_part_way_leaves_the_old_or_the_new_file(self):
        rounds = [("Exit", exit_from_tray), ("SIGTERM", terminate)] * 3
        seed = random.randrange(1 << 32)
        chance = random.Random(seed)
        for number, (name, end) in enumerate(rounds):
            with self.subTest(round=number, ending=name, seed=seed):
                app = self.start_lexenta(ini_text=SHARED_SETTINGS)
                window = app.wait_for_window()
                app.wait_for_tray_icon()
                click_button(app, window, "naver")
                self.server.wait_for_url("endic.naver.com", "/popManager.nhn")
                end(app)
                time.sleep(chance.uniform(0, 0.04))
                app.kill()
                text = settings_text(app.ini_path)
                self.assertTrue(text in (SHARED_SETTINGS, SAVED_WITH_NAVER),
                                f"no complete save wrote this: {describe(text)}")


class RefusedSaveTest(E2ETestCase):
    """Exit on a filesystem that refuses the save: the box, the old file, the program still in the
    tray; once the filesystem takes writes again, the next Exit saves and ends."""

    CASES = [
        ("full filesystem", lambda folder: fill_up(folder / "filler"), lambda folder: (folder / "filler").unlink()),
        ("read-only filesystem", lambda folder: remount(folder, "ro"), lambda folder: remount(folder, "rw")),
    ]

    def start_on_own_filesystem(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-fs-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.addCleanup(unmount, folder)
        mount_tmpfs(folder, built_program().stat().st_size + (4 << 20))
        # The web engine's profile stays off the small filesystem: only the settings file is under test.
        home = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-home-"))
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        app = self.start_lexenta(ini_text=SHARED_SETTINGS, folder=folder,
                                 extra_env=home_environment(home, home / "runtime"))
        window = app.wait_for_window()
        app.wait_for_tray_icon()
        click_button(app, window, "naver")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn")
        return app, window, folder

    def test_exit_reports_the_refusal_keeps_the_old_file_and_a_later_exit_saves(self):
        for name, break_filesystem, repair_filesystem in self.CASES:
            with self.subTest(name):
                app, window, folder = self.start_on_own_filesystem()
                close_with_window_manager(app, window)
                break_filesystem(folder)
                for attempt in ("first Exit", "Exit again while still refused"):
                    exit_from_tray(app)
                    box = wait_for_error_box(app)
                    self.assertTrue(settings_text(app.ini_path) == SHARED_SETTINGS,
                                    f"{attempt}: {describe(settings_text(app.ini_path))}")
                    self.assertEqual(temporary_files_in(folder), [], attempt)
                    dismiss_with_return(app, box)
                    self.assertTrue(app.is_running(), attempt)
                    self.assertFalse(app.is_viewable(window), "the window stays hidden in the tray")
                repair_filesystem(folder)
                exit_from_tray(app)
                self.assertEqual(app.wait_exit(), 0)
                self.assertTrue(settings_text(app.ini_path) == SAVED_WITH_NAVER, describe(settings_text(app.ini_path)))
                self.assertEqual(error_boxes(app) if app.is_running() else [], [])


class TwoCopiesTest(E2ETestCase):
    def test_two_copies_of_one_program_file_ending_together_leave_one_complete_version(self):
        # The copies differ in what they save: the first switches to Naver, the second is moved
        # and then switches to Daum. The display has moved the window before the program hears
        # of it, and a busy program may take the end request first and store the old place; the
        # click comes to the program behind the move, so once its page is asked for, the second
        # copy knows where its window is.
        for number in range(10):
            with self.subTest(round=number):
                first = self.start_lexenta(ini_text=SHARED_SETTINGS)
                window = first.wait_for_window()
                mark = self.server.mark()
                bring_to_focus(first, window)
                click_button(first, window, "naver")
                self.server.wait_for_url("endic.naver.com", after=mark)

                second = self.start_lexenta(folder=first.folder)
                moved = second.wait_for_window()
                second.tool("wmctrl", "-i", "-r", hex(moved), "-e", "0,500,300,-1,-1")
                place = second.wait(lambda: (lambda f: f if (f.x, f.y) != (120, 100) else None)(
                    second.frame_geometry(moved)), 10, "the second copy's window to move")
                mark = self.server.mark()
                bring_to_focus(second, moved)
                click_button(second, moved, "daum")
                self.server.wait_for_url("engdic.daum.net", after=mark)
                versions = {with_values(SHARED_SETTINGS, LastDic=2): "the first copy's",
                            with_values(SHARED_SETTINGS, Left=place.x, Top=place.y, LastDic=3): "the second copy's"}

                os.kill(first.pid, signal.SIGTERM)
                os.kill(second.pid, signal.SIGTERM)
                self.assertEqual((first.wait_exit(), second.wait_exit()), (0, 0))
                text = settings_text(first.ini_path)
                self.assertTrue(text in versions, f"no complete save wrote this: {describe(text)}")
                self.assertEqual(temporary_files_in(first.folder), [])
                shutil.rmtree(first.folder, ignore_errors=True)


if __name__ == "__main__":
    run_in_private_mount_namespace()
    lexenta_e2e.main()
