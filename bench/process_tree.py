"""What a program costs the machine, counted over its whole process tree."""

import os

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    with open("/proc/%d/stat" % pid) as stat:
        text = stat.read()
    # The command name is in parentheses and may hold spaces; the fields after it are plain.
    return text[text.rindex(")") + 2:].split()


def tree(root, session=None):
    """The program and all its descendants, plus whatever else runs in its session (helpers that
    detach from their parent stay counted), without the benchmark's own measuring tool."""
    parents, sessions, names = {}, {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        pid = int(entry)
        try:
            fields = _stat_fields(pid)
            with open("/proc/%d/comm" % pid) as comm:
                names[pid] = comm.read().strip()
        except OSError:
            continue
        if fields[0] == "Z":
            continue
        parents[pid] = int(fields[1])
        sessions[pid] = int(fields[3])
    members = {root} if root in parents else set()
    grew = True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if pid not in members and (parent in members or (session is not None and sessions[pid] == session)):
                members.add(pid)
                grew = True
    return {pid for pid in members if names.get(pid) != "lexbench"}


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total


def cpu_ticks(pids):
    """utime + stime of each process, in clock ticks."""
    ticks = {}
    for pid in pids:
        try:
            fields = _stat_fields(pid)
        except OSError:
            continue
        ticks[pid] = int(fields[11]) + int(fields[12])
    return ticks


def cpu_ms_between(before, after):
    return sum(after[pid] - before.get(pid, 0) for pid in after) * 1000.0 / CLOCK_TICKS


def voluntary_switches(pid):
    """How often the program's main thread went to sleep and was woken again."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as status:
        for line in status:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0
