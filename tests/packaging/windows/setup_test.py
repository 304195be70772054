"""The per-user setup as a user meets it, under wine: each scenario in a
fresh prefix of its own, on a private X display.

Usage: setup_test.py SCENARIO SETUP.exe PROGRAM.exe STUBBORN.exe FAILURES_DIR MAKENSIS...

STUBBORN.exe opens a window of the program's class that will not close.

MAKENSIS... is the command that makes the setup (its last word the script);
the upgrade makes an earlier version with it.
"""

import fnmatch
import os
import re
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'qt'))
sys.path.insert(0, os.path.join(here, '..', '..', 'win32'))

import shell_link  # noqa: E402
import wine_registry  # noqa: E402
import wine_session  # noqa: E402
from x_session import Session, wait_for  # noqa: E402

PRODUCT = 'ミルテナ'
MAKER = 'こもれび堂'
HOMEPAGE = 'https://mirutena.example/'
KEY = r'Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirutena'
UNINSTALL = r'Software\Microsoft\Windows\CurrentVersion\Uninstall'
SHELL_FOLDERS = r'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
INSTALLED = ['LICENSE', 'NOTICE', 'mirutena.exe', 'uninstall.exe']
SOURCES = os.path.join(here, '..', '..', '..', 'packaging')


class Prefix(Session):
    """A private X display and a fresh wine prefix."""

    def __init__(self, name, failures_dir):
        super().__init__(None, failures_dir, f'packaging.windows.setup.{name}',
                         window_manager=False)

    def __enter__(self):
        super().__enter__()
        self.root = os.path.join(self.home, 'prefix')
        # No desktop entries of the shortcuts: they would go to the private
        # home only, and take their time.
        self.env.update(WINEPREFIX=self.root, WINEDEBUG='-all',
                        WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d')
        wine_session.make_prefix(self.env, self.wm_log)
        self.wait()
        folders = self.registry()[SHELL_FOLDERS]
        self.programs, self.startup = folders['Programs'], folders['StartUp']
        self.default_dir = folders['Local AppData'] + r'\Programs\Mirutena'
        return self

    def __exit__(self, kind, value, traceback):
        subprocess.run(['wineserver', '-k'], env=self.env, capture_output=True, timeout=20)
        return super().__exit__(kind, value, traceback)

    def wine(self, *command, closing=None, timeout=60, wait=True):
        """Runs a Windows program and waits until wine has ended, its
        registry then written out (unless not to wait): the exit status.
        The window closing must have gone before."""
        status = subprocess.run(['wine', *command], env=self.env, capture_output=True,
                                timeout=timeout).returncode
        if closing:
            wait_for(lambda: not self.window_exists(closing), 'the gadget to end', 10)
        if wait:
            self.wait()
        return status

    def wait(self, timeout=60):
        subprocess.run(['wineserver', '-w'], env=self.env, timeout=timeout, check=True)

    def unix(self, path):
        drive, rest = path.split(':\\', 1)
        assert drive.upper() == 'C', path
        return os.path.join(self.root, 'drive_c', *rest.split('\\'))

    def registry(self, hive='user'):
        return wine_registry.read(os.path.join(self.root, f'{hive}.reg'))

    def files(self):
        """Every folder and file of drive C:, files with their sizes."""
        top = os.path.join(self.root, 'drive_c')
        found = {}
        for folder, dirs, names in os.walk(top):
            relative = os.path.relpath(folder, top)
            found[relative] = 'folder'
            for name in names:
                path = os.path.join(folder, name)
                found[os.path.join(relative, name)] = os.lstat(path).st_size
        return found

    def start_gadget(self, shortcut):
        """Starts the program through a shortcut, as the shell does: its window."""
        return self.start_window(['start', '/unix', self.unix(shortcut)], 'mirutena.exe')

    def start_window(self, command, program):
        """Starts a program: the window it maps, found by the program's name."""
        self.app = subprocess.Popen(['wine', *command], env=self.env)
        name = f'^{re.escape(program)}$'
        return int(wait_for(lambda: self.run('xdotool', 'search', '--onlyvisible', '--classname',
                                             name, check=False).split(),
                            f'the window of {program}', 20)[0])

    def window_exists(self, window):
        return subprocess.run(['xwininfo', '-id', str(window)], env=self.env,
                              capture_output=True).returncode == 0


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


def expect_shortcut(prefix, path, folder, program):
    link = shell_link.read(prefix.unix(path))
    exe = folder + '\\mirutena.exe'
    assert link['target'] == exe, f'{path} leads to {link["target"]}, not {exe}'
    assert link['working_dir'] == folder, f'{path} starts in {link["working_dir"]}'
    assert (link['icon_location'], link['icon_index']) == (exe, 0), \
        f'{path} has the icon {link["icon_location"]},{link["icon_index"]}'
    assert read_bytes(prefix.unix(link['target'])) == read_bytes(program), \
        f'{path} does not lead to the program built'


def expect_installed(prefix, folder, program, version):
    """The files, the Start-menu shortcut and the uninstall entry of one install."""
    unix = prefix.unix(folder)
    assert sorted(os.listdir(unix)) == INSTALLED, f'{folder} holds {sorted(os.listdir(unix))}'
    assert read_bytes(os.path.join(unix, 'mirutena.exe')) == read_bytes(program), \
        'the installed exe is not the one built'
    for name in ('LICENSE', 'NOTICE'):
        assert read_bytes(os.path.join(unix, name)) == read_bytes(os.path.join(SOURCES, name)), \
            f'{name} is not the one of the source'
    expect_shortcut(prefix, f'{prefix.programs}\\{PRODUCT}.lnk', folder, program)

    registry = prefix.registry()
    entries = [k for k, v in registry.items()
               if k.startswith(UNINSTALL + '\\') and v.get('DisplayName') == PRODUCT]
    assert entries == [KEY], f'uninstall entries {entries}'
    entry = registry[KEY]
    uninstaller = f'"{folder}\\uninstall.exe"'
    expected = {'DisplayName': PRODUCT, 'DisplayVersion': version, 'Publisher': MAKER,
                'DisplayIcon': folder + '\\mirutena.exe,0', 'InstallLocation': folder,
                'URLInfoAbout': HOMEPAGE, 'NoModify': 1, 'NoRepair': 1,
                'UninstallString': uninstaller, 'QuietUninstallString': uninstaller + ' /S'}
    size = entry.pop('EstimatedSize', None)
    assert entry == expected, f'the uninstall entry is {entry}'
    kilobytes = sum(os.path.getsize(os.path.join(unix, n)) for n in INSTALLED) / 1024
    assert size is not None and abs(size - kilobytes) <= len(INSTALLED), \
        f'EstimatedSize {size}, the files take {kilobytes:.0f} KB'
    machine = [k for k in prefix.registry('system') if k.endswith('\\Uninstall\\Mirutena')]
    assert not machine, f'an entry for every user: {machine}'


def startup_shortcut(prefix):
    return prefix.unix(f'{prefix.startup}\\{PRODUCT}.lnk')


def uninstall(prefix, closing=None):
    """As Installed apps does, from the entry's quiet command."""
    command = prefix.registry()[KEY]['QuietUninstallString']
    program, arguments = command[1:].split('" ', 1)
    assert prefix.wine(program, *arguments.split(), closing=closing) == 0, \
        'the uninstaller failed'


def test_install(setup, program, stubborn, failures_dir, makensis):
    """A silent install where promised; the gadget started from the Start
    menu, and asked to end by the uninstaller. Before, a window that will
    not close: the setup gives up on it, having installed nothing."""
    with Prefix('install', failures_dir) as prefix:
        folder = prefix.default_dir
        window = prefix.start_window([stubborn], os.path.basename(stubborn))
        assert prefix.wine(setup, '/S', timeout=30, wait=False) == 3, 'the setup did not give up'
        assert prefix.window_exists(window), 'the stubborn window was ended otherwise'
        assert not os.path.exists(prefix.unix(folder)), 'installed beside a running program'
        subprocess.run(['wineserver', '-k'], env=prefix.env, timeout=20)

        assert prefix.wine(setup, '/S') == 0, 'the setup failed'
        expect_installed(prefix, folder, program, version_of(setup))
        assert not os.path.exists(startup_shortcut(prefix)), 'started at sign-in unasked'

        window = prefix.start_gadget(f'{prefix.programs}\\{PRODUCT}.lnk')
        uninstall(prefix, closing=window)
        assert not os.path.exists(prefix.unix(folder)), f'{folder} is left'


def test_sign_in(setup, program, stubborn, failures_dir, makensis):
    """The start at sign-in by the switch, kept by a later install without
    it, taken back by /SIGNIN=0 and by the uninstaller."""
    with Prefix('sign_in', failures_dir) as prefix:
        folder = prefix.default_dir
        assert prefix.wine(setup, '/S', '/SIGNIN=yes') == 2, 'a bad /SIGNIN= accepted'
        assert not os.path.exists(prefix.unix(folder)), 'installed despite a bad /SIGNIN='
        steps = [('/SIGNIN=1', True), ('', True), ('/SIGNIN=0', False), ('', False),
                 ('/SIGNIN=1', True)]
        for switch, wanted in steps:
            assert prefix.wine(setup, '/S', *switch.split()) == 0, f'the setup {switch} failed'
            shortcut = startup_shortcut(prefix)
            assert os.path.exists(shortcut) == wanted, \
                f'after /S {switch}: started at sign-in {os.path.exists(shortcut)}'
            if wanted:
                expect_shortcut(prefix, f'{prefix.startup}\\{PRODUCT}.lnk', folder, program)
        uninstall(prefix)
        assert not os.path.exists(startup_shortcut(prefix)), 'the sign-in shortcut is left'
        assert os.path.isdir(prefix.unix(prefix.startup)), 'the Startup folder is gone'


def test_upgrade(setup, program, stubborn, failures_dir, makensis):
    """Over an earlier version whose gadget runs: replaced in place, the
    gadget asked to end, the sign-in choice kept; then moved to another
    folder, the earlier one gone."""
    with Prefix('upgrade', failures_dir) as prefix, \
            tempfile.TemporaryDirectory() as work:
        # An earlier version, its exe told apart by bytes past its end.
        old_program = os.path.join(work, 'mirutena.exe')
        with open(old_program, 'wb') as out:
            out.write(read_bytes(program) + b'earlier')
        old_setup = os.path.join(work, 'mirutena-0.1-setup.exe')
        subprocess.run([*makensis[:-1], '-DVERSION=0.1', '-DVERSION_QUAD=0.1.0.0',
                        f'-DEXE={old_program}', f'-DOUTFILE={old_setup}', makensis[-1]],
                       check=True, capture_output=True)
        assert prefix.wine(old_setup, '/S', '/SIGNIN=1') == 0, 'the earlier setup failed'
        folder = prefix.default_dir
        expect_installed(prefix, folder, old_program, '0.1')

        window = prefix.start_gadget(f'{prefix.startup}\\{PRODUCT}.lnk')
        assert prefix.wine(setup, '/S', closing=window) == 0, 'the upgrade failed'
        version = version_of(setup)
        expect_installed(prefix, folder, program, version)
        expect_shortcut(prefix, f'{prefix.startup}\\{PRODUCT}.lnk', folder, program)

        moved = r'C:\Mirutena'
        assert prefix.wine(setup, '/S', f'/D={moved}') == 0, 'the move failed'
        assert not os.path.exists(prefix.unix(folder)), f'{folder} is left after the move'
        expect_installed(prefix, moved, program, version)
        expect_shortcut(prefix, f'{prefix.startup}\\{PRODUCT}.lnk', moved, program)


def test_uninstall(setup, program, stubborn, failures_dir, makensis):
    """Install and uninstall leave the files and the user's registry as they
    were, the user's own shortcuts beside ours among them."""
    with Prefix('uninstall', failures_dir) as prefix:
        for folder in (prefix.startup, prefix.programs):
            with open(prefix.unix(f'{folder}\\own.lnk'), 'wb') as out:
                out.write(b'the user\'s own')
        files, registry = prefix.files(), prefix.registry()
        assert prefix.wine(setup, '/S', '/SIGNIN=1') == 0, 'the setup failed'
        assert os.path.exists(startup_shortcut(prefix)), 'not started at sign-in'
        uninstall(prefix)
        # The uninstaller runs from a copy in the temporary folder that it
        # leaves to the next restart to remove, as Windows does.
        assert prefix.wine('wineboot', '-r') == 0, 'the restart failed'

        # The per-user programs folder and the uninstall key are Windows'
        # own, shared by every per-user program: made when missing, kept.
        shared_folder = os.path.relpath(os.path.dirname(prefix.unix(prefix.default_dir)),
                                        os.path.join(prefix.root, 'drive_c'))
        after = prefix.files()
        if shared_folder not in files and after.get(shared_folder) == 'folder':
            del after[shared_folder]
        # Wine's restart takes the copy's folder before the copy in it, so
        # that the folder stays, empty.
        for path in [p for p in after if fnmatch.fnmatch(p, 'users/*/Temp/~nsu*.tmp')]:
            if path not in files and not os.listdir(os.path.join(prefix.root, 'drive_c', path)):
                del after[path]
        left = sorted(set(after) - set(files))
        gone = sorted(set(files) - set(after))
        assert not left and not gone, f'files left: {left}; files gone: {gone}'

        after = prefix.registry()
        if UNINSTALL not in registry and after.get(UNINSTALL) == {}:
            del after[UNINSTALL]
        left = {k: v for k, v in after.items() if registry.get(k) != v}
        gone = sorted(set(registry) - set(after))
        assert not left and not gone, f'keys left or changed: {left}; keys gone: {gone}'


def test_languages(setup, program, stubborn, failures_dir, makensis):
    """The pages in Japanese where the user's language is, else in English."""
    with Prefix('languages', failures_dir) as prefix, \
            tempfile.TemporaryDirectory() as locales:
        for name in ('ja_JP', 'de_DE'):
            subprocess.run(['localedef', '-i', name, '-f', 'UTF-8',
                            os.path.join(locales, f'{name}.UTF-8')], check=True)
        # The user's language comes from LC_MESSAGES, the code page from LC_CTYPE.
        japanese = {'LOCPATH': locales, 'LANG': 'ja_JP.UTF-8'}
        cases = [(japanese, f'{PRODUCT} セットアップ'),
                 ({'LOCPATH': locales, 'LANG': 'de_DE.UTF-8'}, f'{PRODUCT} Setup'),
                 (dict(japanese, LC_MESSAGES='de_DE.UTF-8'), f'{PRODUCT} Setup')]
        plain = {k: v for k, v in prefix.env.items() if k != 'LC_ALL'}
        for environment, title in cases:
            prefix.app = subprocess.Popen(['wine', setup], env=dict(plain, **environment))
            window = wait_for(lambda: prefix.run('xdotool', 'search', '--onlyvisible',
                                                 '--classname', 'setup', check=False).split(),
                              'the setup\'s window', 20)[0]
            # The caption ends in a space where the page has no name of its own.
            shown = prefix.property(window, '_NET_WM_NAME')
            assert shown.strip('"').strip() == title, f'{environment}: the setup is {shown}'
            prefix.app.kill()
            prefix.app.wait()
            subprocess.run(['wineserver', '-k'], env=prefix.env, timeout=20)
            wait_for(lambda: not prefix.window_exists(window), 'the setup\'s window to go')


def version_of(setup):
    return os.path.basename(setup).split('-')[1]


SCENARIOS = {'install': test_install, 'sign_in': test_sign_in, 'upgrade': test_upgrade,
             'uninstall': test_uninstall, 'languages': test_languages}


def main():
    scenario = sys.argv[1]
    SCENARIOS[scenario](*sys.argv[2:6], sys.argv[6:])
    print(f'{scenario}: passed')


if __name__ == '__main__':
    main()
