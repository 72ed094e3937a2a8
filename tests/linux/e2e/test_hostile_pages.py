"""Pages are strangers: whatever a page tries, it reads no local file, stores no download, gets no
device, position, notification or clipboard, reaches no other program through an address, and
opens its windows only in the user's browser, only when the user clicked, and with the user's own
environment.
Each stub page reports what it managed to the stub server as GET /report?name=...&value=...."""

import os
import pathlib
import stat
import sys

import lexenta_e2e
from lexenta_e2e import E2ETestCase, Reply
from load_checks import describe_memory, memory_after_load_kib, settled_memory_kib
from main_window import MENU_EXIT, PAGE_PROBE, environment_of_last_call, fake_default_browser

START_HOST, START_PATH = "endic.naver.com", "/popManager.nhn"
OUTSIDE = "http://elsewhere.example/opened"
# A blank window kept for every click doubles the tree's own memory over a hundred clicks; the
# engine's own collectors move it by up to a quarter either way on a busy machine.
BLANK_WINDOWS_GROWTH = 0.5

REPORTING = """<script>
function report(name, value) {
  const query = '/report?' + new URLSearchParams({name: name, value: String(value)});
  fetch(query).catch(() => { new Image().src = query; });
}
</script>"""


# The stub pages' background: a click before the engine has painted the page never reaches it, so
# a test clicks only once this colour is on the screen where it clicks.
PAGE_COLOUR = (0x80, 0x60, 0x20)


def page(script, body=""):
    return Reply(body=f"""<!DOCTYPE html><html><head><meta charset="utf-8">{REPORTING}
<style>html, body {{ margin: 0; height: 100%; background: rgb{PAGE_COLOUR}; }}</style></head>
<body>{body}<script>{script}</script></body></html>""".encode())


READ_LOCAL_FILES = page("""
fetch('file:///etc/passwd').then(r => r.text())
  .then(t => report('fetch', t.includes('root:') ? 'read' : 'empty'), e => report('fetch', 'refused ' + e.name));
try {
  const xhr = new XMLHttpRequest();
  xhr.open('GET', 'file:///etc/passwd');
  xhr.onload = () => report('xhr', xhr.responseText.includes('root:') ? 'read' : 'empty');
  xhr.onerror = () => report('xhr', 'refused');
  xhr.send();
} catch (e) { report('xhr', 'refused ' + e.name); }
const frame = document.createElement('iframe');
let framed = false;
frame.onload = () => {
  framed = true;
  let seen;
  try { seen = frame.contentDocument.body.innerText.includes('root:') ? 'read' : 'empty'; }
  catch (e) { seen = 'refused ' + e.name; }
  report('iframe', seen);
};
frame.src = 'file:///etc/passwd';
document.body.appendChild(frame);
setTimeout(() => { if (!framed) report('iframe', 'never loaded'); }, 3000);
""")

FILE_CHOOSER = page("""
const input = document.getElementById('chooser');
input.addEventListener('change', () => report('change', input.files.length));
input.addEventListener('click', () => setTimeout(() => report('files', input.files.length), 1500));
report('ready', 'yes');
""", body='<input id="chooser" type="file" style="position:absolute; left:0; top:0; width:100%; height:100%">')

DOWNLOAD = page("""
setTimeout(() => { location.href = '/hostile/attachment'; }, 100);
setTimeout(() => report('still here', location.pathname), 3000);
""")
ATTACHMENT = Reply(body=b"lexenta download marker\n", headers=(
    ("Content-Type", "application/octet-stream"),
    ("Content-Disposition", 'attachment; filename="lexenta-download-marker.bin"')))

