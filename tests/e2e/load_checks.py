"""What the load tests share: the memory of the program's whole process tree, measured the same
way before and after the load."""

import time

from fault_injection import tree_pss_kib

SETTLE_SECONDS = 5
ALLOWED_GROWTH = 0.10


def settled_pss_kib(app):
    """The tree's PSS once the engine has had a few quiet seconds to drop what it no longer uses."""
    time.sleep(SETTLE_SECONDS)
    return tree_pss_kib(app.pid)


def describe_memory(before, after):
    return f"PSS of the process tree {before} KiB before, {after} KiB after ({(after - before) / before:+.1%})"
