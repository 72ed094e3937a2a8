"""A clean Debian root for the package: built by mmdebstrap from this machine's own apt sources,
with the package installed there by apt and programs run there as an ordinary user of its own.

Everything is mounted in the test's private mount namespace (fault_injection.
run_in_private_mount_namespace), so nothing is left mounted when the test ends, however it ends.
The downloaded packages are kept in a cache folder between runs; the root itself is made anew."""

import contextlib
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from harness.program import Lexenta

USER = "reader"
PROGRAM = "/usr/bin/lexenta"
# Named in full: the user's own PATH, which programs started in the root get, has no sbin.
CHROOT = shutil.which("chroot", path="/usr/sbin:/sbin:/usr/bin:/bin")


def debian_suite():
    """This machine's release name (bookworm on Debian 12), which the root is built for."""
    fields = dict(line.split("=", 1) for line in pathlib.Path("/etc/os-release").read_text().splitlines() if "=" in line)
    return fields["VERSION_CODENAME"].strip('"')


def machine_sources(suite):
    """The files apt reads on this machine whose entries name this release (its updates and
    security suites included); others, such as a vendor's own, are left out of the root."""
    listed = pathlib.Path("/etc/apt/sources.list.d")
    candidates = [pathlib.Path("/etc/apt/sources.list"),
                  *sorted(listed.glob("*.list")), *sorted(listed.glob("*.sources"))]
    naming = re.compile(rf"(^|\s){re.escape(suite)}(-[a-z]+)?(\s|$)", re.MULTILINE)
    return [path for path in candidates if path.is_file() and naming.search(path.read_text(errors="replace"))]


def run_as_root():
    """Runs this test file again through sudo when it does not run as root."""
    if os.geteuid() != 0:
        os.execvp("sudo", ["sudo", "--non-interactive", "--preserve-env", "--", sys.executable, *sys.argv])


def remove_tree(path):
    """rm -rf that stays on its own filesystem: a mount left inside is not followed."""
    subprocess.run(["rm", "-rf", "--one-file-system", str(path)], check=True)


def log_tail(path, lines=25):
    return "\n".join(path.read_text(errors="replace").splitlines()[-lines:])


