"""A private X session for one run of the real gadget, and what the tests
observe of it: its window, screenshots, CPU time and memory."""

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def die_with_parent():
    """Run in a child before exec: it gets SIGTERM should the test itself be
    killed (a CTest timeout), so that no X server outlives its test."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class XSession:
    """Xvfb on a free display, optionally openbox and a private session bus,
    with its own runtime, home and cache folders. A context manager."""

    def __init__(self, window_manager=False, session_bus=False):
        self.scratch = tempfile.mkdtemp(prefix="mirutena-reliability.")
        self.processes = []
        self.xvfb = None
        self.window_manager = window_manager
        self.session_bus = session_bus

    def __enter__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write], stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            fail("Xvfb did not start")
        home = self.path("home")
        runtime = self.path("runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": ":" + display,
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "LANG": "C.UTF-8",
            # A bus that is not there: the gadget needs none, and without an
            # address the D-Bus library would try to start one.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + self.path("no-bus"),
        }
        # With many servers starting at once, one may name its display a moment
        # before it takes connections; a client started then would abort.
        wait_for(lambda: self.xvfb.poll() is None and subprocess.run(
                     ["xdotool", "getdisplaygeometry"], env=self.env,
                     capture_output=True).returncode == 0,
                 10, "Xvfb did not take connections")
        for sanitizer in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if sanitizer in os.environ:
                self.env[sanitizer] = os.environ[sanitizer]
        if self.session_bus:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True, env=self.env, preexec_fn=die_with_parent)
            self.processes.append(bus)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if self.window_manager:
            # Its own home, for the log it keeps there.
            wm_home = self.path("wm-home")
            wm_env = dict(self.env, HOME=wm_home, XDG_CACHE_HOME=os.path.join(wm_home, ".cache"))
            self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=wm_env,
                                                   stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL,
                                                   preexec_fn=die_with_parent))
            wait_for(lambda: window_manager_running(self.env), 10,
                     "openbox did not take the screen")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes + [self.xvfb]):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.scratch, name)

    def kill_x_server(self):
        self.xvfb.send_signal(signal.SIGKILL)
        self.xvfb.wait()


def window_manager_running(env):
    """True once the window manager lists its clients on the root window: a
    window mapped before its start-up is done may be left unmanaged."""
    result = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=env,
                            capture_output=True, text=True)
    return "_NET_CLIENT_LIST(WINDOW)" in result.stdout


def wait_for(predicate, timeout, message, interval=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    fail(message)


def visible_window(env, pid, name=None):
    """The id of a viewable window of the process (by _NET_WM_PID; any
    process for pid None), or None. With name, only a window of that title."""
    command = ["xdotool", "search", "--onlyvisible"]
    if pid is not None:
        command += ["--pid", str(pid)]
    if name:
        command += ["--name", "^" + name + "$"]
    result = subprocess.run(command, env=env, capture_output=True, text=True)
    ids = result.stdout.split()
    return int(ids[0]) if ids else None


def wait_for_window(env, process, timeout=20, name=None, any_pid=False, stderr_path=None):
    def shown():
        if process.poll() is not None:
            said = open(stderr_path).read().strip() if stderr_path else ""
            fail(f"the gadget ended with status {process.returncode} before showing a window"
                 + (f"; it said: {said}" if said else ""))
        return visible_window(env, None if any_pid else process.pid, name)
    return wait_for(shown, timeout, f"no window {name or ''} of the gadget within {timeout} s")


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True)


def choose_from_menu(env, window, downs):
    """A right press on the portrait, then the item `downs` steps down."""
    xdotool(env, "mousemove", "--window", str(window), "60", "120")
    xdotool(env, "click", "3")
    time.sleep(0.5)  # the popup maps and grabs the keyboard
    xdotool(env, "key", *(["Down"] * downs), "Return")


class Screenshot:
    """A window's pixels as (red, green, blue) from xwd's Z-pixmap dump."""

    def __init__(self, env, window):
        data = subprocess.run(["xwd", "-silent", "-id", str(window)], env=env, check=True,
                              capture_output=True).stdout
        fields = struct.unpack(">25I", data[:100])
        header_size, _, pixmap_format, _, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14:17]
        colormap_entries = fields[19]
        if pixmap_format != 2 or bits_per_pixel != 32:
            fail(f"unexpected xwd dump: format {pixmap_format}, {bits_per_pixel} bits a pixel")
        self.width, self.height = width, height
        start = header_size + colormap_entries * 12
        order = "<" if byte_order == 0 else ">"
        self.rows = []
        for y in range(height):
            line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
            values = struct.unpack(f"{order}{width}I", line)
            self.rows.append([(shifted(v, red_mask), shifted(v, green_mask), shifted(v, blue_mask))
                              for v in values])

    def pixel(self, x, y):
        return self.rows[y][x]

    def matching(self, box, colour):
        """The set of (x, y) in box = (left, top, right, bottom) showing colour exactly."""
        left, top, right, bottom = box
        return {(x, y) for y in range(top, min(bottom, self.height))
                for x in range(left, min(right, self.width)) if self.rows[y][x] == colour}


def shifted(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return (value & mask) >> shift


def cpu_seconds(pid):
    """User and system time of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_until_idle(pid, timeout=20):
    """Waits until the process has used under 30 ms of CPU in half a second:
    past its start-up and the first tick, which loads the fonts."""
    def idle():
        before = cpu_seconds(pid)
        time.sleep(0.5)
        return cpu_seconds(pid) - before < 0.03
    wait_for(idle, timeout, f"the gadget still busy after {timeout} s", interval=0)


def private_dirty_kib(pid):
    """The memory that is the process's own: written pages no other process
    shares, as smaps_rollup sums them."""
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Private_Dirty:"):
                return int(line.split()[1])
    fail("no Private_Dirty for the gadget")


class Gadget:
    """The gadget running in a session, its output going to files."""

    def __init__(self, session, program, extra_env=None, wrapper=()):
        env = dict(session.env, **(extra_env or {}))
        self.stdout_path = session.path("stdout")
        self.stderr_path = session.path("stderr")
        with open(self.stdout_path, "w") as out, open(self.stderr_path, "w") as err:
            self.process = subprocess.Popen(list(wrapper) + [program], env=env, stdout=out,
                                            stderr=err, preexec_fn=die_with_parent)
        self.pid = self.process.pid

    def stop(self):
        """Ends it if it still runs; returns its status."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()
