#!/usr/bin/env python3
"""Runs a command on a private Xvfb display, with openbox as the window manager when asked.

The display is chosen by Xvfb itself (-displayfd), so tests never touch a display already present,
and the server and the window manager are stopped however the command ends.
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time


PR_SET_PDEATHSIG = 1


def die_with_us():
    # Even when we are killed outright (a test timeout), the server and window manager go too.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True, preexec_fn=die_with_us)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.wait()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def wait_for_window_manager(environment):
    # openbox announces itself on the root window once it manages the screen; on a machine busy
    # with other tests that can take a good while.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=environment,
                               capture_output=True, text=True)
        if "window id" in check.stdout:
            return
        time.sleep(0.05)
    sys.exit("openbox did not take the screen")


def stop(process):
    if process and process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--window-manager", action="store_true", help="run openbox on the display")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    command = arguments.command[1:] if arguments.command[:1] == ["--"] else arguments.command
    if not command:
        parser.error("no command given")

    # A polite stop (Ctrl+C, ctest's interrupt) still runs the clean-up below.
    for stop_signal in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(stop_signal, lambda number, frame: sys.exit(128 + number))
    server, display = start_server()
    window_manager = None
    try:
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           # No StatusNotifierItem host: the tray icon goes through XEmbed.
                           DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/lexenta-test-bus")
        environment.pop("WAYLAND_DISPLAY", None)
        if arguments.window_manager:
            window_manager = subprocess.Popen(
                [shutil.which("openbox") or "openbox", "--sm-disable"], env=environment,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                preexec_fn=die_with_us)
            wait_for_window_manager(environment)
        return subprocess.run(command, env=environment, preexec_fn=die_with_us).returncode
    finally:
        stop(window_manager)
        stop(server)


if __name__ == "__main__":
    sys.exit(main())
