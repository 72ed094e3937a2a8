"""What a test's desktop session does on its session bus, as any program of the session could:
calls, names, and the signals its own connection listens for."""

import time

from gi.repository import GLib


class SessionBusClient:
    """Mixed into a desktop session that has `bus` (its dbus-python connection, on GLib's main
    loop) and `wait(condition, timeout, what)`."""

    def pump(self, seconds=0.0):
        """Let the test's bus connection handle what came for it (signals it listens for) for up to
        seconds."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.005)

    def has_name(self, name):
        return bool(self.bus.name_has_owner(name))

    def wait_for_name(self, name, timeout=20):
        return self.wait(lambda: self.has_name(name), timeout, f"{name} on the session bus")

    def call(self, service, path, interface, method, *arguments, timeout=20):
        """A method call from the test, as any program of the session could make it."""
        return getattr(self.bus.get_object(service, path), method)(*arguments, dbus_interface=interface,
                                                                   timeout=timeout)
