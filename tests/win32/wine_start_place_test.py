"""Where mirutena.exe opens on a screen too small for its window: under wine
in a virtual desktop, whose frames and captions wine draws itself, so that
the window system's frame is the one the program reckons with.

Usage: wine_start_place_test.py PROGRAM.exe SCRATCH_DIR FAILURES_DIR

A virtual desktop's size stays with the wine session's monitors after it
closes, so this test makes a session of its own instead of sharing one.
"""

import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'desktop'))

import stored_pictures  # noqa: E402
import wine_session  # noqa: E402
from x_session import Session, wait_for  # noqa: E402

CLIENT = (256, 192)
# A bare stretch of the portrait, the same in all six, away from every
# other element: the client area is found on the desktop by these pixels.
PROBE = [(x, y) for x in range(30, 60, 5) for y in range(35, 85, 5)]
# How far the frame reaches left of the client area (a border) and above
# it (a caption and a border), as wine draws a fixed single frame.
BORDER = range(1, 9)
CAPTION_AND_BORDER = range(15, 46)
# Desktops narrower or lower than the framed window, and along which axes
# the client area still fits centred. Where it does not, the frame's top-left
# corner lies at the desktop's, so that the caption can still be reached.
DESKTOPS = [((300, 210), (True, False)), ((200, 150), (False, False))]


class VirtualDesktop(Session):
    def __init__(self, program, failures_dir, env, size):
        super().__init__(program, failures_dir, 'win32.start_place')
        self.env, self.size = env, size
        self.name = f'mirutena-{size[0]}x{size[1]}'

    def __enter__(self):
        self.app = subprocess.Popen(
            ['wine', 'explorer', f'/desktop={self.name},{self.size[0]}x{self.size[1]}',
             self.program], env=self.env)
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self.save_screenshot()
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        return False

    def window(self):
        return int(wait_for(lambda: self.run('xdotool', 'search', '--onlyvisible', '--name',
                                             self.name, check=False).split(),
                            f'the desktop {self.name}', 20)[0])


def client_corner(shot, portrait):
    """The client area's top-left corner on the desktop."""
    width, height = shot.width, shot.height
    found = [(x0, y0) for y0 in range(-CLIENT[1], height) for x0 in range(-CLIENT[0], width)
             if all(0 <= x0 + x < width and 0 <= y0 + y < height
                    and shot.pixel(x0 + x, y0 + y) == portrait.pixel(x, y) for x, y in PROBE)]
    assert len(found) == 1, f'the portrait found at {found}'
    return found[0]


def expect_corner(size, centred, corner):
    for axis, frame in enumerate((BORDER, CAPTION_AND_BORDER)):
        if centred[axis]:
            assert corner[axis] == (size[axis] - CLIENT[axis]) // 2, f'{size}: {corner} not centred'
        else:
            assert corner[axis] in frame, \
                f'{size}: the client area at {corner}, its frame not at the corner'


def main():
    program, scratch, failures_dir = sys.argv[1:4]
    wine_session.start(scratch)
    try:
        env = wine_session.WineSession(scratch).env
        portrait = stored_pictures.read(stored_pictures.PORTRAITS[0])
        for size, centred in DESKTOPS:
            with VirtualDesktop(program, failures_dir, env, size) as desktop:
                window = desktop.window()
                wait_for(lambda: len({desktop.screenshot(window).pixel(*p) for p in PROBE}) > 5,
                         'the portrait on the desktop')
                time.sleep(0.5)
                expect_corner(size, centred, client_corner(desktop.screenshot(window), portrait))
                desktop.run('wmctrl', '-i', '-c', hex(window))
                assert desktop.exit_status(timeout=10) == 0
    finally:
        wine_session.stop(scratch)
    print('start place: passed')


if __name__ == '__main__':
    main()
