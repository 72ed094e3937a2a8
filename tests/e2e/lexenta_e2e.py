"""What Lexenta's end-to-end tests import: a private desktop, the stub internet, the program
wrapper, and a TestCase that wires them together and keeps the evidence of failures.

    class TrayTest(lexenta_e2e.E2ETestCase):
        def test_menu_quits(self):
            app = self.start_lexenta()
            app.wait_for_window()
            app.choose_tray_menu_entry(-1)
            self.assertEqual(app.wait_exit(), 0)

    if __name__ == "__main__":
        lexenta_e2e.main()
"""

import os
import pathlib
import re
import shutil
import signal
import sys
import unittest

from harness.desktop import OPENBOX, SCREEN_SIZE, TWM, XFWM4, Desktop
from harness.polling import HarnessTimeout, wait_until
from harness.processes import ProcessInfo
from harness.program import MAIN_WINDOW_TITLE, Lexenta, built_program
from harness.stub_pages import HOST_COLOURS, OTHER_HOST_COLOUR, SEARCH_FIELD, default_page, host_colour
from harness.stub_server import Garbage, Hang, RecordedRequest, Reply, Reset, StubServer
from harness.x11 import FrameExtents, Rect, X11Control

__all__ = [
    "Desktop", "E2ETestCase", "OPENBOX", "TWM", "XFWM4", "FrameExtents", "Garbage", "HOST_COLOURS", "Hang",
    "HarnessTimeout", "Lexenta", "MAIN_WINDOW_TITLE", "OTHER_HOST_COLOUR", "ProcessInfo", "Rect", "RecordedRequest",
    "Reply", "Reset", "SCREEN_SIZE", "SEARCH_FIELD", "StubServer", "X11Control", "built_program", "default_page",
    "host_colour", "main", "wait_until",
]


def artefacts_root():
    return pathlib.Path(os.environ.get("LEXENTA_E2E_ARTEFACTS", "e2e-artefacts")).resolve()


class E2ETestCase(unittest.TestCase):
    """Each test gets its own desktop (with the tray bar unless start_with_tray is False), a stub
    server and an artefacts folder. The folder, holding screenshots, program output, the stub's
    request log and the settings file, is deleted when the test passes and kept when it fails."""

    start_with_tray = True
    program_class = Lexenta

    def setUp(self):
        self.artefacts = artefacts_root() / re.sub(r"[^A-Za-z0-9_.-]", "_", self.id())
        shutil.rmtree(self.artefacts, ignore_errors=True)
        self.artefacts.mkdir(parents=True)
        desktop = self.make_desktop()
        self.desktop = self.enterContext(desktop) if desktop is not None else None
        self.server = self.enterContext(StubServer(log_path=self.artefacts / "stub-requests.log",
                                                   on_timeout=self.capture_failure))

    def make_desktop(self):
        """The desktop every test of the class starts on (None: each test starts its own)."""
        return Desktop(self.artefacts, tray=self.start_with_tray)

    def capture_failure(self, message, name="timeout"):
        return self.desktop.capture_failure(message, name) if self.desktop is not None else None

    def start_lexenta(self, ini_text=None, arguments=(), executable=None, extra_env=None, folder=None):
        """Copy the program into a fresh folder, or into folder (with ini_text, text or bytes, as its
        settings file) and start it; a program already in folder is started where it is."""
        program = self.make_program(executable=executable, ini_text=ini_text, arguments=arguments,
                                    extra_env=extra_env, folder=folder)
        self.addCleanup(lambda: program.close(keep_files=self._failed))
        return program.start()

    def make_program(self, **options):
        """The program_class object start_lexenta starts, on this test's desktop and stub."""
        return self.program_class(self.desktop, self.server, **options)

    def run(self, result=None):
        self._failed = False
        name = self._testMethodName
        test_method = getattr(self, name)

        def test_method_with_evidence():
            try:
                test_method()
            except unittest.SkipTest:
                raise
            except BaseException:
                self._failed = True
                self.capture_failure("test failed", name="failure")
                raise
        setattr(self, name, test_method_with_evidence)
        try:
            outcome = super().run(result)
        except BaseException:
            # unittest lets KeyboardInterrupt skip the cleanups; the desktop must still go.
            self.doCleanups()
            raise
        finally:
            delattr(self, name)
        artefacts = getattr(self, "artefacts", None)
        reported = outcome if outcome is not None else result
        if artefacts is not None:
            if self._failed or reported is None or self._reported_failure(reported):
                print(f"\nevidence kept in {artefacts}", file=sys.stderr)
            else:
                shutil.rmtree(artefacts, ignore_errors=True)
        return outcome

    def _reported_failure(self, result):
        # A failed subTest is reported under a stand-in that names this test as its test_case.
        return any(getattr(test, "test_case", test) is self for test, _ in result.failures + result.errors)


def _stop_on_sigterm(signum, frame):
    # Unwinding on SIGTERM (a runner's timeout, a stopped parent) lets the cleanups stop the X
    # server and the program in order; after a SIGKILL the helpers' parent-death signal does it.
    raise KeyboardInterrupt(f"signal {signum}")


def main():
    signal.signal(signal.SIGTERM, _stop_on_sigterm)
    unittest.main(verbosity=2)
