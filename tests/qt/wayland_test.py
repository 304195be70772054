"""The gadget on Wayland, in a headless weston of its own.

Usage: wayland_test.py program PREFIX SHOTS_DIR
         the installed program: it starts with the desktop entry's name as
         its application id, asks for a fixed size, ticks, and is seen;
         SHOTS_DIR/wayland.png is the screenshot of it.
       wayland_test.py command COMMAND [ARGUMENT...]
         runs a command against the compositor, with Qt's Wayland platform.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from x_session import Image, wait_for

SOCKET = 'mirutena-test'
BACKGROUND = (0x20, 0x40, 0x60)
# No panel, no lock screen and a plain background: what is not background is
# the window and its caption.
WESTON_INI = """[shell]
panel-position=none
locking=false
background-image=/nonexistent
background-color=0xff204060
"""


class Weston:
    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix='mirutena-wayland-')
        os.chmod(self.home, 0o700)
        ini = os.path.join(self.home, 'weston.ini')
        with open(ini, 'w') as f:
            f.write(WESTON_INI)
        self.env = {
            'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
            'HOME': self.home,
            'XDG_RUNTIME_DIR': self.home,
            'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent',
            'TZ': 'UTC',
            'LANG': 'C.UTF-8',
        }
        self.log = open(os.path.join(self.home, 'weston.log'), 'w+')
        # --debug offers the screenshot protocol to weston-screenshooter.
        self.weston = subprocess.Popen(
            ['weston', '--backend=headless-backend.so', '--use-pixman', '--width=640',
             '--height=480', f'--socket={SOCKET}', '--idle-time=0', '--debug', f'--config={ini}'],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        wait_for(lambda: os.path.exists(os.path.join(self.home, SOCKET)), 'weston to listen')
        self.env.update(WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM='wayland')
        for name in ('ASAN_OPTIONS', 'LSAN_OPTIONS', 'UBSAN_OPTIONS',
                     'QT_WAYLAND_CLIENT_BUFFER_INTEGRATION'):
            if name in os.environ:
                self.env[name] = os.environ[name]
        return self

    def __exit__(self, *_):
        if self.weston.poll() is None:
            self.weston.terminate()
            try:
                self.weston.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def weston_said(self):
        self.log.seek(0)
        return self.log.read()

    def screenshot(self):
        folder = tempfile.mkdtemp(dir=self.home)
        subprocess.run(['weston-screenshooter'], cwd=folder, env=self.env, timeout=10, check=True)
        png = wait_for(lambda: glob.glob(os.path.join(folder, '*.png')), 'the screenshot')[0]
        ppm = subprocess.run(['convert', png, '-depth', '8', 'ppm:-'], capture_output=True,
                             timeout=10, check=True).stdout
        return png, Image.parse(ppm)


def window_box(shot):
    """Left, top, right, bottom (exclusive) of all that is not background."""
    xs, ys = [], []
    for y in range(0, shot.height):
        for x in range(0, shot.width):
            if shot.pixel(x, y) != BACKGROUND:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def installed_ids(prefix):
    entry, = glob.glob(os.path.join(prefix, 'share/applications/*.desktop'))
    metainfo, = glob.glob(os.path.join(prefix, 'share/metainfo/*.metainfo.xml'))
    return (os.path.basename(entry)[:-len('.desktop')],
            ET.parse(metainfo).getroot().findtext('id'))


def requests(log, name):
    """The arguments of each xdg_toplevel request of that name the client made."""
    return re.findall(rf'-> xdg_toplevel@\d+\.{name}\((.*)\)', log)


def program_starts_ticks_and_is_seen(prefix, shots_dir):
    entry_id, metainfo_id = installed_ids(prefix)
    assert entry_id == metainfo_id, (entry_id, metainfo_id)
    with Weston() as weston:
        log_path = os.path.join(weston.home, 'client.log')
        with open(log_path, 'w+') as log:
            env = dict(weston.env, WAYLAND_DEBUG='client')
            app = subprocess.Popen([os.path.join(prefix, 'bin/mirutena')], env=env,
                                   stdout=subprocess.DEVNULL, stderr=log)
            said = lambda: open(log_path, errors='replace').read()
            try:
                wait_for(lambda: requests(said(), 'set_app_id') and 'commit()' in said(),
                         'the window to be committed', timeout=20)
                # Docks and task bars match the window to the entry by this name.
                assert requests(said(), 'set_app_id') == [f'"{entry_id}"'], \
                    requests(said(), 'set_app_id')
                assert requests(said(), 'set_title') == ['"ミルテナ"'], requests(said(), 'set_title')
                # A fixed size: compositors that draw the caption offer no maximise.
                assert requests(said(), 'set_min_size')[-1] == '256, 192'
                assert requests(said(), 'set_max_size')[-1] == '256, 192'

                # Under load the first frame may reach the screen well after
                # the first commit.
                wait_for(lambda: window_box(weston.screenshot()[1]),
                         'the window on the screen', timeout=20)
                # The eyes blink, so over three ticks the window changes.
                shots = []
                for _ in range(5):
                    shots.append(weston.screenshot())
                    time.sleep(0.8)
                assert app.poll() is None, f'the gadget ended with status {app.returncode}'
            finally:
                app.terminate()
                app.wait(timeout=5)
        png, shot = shots[-1]
        os.makedirs(shots_dir, exist_ok=True)
        shutil.copy(png, os.path.join(shots_dir, 'wayland.png'))
        box = window_box(shot)
        assert box, 'nothing on the screen but the background'
        left, top, right, bottom = box
        # The client area and the caption Qt draws above it.
        assert 256 <= right - left <= 280 and 192 + 20 <= bottom - top <= 192 + 50, box
        regions = [s.region(lambda x, y: left <= x < right and top <= y < bottom)
                   for _, s in shots]
        assert len(set(regions)) > 1, 'the window did not change over three seconds'
        assert 'wl_display@1.error(' not in said(), 'a protocol error'


def main():
    mode = sys.argv[1]
    if mode == 'program':
        program_starts_ticks_and_is_seen(*sys.argv[2:4])
        print('wayland program: passed')
    elif mode == 'command':
        with Weston() as weston:
            status = subprocess.run(sys.argv[2:], env=weston.env).returncode
            if status != 0:
                print(weston.weston_said())
        sys.exit(status)
    else:
        sys.exit(f'unknown mode {mode}')


if __name__ == '__main__':
    signal.signal(signal.SIGALRM, lambda *_: sys.exit('still running after 50 s'))
    signal.alarm(50)
    main()
