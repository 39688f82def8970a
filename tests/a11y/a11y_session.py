"""A private desktop for accessibility tests: an Xvfb display, a D-Bus session bus, the AT-SPI bus launcher (which
starts the accessibility bus and its registry) and the program under test, all started here and all ended here.

Nothing of the machine's own session is used: the environment of this process is pointed at the private buses
before pyatspi is imported, so import pyatspi only through session.atspi().
"""

import os
import signal
import subprocess
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def _read_line(fd, timeout):
    """The first line written to a pipe by a child, within timeout seconds."""
    deadline = time.monotonic() + timeout
    data = b""
    os.set_blocking(fd, False)
    while b"\n" not in data:
        if time.monotonic() > deadline:
            raise RuntimeError("no answer from a child within %.0f s" % timeout)
        try:
            chunk = os.read(fd, 4096)
            if not chunk:
                raise RuntimeError("the child closed its pipe without an answer")
            data += chunk
        except BlockingIOError:
            time.sleep(0.02)
    return data.split(b"\n", 1)[0].decode().strip()


def wait_for(predicate, timeout=10.0, step=0.05, what="a condition"):
    """Polls predicate until it returns something true; returns that, or raises after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class Session:
    def __init__(self, program, args=(), buses=True, launcher=True):
        self.program = program
        self.buses = buses
        self.launcher = launcher
        self.args = list(args)
        self.children = []
        self.demo = None
        self.tmp = tempfile.TemporaryDirectory(prefix="travik-a11y-")
        self.env = None

    def _spawn(self, argv, env, pass_fds=(), stdout=subprocess.DEVNULL):
        child = subprocess.Popen(argv, env=env, pass_fds=pass_fds, stdin=subprocess.DEVNULL, stdout=stdout,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        self.children.append(child)
        return child

    def start(self):
        env = {k: v for k, v in os.environ.items() if k not in (
            "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        env["XDG_RUNTIME_DIR"] = self.tmp.name
        env["HOME"] = self.tmp.name
        env["GSETTINGS_BACKEND"] = "memory"
        env["NO_AT_BRIDGE"] = "1"  # for the helpers; the program under test gets it removed

        r, w = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                    env, pass_fds=(w,))
        os.close(w)
        env["DISPLAY"] = ":" + _read_line(r, 20)
        os.close(r)
        if not self.buses:
            self.env = env
            return self

        r, w = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=%d" % w], env,
                    pass_fds=(w,))
        os.close(w)
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(r, 20)
        os.close(r)

        self.env = env
        os.environ.clear()
        os.environ.update(env)
        del os.environ["NO_AT_BRIDGE"]
        if self.launcher:
            self._spawn([LAUNCHER, "--launch-immediately"], env)
            self._wait_for_bus()
        return self

    def _wait_for_bus(self):
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def address():
            try:
                reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                      GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
                return reply.unpack()[0]
            except GLib.Error:
                return None

        os.environ["AT_SPI_BUS_ADDRESS"] = wait_for(address, 20, what="the accessibility bus")
        self.env["AT_SPI_BUS_ADDRESS"] = os.environ["AT_SPI_BUS_ADDRESS"]

    def start_program(self, extra_env=None, output=None):
        """Starts the program; output, when given, is a file that receives its stdout and stderr."""
        env = dict(self.env)
        env.pop("NO_AT_BRIDGE", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)  # the program finds the bus through the session bus, as it would
        env.pop("GSETTINGS_BACKEND", None)
        for key, value in (extra_env or {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        sink = output if output is not None else subprocess.DEVNULL
        self.demo = subprocess.Popen([self.program] + self.args, env=env, stdin=subprocess.DEVNULL, stdout=sink,
                                     stderr=sink, start_new_session=True)
        self.children.append(self.demo)
        return self.demo

    def atspi(self):
        import pyatspi
        return pyatspi

    def application(self, name, timeout=15.0):
        pyatspi = self.atspi()

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            return None

        return wait_for(find, timeout, what="the application %r on the accessibility bus" % name)

    def stop(self):
        for child in reversed(self.children):
            if child.poll() is None:
                try:
                    os.killpg(child.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for child in reversed(self.children):
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()
            # What the launcher and the bus started lives in their process groups.
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self.tmp.cleanup()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False
