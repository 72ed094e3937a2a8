"""Where the dictionary window opens: on a screen the user can reach it on, at any scale, and where
it was left, restart after restart, whatever the window manager or the scale."""

import contextlib
import os

import lexenta_e2e
from lexenta_e2e import OPENBOX, SCREEN_SIZE, TWM, XFWM4, Desktop, E2ETestCase
from main_window import MENU_EXIT, wait_for_page_colour

SCALES = {None: 1, 144: 1.5, 192: 2}
WINDOW_MANAGERS = {OPENBOX: dict(window_manager=OPENBOX), XFWM4: dict(window_manager=XFWM4, session_bus=True)}
# A frame flush with an edge may stop this many device pixels short of it, where a scale of 1.5
# leaves no whole logical pixel that ends exactly there.
ROUNDING = 2


def stored_place(app):
    values = dict(line.split("=", 1) for line in app.ini_path.read_text(encoding="utf-8").splitlines() if "=" in line)
    return int(values["Left"]), int(values["Top"])


class WindowPlacementTest(E2ETestCase):
    def make_desktop(self):
        return None  # each case has a desktop of its own scale and window manager

    @contextlib.contextmanager
    def desktop_with(self, **options):
        with Desktop(self.artefacts, **options) as desktop:
            self.desktop = desktop
            try:
                yield desktop
            finally:
                self.desktop = None

    def test_a_place_off_every_screen_opens_on_the_screen_and_exit_stores_it(self):
        # (case, Xft.dpi, what the file holds): a place stored at scale 1 near the right edge
        # lies beyond the screen at scale 2, where the screen is 640 x 512 of Qt's pixels.
        # The window is taller than that screen: its title bar goes to the top.
        cases = [("far right at scale 1", None, "[FormPos]\nLeft=5000\nTop=300\n", 300),
                 ("near the right edge of scale 1, at scale 2", 192, "[FormPos]\nLeft=800\nTop=200\n", 0)]
        for name, dpi, ini_text, expected_top in cases:
            with self.subTest(name), self.desktop_with(dpi=dpi):
                app = self.start_lexenta(ini_text=ini_text)
                window = app.wait_for_window()
                wait_for_page_colour(app, window, "www.google.co.kr")
                app.wait(lambda: app.frame_extents(window), 10, "the window manager to frame the window")
                frame = app.frame_geometry(window)
                self.assertLessEqual(frame.x + frame.width, SCREEN_SIZE[0], f"the frame {frame}, borders included")
                self.assertGreaterEqual(frame.x + frame.width, SCREEN_SIZE[0] - ROUNDING, "at the nearest such place")
                self.assertEqual(frame.y, expected_top)
                app.choose_tray_menu_entry(MENU_EXIT)
                self.assertEqual(app.wait_exit(), 0)
                scale = SCALES[dpi]
                left, top = stored_place(app)
                self.assertLessEqual(abs(left * scale - frame.x), scale, "Exit stores where the window is")
                self.assertLessEqual(abs(top * scale - frame.y), scale)

    def test_a_place_beyond_the_screen_opens_with_the_whole_frame_on_it_under_each_window_manager(self):
        # The screens of each scale, in device pixels: at 2, twice the size of the window and more.
        screens = [(None, SCREEN_SIZE), (144, SCREEN_SIZE), (192, (2560, 1600))]
        cases = [(manager, options, screen) for manager, options in WINDOW_MANAGERS.items() for screen in screens]
        # twm tells nothing of its frame before the window shows: the window moves once it does.
        cases.append((TWM, dict(window_manager=TWM), screens[0]))
        for manager, options, (dpi, (width, height)) in cases:
            with (self.subTest(window_manager=manager, scale=SCALES[dpi]),
                  self.desktop_with(tray=False, dpi=dpi, screen_size=(width, height), **options)):
                app = self.start_lexenta(ini_text="[FormPos]\nLeft=5000\nTop=4000\n")
                window = app.wait_for_window()
                wait_for_page_colour(app, window, "www.google.co.kr")
                # The frame as the X server holds it, whatever the window manager says of it.
                frame = app.wait(lambda: app.outer_frame_geometry(window) != app.client_geometry(window)
                                 and app.outer_frame_geometry(window), 10, "the window manager to frame the window")
                right, bottom = frame.x + frame.width, frame.y + frame.height
                self.assertTrue(frame.x >= 0 and frame.y >= 0 and right <= width and bottom <= height,
                                f"the frame {frame}, borders included, on the {width}x{height} screen")
                self.assertGreaterEqual(right, width - ROUNDING, f"the frame {frame} at the right edge")
                self.assertGreaterEqual(bottom, height - ROUNDING, f"the frame {frame} at the bottom edge")

    def test_an_untouched_window_stores_exactly_the_place_it_read_restart_after_restart(self):
        ini_text = "[FormPos]\nLeft=101\nTop=77\n[Dic]\nLastDic=2\n"
        cases = [("openbox at scale 1.5", dict(dpi=144)),
                 ("xfwm4, which frames the window after mapping it", dict(window_manager=XFWM4, session_bus=True)),
                 # Here xfwm4 puts the frame 5 screen pixels above the place asked for.
                 ("xfwm4 at scale 1.5", dict(window_manager=XFWM4, session_bus=True, dpi=144)),
                 # GNOME Shell 48.7 tells a frame of nothing while the client that draws its X11
                 # frames starts (on a busy machine), then frames the window with its title bar.
                 ("a frame told as none, then drawn", dict(window_manager=TWM, empty_frames_told=True))]
        for name, options in cases:
            empty_frames_told = options.pop("empty_frames_told", False)
            with self.subTest(name), self.desktop_with(tray=False, **options) as desktop:
                if empty_frames_told:
                    desktop.spawn([os.environ["LEXENTA_E2E_EMPTY_FRAME_TELLER"]], "empty-frame-teller")
                    desktop.x11.wait(lambda: "_NET_REQUEST_FRAME_EXTENTS" in desktop.x11.property_text(None, "_NET_SUPPORTED"),
                                     10, "the frame teller to announce itself")
                folder = None
                for run in range(3):
                    app = self.start_lexenta(ini_text=ini_text if run == 0 else None, folder=folder)
                    folder = app.folder
                    window = app.wait_for_window()
                    wait_for_page_colour(app, window, "endic.naver.com")
                    # The frame as the X server holds it, whatever the window manager says of it.
                    app.wait(lambda: app.outer_frame_geometry(window) != app.client_geometry(window), 10,
                             "the window manager to frame the window")
                    app.terminate()  # a session's end: saved as on Exit
                    self.assertEqual(app.ini_path.read_text(encoding="utf-8"), ini_text, f"after run {run + 1}")


if __name__ == "__main__":
    lexenta_e2e.main()
