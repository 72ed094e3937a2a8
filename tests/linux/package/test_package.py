"""The Debian package as scripts/package.sh leaves it, checked as Debian and the desktop check such
a package: its control fields, the libraries it depends on, and the desktop's own validators on the
files it installs. (lintian runs in scripts/package.sh itself, which fails on its errors.)"""

import os
import pathlib
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

PACKAGE = pathlib.Path(os.environ["LEXENTA_PACKAGE_FILE"])
VERSION = os.environ["LEXENTA_VERSION"]
APP_ID = os.environ["LEXENTA_APP_ID"]
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=False)


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    """The [Desktop Entry] group's keys, as text."""
    entry = {}
    for line in path.read_text(encoding="utf-8").splitlines()[1:]:
        key, equals, value = line.partition("=")
        if equals:
            entry[key] = value
    return entry


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-package-"))
        subprocess.run(["dpkg-deb", "--extract", str(PACKAGE), str(cls.tree)], check=True)
        cls.fields = {}
        for line in subprocess.run(["dpkg-deb", "--field", str(PACKAGE)], capture_output=True, text=True,
                                   check=True).stdout.splitlines():
            if not line.startswith(" "):
                name, _, value = line.partition(":")
                cls.fields[name] = value.strip()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree, ignore_errors=True)

    def test_named_after_the_project_version_and_this_machines_architecture(self):
        architecture = run("dpkg", "--print-architecture").stdout.strip()
        self.assertEqual((self.fields["Package"], self.fields["Version"], self.fields["Architecture"]),
                         ("lexenta", VERSION, architecture))
        self.assertEqual(PACKAGE.name, f"lexenta_{VERSION}_{architecture}.deb")
        self.assertEqual(PACKAGE.parent.name, "build-package")
        description = run("dpkg-deb", "--field", str(PACKAGE), "Description").stdout.splitlines()
        self.assertTrue(description[0].strip() and len(description) > 2, "a synopsis and a long description")

    def test_depends_names_the_package_of_every_library_the_program_links(self):
        dynamic = run("readelf", "--dynamic", str(self.tree / "usr/bin/lexenta")).stdout
        libraries = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic)
        self.assertIn("libQt6WebEngineWidgets.so.6", libraries)
        depends = {alternative.split()[0].partition(":")[0]
                   for relation in self.fields["Depends"].split(",") for alternative in relation.split("|")}
        for library in libraries:
            with self.subTest(library):
                owners = run("dpkg", "--search", f"*/{library}").stdout
                packages = {line.partition(":")[0].strip() for line in owners.splitlines() if ":" in line}
                self.assertTrue(packages & depends, f"{library} comes from {packages}, not in Depends")

    def test_desktop_entries_pass_desktop_file_validate_and_start_the_packaged_program(self):
        for entry_file in (self.tree / "usr/share/applications" / f"{APP_ID}.desktop",
                           self.tree / "etc/xdg/autostart" / f"{APP_ID}.desktop"):
            with self.subTest(str(entry_file.relative_to(self.tree))):
                checked = run("desktop-file-validate", str(entry_file))
                self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
                entry = desktop_entry(entry_file)
                self.assertEqual(entry["Exec"], "/usr/bin/lexenta")
                # The autostart entry is a conffile, kept after a removal: desktops skip an entry
                # whose TryExec program is gone, instead of failing to start it at every login.
                self.assertEqual(entry.get("TryExec"), "/usr/bin/lexenta")
                self.assertEqual(entry["Icon"], APP_ID)

    def test_session_bus_service_starts_the_packaged_program_for_the_application_id(self):
        service = desktop_entry(self.tree / "usr/share/dbus-1/services" / f"{APP_ID}.service")
        self.assertEqual(service, {"Name": APP_ID, "Exec": "/usr/bin/lexenta"})

    def test_metainfo_passes_appstreamcli_and_names_this_release(self):
        checked = run("appstreamcli", "validate-tree", "--no-net", str(self.tree))
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        component = ElementTree.parse(self.tree / "usr/share/metainfo" / f"{APP_ID}.metainfo.xml").getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        release = component.find("releases/release")
        self.assertEqual(release.get("version"), VERSION)
        self.assertRegex(release.get("date"), r"^\d{4}-\d{2}-\d{2}$")
        self.assertIsNotNone(component.find("content_rating"))
        self.assertIsNotNone(component.find("screenshots/screenshot/image"))

    def test_each_icon_is_drawn_at_the_size_of_its_folder(self):
        theme = self.tree / "usr/share/icons/hicolor"
        for size in ICON_SIZES:
            with self.subTest(size=size):
                self.assertEqual(png_size(theme / f"{size}x{size}/apps/{APP_ID}.png"), (size, size))
        self.assertTrue((theme / f"scalable/apps/{APP_ID}.svg").is_file())
        self.assertEqual(sorted(path.parent.parent.name for path in theme.glob("*/apps/*")),
                         sorted([f"{size}x{size}" for size in ICON_SIZES] + ["scalable"]))

    def test_every_file_under_etc_is_a_conffile(self):
        conffiles = run("dpkg-deb", "--info", str(PACKAGE), "conffiles").stdout.split()
        under_etc = sorted("/" + str(path.relative_to(self.tree)) for path in (self.tree / "etc").rglob("*")
                           if path.is_file())
        self.assertEqual(sorted(conffiles), under_etc)

    def test_manual_page_formats_without_warnings(self):
        page = self.tree / "usr/share/man/man1/lexenta.1.gz"
        formatted = subprocess.run(["man", "--warnings", "--local-file", str(page)], capture_output=True,
                                   text=True, env={**os.environ, "MANWIDTH": "80", "MAN_KEEP_STDERR": "1"})
        self.assertEqual((formatted.returncode, formatted.stderr), (0, ""))
        for section in ("FILES", "ENVIRONMENT", "KEYS"):
            self.assertIn(f"\n{section}\n", formatted.stdout)
        self.assertIn("Ctrl+Shift+D", formatted.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
