"""travik-demo without a working accessibility bus runs as it always did: its dialog appears and answers the
keyboard at once, and it prints nothing, whether no session bus is named, the named one does not exist, or it
accepts connections and never answers."""

import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from a11y_session import Session, wait_for  # noqa: E402
import xinput  # noqa: E402

PROGRAM = None


def dialog_shown(env):
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True, text=True).stdout
    return '"Travik"' in out


class HungBus:
    """A socket that accepts connections and never says a word."""

    def __init__(self, directory):
        self.path = os.path.join(directory, "hung-bus")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(8)
        self.accepted = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.accepted.append(connection)

    def close(self):
        self.server.close()
        for c in self.accepted:
            c.close()


class HungAccessibilityBus:
    """org.a11y.Bus on the session bus, answering GetAddress with the address of a bus that never answers."""

    XML = ("<node><interface name='org.a11y.Bus'><method name='GetAddress'><arg type='s' direction='out'/>"
           "</method></interface></node>")

    def __init__(self, address):
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.address = address
        self.context = GLib.MainContext.new()
        self.context.push_thread_default()
        self.bus = Gio.DBusConnection.new_for_address_sync(
            os.environ["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        info = Gio.DBusNodeInfo.new_for_xml(self.XML).interfaces[0]
        self.bus.register_object("/org/a11y/bus", info, self._call, None, None)
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                           GLib.Variant("(su)", ("org.a11y.Bus", 4)), None, Gio.DBusCallFlags.NONE, 2000, None)
        self.context.pop_thread_default()
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _call(self, connection, sender, path, interface, method, params, invocation):
        invocation.return_value(self.GLib.Variant("(s)", (self.address,)))

    def _serve(self):
        self.context.push_thread_default()
        while self.running:
            self.context.iteration(False)
            time.sleep(0.01)

    def close(self):
        self.running = False
        self.thread.join()
        self.bus.close_sync(None)


class HungAccessibilityBusTest(unittest.TestCase):
    """A session bus that works, whose accessibility bus accepts connections and never answers."""

    def test_hung_accessibility_bus(self):
        session = Session(PROGRAM, launcher=False).start()
        tmp = tempfile.TemporaryDirectory()
        hung = HungBus(tmp.name)
        service = HungAccessibilityBus("unix:path=" + hung.path)
        x = xinput.Display(session.env["DISPLAY"])
        try:
            with tempfile.TemporaryFile() as output:
                demo = session.start_program(output=output)
                wait_for(lambda: dialog_shown(session.env), 15, what="the dialog on the display")
                wait_for(lambda: len(hung.accepted) > 0, 10, what="the demo to try the accessibility bus")
                wait_for(lambda: x.key("Escape") or demo.poll() is not None or time.sleep(0.2), 10,
                         what="the demo to end on Escape")
                self.assertEqual(demo.wait(5), 0)
                output.seek(0)
                self.assertEqual(output.read().decode(errors="replace"), "")
        finally:
            x.close()
            service.close()
            session.stop()
            hung.close()
            tmp.cleanup()


class NoBusTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(PROGRAM, buses=False).start()
        cls.x = xinput.Display(cls.session.env["DISPLAY"])
        cls.tmp = tempfile.TemporaryDirectory()
        cls.hung = HungBus(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.session.stop()
        cls.hung.close()
        cls.tmp.cleanup()

    def run_demo(self, extra_env, linger=0.0):
        with tempfile.TemporaryFile() as output:
            demo = self.session.start_program(extra_env, output=output)
            wait_for(lambda: dialog_shown(self.session.env), 15, what="the dialog on the display")
            time.sleep(linger)
            self.assertIsNone(demo.poll(), "the demo ended by itself")
            # Escape is the dialog's Cancel: the program answers the keyboard and ends.
            wait_for(lambda: self.x.key("Escape") or demo.poll() is not None or time.sleep(0.2), 10,
                     what="the demo to end on Escape")
            self.assertEqual(demo.wait(5), 0)
            output.seek(0)
            self.assertEqual(output.read().decode(errors="replace"), "")

    def test_no_session_bus(self):
        self.run_demo({"DBUS_SESSION_BUS_ADDRESS": None, "AT_SPI_BUS_ADDRESS": None})

    def test_session_bus_that_does_not_exist(self):
        self.run_demo({"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.tmp.name, "none")})

    def test_session_bus_that_never_answers(self):
        self.run_demo({"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + self.hung.path})

    def test_session_bus_that_never_answers_past_the_search(self):
        # The search gives up after 5 s; the program goes on as before.
        self.run_demo({"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + self.hung.path}, linger=6.0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
