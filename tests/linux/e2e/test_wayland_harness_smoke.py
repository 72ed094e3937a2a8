"""Checks the Wayland desktop itself with small programs of its own: keys typed into Wayland and X
clients, KWin's window list and close, screenshots, a portal shortcut fired by a key press, the
portal's three set-ups, and a tray item read and clicked over D-Bus."""

import os
import pathlib

import dbus
import dbus.mainloop.glib

import wayland_e2e
from wayland_e2e import (NATIVE_WAYLAND, NO_PORTAL, PORTAL_WITH_SHORTCUTS, PORTAL_WITHOUT_SHORTCUTS, XWAYLAND,
                         WaylandTestCase)

GLOBAL_SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
PLATFORMS = [("Wayland client", NATIVE_WAYLAND, "wayland", False), ("X client", XWAYLAND, "xcb", True)]
WHITE = (255, 255, 255)


class PortalShortcutClient:
    """A program binding Ctrl+Shift+D through the portal, as Plasma 5.27 wants it: the shortcuts go
    into CreateSession's options too, since its BindShortcuts binds nothing."""

    SHORTCUTS = dbus.Array([dbus.Struct(("show", {"description": "Show the test window",
                                                  "preferred_trigger": "CTRL+SHIFT+d"}), signature="sa{sv}")],
                           signature="(sa{sv})")

    def __init__(self, desktop):
        self.desktop = desktop
        self.bus = dbus.bus.BusConnection(desktop.bus_address, mainloop=dbus.mainloop.glib.DBusGMainLoop())
        self.portal = dbus.Interface(self.bus.get_object("org.freedesktop.portal.Desktop",
                                                         "/org/freedesktop/portal/desktop"), GLOBAL_SHORTCUTS)
        self.sender = self.bus.get_unique_name()[1:].replace(".", "_")
        self.activated = []
        self.bus.add_signal_receiver(lambda session, shortcut, timestamp, options: self.activated.append(str(shortcut)),
                                     "Activated", GLOBAL_SHORTCUTS)

    def request(self, token, call):
        """Calls with handle_token token and returns the Request's (response code, results)."""
        responses = []
        self.bus.add_signal_receiver(lambda code, results: responses.append((int(code), results)), "Response",
                                     "org.freedesktop.portal.Request", None,
                                     f"/org/freedesktop/portal/desktop/request/{self.sender}/{token}")
        call()
        return self.desktop.wait(lambda: self.pump() or (responses and responses[0]), 20, f"the portal's answer to {token}")

    def pump(self):
        self.desktop.pump()

    def bind(self):
        code, results = self.request("create", lambda: self.portal.CreateSession(
            {"handle_token": "create", "session_handle_token": "smoke", "shortcuts": self.SHORTCUTS}))
        assert code == 0, (code, results)
        session = dbus.ObjectPath(results["session_handle"])
        code, results = self.request("bind", lambda: self.portal.BindShortcuts(session, self.SHORTCUTS, "",
                                                                               {"handle_token": "bind"}))
        assert code == 0, (code, results)

    def close(self):
        self.bus.close()


