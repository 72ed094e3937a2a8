"""What the end-to-end tests of Lexenta for Windows import: the Linux tests' private X desktop and
stub internet, with each test's own copy of a Wine prefix whose proxy is the stub.

    class ExitTest(wine_e2e.WineTestCase):
        def test_exit_ends_with_0(self):
            app = self.start_lexenta()
            app.wait_for_window()
            app.choose_tray_menu_entry(MENU_EXIT)
            self.assertEqual(app.wait_exit(), 0)

CTest names the program (LEXENTA_EXE), the window probe (LEXENTA_WINDOW_PROBE) and the folder of
the prefix template (LEXENTA_WINE_TEMPLATE); its fixture makes the template anew once per run, and
a test run by hand makes it when there is none.
"""

import os
import pathlib
import sys
import tempfile

import lexenta_e2e
from harness.desktop import FIXED_WIDTH_TRAY_BAR, Desktop
from harness.wine import PrefixTemplate, WinePrefix
from harness.wine_program import WineLexenta
from lexenta_e2e import E2ETestCase

__all__ = ["WineLexenta", "WinePrefix", "WineTestCase", "main", "prefix_template"]


def prefix_template():
    return PrefixTemplate(os.environ.get("LEXENTA_WINE_TEMPLATE", "wine-prefix-template"))


def window_probe():
    return os.environ.get("LEXENTA_WINDOW_PROBE")


class WineTestCase(E2ETestCase):
    """E2ETestCase whose programs run in self.prefix; start_lexenta places the program in a fresh
    folder on the prefix's C: drive unless given one."""

    program_class = WineLexenta

    def make_desktop(self):
        return Desktop(self.artefacts, tray=self.start_with_tray, tray_bar=FIXED_WIDTH_TRAY_BAR)

    def setUp(self):
        super().setUp()
        self.prefix = self.enterContext(WinePrefix(prefix_template().ensure(), self.desktop.env, window_probe()))
        self.prefix.use_proxy(self.server.port)

    def make_program(self, folder=None, **options):
        if folder is None:
            folder = tempfile.mkdtemp(prefix="Lexenta-", dir=self.prefix.drive_c)
        return self.program_class(self.desktop, self.server, self.prefix, folder=folder, **options)


def main():
    lexenta_e2e.main()


if __name__ == "__main__":
    # `python3 wine_e2e.py FOLDER` makes the template in FOLDER anew: CTest's fixture, once per run.
    PrefixTemplate(pathlib.Path(sys.argv[1])).ensure(fresh=True)
