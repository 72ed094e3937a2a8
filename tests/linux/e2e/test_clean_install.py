"""The package on a clean Debian: a minimal root from this machine's own apt sources, the package
installed there with apt, and the installed program started there by an ordinary user with a fresh
home, on the test's private desktop: the window shows, the About box reads the packaged version,
Exit saves in the user's configuration folder, the autostart entry starts the same program, a
removal leaves that entry to be skipped, and removing the package leaves the user's settings where
they are.

Needs root (for mmdebstrap and chroot); run as another user it asks sudo, without a password prompt."""

import os
import pathlib
import re
import subprocess

import lexenta_e2e
from fault_injection import run_in_private_mount_namespace
from installed_root import PROGRAM, DebianRoot, InstalledLexenta, exec_line, run_as_root
from lexenta_e2e import E2ETestCase
from main_window import DICTIONARIES, MENU_EXIT, bring_to_focus, click_button, version_line_difference

PACKAGE = pathlib.Path(os.environ["LEXENTA_PACKAGE_FILE"])
APP_ID = os.environ["LEXENTA_APP_ID"]
RENDER_LABEL = pathlib.Path(os.environ["LEXENTA_RENDER_LABEL"])
WORK = pathlib.Path(os.environ["LEXENTA_INSTALL_WORK"])
NAVER = DICTIONARIES[2]


def package_version():
    return subprocess.run(["dpkg-deb", "--field", str(PACKAGE), "Version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def desktop_key(path, key):
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith(f"{key}="):
            return line.partition("=")[2]
    return None


class CleanInstallTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        WORK.mkdir(parents=True, exist_ok=True)
        self.root = DebianRoot(WORK)
        # A failed run keeps its root for a look inside; the next run starts from a new one anyway.
        self.addCleanup(lambda: None if self._failed else self.root.remove())
        self.root.build()
        self.root.install(PACKAGE)
        self.root.add_user()

    def start_installed(self, command):
        app = InstalledLexenta(self.desktop, self.server, self.root, command)
        self.addCleanup(lambda: app.close(keep_files=self._failed))
        return app.start()

    def draw_label_in_root(self, text, path):
        """render_label run in the root as its user, so that it draws with the fonts the package brought."""
        inside = pathlib.Path("/tmp") / path.name
        program = self.root.inside("/tmp/render_label")
        program.write_bytes(RENDER_LABEL.read_bytes())
        program.chmod(0o755)
        self.root.run("/tmp/render_label", text, str(inside), as_user=True,
                      env=self.root.user_environment(self.desktop))
        path.write_bytes(self.root.inside(inside).read_bytes())

    def test_installed_program_runs_saves_in_the_config_folder_starts_with_the_session_and_outlives_removal(self):
        version = package_version()
        status = self.root.run("dpkg-query", "--show", "--showformat=${Status} ${Version}", "lexenta").stdout
        self.assertEqual(status, f"install ok installed {version}")
        menu_entry = self.root.inside(f"/usr/share/applications/{APP_ID}.desktop")
        autostart_entry = self.root.inside(f"/etc/xdg/autostart/{APP_ID}.desktop")

        # Started from the menu entry: the window and the tray icon show, the About box has the version.
        app = self.start_installed(exec_line(menu_entry))
        window = app.wait_for_window(timeout=60)
        app.wait_for_tray_icon()
        self.assertEqual(re.findall(r'"([^"]*)"', app.property_text(window, "WM_CLASS"))[-1],
                         desktop_key(menu_entry, "StartupWMClass"), "desktops match the window to its menu entry")
        click_button(app, window, "about")
        about = app.wait_for_window("About Lexenta")
        self.assertEqual(version_line_difference(app, about, f"v {version}", self.artefacts, self.draw_label_in_root),
                         "0", f"the About box does not read v {version}")
        bring_to_focus(app, about)
        app.key("Return")
        app.wait_viewable(about, viewable=False)

        # Exit saves where this user may write, not beside the program in /usr/bin.
        click_button(app, window, "naver")
        self.server.wait_for_url(NAVER[1], NAVER[2])
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn("LastDic=2", app.ini_path.read_text(encoding="utf-8"))
        self.assertEqual(app.ini_path.parent.parent, self.root.inside(self.root.home / ".config"))
        self.assertFalse(self.root.inside(f"{PROGRAM}.ini").exists())

        # The session's autostart runs the same program file, which reads the settings back.
        mark = self.server.mark()
        started = self.start_installed(exec_line(autostart_entry))
        started.wait_for_window(timeout=60)
        self.assertEqual(os.stat(f"/proc/{started.pid}/exe").st_ino, os.stat(self.root.inside(PROGRAM)).st_ino)
        self.server.wait_for_url(NAVER[1], NAVER[2], after=mark)
        started.wait_for_tray_icon()
        started.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(started.wait_exit(), 0)
        saved = app.ini_path.read_bytes()

        # A removal keeps the autostart entry, a configuration file, whose TryExec then names a
        # program that is gone, so that desktops skip it at login.
        self.root.apt_get("remove", "lexenta")
        self.assertTrue(autostart_entry.exists())
        self.assertFalse(self.root.inside(desktop_key(autostart_entry, "TryExec")).exists())
        # Removing the package, even with its configuration, is no business of the user's files.
        self.root.apt_get("purge", "lexenta")
        self.assertFalse(self.root.inside(PROGRAM).exists())
        self.assertFalse(autostart_entry.exists())
        self.assertEqual(app.ini_path.read_bytes(), saved)


if __name__ == "__main__":
    run_as_root()
    run_in_private_mount_namespace()
    lexenta_e2e.main()
