"""Lexenta run as a user would, on a Desktop, with the StubServer as its only way out."""

import itertools
import os
import pathlib
import shutil
import tempfile

from .polling import wait_until
from .processes import descendants, spawn, stop_tree
from .x11 import X11Control

MAIN_WINDOW_TITLE = "Lexenta"
_run_numbers = itertools.count(1)


def built_program():
    """The executable CTest names in LEXENTA_EXE."""
    path = os.environ.get("LEXENTA_EXE")
    if not path:
        raise RuntimeError("LEXENTA_EXE is not set; run the e2e tests through ctest")
    return pathlib.Path(path)


def home_environment(home, runtime):
    """The variables that give a program `home` as its home, with every base directory of the
    freedesktop rules inside it, and `runtime` as its runtime folder."""
    return {
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_CACHE_HOME": str(home / ".cache"),
        "XDG_DATA_HOME": str(home / ".local/share"),
        "XDG_STATE_HOME": str(home / ".local/state"),
        "XDG_RUNTIME_DIR": str(runtime),
    }


class Lexenta(X11Control):
    """One copy of the program in a folder of its own, so its settings file (the program's path
    + '.ini') is fresh per run. The X11Control queries apply to the desktop it runs on; window
    searches made through wait_for_window only see this process's windows.

    stdout and stderr go to the artefacts folder, which the test case keeps when a test fails.
    """

    def __init__(self, desktop, server, executable=None, ini_text=None, arguments=(), extra_env=None,
                 folder=None):
        super().__init__(None, on_timeout=desktop.capture_failure)
        self.desktop = desktop
        self.server = server
        self.run_number = next(_run_numbers)
        # A folder given by the caller (a mount of its own, or another copy's folder) is used as it
        # is; a program file already there is run in place, as a second copy of it would be.
        self.folder = pathlib.Path(folder) if folder is not None else pathlib.Path(tempfile.mkdtemp(prefix="lexenta-run-"))
        self.program, self.ini_path = self._place_program(executable, ini_text)
        self.arguments = list(arguments)
        self.env = self._environment(extra_env or {})
        self.stdout_path = desktop.artefacts / f"lexenta-{self.run_number}.stdout.log"
        self.stderr_path = desktop.artefacts / f"lexenta-{self.run_number}.stderr.log"
        self.process = None

    def _place_program(self, executable, ini_text):
        """Copies the program into the folder and writes its settings file; returns both paths."""
        source = pathlib.Path(executable) if executable else built_program()
        program = self.folder / source.name
        if not program.exists():
            shutil.copy2(source, program)
        ini_path = pathlib.Path(f"{program}.ini")
        if isinstance(ini_text, bytes):
            ini_path.write_bytes(ini_text)
        elif ini_text is not None:
            ini_path.write_text(ini_text, encoding="utf-8")
        return program, ini_path

    def command(self):
        """The argv that starts this copy."""
        return [str(self.program), *self.arguments, *self.engine_arguments()]

    def engine_arguments(self):
        """The stub's proxy goes to the web engine on the command line, where the program's own
        switches go too, so pages are tested as they ship. (QTWEBENGINE_CHROMIUM_FLAGS in
        extra_env replaces them all.)"""
        return ["--webEngineArgs", f"--proxy-server={self.server.proxy_url}"]

    def _environment(self, extra_env):
        env = dict(self.desktop.env)
        env.update(home_environment(self.folder / "home", self.folder / "runtime"))
        env.update(self.desktop.program_environment(self.folder))
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        # A name given as None is one the user has not set.
        env.update(extra_env)
        for key in [key for key, value in env.items() if value is None]:
            del env[key]
        for key in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            pathlib.Path(env[key]).mkdir(parents=True, exist_ok=True)
        runtime = pathlib.Path(env["XDG_RUNTIME_DIR"])
        runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        return env

    # -- lifetime ----------------------------------------------------------------------------

    def start(self):
        if self.process is not None:
            raise RuntimeError("this Lexenta copy was already started; make a new one")
        with open(self.stdout_path, "ab") as stdout, open(self.stderr_path, "ab") as stderr:
            self.process = spawn(self.command(), self.env,
                                 stdout=stdout, stderr=stderr, cwd=self.folder)
        return self

    @property
    def pid(self):
        return self.process.pid

    def is_running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=20):
        """Wait for the program to end by itself and return its exit code."""
        wait_until(lambda: not self.is_running(), timeout, "Lexenta to exit",
                   on_timeout=self.on_timeout)
        return self.process.returncode

    def terminate(self, grace=5.0):
        """SIGTERM, then SIGKILL after grace seconds; helpers left behind are killed too.
        Returns the exit code (negative for a signal)."""
        return stop_tree(self.process, grace)

    def kill(self):
        return stop_tree(self.process, grace=0)

    def close(self, keep_files=False):
        """Stop the program if it still runs and remove its folder (the settings file is copied
        to the artefacts first when keep_files is set)."""
        if self.process is not None:
            stop_tree(self.process)
        if keep_files and self.ini_path.exists():
            shutil.copy2(self.ini_path, self.desktop.artefacts / f"lexenta-{self.run_number}.ini")
        shutil.rmtree(self.folder, ignore_errors=True)

    def child_processes(self):
        """Processes the program started (QtWebEngineProcess helpers), from /proc."""
        return descendants(self.pid)

    def web_engine_helpers(self):
        """The QtWebEngineProcess children (zygote, renderers, GPU and utility processes)."""
        return [child for child in self.child_processes() if child.is_web_engine_helper]

    def web_renderers(self):
        return [child for child in self.child_processes() if child.is_web_renderer]

    # -- its windows -------------------------------------------------------------------------

    def wait(self, condition, timeout, what):
        """Like X11Control.wait, but gives up at once when the program has died meanwhile."""
        def condition_while_running():
            value = condition()
            if not value:
                self._raise_if_exited()
            return value
        return super().wait(condition_while_running, timeout, what)

    def wait_for_window(self, title=MAIN_WINDOW_TITLE, timeout=30, pid=None):
        """The id of this process's viewable window titled exactly title."""
        return super().wait_for_window(title, timeout, pid=self.pid if pid is None else pid)

    def wait_for_tray_icon(self, pid=None, timeout=20):
        return super().wait_for_tray_icon(pid=self.pid if pid is None else pid, timeout=timeout)

    def popup_menus(self, pid=None):
        return super().popup_menus(pid=self.pid if pid is None else pid)

    def open_tray_menu(self, button=3):
        """Click the tray icon (right button by default) and return the menu window that opens."""
        _, icon = self.wait_for_tray_icon()
        self.click_at(*icon.centre, button=button)
        return self.wait_for_popup_menu()

    def choose_tray_menu_entry(self, index):
        self.choose_menu_entry(self.open_tray_menu(), index)

    def screenshot(self, path=None):
        """A screen capture: into path when given, else numbered into the artefacts folder."""
        return super().screenshot(path) if path is not None else self.desktop.screenshot("lexenta")

    def pixel_colour_in(self, window, x, y, scratch_path=None):
        return super().pixel_colour_in(window, x, y, scratch_path or self.folder / "pixel.png")

    def _raise_if_exited(self):
        if self.process is None:
            raise RuntimeError("Lexenta was not started")
        if self.process.poll() is not None:
            raise AssertionError(f"Lexenta exited with code {self.process.returncode}; "
                                 f"stderr: {self.stderr_text()[-2000:]}")

    def stdout_text(self):
        return self.stdout_path.read_text(errors="replace") if self.stdout_path.exists() else ""

    def stderr_text(self):
        return self.stderr_path.read_text(errors="replace") if self.stderr_path.exists() else ""
