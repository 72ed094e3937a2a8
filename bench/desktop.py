"""A private X display with a window manager, so that the measured programs map and close their
windows as on a user's desktop."""

import os
import subprocess
import time


class Desktop:
    def __init__(self, log_dir, size="1280x1024"):
        self.log_dir = log_dir
        self.size = size
        self.display = None
        self._server = None
        self._wm = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        # -br: a black root, so that a window shown again cannot show its page's colour before it repaints.
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24", "-br", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.log_dir, "xvfb.log"), "w"))
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start; see %s/xvfb.log" % self.log_dir)
        self.display = ":" + number
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.environment(),
                                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.log_dir, "openbox.log"), "w"))
        self._wait_for_window_manager()
        return self

    def environment(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        return env

    def _wait_for_window_manager(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.environment(),
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
            time.sleep(0.05)
        raise RuntimeError("openbox did not start")

    def __exit__(self, *exc):
        for process in (self._wm, self._server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
