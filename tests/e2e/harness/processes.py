"""Starting helper processes that cannot outlive the harness, and tearing down process trees."""

import dataclasses
import os
import signal
import subprocess
import time


@dataclasses.dataclass(frozen=True)
class ProcessInfo:
    pid: int
    ppid: int
    name: str
    cmdline: tuple

    @property
    def command_line(self):
        # Chromium rewrites its helpers' argv into one space-separated string; joining gives
        # the same text for ordinary programs and for those.
        return " ".join(self.cmdline)

    @property
    def is_web_renderer(self):
        return "--type=renderer" in self.command_line

    @property
    def is_web_engine_helper(self):
        # Renderers forked by the zygote keep its command line, so the name is what tells.
        return self.name.startswith("QtWebEngineProc")


def spawn(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(), cwd=None):
    """Start argv in its own session; the kernel kills it if the harness dies, even by SIGKILL.

    setpriv sets the parent-death signal and then execs argv, so the process keeps the pid Popen
    reports and no Python code runs between fork and exec (the stub server's threads are running).
    """
    return subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", "--", *argv],
        env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
        pass_fds=pass_fds, cwd=cwd, start_new_session=True)


def _read_process(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat_file:
            stat = stat_file.read().decode(errors="replace")
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline_file:
            cmdline = cmdline_file.read().decode(errors="replace").split("\0")
    except OSError:
        return None
    # The command name sits in parentheses and may itself contain spaces or parentheses.
    name = stat[stat.index("(") + 1:stat.rindex(")")]
    fields = stat[stat.rindex(")") + 2:].split()
    return ProcessInfo(pid=pid, ppid=int(fields[1]), name=name, cmdline=tuple(c for c in cmdline if c))


def all_processes():
    processes = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            info = _read_process(int(entry))
            if info is not None:
                processes.append(info)
    return processes


def descendants(pid):
    """Every living process below pid, parents before their children."""
    children_of = {}
    for info in all_processes():
        children_of.setdefault(info.ppid, []).append(info)
    found = []
    pending = [pid]
    while pending:
        for child in children_of.get(pending.pop(0), []):
            found.append(child)
            pending.append(child.pid)
    return found


def _signal_quietly(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def stop_tree(process, grace=3.0):
    """SIGTERM process, give it grace seconds, then SIGKILL it and anything it started; reap it."""
    if process.poll() is None:
        below = descendants(process.pid)
        _signal_quietly(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            _signal_quietly(process.pid, signal.SIGKILL)
            process.wait()
    else:
        below = []
    # Helpers re-parented to init after their parent died are still in the list taken above.
    for info in below:
        _signal_quietly(info.pid, signal.SIGKILL)
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(_is_alive(info.pid) for info in below):
        time.sleep(0.02)
    return process.returncode


def _is_alive(pid):
    """True while pid runs; a zombie waiting for a parent that will not reap it counts as gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat_file:
            stat = stat_file.read().decode(errors="replace")
    except OSError:
        return False
    return stat[stat.rindex(")") + 2:].split()[0] != "Z"