class SessionTest(WaylandTestCase):
    def test_keys_reach_the_focused_client_on_either_platform(self):
        for name, platform, platform_name, x11 in PLATFORMS:
            with self.subTest(name):
                log, window = self.start_typing_window(f"Typing {name}", platform)
                self.assertEqual(window.x11, x11)
                self.focus(window)
                self.desktop.type_text("Apple")
                self.desktop.key("return")
                self.desktop.wait(lambda: "typed Apple" in log.read_text(), 10, f"the {name} to get the text")
                self.assertIn(f"platform {platform_name}", log.read_text())

    def test_the_compositors_close_ends_a_plain_program_and_its_window_leaves_the_list(self):
        for name, platform, _, _ in PLATFORMS:
            with self.subTest(name):
                title = f"Closing {name}"
                self.start_typing_window(title, platform)
                self.desktop.close_window(self.desktop.wait_for_window(title).id)
                self.desktop.wait(lambda: not self.desktop.windows(caption=title), 10, "the window to go")

    def test_screenshot_shows_each_window_in_its_place(self):
        for name, platform, _, _ in PLATFORMS:
            with self.subTest(name):
                title = f"Shot {name}"
                self.start_typing_window(title, platform)
                window = self.desktop.wait_for_window(title)
                self.focus(window)
                window = self.desktop.wait_for_window(title)
                screen = self.desktop.capture_screen()
                self.assertEqual((screen.width, screen.height), wayland_e2e.SCREEN_SIZE)
                # KWin's decoration is the title bar above the white field.
                self.desktop.wait(lambda: self.desktop.pixel_colour(window.frame.x + window.frame.width // 2,
                                                                    window.frame.y + window.frame.height - 10) == WHITE,
                                  10, f"the {name}'s field to be painted")
                self.assertNotEqual(screen.pixel(window.frame.x + window.frame.width // 2, window.frame.y + 5), WHITE)
                self.assertTrue(self.desktop.screenshot("smoke").stat().st_size > 0)

    def test_a_key_press_fires_a_shortcut_bound_through_the_portal_whoever_has_the_focus(self):
        client = PortalShortcutClient(self.desktop)
        self.addCleanup(client.close)
        client.bind()
        for name, platform, _, _ in PLATFORMS:
            with self.subTest(name):
                log, window = self.start_typing_window(f"Focus {name}", platform)
                self.focus(window)
                before = len(client.activated)
                self.desktop.key("ctrl+shift+d")
                self.desktop.wait(lambda: client.pump() or len(client.activated) > before, 10, "Activated")
                self.assertEqual(client.activated[-1], "show")

    def test_tray_host_comes_and_goes(self):
        self.assertTrue(self.desktop.tray_host_registered())
        self.desktop.stop_tray()
        self.desktop.wait(lambda: not self.desktop.has_name("org.kde.StatusNotifierWatcher"), 10, "the watcher to go")
        self.assertEqual(self.desktop.tray_items(), [])
        self.desktop.start_tray()
        self.assertTrue(self.desktop.tray_host_registered())


class TrayItemTest(WaylandTestCase):
    def test_the_probes_item_is_listed_and_its_menu_read_and_clicked(self):
        probe = self.start_lexenta(executable=pathlib.Path(os.environ["LEXENTA_E2E_PROBE"]),
                                   arguments=["Harness probe", "http://endic.naver.com/"], extra_env=NATIVE_WAYLAND)
        probe.wait_for_window("Harness probe", timeout=60)
        item = probe.wait_for_tray_item()
        self.assertEqual(item.pid, probe.pid)
        self.assertEqual([(e.label, e.enabled, e.separator) for e in item.menu_entries()],
                         [("First", True, False), ("Second", True, False), ("Quit", True, False)])
        item.click("Second")
        probe.wait(lambda: "menu Second" in probe.stdout_text(), 10, "the second entry to run")
        item.click("Quit")
        self.assertEqual(probe.wait_exit(), 3)


class PortalSetUpTest(WaylandTestCase):
    one_session_per_test = False

    def test_the_portal_offers_global_shortcuts_only_where_asked(self):
        for portal, offered in ((PORTAL_WITH_SHORTCUTS, True), (PORTAL_WITHOUT_SHORTCUTS, False)):
            with self.subTest(portal), self.session(portal=portal, tray=False) as desktop:
                self.assertEqual(GLOBAL_SHORTCUTS in desktop.portal_interfaces(), offered)
                self.assertIn("org.freedesktop.portal.Settings", desktop.portal_interfaces())

    def test_without_a_portal_nobody_answers_for_it(self):
        with self.session(portal=NO_PORTAL, tray=False) as desktop:
            with self.assertRaises(dbus.DBusException) as refused:
                desktop.portal_interfaces()
            self.assertEqual(refused.exception.get_dbus_name(), "org.freedesktop.DBus.Error.ServiceUnknown")


if __name__ == "__main__":
    wayland_e2e.main()
