"""The metainfo's screenshot is the program's window showing a lookup page of the project's own
(docs/screenshots/lookup.html), as tests/linux/e2e/screenshot.py makes it: no service's page, and no page
of the engine's own such as its error page."""

import subprocess

import lexenta_e2e
from lexenta_e2e import E2ETestCase
from screenshot import COMMITTED, make_screenshot

# Pixels that may differ by more than a few per cent of their colour: text drawn by another build
# of the same fonts and libraries may move an edge, while a different page differs almost everywhere.
ALLOWED_DIFFERENCE = 500


class MetainfoScreenshotTest(E2ETestCase):
    start_with_tray = False

    def test_the_committed_screenshot_is_the_lookup_page_in_the_window(self):
        made = make_screenshot(lambda ini_text: self.start_lexenta(ini_text=ini_text), self.server,
                               self.artefacts / "main-window.png", self.artefacts)
        compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "5%", str(COMMITTED), str(made),
                                   str(self.artefacts / "difference.png")], capture_output=True, text=True)
        self.assertIn(compared.returncode, (0, 1), f"compare failed: {compared.stderr}")
        self.assertLessEqual(float(compared.stderr.split()[0]), ALLOWED_DIFFERENCE,
                             f"{COMMITTED} is not what tests/linux/e2e/screenshot.py makes; see {self.artefacts}")


if __name__ == "__main__":
    lexenta_e2e.main()
