"""The faces the Windows program chooses and draws with, under wine, with
fonts arranged as other Windows installs have them: in a wine session of its
own whose every process sees only the faces of one set-up (font_setups.py).

Usage: wine_faces_test.py SETUP FACES_TEST.exe PROGRAM.exe SCRATCH_DIR

A wine prefix remembers every face it has seen and keeps loading it, so the
set-up's fontconfig is in force from the prefix's making on.
"""

import os
import subprocess
import sys

import font_setups
import wine_session

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'qt'))
from desktop_test import CAPTION  # noqa: E402
from x_session import wait_for  # noqa: E402

# Without a face that has the digits the program says so, on one line.
NO_USABLE_FACE = "mirutena: no installed face draws the clock's digits; faces tried: "


def windows_path(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def program_says(env, program, scratch):
    """What the program writes on stderr in its first seconds. A program
    of the Windows subsystem started from a Unix shell has no stderr under
    wine, as from Explorer on Windows; cmd gives it a file, as it would on
    Windows."""
    said = os.path.join(scratch, 'stderr.txt')
    if os.path.exists(said):
        os.remove(said)
    command = f'{windows_path(program)} 2>{windows_path(said)}'
    app = subprocess.Popen(['wine', 'cmd', '/c', command], env=env)
    try:
        # Its face is chosen before its window is made.
        wait_for(lambda: subprocess.run(['xdotool', 'search', '--name', CAPTION], env=env,
                                        capture_output=True).returncode == 0,
                 'the window', 20)
    finally:
        subprocess.run(['wineserver', '-k'], env=env, capture_output=True, timeout=20)
        app.wait(timeout=20)
    with open(said, encoding='utf-8') as text:
        return text.read()


def main():
    setup, faces_test, program, scratch = sys.argv[1:5]
    conf = font_setups.make(os.path.join(scratch, 'fonts'), setup)
    state = os.path.join(scratch, 'session')
    wine_session.start(state, {'FONTCONFIG_FILE': conf, 'MIRUTENA_FONT_SETUP': setup})
    try:
        env = wine_session.WineSession(state).env
        said = program_says(env, program, scratch)
        lines = [line for line in said.splitlines() if line.startswith('mirutena:')]
        if setup == 'no_font':
            # Not one face: nothing to draw the clock with, and one line says so.
            assert len(lines) == 1 and lines[0].startswith(NO_USABLE_FACE), said
            assert 'MS PGothic' in lines[0] and 'Yu Gothic UI' in lines[0], lines[0]
        else:
            assert not lines, said
            result = subprocess.run(['wine', faces_test], env=env, timeout=120)
            if result.returncode != 0:
                sys.exit(result.returncode)
    finally:
        wine_session.stop(state)
    print(f'faces with {setup}: passed')


if __name__ == '__main__':
    main()
