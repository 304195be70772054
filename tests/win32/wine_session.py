"""One X display with openbox and one fresh wine prefix, shared by the
Windows program's window tests of one CTest run.

  wine_session.py start STATE_DIR     make the prefix, start Xvfb, openbox, wineserver
  wine_session.py stop STATE_DIR      end them and remove the prefix
  wine_session.py run STATE_DIR [--dpi DPI] PROGRAM.exe [ARGUMENT...]
                                      run a Windows program in the session,
                                      at that LogPixels if given

Making a prefix takes a while (wineboot), so the tests share one: a CTest
fixture starts it, the tests take turns on it, and the fixture's cleanup
ends it. The prefix lives in a temporary folder, never in the user's home.
"""

import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'qt'))
from x_session import (FAKETIME_LIBRARY, SCREEN, private_env, start_xvfb,  # noqa: E402
                       wait_for, wait_for_openbox)

IPA_FONT = 'ipagp.ttf,IPAPGothic'
# The faces wine's own menus and dialogs resolve to: Tahoma where wine's
# fonts are installed, else fontconfig's default sans. None of them has
# Japanese glyphs; as on Windows, a CJK face is linked to each of them.
UI_FACES = ('MS Shell Dlg', 'MS Shell Dlg 2', 'Tahoma', 'DejaVu Sans')
DESKTOP_KEY = r'HKEY_CURRENT_USER\Control Panel\Desktop'


def registry_file(path):
    link = IPA_FONT.encode('utf-16-le') + b'\0\0\0\0'
    value = ','.join(f'{b:02x}' for b in link)
    lines = ['Windows Registry Editor Version 5.00', '',
             r'[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]']
    lines += [f'"{face}"=hex(7):{value}' for face in UI_FACES]
    with open(path, 'w', encoding='utf-16') as out:
        out.write('\r\n'.join(lines) + '\r\n')


class WineSession:
    """The session as the state file describes it."""

    def __init__(self, state_dir):
        with open(os.path.join(state_dir, 'state.json')) as state:
            self.state = json.load(state)
        self.env = self.state['env']

    def run(self, *command, check=True, timeout=20):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f'{command} failed: {result.stderr.decode(errors="replace")}')
        return result.stdout.decode(errors='replace')

    def start_program(self, program, faketime=None):
        """Starts the Windows program under wine; faketime sets its clock."""
        env = dict(self.env)
        if faketime:
            # Only the program's own process: the wineserver runs already.
            # Without NO_FAKE_STAT wine would find its prefix out of date at
            # every start and make it anew.
            env.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME=f'@{faketime}',
                       FAKETIME_DONT_FAKE_MONOTONIC='1', NO_FAKE_STAT='1')
        return subprocess.Popen(['wine', program], env=env)

    @contextlib.contextmanager
    def at_dpi(self, dpi):
        """Programs started within see that DPI; wine's own afterwards."""
        self.set_dpi(dpi)
        try:
            yield
        finally:
            self.set_dpi(96)

    def set_dpi(self, dpi):
        """The DPI that programs started from now on see; 96 is wine's own."""
        if dpi == 96:
            self.run('wine', 'reg', 'delete', DESKTOP_KEY, '/v', 'LogPixels', '/f', check=False)
        else:
            self.run('wine', 'reg', 'add', DESKTOP_KEY, '/v', 'LogPixels', '/t', 'REG_DWORD',
                     '/d', str(dpi), '/f')


def detached(command, env, log):
    """A process that outlives this one: it belongs to the session, not to
    the CTest step that started it."""
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            start_new_session=True)


def make_prefix(env, log):
    """wineboot -i, once more if it fails: on a fresh prefix it now and then
    exits with an error (53 has been seen) and then succeeds. What it said is
    shown at each failure, so that a failure of its own is not hidden."""
    for attempt in (1, 2):
        result = subprocess.run(['wineboot', '-i'], env=env, capture_output=True, text=True,
                                timeout=120)
        log.write(result.stdout + result.stderr)
        log.flush()
        if result.returncode == 0:
            return
        print(f'wineboot -i exited with status {result.returncode} (attempt {attempt}); it '
              f'said:\n{result.stdout}{result.stderr}', file=sys.stderr, flush=True)
        # A fresh start of the server for the second attempt.
        subprocess.run(['wineserver', '-k'], env=env, capture_output=True, timeout=60)
    raise RuntimeError('wineboot -i failed twice')


def start(state_dir, extra_env=None):
    """Starts the session; extra_env is added to the environment of every
    process of it, wine's own from its first start on."""
    stop(state_dir, quiet=True)
    os.makedirs(state_dir, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix='mirutena-wine-')
    home = os.path.join(scratch, 'home')
    os.mkdir(home, 0o700)
    log = open(os.path.join(scratch, 'session.log'), 'w')

    # Outlives this step, as the openbox below does: the session's own.
    xvfb, display = start_xvfb(SCREEN, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                               start_new_session=True)
    env = dict(private_env(display, home),
               WINEPREFIX=os.path.join(scratch, 'prefix'),
               WINEDEBUG='-all',
               # No Mono or Gecko installer: nothing here needs .NET or a web view.
               WINEDLLOVERRIDES='mscoree,mshtml=',
               **(extra_env or {}))
    state = {'scratch': scratch, 'env': env, 'pids': [xvfb.pid]}
    with open(os.path.join(state_dir, 'state.json'), 'w') as out:
        json.dump(state, out)

    wait_for(lambda: subprocess.run(['xdotool', 'getdisplaygeometry'], env=env,
                                    capture_output=True).returncode == 0,
             'Xvfb to take connections')
    wm = detached(['openbox'], env, log)
    state['pids'].append(wm.pid)
    with open(os.path.join(state_dir, 'state.json'), 'w') as out:
        json.dump(state, out)
    wait_for_openbox(env)

    make_prefix(env, log)
    subprocess.run(['wineserver', '-w'], env=env, check=True, timeout=60)
    # A server that stays up between the tests, started without a fake clock.
    subprocess.run(['wineserver', '-p'], env=env, stdout=log, stderr=log, check=True)
    links = os.path.join(scratch, 'links.reg')
    registry_file(links)
    subprocess.run(['wine', 'regedit', '/S', links], env=env, stdout=log, stderr=log,
                   check=True, timeout=60)


def stop(state_dir, quiet=False):
    path = os.path.join(state_dir, 'state.json')
    if not os.path.exists(path):
        if not quiet:
            print('no session to stop')
        return
    with open(path) as state_file:
        state = json.load(state_file)
    subprocess.run(['wineserver', '-k'], env=state['env'], capture_output=True, timeout=20)
    for pid in reversed(state['pids']):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    shutil.rmtree(state['scratch'], ignore_errors=True)
    os.remove(path)


def main():
    command, state_dir = sys.argv[1:3]
    if command == 'start':
        start(state_dir)
    elif command == 'stop':
        stop(state_dir)
    elif command == 'run':
        session = WineSession(state_dir)
        program = sys.argv[3:]
        if program[0] != '--dpi':
            sys.exit(subprocess.run(['wine'] + program, env=session.env).returncode)
        with session.at_dpi(int(program[1])):
            result = subprocess.run(['wine'] + program[2:], env=session.env)
        sys.exit(result.returncode)
    else:
        sys.exit(f'unknown command {command}')


if __name__ == '__main__':
    main()