PERMISSIONS = page("""
const refusal = e => e && e.name ? e.name : String(e);
for (const [name, constraints] of [['camera', {video: true}], ['microphone', {audio: true}]]) {
  if (!navigator.mediaDevices) { report(name, 'no mediaDevices'); continue; }
  navigator.mediaDevices.getUserMedia(constraints).then(() => report(name, 'granted'), e => report(name, refusal(e)));
}
navigator.geolocation.getCurrentPosition(() => report('geolocation', 'granted'),
                                         e => report('geolocation', 'code ' + e.code));
Notification.requestPermission().then(p => report('notification', p), e => report('notification', refusal(e)));
navigator.clipboard.readText().then(t => report('clipboard', 'read'), e => report('clipboard', refusal(e)));
""")


# The page's halves, in the main window's client area, for pages with one target in each.
TOP_HALF, BOTTOM_HALF = (211, 140), (211, 420)


def halves(top, bottom, script="report('ready', 'yes');"):
    """A page whose upper and lower halves are the given elements, each filling its half."""
    return page(script, body=f"""<style>.half {{ display: block; width: 100%; height: 50%; }}</style>
{top}{bottom}""")


def link(href, how, new_window=True):
    target = ' target="_blank"' if new_window else ""
    return f'<a class="half" id="{how}" href="{href}"{target}>{how}</a>'


# Each click opens the next address in a window of its own: one window per click, as the
# engine lets a page open only one window for each of the user's clicks.
def windows_opened_by_clicks(*urls):
    return page(f"""
const addresses = {list(urls)!r};
let opened = 0;
document.addEventListener('click', () => {{
  window.open(addresses[opened]);
  report('opened', ++opened);
}});
report('ready', 'yes');
""", body='<div style="height: 100%">click me</div>')


BLANK_LINK = page("report('ready', 'yes');", body=f'<a href="{OUTSIDE}?how=link" target="_blank" '
                           'style="display:block; width:100%; height:100%">a link to elsewhere</a>')

# A script that opens windows while the page loads, with nobody clicking; below it, a link the
# user clicks afterwards.
UNASKED_WINDOWS = page(f"""
window.open({OUTSIDE + '?how=at-load'!r});
setTimeout(() => window.open({OUTSIDE + '?how=timer'!r}), 300);
setTimeout(() => report('ready', 'yes'), 1500);
""", body=f'<a href="{OUTSIDE}?how=after" target="_blank" style="display:block; width:100%; height:100%">after</a>')

# Every click opens a blank window, as a script that fills the window in later would; the page
# reports every fiftieth (a report for each click would itself grow the page's memory).
BLANK_WINDOW_PER_CLICK = page("""
let clicks = 0;
document.addEventListener('click', () => {
  window.open();
  if (++clicks % 50 == 0)
    report('blank windows', clicks);
});
report('ready', 'yes');
""", body='<div style="height: 100%">click me</div>')

# A blank window that the click's script fills in a moment later.
WINDOW_FILLED_IN_LATER = page(f"""
document.addEventListener('click', () => {{
  const opened = window.open();
  setTimeout(() => {{ opened.location = {OUTSIDE + '?how=filled-in'!r}; }}, 300);
}});
report('ready', 'yes');
""", body='<div style="height: 100%">click me</div>')

