"""The README's first command on a fresh Debian machine: a minimal root from this machine's own apt
sources, the project's files copied in, and scripts/run.sh run there by root without a display, as
a new user would run it. It installs what it needs, builds, and starts Lexenta on a virtual desktop
of its own, where the window shows; Ctrl+C, sent to the command as a terminal sends it, ends the
program first, which saves its settings, and then the desktop.

The pages go to this test's stub through the user's engine flags, the one way a user gives run.sh
a proxy. Needs root (for mmdebstrap and chroot); run as another user it asks sudo, without a
password prompt."""

import os
import pathlib
import re
import shutil
import signal
import subprocess
import time

import lexenta_e2e
from fault_injection import run_in_private_mount_namespace
from installed_root import CHROOT, DebianRoot, log_tail, run_as_root
from lexenta_e2e import E2ETestCase
from main_window import DICTIONARIES

SOURCE = pathlib.Path(__file__).resolve().parents[3]
WORK = pathlib.Path(os.environ["LEXENTA_INSTALL_WORK"])
INSIDE = pathlib.PurePosixPath("/src/lexenta")
# What a fresh machine takes: the packages, then a build of the program.
READY_TIMEOUT = 1500


def copy_project(destination):
    """The project's files as a clone has them: no build folders, no repository."""
    ignored = shutil.ignore_patterns(".git", ".cache", "__pycache__", "*.pyc")

    def ignore(folder, names):
        skipped = ignored(folder, names)
        if pathlib.Path(folder) == SOURCE:
            skipped |= {name for name in names if name.startswith("build")}
        return skipped
    shutil.copytree(SOURCE, destination, ignore=ignore, symlinks=True)


def processes_in(root):
    """The processes whose root folder is root."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if pathlib.Path(os.readlink(f"/proc/{entry}/root")) == root:
                    found.append(int(entry))
            except OSError:
                continue
    return found


class RunCommandTest(E2ETestCase):
    def make_desktop(self):
        return None  # run.sh makes its own

    def setUp(self):
        super().setUp()
        WORK.mkdir(parents=True, exist_ok=True)
        self.root = DebianRoot(WORK, "run-root")
        self.addCleanup(lambda: None if self._failed else self.root.remove())
        self.root.build()
        copy_project(self.root.inside(INSIDE))

    def start_run_command(self, log):
        env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
               "HOME": "/root", "TERM": "dumb",
               "QTWEBENGINE_CHROMIUM_FLAGS": f"--proxy-server={self.server.proxy_url}",
               # The two cores the test is given.
               "CMAKE_BUILD_PARALLEL_LEVEL": "2"}
        # In a session of its own, as a terminal's foreground job is, with Ctrl+C's signal not
        # ignored, whatever the test runner did with it.
        with open(log, "ab") as output:
            return subprocess.Popen([CHROOT, str(self.root.path), "env", "--default-signal=INT", "/bin/sh", "-c",
                                     f"cd {INSIDE} && exec scripts/run.sh"],
                                    env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                    start_new_session=True)

    def wait_for_line(self, run, log, pattern, timeout):
        deadline = time.monotonic() + timeout
        while True:
            match = re.search(pattern, log.read_text(errors="replace"))
            if match:
                return match
            if run.poll() is not None:
                raise AssertionError(f"scripts/run.sh exited with {run.returncode}; the end of {log}:\n{log_tail(log)}")
            if time.monotonic() > deadline:
                raise AssertionError(f"no {pattern!r} from scripts/run.sh within {timeout} s; the end of {log}:\n"
                                     f"{log_tail(log)}")
            time.sleep(1)

    def test_the_readmes_run_command_shows_the_window_and_saves_on_ctrl_c(self):
        log = self.artefacts / "run.log"
        with self.root.package_cache():
            run = self.start_run_command(log)
            try:
                display = self.wait_for_line(run, log, r"virtual X server at (:\d+)\.", READY_TIMEOUT).group(1)
                self.wait_for_line(run, log, r"Press Ctrl\+C to end it\.", 60)
            except BaseException:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
                raise

        windows = self.root.run("xwininfo", "-root", "-tree",
                                env={"PATH": "/usr/bin:/bin", "DISPLAY": display}).stdout
        self.assertRegex(windows, r'"Lexenta": \(.*\)\s+423x586\+', "the main window is shown")
        self.server.wait_for_url(DICTIONARIES[0][1], DICTIONARIES[0][2])
        self.assertTrue(self.root.inside(INSIDE / "build/screenshot.png").is_file())

        os.killpg(run.pid, signal.SIGINT)
        try:
            run.wait(timeout=60)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
            raise AssertionError(f"Ctrl+C did not end scripts/run.sh; the end of {log}:\n{log_tail(log)}")
        self.assertEqual(run.returncode, 130, log_tail(log))
        settings = self.root.inside(INSIDE / "build/lexenta.ini")
        self.assertTrue(settings.is_file(), "the program saved nothing: it lost its display before it could")
        self.assertEqual(settings.read_text(encoding="utf-8"), "[FormPos]\nLeft=0\nTop=0\n[Dic]\nLastDic=0\n")
        self.assertEqual(processes_in(self.root.path), [], "the virtual desktop ends with the command")


if __name__ == "__main__":
    run_as_root()
    run_in_private_mount_namespace()
    lexenta_e2e.main()
