"""What a user sees of the button faces and the About box under a dark and a light desktop theme,
on screens scaled by 1, 1.5 and 2: measured on screenshots of the real program, and on the
drawings laid on the button faces of other common themes."""

import collections
import pathlib
import statistics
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
SCALES = {None: 1, 144: 1.5, 192: 2}  # Xft.dpi and the scale Qt takes from it
# Button faces of the common desktop themes, dark and light, for the drawings on their own.
THEME_FACES = {"GTK Adwaita-dark": (0x44, 0x44, 0x44), "Breeze-dark": (0x3e, 0x42, 0x47),
               "Qt Fusion": (0xef, 0xef, 0xef), "GTK Adwaita": (0xf6, 0xf5, 0xf4), "Breeze": (0xef, 0xf0, 0xf1)}
STRIPS = {1: "istTool.png", 1.5: "istTool@1.5x.png", 2: "istTool@2x.png"}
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
                             "rgba:-" if alpha else "rgb:-"], capture_output=True, check=True).stdout
    channels = 4 if alpha else 3
    if len(output) != width * height * channels:
        raise RuntimeError(f"convert gave {len(output)} bytes for {width}x{height} pixels of {image}")
    return {(index % width, index // width): tuple(output[index * channels:(index + 1) * channels])
            for index in range(len(output) // channels)}


# Colours closer to the face than this cannot be told from it: a white ring on a white face is
# no part of what the eye sees, and a mark meets the face in the colour inside it.
UNSEEN = 1.25


def is_blend(colour, outer, inner, tolerance=4):
    """Whether colour is a mix of the colours on either side of it, as an anti-aliased edge
    paints it."""
    step = [b - a for a, b in zip(outer, inner)]
    length = sum(d * d for d in step)
    if length == 0:
        return False
    share = sum((c - a) * d for c, a, d in zip(colour, outer, step)) / length
    return 0 < share < 1 and all(abs(c - (a + share * d)) <= tolerance for c, a, d in zip(colour, outer, step))


def where_mark_meets_face(region, size, scale):
    """(face, mark) colour pairs along the outline of the mark in a square region of a button
    that has plain face all round it: for every step from the face into the mark, the face's
    colour there and the first colour of the mark past its anti-aliased edge. The face is what
    joins the region's border without a colour the eye tells from it (the face's shading
    changes from row to row)."""
    row_face = {y: region[(0, y)] for y in range(size)}
    border = [(x, y) for x in range(size) for y in (0, size - 1)] + [(x, y) for y in range(size) for x in (0, size - 1)]
    face = set(border)
    pending = list(border)
    while pending:
        x, y = pending.pop()
        for neighbour in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if neighbour in face or neighbour not in region:
                continue
            if contrast(region[neighbour], row_face[neighbour[1]]) < UNSEEN:
                face.add(neighbour)
                pending.append(neighbour)
    # An edge is anti-aliased over at most one pixel of the drawing, which a scaled screen spreads wider.
    edge_width = 1 if scale == 1 else 2
    meetings = []
    for (x, y) in face:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            inside = (x + dx, y + dy)
            if inside not in region or inside in face:
                continue
            for _ in range(edge_width):
                further = (inside[0] + dx, inside[1] + dy)
                if further in face or further not in region:
                    break
                if not is_blend(region[inside], region[(x, y)], region[further]):
                    break
                inside = further
            meetings.append((row_face[y], region[inside]))
    return meetings


def outline_reading(meetings):
    """The contrast the mark reaches with the face along at least half of its outline."""
    return statistics.median(contrast(face, mark) for face, mark in meetings)


def on_face(drawing, tile, image, face, margin):
    """Image `image` of a strip of tile-pixel drawings as a plain face shows it, with a margin
    of face all round."""
    size = tile + 2 * margin
    region = {}
    for y in range(size):
        for x in range(size):
            inside = margin <= x < margin + tile and margin <= y < margin + tile
            *colour, alpha = drawing[(image * tile + x - margin, y - margin)] if inside else (0, 0, 0, 0)
            region[(x, y)] = tuple(round((c * alpha + f * (255 - alpha)) / 255) for c, f in zip(colour, face))
    return region, size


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

    def button_inside(self, app, shot, window, name, scale):
        """The square of a button's face around its 16-pixel image, with a margin of plain face."""
        client = app.client_geometry(window)
        margin = 2
        size = round((16 + 2 * margin) * scale)
        left = client.x + round((BUTTON_X[name] + 5 - margin) * scale)
        top = client.y + round((PANEL_TOP + 1 + 5 - margin) * scale)
        return pixels(shot, left, top, size, size), size

    def assert_marks_read(self, app, window, scale):
        shot = app.screenshot(self.artefacts / f"faces-{scale}x.png")
        for name in FACES:
            with self.subTest(face=name, scale=scale):
                region, size = self.button_inside(app, shot, window, name, scale)
                meetings = where_mark_meets_face(region, size, scale)
                commonest = collections.Counter(meetings).most_common(3)
                self.assertGreaterEqual(outline_reading(meetings), 3.0,
                                        f"{name}: where it meets the face, (face, mark) x times: {commonest}")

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

    def test_marks_read_on_dark_and_light_faces_at_the_other_scales(self):
        cases = [("dark", 144, DARK_THEME, DARK_SETTINGS), ("dark", 192, DARK_THEME, DARK_SETTINGS),
                 ("light", None, None, None), ("light", 144, None, None)]
        for theme, dpi, env, settings in cases:
            scale = SCALES[dpi]
            with (self.subTest(theme=theme, scale=scale),
                  Desktop(self.artefacts, dpi=dpi, screen_size=(1280, 1280)) as desktop):
                app, window = self.start_on(desktop, env, settings)
                self.assert_marks_read(app, window, scale)

    def test_every_drawing_reads_on_the_faces_of_the_common_themes(self):
        for scale, strip in STRIPS.items():
            tile = round(16 * scale)
            drawing = pixels(SOURCE / "resources/images" / strip, 0, 0, 8 * tile, tile, alpha=True)
            for image, name in enumerate(FACES, start=1):
                for theme, face in THEME_FACES.items():
                    with self.subTest(face=name, scale=scale, theme=theme):
                        region, size = on_face(drawing, tile, image, face, margin=round(2 * scale))
                        meetings = where_mark_meets_face(region, size, scale)
                        commonest = collections.Counter(meetings).most_common(2)
                        self.assertGreaterEqual(outline_reading(meetings), 3.0, f"commonest (face, mark): {commonest}")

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
