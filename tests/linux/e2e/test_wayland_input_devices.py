"""Lexenta on Xwayland while the session's input devices come and go, as they do when a mouse is
plugged in or out, a Bluetooth keyboard reconnects or a remote-input tool connects: the
compositor's seat gains and loses its pointer and keyboard, and Xwayland adds devices for them the
first time and floats them (detaches them from the virtual core devices) whenever the seat loses
them. The compositor of these sessions has no input device of its own, so each key press, made
through a fake-input device that lives as long as the press, does both; the first press of a
session makes Xwayland add its devices, which is where a program meets them new."""

import wayland_e2e
from main_window import DICTIONARIES
from wayland_e2e import NO_PORTAL, XWAYLAND, WaylandTestCase

# Ctrl+1 to Ctrl+5 in turn, twice round, each through a device of its own.
ROWS = [1, 2, 3, 4, 0] * 2
# Whether the program meets the new devices while they are still attached is a matter of timing,
# so each session gives it another chance to meet them floating.
SESSIONS = 3


class InputDevicesTest(WaylandTestCase):
    one_session_per_test = False

    def asked_for(self, host, path, since):
        return any((r.host, r.path) == (host, path) for r in self.server.requests()[since:])

    def test_every_key_press_arrives_while_the_seats_devices_come_and_go(self):
        for session in range(1, SESSIONS + 1):
            with self.subTest(session=session), self.session(portal=NO_PORTAL, tray=False):
                started = self.server.mark()
                app = self.start_lexenta(extra_env=XWAYLAND)
                _, host, path, _ = DICTIONARIES[0]
                self.server.wait_for_url(host, path, timeout=60, after=started)
                for row in ROWS:
                    _, host, path, _ = DICTIONARIES[row]
                    mark = self.server.mark()
                    app.key(f"ctrl+{row + 1}")
                    app.wait(lambda: not app.is_running() or self.asked_for(host, path, mark), 20,
                             f"the page of Ctrl+{row + 1} to be asked for")
                    self.assertTrue(app.is_running(), f"the program ended after Ctrl+{row + 1}")


if __name__ == "__main__":
    wayland_e2e.main()
