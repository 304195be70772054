"""The gadget in weston nested on Xvfb, maximised and made fullscreen by
weston's own key bindings, which xdotool presses into weston's X window.

Usage: wayland_maximise_test.py SCENARIO PROGRAM SHOTS_DIR
       SCENARIO is WINDOW-BINDING: WINDOW main or dialog (the version dialog,
       opened from the menu), BINDING maximise or fullscreen.

The compositor configures the screen's size and requires it; a window that
commits another size for that state has its connection closed. The gadget
must go on running and ticking and come back to its fixed size.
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

from wayland_test import SOCKET, WESTON_INI
from x_session import FAKETIME_LIBRARY, private_env, start_xvfb, stop_processes, wait_for

OUTPUT = (800, 600)
BINDINGS = {'maximise': ('super+shift+m', 'unset_maximized'),
            'fullscreen': ('super+shift+f', 'unset_fullscreen')}
FIXED = {'main': (256, 192), 'dialog': (222, 125)}
# A clock ten times as fast, whose minute turns every six seconds.
FAKE_TIME = '@2026-12-25 10:51:45 x10'
# The clock's corner of the client area.
CLOCK_CORNER = (64, 27)
# Where the client area starts in the window Qt decorates: inside the frame,
# under the caption.
FRAME = (3, 30)
# Where the pointer waits: in a corner of the output, which no window of
# fixed size reaches.
PARKED = (OUTPUT[0] - 1, OUTPUT[1] - 1)


class NestedWeston:
    """weston with its x11 backend in a private Xvfb, showing one output."""

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix='mirutena-maximise-')
        os.chmod(self.home, 0o700)
        self.weston = None
        self.xvfb, display = start_xvfb((1024, 768), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            return self.start_weston(display)
        except BaseException:
            self.__exit__()
            raise

    def start_weston(self, display):
        ini = os.path.join(self.home, 'weston.ini')
        with open(ini, 'w') as f:
            f.write(WESTON_INI)
        self.env = private_env(display, self.home)
        self.log = open(os.path.join(self.home, 'weston.log'), 'w+')
        # --debug offers the screenshot protocol to weston-screenshooter.
        self.weston = subprocess.Popen(
            ['weston', '--backend=x11-backend.so', '--use-pixman', f'--width={OUTPUT[0]}',
             f'--height={OUTPUT[1]}', f'--socket={SOCKET}', '--idle-time=0', '--debug',
             f'--config={ini}'],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        wait_for(lambda: os.path.exists(os.path.join(self.home, SOCKET)), 'weston to listen')
        self.env['WAYLAND_DISPLAY'] = SOCKET
        # Keys go to weston's X window, which has the focus; the pointer
        # waits in the output's corner, where it clicks.
        self.x_window = wait_for(lambda: self.xdotool_output('search', '--class', 'weston'),
                                 "weston's X window").split()[0]
        self.xdotool('windowfocus', '--sync', self.x_window)
        # weston follows the pointer from its entering the window on: the
        # pointer, which starts inside, goes out and comes in again.
        self.xdotool('mousemove', str(OUTPUT[0] + 50), str(OUTPUT[1] + 50))
        self.park_pointer()
        return self

    def __exit__(self, *_):
        stop_processes((self.weston, self.xvfb), timeout=5)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def xdotool(self, *arguments):
        subprocess.run(['xdotool', *arguments], env=self.env, timeout=10, check=True)

    def xdotool_output(self, *arguments):
        return subprocess.run(['xdotool', *arguments], env=self.env, capture_output=True,
                              text=True, timeout=10).stdout

    def park_pointer(self):
        self.xdotool('mousemove', str(PARKED[0]), str(PARKED[1]))

    def click(self, at, button):
        self.xdotool('mousemove', str(at[0]), str(at[1]))
        time.sleep(0.2)
        self.xdotool('click', str(button))
        self.park_pointer()

    def screenshot(self):
        """The output as a PNG file."""
        folder = tempfile.mkdtemp(dir=self.home)
        subprocess.run(['weston-screenshooter'], cwd=folder, env=self.env, timeout=10, check=True)
        return wait_for(lambda: glob.glob(os.path.join(folder, '*.png')), 'the screenshot')[0]

    def shown_box(self):
        """Left, top, right, bottom (exclusive) of all windows on the screen,
        the bands where weston draws its pointer left out: the output's
        origin until the pointer has moved, and the corner where it waits."""
        band = 40
        box = subprocess.run(['convert', self.screenshot(), '-crop',
                              f'{OUTPUT[0]}x{OUTPUT[1] - 2 * band}+0+{band}', '+repage',
                              '-format', '%@', 'info:'], capture_output=True, text=True,
                             timeout=10, check=True).stdout
        width, height, left, top = map(int, re.fullmatch(r'(\d+)x(\d+)\+(\d+)\+(\d+)', box).groups())
        return (left, top + band, left + width, top + band + height) if width else None

    def settled_box(self, what):
        """The windows' box once two screenshots in a row agree on it: weston
        fades new windows in."""
        boxes = [None]

        def settled():
            boxes.append(self.shown_box())
            return boxes[-1] if boxes[-1] == boxes[-2] else None
        return wait_for(settled, what)

    def pixels(self, left, top, width, height):
        return subprocess.run(['convert', self.screenshot(), '-crop',
                               f'{width}x{height}+{left}+{top}', '+repage', '-depth', '8', 'rgb:-'],
                              capture_output=True, timeout=10, check=True).stdout


def client_areas(log):
    """The client areas each surface was given in turn, as its opaque area,
    by the size it was first given."""
    regions, areas = {}, {}
    for line in log.splitlines():
        if m := re.search(r'-> wl_region@(\d+)\.add\(-?\d+, -?\d+, (\d+), (\d+)\)', line):
            regions[m[1]] = (int(m[2]), int(m[3]))
        elif m := re.search(r'-> wl_surface@(\d+)\.set_opaque_region\(wl_region@(\d+)\)', line):
            areas.setdefault(m[1], []).append(regions[m[2]])
    return {sizes[0]: sizes for sizes in areas.values()}


def start(weston, program):
    """The gadget on weston, and a function that reads what it said."""
    log_path = os.path.join(weston.home, 'client.log')
    env = dict(weston.env, QT_QPA_PLATFORM='wayland', WAYLAND_DEBUG='client',
               LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME=FAKE_TIME,
               FAKETIME_DONT_FAKE_MONOTONIC='1', ASAN_OPTIONS='verify_asan_link_order=0')
    for name in ('LSAN_OPTIONS', 'UBSAN_OPTIONS', 'QT_WAYLAND_CLIENT_BUFFER_INTEGRATION'):
        if name in os.environ:
            env[name] = os.environ[name]
    with open(log_path, 'w') as log:
        app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=log)
    return app, lambda: open(log_path, errors='replace').read()


def survives(scenario, weston, app, said):
    which, binding = scenario.split('-')
    keys, restore_request = BINDINGS[binding]
    wait_for(lambda: FIXED['main'] in client_areas(said()), 'the window to be shown', timeout=20)
    main_box = weston.settled_box('the window')
    client = (main_box[0] + FRAME[0], main_box[1] + FRAME[1])
    clock = lambda: weston.pixels(*client, *CLOCK_CORNER)
    if which == 'dialog':
        # The menu opens where the portrait is pressed; its first item is
        # just below and right of the pointer.
        press = (client[0] + 240, client[1] + 130)
        popups = said().count('.get_popup(')
        weston.click(press, 3)
        wait_for(lambda: said().count('.get_popup(') > popups, 'the menu')
        # Drawn and faded in before it takes the click.
        time.sleep(1)
        weston.click((press[0] + 30, press[1] + 12), 1)
        wait_for(lambda: FIXED['dialog'] in client_areas(said()), 'the version dialog')
    boxes = weston.settled_box('the windows')

    weston.xdotool('key', keys)
    wait_for(lambda: f'configure({OUTPUT[0]}, {OUTPUT[1]}, ' in said(),
             f'weston to configure the {binding} size')
    wait_for(lambda: app.poll() is not None or weston.shown_box() == boxes,
             'the windows back at their size', timeout=10)
    assert app.poll() is None, f'the gadget ended with status {app.returncode}: ' + \
        ''.join(re.findall(r'wl_display@1\.error\(.*', said()))
    assert f'{restore_request}()' in said(), 'no restore asked for'
    areas = client_areas(said())[FIXED[which]]
    # Drawn at the size weston configured, then at its own again.
    assert max(areas) > FIXED[which] and areas[-1] == FIXED[which], areas
    assert client_areas(said())[FIXED['main']][-1] == FIXED['main']

    if which == 'dialog':
        # Command1 holds the focus.
        weston.xdotool('key', 'Return')
        wait_for(lambda: weston.shown_box() == main_box, 'the dialog to close')
    shown = clock()
    wait_for(lambda: clock() != shown, 'the clock to turn to the next minute', timeout=15)
    assert app.poll() is None, f'the gadget ended with status {app.returncode}'
    assert 'wl_display@1.error(' not in said(), 'a protocol error'


def run(scenario, program, shots_dir):
    with NestedWeston() as weston:
        app, said = start(weston, program)
        try:
            survives(scenario, weston, app, said)
        except BaseException:
            os.makedirs(shots_dir, exist_ok=True)
            shutil.copy(weston.screenshot(), os.path.join(shots_dir, f'{scenario}.png'))
            shutil.copy(os.path.join(weston.home, 'client.log'),
                        os.path.join(shots_dir, f'{scenario}.log'))
            raise
        finally:
            if app.poll() is None:
                app.terminate()
                app.wait(timeout=5)


def main():
    run(*sys.argv[1:4])
    print(f'wayland maximise {sys.argv[1]}: passed')


if __name__ == '__main__':
    signal.signal(signal.SIGALRM, lambda *_: sys.exit('still running after 50 s'))
    signal.alarm(50)
    main()
