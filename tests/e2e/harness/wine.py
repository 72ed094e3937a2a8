"""Windows programs under Wine: a prefix made once per test run and copied for each test, its
registry, its folders, and the window probe that looks and types from inside it.

Facts this rests on (wine64 8.0 as Debian 12 ships it): a fresh prefix takes about ten seconds and
0.7 GB, a copy 0.4 s; a Windows program started without a display never ends, so every run has a
timeout; each copy of the template gets a wineserver of its own (the server is found by the
prefix folder's inode), and one display for its life, since Wine's desktop process belongs to the
display the first program of the prefix used.
"""

import contextlib
import fcntl
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile

# Debian's wine64 installs no `wine` on PATH.
WINE64 = pathlib.Path("/usr/lib/wine/wine64")
WINESERVER = pathlib.Path("/usr/lib/wine/wineserver")
# Debian ships neither Wine's HTML engine nor its .NET; without these overrides Wine asks, in a
# dialog nobody answers, whether to download them.
DLL_OVERRIDES = "mscoree,mshtml="
PREFIX_TIMEOUT = 180
PROGRAM_TIMEOUT = 60

# Korean text falls back to NanumGothic (fonts-nanum) from the faces Windows programs ask for.
FONT_LINKED_FACES = ("Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "Segoe UI")
FONT_LINK = "NanumGothic.ttf,NanumGothic"
INTERNET_SETTINGS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings"


def wine_environment(prefix):
    return {"WINEPREFIX": str(prefix), "WINEDEBUG": "-all", "WINEDLLOVERRIDES": DLL_OVERRIDES}


def _multi_string(*strings):
    """A REG_MULTI_SZ value as a .reg file of version 5 (itself UTF-16) writes it: hex(7) of its
    UTF-16 text."""
    data = "".join(f"{text}\0" for text in strings).encode("utf-16-le") + b"\0\0"
    return "hex(7):" + ",".join(f"{byte:02x}" for byte in data)


def template_registry():
    """What every test's prefix starts with, as a .reg file: the proxy switched on (each copy names
    its stub's port), the font links, and no crash dialog (a crashed program then ends, and its
    test fails, instead of waiting for a click)."""
    lines = ["Windows Registry Editor Version 5.00", "",
             f"[{INTERNET_SETTINGS.replace('HKCU', 'HKEY_CURRENT_USER')}]", '"ProxyEnable"=dword:00000001', "",
             r"[HKEY_CURRENT_USER\Software\Wine\WineDbg]", '"ShowCrashDialog"=dword:00000000', "",
             r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]"]
    lines += [f'"{face}"={_multi_string(FONT_LINK)}' for face in FONT_LINKED_FACES]
    return "\r\n".join(lines) + "\r\n"


def stop_wineserver(prefix, timeout=30):
    """End every process of prefix and wait until its server has written the registry and gone."""
    env = {**os.environ, **wine_environment(prefix)}
    subprocess.run([str(WINESERVER), "-k"], env=env, timeout=timeout, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([str(WINESERVER), "-w"], env=env, timeout=timeout, check=False)


class PrefixTemplate:
    """The prefix every test copies, in folder/prefix, made under folder/lock by whichever test
    (or CTest's fixture) needs it first; folder/ready marks a finished one."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.prefix = self.folder / "prefix"
        self._ready = self.folder / "ready"

    @contextlib.contextmanager
    def _locked(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        with open(self.folder / "lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            yield

    def ensure(self, fresh=False):
        """Make the template unless a finished one is there (fresh: make it anew in any case)."""
        with self._locked():
            if fresh or not self._ready.exists():
                self._make()
        return self

    def _make(self):
        self._ready.unlink(missing_ok=True)
        if self.prefix.exists():
            stop_wineserver(self.prefix)
            shutil.rmtree(self.prefix)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(self.folder),
               **wine_environment(self.prefix)}
        registry = self.folder / "template.reg"
        registry.write_text("\ufeff" + template_registry(), encoding="utf-16-le")
        try:
            for argv in (["wineboot.exe", "--init"], ["reg.exe", "import", str(registry)]):
                subprocess.run([str(WINE64), *argv], env=env, timeout=PREFIX_TIMEOUT, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        finally:
            stop_wineserver(self.prefix)
        self._ready.touch()

    def copy(self, target):
        """A copy of the finished template at target (which must not exist yet)."""
        with self._locked():
            if not self._ready.exists():
                raise RuntimeError(f"no finished prefix template in {self.folder}")
            subprocess.run(["cp", "-a", str(self.prefix), str(target)], check=True, timeout=PREFIX_TIMEOUT)
        return pathlib.Path(target)


class WinePrefix:
    """Context manager: one test's copy of the template, used on one display (env holds its
    DISPLAY). Leaving it ends every process in it and deletes it."""

    def __init__(self, template, display_env, probe_program=None):
        self.template = template
        self.display_env = display_env
        self.probe_program = pathlib.Path(probe_program) if probe_program else None
        self._scratch = None
        self.path = None
        self.env = None

    def __enter__(self):
        self._scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-wine-"))
        try:
            self.path = self.template.copy(self._scratch / "prefix")
            self.env = {**self.display_env, **wine_environment(self.path)}
        except BaseException:
            shutil.rmtree(self._scratch, ignore_errors=True)
            raise
        return self

    def __exit__(self, *exc_info):
        try:
            stop_wineserver(self.path)
        finally:
            shutil.rmtree(self._scratch, ignore_errors=True)
        return False

    @property
    def scratch(self):
        """A folder of the test's own beside the prefix, for files no Windows program should see."""
        return self._scratch

    # -- running Windows programs ------------------------------------------------------------

    def run(self, *argv, timeout=PROGRAM_TIMEOUT, check=True):
        """Run a Windows program (a path or a name Wine knows, such as reg.exe) to its end; returns
        its exit code and output. The output goes through files, not pipes: a program it starts
        (an installer starting Lexenta) inherits them, and would hold a pipe open for its life."""
        with tempfile.TemporaryFile(dir=self._scratch) as stdout, \
                tempfile.TemporaryFile(dir=self._scratch) as stderr:
            completed = subprocess.run([str(WINE64), *(str(a) for a in argv)], env=self.env,
                                       stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr, timeout=timeout,
                                       check=False)
            stdout.seek(0)
            stderr.seek(0)
            completed.stdout, completed.stderr = stdout.read(), stderr.read()
        if check and completed.returncode != 0:
            raise RuntimeError(f"{' '.join(str(a) for a in argv)} ended with {completed.returncode}: "
                               f"{completed.stderr.decode(errors='replace')[-2000:]}")
        return completed

    def use_proxy(self, port):
        """Send the Windows programs' web traffic (the IE control's included) to 127.0.0.1:port."""
        self.run("reg.exe", "add", INTERNET_SETTINGS, "/v", "ProxyServer", "/t", "REG_SZ",
                 "/d", f"127.0.0.1:{port}", "/f")

    # -- where things are --------------------------------------------------------------------

    @property
    def drive_c(self):
        return self.path / "drive_c"

    @property
    def profile(self):
        """The user's profile folder (C:\\users\\NAME); Wine names it after the Unix user."""
        users = [entry for entry in (self.drive_c / "users").iterdir() if entry.name != "Public"]
        if len(users) != 1:
            raise RuntimeError(f"expected one user profile in the prefix, found {users}")
        return users[0]

    @property
    def local_app_data(self):
        return self.profile / "AppData" / "Local"

    @property
    def app_data(self):
        return self.profile / "AppData" / "Roaming"

    @property
    def start_menu_programs(self):
        return self.app_data / "Microsoft" / "Windows" / "Start Menu" / "Programs"

    def windows_path(self, path):
        """The name a Windows program knows path by: C: is the prefix's drive_c, Z: the root."""
        path = pathlib.Path(path).absolute()
        if path.is_relative_to(self.drive_c):
            return "C:\\" + "\\".join(path.relative_to(self.drive_c).parts)
        return "Z:" + str(path).replace("/", "\\")

    def unix_path(self, windows_path):
        match = re.fullmatch(r"(?i)([cz]):\\?(.*)", windows_path)
        if not match:
            raise ValueError(f"not a path on C: or Z:: {windows_path!r}")
        base = self.drive_c if match.group(1).lower() == "c" else pathlib.Path("/")
        return base.joinpath(*[part for part in match.group(2).split("\\") if part])

    # -- the registry ------------------------------------------------------------------------

    def registry_values(self, key):
        """The values of a registry key as {name: (type, text as reg.exe shows it)}, or None when the
        key does not exist."""
        completed = self.run("reg.exe", "query", key, check=False)
        if completed.returncode != 0:
            return None
        values = {}
        for line in completed.stdout.decode("utf-8", errors="replace").splitlines():
            match = re.match(r"^    (.+?)    (REG_\w+)    ?(.*)$", line.rstrip("\r"))
            if match:
                values[match.group(1)] = (match.group(2), match.group(3))
        return values

    # -- the window probe ----------------------------------------------------------------------

    def _probe(self, *arguments):
        if self.probe_program is None:
            raise RuntimeError("this prefix was made without the window probe")
        return self.run(self.probe_program, *arguments, timeout=30)

    def press(self, *chords):
        """Type chords such as 'ctrl+shift+d' into Wine's input queue, as a user's keyboard would."""
        self._probe("press", *chords)

    def minimise(self, title):
        """Minimise the visible top-level windows titled title through the system, as another program
        or a shell's "minimise all" does (ShowWindow with SW_MINIMIZE)."""
        self._probe("minimise", title)

    def windows(self):
        """Every top-level window as the system reports it: text, class, visible, enabled, frame and
        client ([x, y, width, height] on screen), style, owner, checked (a button's BM_GETCHECK) and
        children (the same fields)."""
        output = self._probe("windows").stdout.decode("utf-8", errors="replace")
        return [json.loads(line) for line in output.splitlines() if line.strip()]

    def windows_titled(self, text, visible=None):
        return [window for window in self.windows()
                if window["text"] == text and (visible is None or window["visible"] == visible)]
