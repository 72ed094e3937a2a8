"""A session bus of the test's own: dbus-daemon with one service folder, which starts the programs
its service files name when somebody asks for their names, as a desktop session's bus does."""

import os
import pathlib

from .polling import wait_until
from .processes import spawn, stop_tree

def bus_configuration(listen, services, limits=""):
    """dbus-daemon's configuration for a private session bus that listens at the address listen,
    lets every client own any name, and starts the services of the folder services only."""
    return f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>{listen}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  {limits}
</busconfig>
"""


class SessionBus:
    """Context manager: the bus in folder, starting the services of folder/services with env (the
    environment the programs it starts get, besides the bus's address). Its log goes to artefacts."""

    def __init__(self, folder, env, artefacts):
        self.folder = pathlib.Path(folder)
        self.services = self.folder / "services"
        self.socket = self.folder / "bus"
        self.address = f"unix:path={self.socket}"
        self.env = {**env, "DBUS_SESSION_BUS_ADDRESS": self.address}
        self.artefacts = pathlib.Path(artefacts)
        self._daemon = None

    def add_service(self, name, command):
        """A service file that starts command (a list of words without blanks) for name."""
        self.services.mkdir(parents=True, exist_ok=True)
        (self.services / f"{name}.service").write_text(f"[D-BUS Service]\nName={name}\nExec={' '.join(command)}\n")

    def __enter__(self):
        self.services.mkdir(parents=True, exist_ok=True)
        config = self.folder / "bus.conf"
        config.write_text(bus_configuration(self.address, self.services))
        with open(self.artefacts / "session-bus.log", "ab") as log:
            self._daemon = spawn(["dbus-daemon", "--nofork", f"--config-file={config}"], self.env,
                                 stdout=log, stderr=log)
        wait_until(lambda: self.socket.exists() or self._daemon.poll() is not None, 20, "dbus-daemon to listen")
        if self._daemon.poll() is not None:
            raise AssertionError(f"dbus-daemon exited with {self._daemon.returncode}; see {self.artefacts}")
        return self

    def __exit__(self, *exc_info):
        # What the bus started goes with it.
        stop_tree(self._daemon)
        return False


def read_service_file(path):
    """The keys of a service file's [D-BUS Service] group."""
    keys = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines()[1:]:
        key, equals, value = line.partition("=")
        if equals:
            keys[key] = value
    return keys


def exe_of(pid):
    return pathlib.Path(os.readlink(f"/proc/{pid}/exe"))
