"""What the load tests share: the memory of the program's whole process tree, measured the same
way before and after the load.

The measure is the tree's own memory: its anonymous and shared-memory pages (PSS). The pages of the
libraries it maps are left out: their share is split among every process on the machine that maps
them, so it moves whenever another web engine program starts or ends, as other tests' do."""

import time

from fault_injection import tree_memory_kib

SETTLE_SECONDS = 5
# The engine gives memory back when its collectors get round to it, not at once: the load has
# left the tree's memory where it started if it comes back within this time.
RETURN_SECONDS = 60
ALLOWED_GROWTH = 0.10


def own_memory_kib(app):
    return tree_memory_kib(app.pid, {"Pss_Anon", "Pss_Shmem"})


def settled_memory_kib(app):
    """The tree's own memory once the engine has had a few quiet seconds to drop what it no longer uses."""
    time.sleep(SETTLE_SECONDS)
    return own_memory_kib(app)


def memory_after_load_kib(app, before, allowed_growth=ALLOWED_GROWTH):
    """The tree's own memory after a load: the first reading within allowed_growth of before, or
    the last one when it has not come back within RETURN_SECONDS."""
    time.sleep(SETTLE_SECONDS)
    deadline = time.monotonic() + RETURN_SECONDS
    while True:
        after = own_memory_kib(app)
        if after <= before * (1 + allowed_growth) or time.monotonic() > deadline:
            return after
        time.sleep(2)


def describe_memory(before, after):
    return f"Own memory (anonymous and shared PSS) of the process tree {before} KiB before, {after} KiB after ({(after - before) / before:+.1%})"