class DebianRoot:
    """The root in work/<name>; packages downloaded for it are kept in work/apt-cache, or in
    $LEXENTA_DEBIAN_CACHE where the test command names a cache that outlives the build folder. Every
    root made there shares it (one at a time: apt locks the folder while it downloads)."""

    def __init__(self, work, name="root"):
        self.work = pathlib.Path(work)
        self.path = self.work / name
        self.cache = pathlib.Path(os.environ.get("LEXENTA_DEBIAN_CACHE") or self.work / "apt-cache")
        self.log = self.work / f"{name}-apt.log"
        self.uid = self.gid = None

    def inside(self, path):
        """The host's path of a path inside the root."""
        return self.path / str(path).lstrip("/")

    @property
    def home(self):
        return pathlib.Path("/home") / USER

    def build(self):
        """A minimal root: Debian's essential packages and apt, nothing else."""
        remove_tree(self.path)
        self.log.unlink(missing_ok=True)
        base_cache = self.cache / "base"
        base_cache.mkdir(parents=True, exist_ok=True)
        suite = debian_suite()
        sources = machine_sources(suite)
        if not sources:
            raise AssertionError(f"the Debian root cannot be built: no apt source of this machine names {suite}")
        log = self.work / f"{self.path.name}-mmdebstrap.log"
        argv = ["mmdebstrap", "--variant=apt", "--mode=root",
                # The packages it downloads stay for the next run, and so do the package lists for apt.
                "--skip=essential/unlink,cleanup/apt/lists",
                '--setup-hook=mkdir -p "$1"/var/cache/apt/archives',
                f"--setup-hook=sync-in {base_cache} /var/cache/apt/archives/",
                f"--customize-hook=sync-out /var/cache/apt/archives {base_cache}",
                suite, str(self.path), *map(str, sources)]
        with open(log, "wb") as output:
            completed = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        if completed.returncode != 0:
            raise AssertionError(f"the Debian root could not be built: mmdebstrap exited with {completed.returncode} "
                                 f"(sources: {', '.join(map(str, sources))}); the end of {log}:\n{log_tail(log)}")
        # What a running system has and the root lacks: process information and shared memory.
        subprocess.run(["mount", "-t", "proc", "proc", str(self.inside("/proc"))], check=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", str(self.inside("/dev/shm"))], check=True)

    def remove(self):
        """Removes the root (a gigabyte) with what is mounted in it."""
        for mount_point in ("/dev/shm", "/proc"):
            subprocess.run(["umount", "--lazy", str(self.inside(mount_point))], check=False,
                           stderr=subprocess.DEVNULL)
        remove_tree(self.path)

    def run(self, *argv, as_user=False, env=None, log=None, check=True):
        """Runs argv inside the root, as root or as its ordinary user."""
        command = [CHROOT, str(self.path), *(self.user_prefix() if as_user else []), *argv]
        environment = env if env is not None else {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8"}
        if log is None:
            return subprocess.run(command, env=environment, capture_output=True, text=True, check=check,
                                  stdin=subprocess.DEVNULL)
        with open(log, "ab") as output:
            completed = subprocess.run(command, env=environment, stdout=output, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL)
        if check and completed.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed in the root ({completed.returncode}); "
                                 f"the end of {log}:\n{log_tail(log)}")
        return completed

    @contextlib.contextmanager
    def package_cache(self):
        """While it lasts, the packages apt downloads in the root land in work/apt-cache and stay."""
        install_cache = self.cache / "install"
        install_cache.mkdir(parents=True, exist_ok=True)
        archives = self.inside("/var/cache/apt/archives")
        subprocess.run(["mount", "--bind", str(install_cache), str(archives)], check=True)
        try:
            yield
        finally:
            subprocess.run(["umount", str(archives)], check=True)

    def apt_get(self, *arguments):
        """apt-get in the root, its output in work/<name>-apt.log; the packages it downloads are kept."""
        with self.package_cache():
            env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8", "DEBIAN_FRONTEND": "noninteractive"}
            return self.run("apt-get", "--yes", "--quiet", *arguments, env=env, log=self.log)

    def install(self, package):
        """Installs the .deb the way a user does, with apt resolving what it needs from the archive."""
        shutil.copy2(package, self.inside(f"/tmp/{package.name}"))
        self.apt_get("install", f"/tmp/{package.name}")
        # Package files the archive no longer offers need not be kept for the next run.
        self.apt_get("autoclean")

    def add_user(self):
        self.run("useradd", "--create-home", "--user-group", "--shell", "/bin/bash", USER)
        entry = next(line for line in self.inside("/etc/passwd").read_text().splitlines()
                     if line.startswith(f"{USER}:"))
        self.uid, self.gid = (int(field) for field in entry.split(":")[2:4])
        runtime = self.inside(f"/run/user/{self.uid}")
        runtime.mkdir(parents=True)
        os.chown(runtime, self.uid, self.gid)
        runtime.chmod(0o700)

    def user_prefix(self):
        """What turns a command inside the root into one run by its ordinary user, who is not
        allowed to outlive the harness either."""
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--init-groups", "--pdeathsig", "KILL", "--"]

    def user_environment(self, desktop):
        """A session's environment for the user: a fresh home, the desktop's display, and no session
        bus (the tray is the XEmbed one the desktop hosts)."""
        return {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "HOME": str(self.home),
            "USER": USER,
            "LOGNAME": USER,
            "DISPLAY": desktop.env["DISPLAY"],
            "XDG_RUNTIME_DIR": f"/run/user/{self.uid}",
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=/run/no-session-bus",
            "NO_AT_BRIDGE": "1",
        }


def exec_line(desktop_entry):
    """The command a desktop entry's Exec line starts; it takes no files or addresses (no field codes)."""
    for line in pathlib.Path(desktop_entry).read_text(encoding="utf-8").splitlines():
        if line.startswith("Exec="):
            command = shlex.split(line[len("Exec="):])
            if any("%" in argument for argument in command):
                raise AssertionError(f"unexpected field code in {line!r}")
            return command
    raise AssertionError(f"{desktop_entry} has no Exec line")


class InstalledLexenta(Lexenta):
    """The packaged program started in the root as its ordinary user, by `command` (a desktop
    entry's Exec line), with the user's own settings folder."""

    def __init__(self, desktop, server, root, command):
        self.root = root
        self.exec_command = list(command)
        super().__init__(desktop, server)

    def _place_program(self, executable, ini_text):
        # Where the package put it, and where an installed copy keeps this user's settings.
        return (self.root.inside(PROGRAM),
                self.root.inside(self.root.home / ".config/Lexenta" / f"{pathlib.Path(PROGRAM).name}.ini"))

    def _environment(self, extra_env):
        return {**self.root.user_environment(self.desktop), **extra_env}

    def command(self):
        # The stub server is the only way out, as for every copy the harness starts.
        return [CHROOT, str(self.root.path), *self.root.user_prefix(), *self.exec_command, *self.engine_arguments()]
