"""What the fault and load tests share: a private mount namespace for the test process, the
error box the program shows, the settings file's text, and the memory of a process tree."""

import configparser
import errno
import os
import pathlib
import subprocess
import sys

from lexenta_e2e import built_program
from harness.processes import descendants
from main_window import bring_to_focus

ERROR_BOX_TITLE = built_program().name.partition(".")[0]  # the application title, "lexenta" for build/lexenta
_PRIVATE_MOUNTS_MARK = "LEXENTA_E2E_PRIVATE_MOUNTS"


def run_in_private_mount_namespace():
    """Re-run this test file in a mount namespace of its own, so the filesystems its tests mount,
    fill or make read-only are seen by nobody else and vanish with it. As an ordinary user the
    namespace comes with a user namespace in which the test is root."""
    if os.environ.get(_PRIVATE_MOUNTS_MARK):
        return
    os.environ[_PRIVATE_MOUNTS_MARK] = "1"
    unshare = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        unshare.append("--map-root-user")
    os.execvp(unshare[0], [*unshare, "--", sys.executable, *sys.argv])


def mount_tmpfs(mount_point, size_bytes):
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_bytes},mode=0755", "tmpfs", str(mount_point)],
                   check=True)


def remount(mount_point, mode):
    subprocess.run(["mount", "-o", f"remount,{mode}", str(mount_point)], check=True)


def unmount(mount_point):
    subprocess.run(["umount", "--lazy", str(mount_point)], check=False)


def fill_up(path):
    """Write into path until its filesystem has no room left."""
    chunk = b"f" * 65536
    with open(path, "wb", buffering=0) as filler:
        while chunk:
            try:
                filler.write(chunk)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                chunk = chunk[:len(chunk) // 2]


def temporary_files_in(folder):
    return sorted(entry.name for entry in pathlib.Path(folder).iterdir() if ".tmp-" in entry.name)


def error_boxes(app):
    """The program's viewable windows captioned exactly with the application title (the search
    itself ignores case, and the main window's caption differs from it only in case)."""
    boxes = []
    for window in app.search("--pid", str(app.pid), "--all", "--onlyvisible", "--name", f"^{ERROR_BOX_TITLE}$"):
        if app.tool("xdotool", "getwindowname", str(window), check=False).strip() == ERROR_BOX_TITLE:
            boxes.append(window)
    return boxes


def wait_for_error_box(app, timeout=15):
    return app.wait(lambda: (error_boxes(app) or [None])[0], timeout, f"a message box captioned {ERROR_BOX_TITLE!r}")


def dismiss_with_return(app, box):
    bring_to_focus(app, box)
    app.key("Return")
    app.wait_viewable(box, viewable=False)


def settings_values(text):
    """{(section, key): value} of a settings file's text, names in lower case."""
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.read_string(text)
    return {(section.lower(), key): value for section in parser.sections() for key, value in parser[section].items()}


def with_values(text, **values):
    """text with the value of each key=value given replaced, as a complete save writes it."""
    lines = text.split("\n")
    for index, line in enumerate(lines):
        key, equals, _ = line.partition("=")
        if equals and key in values:
            lines[index] = f"{key}={values[key]}" + ("\r" if line.endswith("\r") else "")
    return "\n".join(lines)


def tree_memory_kib(pid, fields):
    """The sum of the given smaps_rollup fields (KiB) over pid and everything below it."""
    total = 0
    for member in [pid, *(child.pid for child in descendants(pid))]:
        try:
            with open(f"/proc/{member}/smaps_rollup", encoding="ascii") as rollup:
                for line in rollup:
                    name, _, value = line.partition(":")
                    if name in fields:
                        total += int(value.split()[0])
        except OSError:
            pass  # a helper that ended meanwhile holds no memory any more
    return total


def tree_pss_kib(pid):
    """Proportional set size of pid and everything below it, in KiB (shared pages split fairly)."""
    total = 0
    for member in [pid, *(child.pid for child in descendants(pid))]:
        try:
            with open(f"/proc/{member}/smaps_rollup", encoding="ascii") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass  # a helper that ended meanwhile holds no memory any more
    return total
