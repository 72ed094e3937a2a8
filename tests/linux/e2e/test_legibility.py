"""What a user sees of the button faces and the About box under a dark and a light desktop theme,
and on a screen scaled by 2: measured on screenshots of the real program."""

import collections
import pathlib
import subprocess

import lexenta_e2e
from lexenta_e2e import Desktop, E2ETestCase, Lexenta
from main_window import BUTTON_X, PANEL_TOP, wait_for_page_colour

SOURCE = pathlib.Path(__file__).resolve().parents[3]
FACES = ["google_mini", "google", "naver", "daum", "yahoo", "translate"]  # images 1 to 6
# Adwaita-dark as a user picks it in the desktop's appearance settings, reaching Qt through its
# GTK platform theme.
DARK_THEME = {"QT_QPA_PLATFORMTHEME": "gtk3"}
DARK_SETTINGS = "[Settings]\ngtk-theme-name=Adwaita-dark\n"
TITLE_AT, TITLE_SIZE = (18, 13), (54, 16)
LINK_AT, LINK_SIZE = (18, 125), (148, 13)


def luminance(colour):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    a, b = sorted((luminance(first), luminance(second)))
    return (b + 0.05) / (a + 0.05)


def pixels(image, x, y, width, height, alpha=False):
    """{(column, row): (r, g, b)} of a part of a PNG, or (r, g, b, a) with alpha."""
    output = subprocess.run(["convert", str(image), "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
                             "srgba:-" if alpha else "rgb:-"], capture_output=True, check=True).stdout
    channels = 4 if alpha else 3
    return {(index % width, index // width): tuple(output[index * channels:(index + 1) * channels])
            for index in range(len(output) // channels)}


def mark_contrast(face):
    """The contrast between a face's main colour (its most common coloured one) and what that
    colour borders most: the button's face, or the plate or outline the mark carries."""
    coloured = collections.Counter(c for c in face.values() if max(c) - min(c) >= 40)
    main = coloured.most_common(1)[0][0]
    borders = collections.Counter()
    for (x, y), colour in face.items():
        if colour != main:
            continue
        for neighbour in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            other = face.get(neighbour)
            if other is not None and max(abs(a - b) for a, b in zip(other, main)) > 40:
                borders[other] += 1
    return main, borders.most_common(1)[0][0]


def strongest_contrast(region, background):
    return max(contrast(colour, background) for colour in region.values())


class LegibilityTest(E2ETestCase):
    def make_desktop(self):
        return None  # each case has a desktop of its own scale

    def start_on(self, desktop, extra_env=None, gtk_settings=None):
        self.desktop = desktop
        app = Lexenta(desktop, self.server, extra_env=extra_env)
        self.addCleanup(lambda: app.close(keep_files=self._failed))
        if gtk_settings:
            folder = pathlib.Path(app.env["XDG_CONFIG_HOME"]) / "gtk-3.0"
            folder.mkdir(parents=True)
            (folder / "settings.ini").write_text(gtk_settings)
        app.start()
        window = app.wait_for_window()
        wait_for_page_colour(app, window, "www.google.co.kr")
        return app, window

    def face(self, app, shot, window, name, scale):
        client = app.client_geometry(window)
        size = 16 * scale
        left = client.x + (BUTTON_X[name] + 5) * scale
        top = client.y + (PANEL_TOP + 1 + 5) * scale
        return pixels(shot, left, top, size, size)

    def assert_marks_read(self, app, window, scale):
        shot = app.screenshot(self.artefacts / f"faces-{scale}x.png")
        for name in FACES:
            with self.subTest(face=name):
                main, ground = mark_contrast(self.face(app, shot, window, name, scale))
                self.assertGreaterEqual(contrast(main, ground), 3.0, f"{name}: main colour {main} on {ground}")

    def assert_about_box_reads(self, app, window, scale):
        app.click_in(window, (BUTTON_X["about"] + 13) * scale, (PANEL_TOP + 14) * scale)
        about = app.wait_for_window("About Lexenta")
        shot = app.screenshot(self.artefacts / "about.png")
        client = app.client_geometry(about)

        def region(at, size):
            return pixels(shot, client.x + at[0] * scale, client.y + at[1] * scale, size[0] * scale, size[1] * scale)
        title = region(TITLE_AT, TITLE_SIZE)
        self.assertGreaterEqual(strongest_contrast(title, (255, 255, 255)), 4.5, "the title on the white panel")
        link = region(LINK_AT, LINK_SIZE)
        face = collections.Counter(link.values()).most_common(1)[0][0]
        self.assertGreaterEqual(strongest_contrast(link, face), 4.5, f"the link on the face {face}")

    def test_marks_and_the_about_box_read_under_a_dark_theme(self):
        with Desktop(self.artefacts) as desktop:
            app, window = self.start_on(desktop, DARK_THEME, DARK_SETTINGS)
            face = app.pixel_colour_in(window, BUTTON_X["yahoo"] + 2, PANEL_TOP + 13)
            self.assertLess(luminance(face), 0.1, f"the theme gave the buttons a dark face {face}")
            self.assert_marks_read(app, window, 1)
            self.assert_about_box_reads(app, window, 1)

    def test_at_scale_2_the_faces_are_the_2x_drawings_and_read_under_the_light_theme(self):
        drawings = SOURCE / "resources/images/istTool@2x.png"
        # Tall enough for the whole window, twice its design size.
        with Desktop(self.artefacts, dpi=192, screen_size=(1280, 1280)) as desktop:
            app, window = self.start_on(desktop)
            self.assert_marks_read(app, window, 2)
            shot = app.screenshot(self.artefacts / "faces-2x-drawn.png")
            for image, name in enumerate(FACES, start=1):
                with self.subTest(face=name):
                    shown = self.face(app, shot, window, name, 2)
                    drawn = pixels(drawings, image * 32, 0, 32, 32, alpha=True)
                    # Where the drawing covers the button's shaded face, the screen shows the drawing.
                    differing = [p for p, colour in drawn.items()
                                 if colour[3] == 255 and max(abs(a - b) for a, b in zip(colour, shown[p])) > 8]
                    self.assertEqual(differing, [], f"{name}: the face is not the 32-pixel drawing")
            self.assert_about_box_reads(app, window, 2)


if __name__ == "__main__":
    lexenta_e2e.main()
