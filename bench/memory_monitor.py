"""The system's memory monitor as the benchmark stands it in: a system bus of its own with the
tests' stand-in of low-memory-monitor on it, whose warning the measured program hears through
GLib's monitor, as it does on a desktop without a portal."""

import os
import pathlib
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
FAKE_LOW_MEMORY_MONITOR = ROOT / "tests" / "linux" / "dbus" / "fake_low_memory_monitor.py"
NAME = "org.freedesktop.LowMemoryMonitor"
BUS_CONFIGURATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class MemoryMonitor:
    def __init__(self):
        self.address = None
        self._folder = None
        self._processes = []

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__()
            raise

    def _start(self):
        self._folder = tempfile.TemporaryDirectory(prefix="lexenta-bench-bus-")
        socket = pathlib.Path(self._folder.name) / "system-bus"
        config = pathlib.Path(self._folder.name) / "bus.conf"
        config.write_text(BUS_CONFIGURATION % socket)
        self._processes.append(subprocess.Popen(["dbus-daemon", "--nofork", "--config-file=%s" % config],
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.address = "unix:path=%s" % socket
        self._wait(socket.exists, "the system bus")
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        self._processes.append(subprocess.Popen(["/usr/bin/python3", str(FAKE_LOW_MEMORY_MONITOR)], env=env,
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self._wait(self._monitor_runs, "the stand-in memory monitor")
        return self

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            process.terminate()
            process.wait(10)
        self._processes.clear()
        if self._folder:
            self._folder.cleanup()

    def warn(self, level):
        """The system's monitor reports memory pressure at level (50 low, 100 medium, 255 critical)."""
        self._gdbus(NAME, "/control", "org.lexenta.test.FakeLowMemoryMonitor.Warn", "byte %d" % level)

    def _monitor_runs(self):
        answer = self._gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", NAME,
                             check=False)
        return "true" in answer.stdout

    def _gdbus(self, destination, path, method, *arguments, check=True):
        return subprocess.run(["gdbus", "call", "--address", self.address, "-d", destination, "-o", path, "-m", method,
                               *arguments], capture_output=True, text=True, check=check, timeout=20)

    @staticmethod
    def _wait(condition, what, timeout=20):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise RuntimeError("%s did not start" % what)
            time.sleep(0.05)