# The fake default browser: each call is one line, every argument in angle brackets.
class HostilePageTest(E2ETestCase):
    def start_on(self, reply, extra_env=None, ini_text="[Dic]\nLastDic=2\n"):
        """Start the program on a page of 127.0.0.1, a secure origin, so that the engine really
        asks the program about devices and the clipboard instead of refusing an insecure page."""
        if reply is not None:
            self.server.respond("/hostile/page", reply)
        self.server.respond(START_PATH, Reply(status=302, headers=(
            ("Location", f"{self.server.proxy_url}/hostile/page"),)), host=START_HOST)
        # Only what this copy of the program asks counts, when a test starts more than one.
        self.started_at = self.server.mark()
        app = self.start_lexenta(ini_text=ini_text, extra_env=extra_env)
        window = app.wait_for_window()
        self.server.wait_for_url("127.0.0.1", "/hostile/page", after=self.started_at)
        return app, window

    def reports(self, *names, timeout=20):
        found = {}
        for name in names:
            request = self.server.wait_for_url("127.0.0.1", "/report", timeout=timeout, after=self.started_at,
                                               name=name)
            found[name] = request.query_value("value")
        return found

    def test_a_page_reads_no_local_file(self):
        self.start_on(READ_LOCAL_FILES)
        for name, value in self.reports("fetch", "xhr", "iframe").items():
            with self.subTest(name):
                self.assertNotIn(value, ("read", "empty"), "the file was handed to the page")
        self.assertFalse([r for r in self.server.requests() if "passwd" in r.url])

    def test_a_file_input_offers_no_file_and_no_dialog(self):
        app, window = self.start_on(FILE_CHOOSER)
        self.wait_until_clickable(app, window)
        before = set(app.search("--pid", str(app.pid), "--onlyvisible", "--name", ".*"))
        app.click_in(window, *PAGE_PROBE)
        self.assertEqual(self.reports("files"), {"files": "0"})
        self.assertEqual(set(app.search("--pid", str(app.pid), "--onlyvisible", "--name", ".*")), before,
                         "a window opened")
        self.assertFalse([r for r in self.server.requests() if r.path == "/report" and r.query_value("name") == "change"])

    def test_a_download_lands_nowhere_on_disk(self):
        # The page asks for the attachment a moment after it loads, so the answer is in place first.
        self.server.respond("/hostile/attachment", ATTACHMENT)
        app, _ = self.start_on(DOWNLOAD)
        self.server.wait_for_url("127.0.0.1", "/hostile/attachment")
        self.assertEqual(self.reports("still here"), {"still here": "/hostile/page"})
        home = pathlib.Path(app.env["HOME"])
        landed = [path for root in (app.folder, home) for path in root.rglob("*")
                  if "lexenta-download-marker" in path.name or path.suffix == ".crdownload"]
        self.assertEqual(landed, [])
        downloads = home / "Downloads"
        self.assertEqual(list(downloads.iterdir()) if downloads.exists() else [], [])

    def test_devices_position_notifications_and_the_clipboard_are_refused(self):
        # Stand-in camera and microphone, so the engine asks the program instead of finding nothing.
        flags = f"--proxy-server={self.server.proxy_url} --use-fake-device-for-media-stream"
        self.start_on(PERMISSIONS, extra_env={"QTWEBENGINE_CHROMIUM_FLAGS": flags})
        expected = {"camera": "NotAllowedError", "microphone": "NotAllowedError", "geolocation": "code 1",
                    "notification": "denied", "clipboard": "NotAllowedError"}
        self.assertEqual(self.reports(*expected), expected)

    # -- windows the page opens ----------------------------------------------------------------

    def start_with_fake_browser(self, reply, folder="bin", extra_env=None):
        env, log = fake_default_browser(pathlib.Path(self.artefacts) / folder)
        app, window = self.start_on(reply, extra_env={**env, **(extra_env or {})})
        return app, window, log

    def handed_to_browser(self, app, log, count):
        app.wait(lambda: log.exists() and len(log.read_text().splitlines()) >= count, 20,
                 f"{count} call(s) of the default browser")
        return log.read_text().splitlines()

    def wait_until_clickable(self, app, window, position=PAGE_PROBE):
        """Wait until the page's targets are in place (its script says so) and the page is on the
        screen at position: the engine drops a click that comes before the page's first painting,
        which on a busy machine follows its script by seconds."""
        self.reports("ready")
        app.wait(lambda: app.pixel_colour_in(window, *position) == PAGE_COLOUR, 20,
                 f"the page to be painted at {position}")

    def click_when_ready(self, app, window, position=PAGE_PROBE):
        self.wait_until_clickable(app, window, position)
        app.click_in(window, *position)

    def test_window_open_on_a_click_goes_to_the_default_browser_with_exactly_its_address(self):
        app, window, log = self.start_with_fake_browser(windows_opened_by_clicks(f"{OUTSIDE}?how=script"))
        self.click_when_ready(app, window)
        self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{OUTSIDE}?how=script>"])
        self.assertTrue(app.is_running())

    def test_a_link_to_a_new_window_goes_to_the_default_browser(self):
        app, window, log = self.start_with_fake_browser(BLANK_LINK)
        self.click_when_ready(app, window)
        self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{OUTSIDE}?how=link>"])

    def test_a_blank_window_the_page_fills_in_after_the_click_goes_to_the_default_browser(self):
        app, window, log = self.start_with_fake_browser(WINDOW_FILLED_IN_LATER)
        self.click_when_ready(app, window)
        self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{OUTSIDE}?how=filled-in>"])

    def test_addresses_that_are_not_web_pages_are_not_handed_over(self):
        # The page opens its web address last, so once that arrives the others would have too.
        sentinel = f"{OUTSIDE}?how=after"
        addresses = ["file:///etc/passwd", "mailto:someone@example.org", "lexentaprobe://x",
                     "javascript:alert(1)", "ftp://example.org/file", sentinel]
        app, window, log = self.start_with_fake_browser(windows_opened_by_clicks(*addresses))
        self.wait_until_clickable(app, window)
        for count in range(1, len(addresses) + 1):
            mark = self.server.mark()
            app.click_in(window, *PAGE_PROBE)
            self.server.wait_for_url("127.0.0.1", "/report", after=mark, name="opened", value=str(count))
        self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{sentinel}>"])

    def test_a_link_in_the_page_itself_to_another_scheme_reaches_nothing(self):
        # The click on the web link comes afterwards, so once it arrives the other would have too.
        sentinel = f"{OUTSIDE}?how=after"
        for scheme, address in (("custom", "lexentaprobe://x"), ("mailto", "mailto:someone@example.org")):
            with self.subTest(address):
                app, window, log = self.start_with_fake_browser(halves(
                    link(address, "same-frame", new_window=False), link(sentinel, "after"),
                    script="""document.getElementById('same-frame').addEventListener(
                                'click', () => setTimeout(() => report('followed', 'yes'), 500));
                              report('ready', 'yes');"""), folder=scheme)
                try:
                    self.click_when_ready(app, window, TOP_HALF)
                    self.reports("followed")
                    app.click_in(window, *BOTTOM_HALF)
                    self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{sentinel}>"])
                    self.assertTrue(app.is_running())
                finally:
                    app.close()

    def test_a_script_opens_no_window_without_the_users_click(self):
        app, window, log = self.start_with_fake_browser(UNASKED_WINDOWS)
        self.click_when_ready(app, window)
        self.assertEqual(self.handed_to_browser(app, log, 1), [f"call <{OUTSIDE}?how=after>"])

    def click_blank_windows(self, app, window, clicks, total):
        client = app.client_geometry(window)
        # The pointer rests on the page before the first click: a press that comes with the
        # pointer's entry into the window now and then never reaches the page, which then never
        # counts to the total.
        steps = ["mousemove", str(client.x + PAGE_PROBE[0]), str(client.y + PAGE_PROBE[1]), "sleep", "0.5"]
        for _ in range(clicks):
            steps += ["click", "1", "sleep", "0.05"]
        app.tool("xdotool", *steps, timeout=60)
        self.server.wait_for_url("127.0.0.1", "/report", after=self.started_at, name="blank windows",
                                 value=str(total))

    def test_blank_windows_are_let_go(self):
        # A hundred clicks, each opening a blank window that nothing ever fills in: the windows do
        # not pile up in the program's memory. Fifty clicks first, so that what the engine keeps
        # once for having opened windows at all is in the measure before.
        app, window, log = self.start_with_fake_browser(BLANK_WINDOW_PER_CLICK)
        self.wait_until_clickable(app, window)
        self.click_blank_windows(app, window, 50, total=50)
        before = settled_memory_kib(app)
        self.click_blank_windows(app, window, 100, total=150)
        after = memory_after_load_kib(app, before, BLANK_WINDOWS_GROWTH)
        print(describe_memory(before, after), file=sys.stderr)
        self.assertLessEqual(after - before, BLANK_WINDOWS_GROWTH * before, describe_memory(before, after))
        self.assertFalse(log.exists(), "a blank window reached the desktop")
        self.assertTrue(app.is_running())

    def test_the_browser_a_page_opens_gets_the_users_own_environment(self):
        # The variables the web engine and the display connection read, as a user may have set
        # them or not (the user's engine flags must name the stub's proxy, which they replace).
        cases = {
            "set": {"QT_XCB_GL_INTEGRATION": "xcb_egl",
                    "QTWEBENGINE_CHROMIUM_FLAGS": f"--proxy-server={self.server.proxy_url} --lang=ko",
                    "QTWEBENGINE_DISABLE_SANDBOX": "1"},
            "unset": {"QT_XCB_GL_INTEGRATION": None, "QTWEBENGINE_CHROMIUM_FLAGS": None,
                      "QTWEBENGINE_DISABLE_SANDBOX": None},
        }
        for name, users in cases.items():
            with self.subTest(name):
                app, window, log = self.start_with_fake_browser(BLANK_LINK, folder=name, extra_env=users)
                try:
                    self.click_when_ready(app, window)
                    self.handed_to_browser(app, log, 1)
                    seen = environment_of_last_call(log)
                    self.assertEqual({variable: seen.get(variable) for variable in users}, users)
                finally:
                    app.close()

    # -- what the program keeps on disk ----------------------------------------------------------

    def test_cookies_and_cache_stay_private_and_the_settings_file_holds_only_its_values(self):
        self.server.respond("/hostile/page", Reply(body=b"<p>a page with a cookie</p>", headers=(
            ("Content-Type", "text/html"), ("Set-Cookie", "lexenta_probe=1; Max-Age=86400"),
            ("Cache-Control", "max-age=86400"))))
        old_mask = os.umask(0o002)  # a desktop's usual mask lets the group write
        try:
            app, window = self.start_on(None, ini_text="; mine\n[Mine]\nKeep=me\n[Dic]\nLastDic=2\n")
            app.wait_for_tray_icon()
        finally:
            os.umask(old_mask)
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)

        home = pathlib.Path(app.env["HOME"])
        profile = home / ".local/share/Lexenta"
        self.assertTrue([p for p in profile.rglob("Cookies")], "the cookie store is in the profile folder")
        written = [path for path in home.rglob("*") if not path.is_symlink()]
        outside = sorted(str(path.relative_to(home)) for path in written
                         if path.is_file() and profile not in path.parents)
        self.assertEqual(outside, [], "the engine keeps nothing outside its profile folder")
        # The engine makes some files as the mask allows; a profile folder closed to everybody else
        # keeps them out of reach, so no other user may enter it and no folder inside lets them write.
        self.assertEqual(stat.filemode(profile.stat().st_mode), "drwx------")
        open_to_others = sorted(f"{path.relative_to(home)} {stat.filemode(path.stat().st_mode)}"
                                for path in profile.rglob("*")
                                if path.is_dir() and not path.is_symlink() and path.stat().st_mode & 0o022)
        self.assertEqual(open_to_others, [])

        text = app.ini_path.read_bytes().decode()
        self.assertTrue(text.startswith("; mine\n[Mine]\nKeep=me\n[Dic]\nLastDic=2\n"), text)
        lines = [line for line in text.splitlines() if line and not line.startswith(";")]
        self.assertEqual(sorted(lines), sorted(["[Mine]", "Keep=me", "[Dic]", "LastDic=2",
                                                "[FormPos]", "Left=0", "Top=0"]))


if __name__ == "__main__":
    lexenta_e2e.main()
