"""Xfce's session manager, xfce4-session (4.18 in Debian 12), on a desktop of its own: the real
XSMP session manager a program's session management is tested against. Its failsafe session
starts nothing of Xfce's own: the desktop already runs xfwm4, and a program under test joins the
session through the address and the ICE authority file the session gives it."""

import pathlib
import re
import subprocess

from .polling import wait_until

# The failsafe session's one client reports the address xfce4-session gives the programs it starts.
SESSION_CHANNEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="general" type="empty">
    <property name="FailsafeSessionName" type="string" value="Failsafe"/>
    <property name="SaveOnExit" type="bool" value="false"/>
  </property>
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
    <property name="gpg-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
  </property>
  <property name="sessions" type="empty">
    <property name="Failsafe" type="empty">
      <property name="IsFailsafe" type="bool" value="true"/>
      <property name="Count" type="int" value="1"/>
      <property name="Client0_Command" type="array">
        <value type="string" value="sh"/>
        <value type="string" value="-c"/>
        <value type="string" value="printenv SESSION_MANAGER &gt; {address_file}"/>
      </property>
      <property name="Client0_Priority" type="int" value="15"/>
      <property name="Client0_PerScreen" type="bool" value="false"/>
    </property>
  </property>
</channel>
"""
# Xfce's settings daemon starts with every Xfce session; the desktop under test has no use for it.
HIDDEN_AUTOSTART = "[Desktop Entry]\nType=Application\nName=xfsettingsd\nExec=xfsettingsd\nHidden=true\n"
MANAGER = ["--dest", "org.xfce.SessionManager", "--object-path", "/org/xfce/SessionManager"]
IDLE = 1  # xfce4-session's state once the session has started and nothing is being saved


class XfceSession:
    """Context manager: xfce4-session on desktop, which needs window_manager=XFWM4 and
    session_bus=True (xfce4-session and its settings store, xfconfd, talk over the session bus)."""

    def __init__(self, desktop):
        self.desktop = desktop
        home = pathlib.Path(desktop.env["HOME"])
        self.address_file = home / "session-manager-address"
        self.authority = home / ".ICEauthority"
        self.process = None

    def __enter__(self):
        home = pathlib.Path(self.desktop.env["HOME"])
        # xfconfd, which the session bus starts, reads the desktop's HOME.
        channels = home / ".config/xfce4/xfconf/xfce-perchannel-xml"
        channels.mkdir(parents=True, exist_ok=True)
        (channels / "xfce4-session.xml").write_text(SESSION_CHANNEL.format(address_file=self.address_file))
        autostart = home / ".config/autostart"
        autostart.mkdir(parents=True, exist_ok=True)
        (autostart / "xfsettingsd.desktop").write_text(HIDDEN_AUTOSTART)
        env = dict(self.desktop.env, ICEAUTHORITY=str(self.authority))
        self.process = self.desktop.spawn(["xfce4-session"], "xfce4-session", env=env)
        self.desktop.x11.wait(lambda: self.address_file.exists() and self.address_file.read_text().strip(), 30,
                              "xfce4-session to start its session")
        self.desktop.x11.wait(lambda: self.state() == IDLE, 30, "the session to finish starting")
        return self

    def __exit__(self, *exc_info):
        return False

    def client_environment(self):
        """What a program needs to join the session: the session's address and its ICE authority."""
        return {"SESSION_MANAGER": self.address_file.read_text().strip(), "ICEAUTHORITY": str(self.authority)}

    def _call(self, *arguments):
        return subprocess.run(["gdbus", "call", "--session", *arguments], env=self.desktop.env, capture_output=True,
                              text=True, timeout=20, check=True).stdout

    def state(self):
        return int(re.search(r"uint32 (\d+)", self._call(*MANAGER, "--method", "org.xfce.Session.Manager.GetState"))[1])

    def client_programs(self):
        """The program file of each client registered with the session manager."""
        paths = re.findall(r"'(/org/xfce/SessionClients/[^']+)'",
                           self._call(*MANAGER, "--method", "org.xfce.Session.Manager.ListClients"))
        programs = []
        for path in paths:
            properties = self._call("--dest", "org.xfce.SessionManager", "--object-path", path, "--method",
                                    "org.xfce.Session.Client.GetAllSmProperties")
            found = re.search(r"'Program': <'([^']*)'>", properties)
            if found:
                programs.append(found[1])
        return programs

    def checkpoint(self):
        """Save the session without ending it, as the session settings' "Save Session" does."""
        self._call(*MANAGER, "--method", "org.xfce.Session.Manager.Checkpoint", "")

    def log_out(self):
        """Log out without the dialog, as the logout dialog's "Log Out" does."""
        subprocess.run(["xfce4-session-logout", "--logout"], env=self.desktop.env, check=True, timeout=20)

    def wait_ended(self, timeout=30):
        wait_until(lambda: self.process.poll() is not None, timeout, "xfce4-session to end the session")
