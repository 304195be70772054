"""A private X display with openbox, and the gadget started on it.

Each test gets its own Xvfb on a free display number, its own runtime and
home folders, and no D-Bus, so that nothing of the machine's desktop leaks
in and nothing of the test leaks out.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

SCREEN = (1024, 768)
FAKETIME_LIBRARY = '/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1'


def start_xvfb(screen, **popen):
    """An Xvfb of the given size on a free display number: the process and
    the display's name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ['Xvfb', '-displayfd', str(write_end), '-nolisten', 'tcp', '-noreset',
         '-screen', '0', f'{screen[0]}x{screen[1]}x24'],
        pass_fds=(write_end,), **popen)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise RuntimeError('Xvfb did not start')
    return xvfb, f':{number}'


def private_env(display, home):
    """The environment of a session on that display with folders of its own
    under home, no D-Bus, UTC and the C locale."""
    return {
        'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
        'DISPLAY': display,
        'HOME': home,
        'XDG_RUNTIME_DIR': home,
        'XDG_CONFIG_HOME': os.path.join(home, 'config'),
        'XDG_CACHE_HOME': os.path.join(home, 'cache'),
        # A bus address that leads nowhere, so that nobody autolaunches one.
        'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent',
        'TZ': 'UTC',
        'LC_ALL': 'C.UTF-8',
    }


def wait_for_openbox(env):
    # openbox lists the clients once its start-up is done; a window
    # mapped before that may be left unmanaged.
    wait_for(lambda: '_NET_CLIENT_LIST(WINDOW)' in subprocess.run(
                 ['xprop', '-root'], env=env, capture_output=True, text=True,
                 timeout=10).stdout,
             'openbox to take over the screen')


def stop_processes(processes, timeout):
    """Ends each process still running, in turn: politely, then by force."""
    for process in processes:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Session:
    def __init__(self, program, failures_dir, name, screen=SCREEN, window_manager=True):
        self.program = program
        self.failures_dir = failures_dir
        self.name = name
        self.screen = screen
        self.window_manager = window_manager
        self.processes = []
        self.app = None

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix='mirutena-desktop-')
        os.chmod(self.home, 0o700)
        xvfb, display = start_xvfb(self.screen, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        self.env = private_env(display, self.home)
        self.wm_log = open(os.path.join(self.home, 'openbox.log'), 'w+')
        self.wm = None
        if not self.window_manager:
            return self
        self.wm = subprocess.Popen(['openbox'], env=self.env, stdout=self.wm_log,
                                   stderr=subprocess.STDOUT)
        self.processes.append(self.wm)
        wait_for_openbox(self.env)
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self.save_screenshot()
        stop_processes([self.app] + self.processes[::-1], timeout=3)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=10)
        if check and result.returncode != 0:
            raise RuntimeError(f'{command} failed: {result.stderr.decode(errors="replace")}')
        return result.stdout.decode(errors='replace')

    def start(self, faketime=None, environment=None):
        env = dict(self.env, **(environment or {}))
        if faketime:
            # In the sanitizer build the preloaded library comes before the
            # sanitizer's runtime, which it then must not refuse.
            env.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME=f'@{faketime}',
                       FAKETIME_DONT_FAKE_MONOTONIC='1',
                       ASAN_OPTIONS='verify_asan_link_order=0')
        self.app = subprocess.Popen([self.program], env=env)
        return self.app

    def save_screenshot(self):
        os.makedirs(self.failures_dir, exist_ok=True)
        path = os.path.join(self.failures_dir, f'{self.name}.png')
        self.run('import', '-window', 'root', path, check=False)
        print(f'screenshot of the failure: {path}')

    # Windows of the gadget.

    def visible_windows(self):
        out = self.run('xdotool', 'search', '--onlyvisible', '--pid', str(self.app.pid),
                       check=False)
        return [int(w) for w in out.split()]

    def window_named(self, name, timeout=8):
        def find():
            for window in self.visible_windows():
                if self.property(window, '_NET_WM_NAME') == f'"{name}"':
                    return window
            return None
        try:
            return wait_for(find, f'a window named {name}', timeout)
        except AssertionError as failure:
            tree = self.run('xwininfo', '-root', '-tree', check=False)
            self.wm_log.seek(0)
            raise AssertionError(
                f'{failure}; gadget status {self.app.poll()}, '
                f'openbox status {self.wm and self.wm.poll()}, '
                f'openbox said: {self.wm_log.read()!r}; windows: {tree}') from None

    def property(self, window, name):
        out = self.run('xprop', '-notype', '-id', str(window), name, check=False)
        match = re.match(rf'{re.escape(name)}\s*[=:]\s*(.*)', out, re.S)
        return match.group(1).strip() if match else None

    def geometry(self, window):
        """Client area: left, top on the screen, width, height."""
        out = self.run('xwininfo', '-id', str(window))
        value = lambda label: int(re.search(rf'{label}:\s*(-?\d+)', out).group(1))
        return (value('Absolute upper-left X'), value('Absolute upper-left Y'),
                value('Width'), value('Height'))

    def override_redirect(self, window):
        out = self.run('xwininfo', '-id', str(window))
        return 'Override Redirect State: yes' in out

    def screenshot(self, window):
        return Image.parse(
            self.run_bytes('import', '-window', str(window), '-depth', '8', 'ppm:-'))

    def run_bytes(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, timeout=10,
                              check=True).stdout

    def exit_status(self, timeout):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def parse(ppm):
        header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+(\d+)\s', ppm)
        width, height = int(header.group(1)), int(header.group(2))
        if int(header.group(3)) != 255:
            raise ValueError('not 8 bits a channel')
        return Image(width, height, ppm[header.end():])

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, keep):
        """The pixels for which keep(x, y) holds, as one bytes value."""
        return bytes(b for y in range(self.height) for x in range(self.width) if keep(x, y)
                     for b in self.pixel(x, y))

    def columns_with(self, colour, rows, columns, at_least=3):
        """The columns within the range that hold the colour at least so often."""
        found = []
        for x in columns:
            if sum(1 for y in rows if self.pixel(x, y) == colour) >= at_least:
                found.append(x)
        return found


def wait_for(probe, what, timeout=8):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError(f'timed out waiting for {what}')
