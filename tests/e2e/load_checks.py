"""What the load tests share: the memory of the program's whole process tree, measured the same
way before and after the load.

The measure is the tree's own memory: its anonymous and shared-memory pages (PSS). The pages of the
libraries it maps are left out: their share is split among every process on the machine that maps
them, so it moves whenever another web engine program starts or ends, as other tests' do."""

import time

from fault_injection import tree_memory_kib

SETTLE_SECONDS = 5
ALLOWED_GROWTH = 0.10


def settled_pss_kib(app):
    """The tree's own memory once the engine has had a few quiet seconds to drop what it no longer uses."""
    time.sleep(SETTLE_SECONDS)
    return tree_memory_kib(app.pid, {"Pss_Anon", "Pss_Shmem"})


def describe_memory(before, after):
    return f"Own memory (anonymous and shared PSS) of the process tree {before} KiB before, {after} KiB after ({(after - before) / before:+.1%})"
