"""Whatever the settings file holds, the program starts: its window appears and a page loads."""

import os

import lexenta_e2e
from lexenta_e2e import SCREEN_SIZE, E2ETestCase, Lexenta
from main_window import DICTIONARIES, wait_for_page_colour

TEN_MB = 10 * 1024 * 1024
MAX_INT32 = 2**31 - 1


def write_text(text):
    return lambda path: path.write_text(text, encoding="utf-8")


def write_bytes(data):
    return lambda path: path.write_bytes(data)


def ten_megabytes_of_notes_then(tail):
    line = "Note=" + "x" * 1018 + "\n"
    return write_text("[Notes]\n" + line * (TEN_MB // len(line)) + tail)


def ten_megabytes_on_one_line(path):
    path.write_bytes(b"[Dic]\nLastDic=" + b"9" * TEN_MB + b"\n[FormPos]\nLeft=40\nTop=30\n")


def a_folder(path):
    path.mkdir()


def a_link_to_itself(path):
    os.symlink(path.name, path)


# (what the file holds, how to make it, the catalogue row expected on screen)
CASES = [
    ("letters and signs instead of numbers", write_text("[FormPos]\nLeft=abc\nTop=0x\n[Dic]\nLastDic=--1\n"), 0),
    ("numbers beyond 32 bits", write_text(f"[FormPos]\nLeft=99999999999\nTop=-{MAX_INT32 + 2}\n[Dic]\nLastDic=4294967298\n"), 0),
    ("positions far off the screen", write_text(f"[FormPos]\nLeft={MAX_INT32}\nTop=-{MAX_INT32 + 1}\n[Dic]\nLastDic=3\n"), 3),
    ("dictionary numbers outside the catalogue", write_text("[Dic]\nLastDic=-2147483648\n"), 0),
    ("hexadecimal values", write_text("[FormPos]\nLeft=$40\nTop=0x20\n[Dic]\nLastDic=x4\n"), 4),
    ("NULs, invalid UTF-8, lone CRs, no final line end",
     write_bytes(b"\x00\xff\xfe[Dic\x00]\r[Dic]\rLastDic=\x002\r\x80\x81=\xc3\x28\r[FormPos]\rLeft=1\x00"), 0),
    ("UTF-16 with its byte-order mark", write_bytes("\ufeff[Dic]\r\nLastDic=2\r\n".encode("utf-16-le")), 2),
    ("an odd number of UTF-16 bytes", write_bytes(b"\xff\xfe[\x00D\x00i\x00c\x00]\x00\n\x00L"), 0),
    ("10 MB of other sections before ours", ten_megabytes_of_notes_then("[Dic]\nLastDic=1\n"), 1),
    ("a 10 MB value", ten_megabytes_on_one_line, 0),
    ("a folder where the file should be", a_folder, 0),
    ("a link that points at itself", a_link_to_itself, 0),
]


class BadSettingsTest(E2ETestCase):
    def start_with(self, prepare):
        app = Lexenta(self.desktop, self.server)
        self.addCleanup(lambda: app.close(keep_files=self._failed))
        prepare(app.ini_path)
        return app.start()

    def test_the_program_starts_whatever_the_settings_file_holds(self):
        for description, prepare, row in CASES:
            with self.subTest(description):
                mark = self.server.mark()
                app = self.start_with(prepare)
                window = app.wait_for_window(timeout=60)
                _, host, path, _ = DICTIONARIES[row]
                self.server.wait_for_url(host, path, after=mark)
                client = app.client_geometry(window)
                if 0 <= client.x and client.x + client.width <= SCREEN_SIZE[0] and \
                        0 <= client.y and client.y + client.height <= SCREEN_SIZE[1]:
                    wait_for_page_colour(app, window, host)
                app.kill()


if __name__ == "__main__":
    lexenta_e2e.main()
