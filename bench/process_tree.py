"""What a program costs the machine, counted over its whole process tree."""

import os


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
    compares runs on a busy machine. None where it cannot be measured: only root sees the page
    frame numbers, and everybody else reads them as zero."""
    page = os.sysconf("SC_PAGE_SIZE")
    frames = set()
    hidden = False
    for pid in pids:
        try:
            ranges = _resident_ranges(pid)
            with open("/proc/%d/pagemap" % pid, "rb") as pagemap:
                for start, end in ranges:
                    pagemap.seek(start // page * 8)
                    data = memoryview(pagemap.read((end - start) // page * 8)).cast("Q")
                    for entry in data:
                        if entry >> 63:
                            frame = entry & ((1 << 55) - 1)
                            hidden = hidden or frame == 0
                            frames.add(frame)
        except PermissionError:
            return None
        except OSError:
            pass  # a process that ended meanwhile holds nothing any more
    if hidden or not frames:
        return None
    return len(frames) * page // 1024


def cpu_ns(pids):
    """Time on a CPU of every thread of each process, in nanoseconds, from the scheduler's own
    accounting (utime and stime move in clock ticks of 10 ms, too coarse for a program at rest).
    None where the kernel keeps no such account."""
    if not os.path.exists("/proc/self/schedstat"):
        return None
    times = {}
    for pid in pids:
        try:
            for tid in os.listdir("/proc/%d/task" % pid):
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as schedstat:
                    times[(pid, tid)] = int(schedstat.read().split()[0])
        except OSError:
            continue  # a process that ended meanwhile
    return times


def cpu_ns_between(before, after):
    if before is None or after is None:
        return None
    return sum(after[thread] - before.get(thread, 0) for thread in after)


def renderers(pids):
    """The web engine's renderer processes among pids."""
    found = []
    for pid in pids:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                if b"--type=renderer" in cmdline.read():
                    found.append(pid)
        except OSError:
            pass
    return found
