#!/usr/bin/python3
"""The hotkey's portal path: Lexenta in a KWin Wayland session (the end-to-end tests' desktop, with
the portal and its KDE backend), hidden, while a Wayland client has the focus; Ctrl+Shift+D pressed
through KWin's fake-input protocol, timed to the window mapped and its page painted on Xwayland.

    bench/portal_path.py --build-dir DIR [--rounds N] [--output FILE]

bench/run calls it (with the system's python3, for python3-dbus) and puts the figures in its table;
it writes {"map_ms": [...], "paint_ms": [...]} to FILE, or prints it.
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness.polling import wait_until  # noqa: E402
from harness.wayland import PORTAL_WITH_SHORTCUTS, WaylandDesktop  # noqa: E402
from stub_proxy import StubProxy, host_colour  # noqa: E402

MAIN_PAGE_HOST = "www.google.co.kr"
PAGE_PROBE = (211, 279)  # the same point of the page as the X11 figures use
TARGETS = ["lexenta", "lexbench-portal", "lexenta_e2e_wayland_input", "lexenta_e2e_typing_window"]
SETTLE_S = 5


def build(build_dir):
    subprocess.run(["cmake", "--build", str(build_dir), "--target", *TARGETS, "-j8"], check=True,
                   stdout=subprocess.DEVNULL)
    return {
        "lexenta": build_dir / "lexenta",
        "lexbench-portal": build_dir / "bench" / "portal" / "lexbench-portal",
        "input": build_dir / "tests" / "linux" / "e2e" / "wayland" / "lexenta_e2e_wayland_input",
        "typing": build_dir / "tests" / "linux" / "e2e" / "wayland" / "lexenta_e2e_typing_window",
    }


def program_environment(desktop, folder):
    home, runtime = folder / "home", folder / "run"
    home.mkdir(parents=True)
    runtime.mkdir(mode=0o700)
    env = {**desktop.env, "HOME": str(home), "XDG_RUNTIME_DIR": str(runtime)}
    env.update(desktop.program_environment(folder))
    return {name: value for name, value in env.items() if value is not None}


def x_window_of(desktop, pid):
    """Lexenta's main window on Xwayland, once it is shown."""
    def found():
        output = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--onlyvisible", "--name",
                                 "^Lexenta$"], env=desktop.env, capture_output=True, text=True).stdout.split()
        return int(output[0]) if output else None
    return wait_until(found, 60, "Lexenta's window on Xwayland")


def measure(tools, rounds, scratch):
    os.environ["LEXENTA_E2E_WAYLAND_INPUT"] = str(tools["input"])
    with StubProxy() as proxy, WaylandDesktop(scratch / "desktop", portal=PORTAL_WITH_SHORTCUTS,
                                                input_programs=[tools["lexbench-portal"]]) as desktop:
        desktop.spawn([str(tools["typing"]), "Focus holder"], "focus-holder",
                      env={**desktop.env, "QT_QPA_PLATFORM": "wayland"})
        holder = desktop.wait_for_window("Focus holder")
        folder = scratch / "program"
        folder.mkdir()
        shutil.copy2(tools["lexenta"], folder / "lexenta")
        (folder / "lexenta.ini").write_text("[FormPos]\nLeft=100\nTop=100\n[Dic]\nLastDic=0\n")
        since = time.monotonic()
        # The stub's proxy goes to the web engine with the program's own switches.
        command = [str(folder / "lexenta"), "--webEngineArgs", "--proxy-server=http://127.0.0.1:%d" % proxy.port]
        lexenta = desktop.spawn(command, "lexenta", env=program_environment(desktop, folder))
        window = x_window_of(desktop, lexenta.pid)
        wait_until(lambda: MAIN_PAGE_HOST in proxy.hosts_since(since), 60, "the main page to be asked for")
        time.sleep(SETTLE_S)
        desktop.activate_window(holder.id)
        output = subprocess.run([str(tools["lexbench-portal"]), "--window", str(window), "--colour",
                                 host_colour(MAIN_PAGE_HOST), "--probe", "%d,%d" % PAGE_PROBE, "--repeat", str(rounds)],
                                env=desktop.env, capture_output=True, text=True)
        if output.returncode != 0:
            raise RuntimeError("lexbench-portal failed: %s (see %s)" % (output.stderr.strip(), scratch / "desktop"))
        rounds = [dict(field.split("=", 1) for field in line.split()) for line in output.stdout.splitlines()]
        return {"map_ms": [float(r["map_ms"]) for r in rounds], "paint_ms": [float(r["paint_ms"]) for r in rounds]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", type=pathlib.Path, required=True)
    parser.add_argument("--rounds", type=int, default=60, help="hotkey presses (at least 40, for a real p95)")
    parser.add_argument("--output", type=pathlib.Path)
    parser.add_argument("--keep", action="store_true", help="keep the session's logs in a folder printed at the end")
    args = parser.parse_args()
    if args.rounds < 40:
        parser.error("--rounds must be at least 40")
    tools = build(args.build_dir.resolve())
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-bench-portal-"))
    try:
        figures = measure(tools, args.rounds, scratch)
    finally:
        if args.keep:
            print("logs in %s" % scratch, file=sys.stderr)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    text = json.dumps(figures)
    if args.output:
        args.output.write_text(text)
    else:
        print(text)


if __name__ == "__main__":
    main()
