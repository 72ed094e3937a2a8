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


def _resident_ranges(pid):
    """The address ranges of `pid` that have pages in memory, from its smaps."""
    ranges, current = [], None
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            first = line.split(None, 1)[0]
            if "-" in first and not first.endswith(":"):
                start, end = (int(part, 16) for part in first.split("-"))
                current = (start, end)
            elif first == "Rss:" and int(line.split()[1]) > 0 and current:
                ranges.append(current)
    return ranges


def unique_resident_kib(pids):
    """Memory the tree holds, each physical page counted once however many of the tree's processes
    map it. Unlike PSS it does not shrink while unrelated programs share the same libraries, so it
    compares runs on a busy machine. Needs root, which sees page frame numbers."""
    page = os.sysconf("SC_PAGE_SIZE")
    frames = set()
    for pid in pids:
        try:
            ranges = _resident_ranges(pid)
            with open("/proc/%d/pagemap" % pid, "rb") as pagemap:
                for start, end in ranges:
                    pagemap.seek(start // page * 8)
                    data = memoryview(pagemap.read((end - start) // page * 8)).cast("Q")
                    frames.update(entry & ((1 << 55) - 1) for entry in data if entry >> 63)
        except OSError:
            pass
    frames.discard(0)
    return len(frames) * page // 1024


def cpu_ns(pids):
    """Time on a CPU of every thread of each process, in nanoseconds, from the scheduler's own
    accounting: finer than utime + stime, which move in clock ticks."""
    times = {}
    for pid in pids:
        try:
            for tid in os.listdir("/proc/%d/task" % pid):
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as schedstat:
                    times[(pid, tid)] = int(schedstat.read().split()[0])
        except OSError:
            continue
    return times


def cpu_ns_between(before, after):
    return sum(after[thread] - before.get(thread, 0) for thread in after)
