"""End-to-end checks of the gadget's binary in a real X server.

Usage: desktop_test.py SCENARIO PROGRAM FAILURES_DIR
On failure a screenshot of the screen is saved as FAILURES_DIR/SCENARIO.png.
"""

import signal
import subprocess
import sys
import time

from x_session import SCREEN, Session, wait_for

CAPTION = 'ミルテナ'
VERSION_CAPTION = 'ﾊﾞｰｼﾞｮﾝ情報'
# A point of the bare portrait: clear of the clock, date, slots and eyes.
PORTRAIT = (240, 130)
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)

# Motif hint bits (functions; decorations).
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x08, 0x10
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40


def main_window(session):
    """The main window, once it shows its portrait."""
    window = session.window_named(CAPTION)
    wait_for(lambda: colourful(session.screenshot(window)), 'the portrait to be drawn')
    return window


def colourful(shot):
    return len({shot.pixel(x, y) for x in range(0, shot.width, 8)
                for y in range(0, shot.height, 8)}) > 20


def right_click(session, window, at):
    session.run('xdotool', 'mousemove', '--window', str(window), str(at[0]), str(at[1]))
    session.run('xdotool', 'click', '3')


def menus(session):
    return [w for w in session.visible_windows() if session.override_redirect(w)]


def open_menu(session, window):
    right_click(session, window, PORTRAIT)
    return wait_for(lambda: menus(session), 'the popup menu')


def assert_fixed_centred_frame(session, window):
    """256 x 192, centred, neither resizable nor minimisable nor maximisable
    by its hints, with its icon and a taskbar entry."""
    left, top, width, height = session.geometry(window)
    assert (width, height) == (256, 192), (width, height)
    centre = (left + width / 2, top + height / 2)
    assert abs(centre[0] - SCREEN[0] / 2) <= 1 and abs(centre[1] - SCREEN[1] / 2) <= 1, centre

    hints = session.property(window, 'WM_NORMAL_HINTS')
    assert 'minimum size: 256 by 192' in hints and 'maximum size: 256 by 192' in hints, hints

    # The window asks for no minimise and no maximise button or function.
    # openbox honours the maximise (the window cannot be resized) but, by its
    # own rule, never lets Motif hints take away a normal window's minimise.
    flags, functions, decorations = (
        int(v, 16) for v in session.property(window, '_MOTIF_WM_HINTS').split(', ')[:3])
    assert flags & 1 and not functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE), functions
    assert flags & 2 and not decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE), decorations
    actions = session.property(window, '_NET_WM_ALLOWED_ACTIONS')
    for refused in ('MAXIMIZE_HORZ', 'MAXIMIZE_VERT', '_NET_WM_ACTION_RESIZE'):
        assert refused not in actions, actions
    assert '_NET_WM_ACTION_CLOSE' in actions, actions

    icon = session.property(window, '_NET_WM_ICON')
    assert icon.startswith('Icon (32 x 32):'), icon[:40]
    # A normal window with a taskbar entry.
    assert session.property(window, '_NET_WM_WINDOW_TYPE') == '_NET_WM_WINDOW_TYPE_NORMAL'
    assert 'SKIP_TASKBAR' not in (session.property(window, '_NET_WM_STATE') or '')


def window_looks_as_designed(session):
    session.start()
    window = main_window(session)
    assert_fixed_centred_frame(session, window)


def version_dialog_opens_and_enter_closes_it(session):
    session.start()
    window = main_window(session)
    menu = open_menu(session, window)[0]
    left, top, _, _ = session.geometry(window)
    menu_left, menu_top, _, _ = session.geometry(menu)
    assert (menu_left, menu_top) == (left + PORTRAIT[0], top + PORTRAIT[1])

    session.run('xdotool', 'key', 'Down', 'Return')
    dialog = session.window_named(VERSION_CAPTION)
    assert session.geometry(dialog)[2:] == (222, 125)
    assert 'DIALOG' in session.property(dialog, '_NET_WM_WINDOW_TYPE')
    assert 'MODAL' in session.property(dialog, '_NET_WM_STATE')
    # Transient for the main window: no taskbar entry of its own.
    assert session.property(dialog, 'WM_TRANSIENT_FOR').endswith(hex(window))

    # The main window takes no input meanwhile.
    right_click(session, window, PORTRAIT)
    time.sleep(0.5)
    assert not menus(session)

    session.run('xdotool', 'key', 'Return')
    wait_for(lambda: dialog not in session.visible_windows(), 'the dialog to close')
    assert session.app.poll() is None, 'the gadget goes on'


def exit_command_ends_with_status_0(session):
    session.start()
    open_menu(session, main_window(session))
    session.run('xdotool', 'key', 'Down', 'Down', 'Return')
    assert session.exit_status(timeout=3) == 0


def window_manager_close_ends_with_status_0(session):
    session.start()
    window = main_window(session)
    session.run('wmctrl', '-i', '-c', hex(window))
    assert session.exit_status(timeout=3) == 0


def shots_over(session, window, seconds):
    shots = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        shots.append(session.screenshot(window))
        time.sleep(0.2)
    return shots


def forecast_and_portrait(shot):
    """What the redraw changes, without the labels and the blinking eyes."""
    def keep(x, y):
        clock = y < 32 and x < 110
        date = y >= 156 and x >= 80
        eyes = 169 <= x < 232 and 75 <= y < 107
        return not (clock or date or eyes)
    return shot.region(keep)


def changes(values):
    return sum(1 for a, b in zip(values, values[1:]) if a != b)


def clock_extent(shot):
    """Right end of the white glyphs in the top-left corner."""
    columns = shot.columns_with(WHITE, range(0, 30), range(0, 110))
    return max(columns) + 1 if columns else 0


def date_start(shot):
    """Left end of the magenta glyphs in the bottom-right corner.

    Only right of the slot at x 80 to 111, whose pig symbol is magenta too;
    both dates still reach into the columns looked at.
    """
    columns = shot.columns_with(MAGENTA, range(158, 190), range(112, 256))
    return min(columns) if columns else 256


def assert_one_redraw_as_the_clock_grows(shots):
    """Shots across 9:59 to 10:00: the forecast and the portrait change
    once, as the clock's text grows by a digit."""
    regions = [forecast_and_portrait(s) for s in shots]
    assert changes(regions) == 1, f'{changes(regions)} changes of forecast and portrait'
    turn = next(i for i in range(1, len(shots)) if regions[i] != regions[i - 1])
    before, after = clock_extent(shots[turn - 1]), clock_extent(shots[turn])
    assert after > before + 5, f'clock glyphs end at {before}, then {after}'
    assert before > 0


def assert_date_turns_at_new_year(shots):
    """Shots across 2024-12-31 23:59 to 2025-01-01 0:00."""
    starts = [date_start(s) for s in shots if date_start(s) < 256]
    assert starts, 'no date drawn'
    # 12月31日（火） then the shorter 1月1日（水）, both ending at x 249.
    assert changes(starts) == 1, starts
    assert starts[-1] > starts[0] + 8, starts
    extents = [clock_extent(s) for s in shots if clock_extent(s)]
    assert extents[-1] < extents[0], f'23:59 then 0:00: {extents}'


def redraw_at_ten_and_clock_grows(session):
    session.start(faketime='2024-07-18 09:59:54')
    assert_one_redraw_as_the_clock_grows(shots_over(session, main_window(session), 8.5))


def date_turns_at_new_year(session):
    session.start(faketime='2024-12-31 23:59:55')
    assert_date_turns_at_new_year(shots_over(session, main_window(session), 7.5))


def caption_reachable_on_a_small_screen(session):
    """Centring 256 x 192 on 200 x 150 would put the caption above the screen."""
    session.start()
    window = main_window(session)

    def frame_corner():
        left, top, _, _ = session.geometry(window)
        if not session.window_manager:
            return left, top
        extents = session.property(window, '_NET_FRAME_EXTENTS')
        if not extents:
            return None
        frame_left, _, frame_top, _ = (int(v) for v in extents.split(', '))
        return left - frame_left, top - frame_top

    # The frame's corner at the screen's, the nearest to centred that keeps
    # the caption's move handle and close button on the screen.
    wait_for(lambda: frame_corner() == (0, 0), 'the frame to start at the screen corner')
    time.sleep(1.2)
    assert frame_corner() == (0, 0), frame_corner()
    assert session.app.poll() is None, 'the gadget goes on'


# A panel along the top of the screen, reserved as a dock reserves it.
PANEL_HEIGHT = 200


def add_top_panel(session):
    """A window that openbox takes as a panel: the screen's top PANEL_HEIGHT
    rows are left out of the work area it offers the other windows."""
    panel = subprocess.Popen(['xlogo', '-name', 'panel', '-geometry',
                              f'{SCREEN[0]}x{PANEL_HEIGHT}+0+0'], env=session.env)
    session.processes.append(panel)
    window = wait_for(lambda: session.run('xdotool', 'search', '--onlyvisible', '--classname',
                                          'panel', check=False).split(), 'the panel')[0]
    strut = [0, 0, PANEL_HEIGHT, 0] + [0] * 4 + [0, SCREEN[0] - 1, 0, 0]
    session.run('xprop', '-id', window, '-f', '_NET_WM_STRUT_PARTIAL', '32c',
                '-set', '_NET_WM_STRUT_PARTIAL', ','.join(map(str, strut)))
    work_area = f'0, {PANEL_HEIGHT}, {SCREEN[0]}, {SCREEN[1] - PANEL_HEIGHT}'
    wait_for(lambda: work_area in session.run('xprop', '-root', '_NET_WORKAREA'),
             'the work area to leave the panel out')


def centred_in_the_work_area(session):
    """With a panel taking the top of the screen, the window is centred in
    what is left, not on the whole screen."""
    add_top_panel(session)
    session.start()
    window = main_window(session)
    expected = (SCREEN[0] / 2, PANEL_HEIGHT + (SCREEN[1] - PANEL_HEIGHT) / 2)

    def centre():
        left, top, width, height = session.geometry(window)
        return left + width / 2, top + height / 2

    def centred():
        x, y = centre()
        return abs(x - expected[0]) <= 1 and abs(y - expected[1]) <= 1
    wait_for(centred, f'the window centred at {expected}')
    # It stays there once the window manager has framed it.
    time.sleep(1.2)
    assert centred(), centre()


def painted_to_the_corner(shot):
    """Whether the bottom-right quarter shows the picture, not a blank."""
    return len({shot.pixel(x, y) for x in range(shot.width // 2, shot.width, 3)
                for y in range(shot.height // 2, shot.height, 3)}) > 20


def set_font_resolution(session, dpi):
    """The desktop's font resolution, which Qt's scale follows on X11, set as
    a desktop session sets it. Xvfb runs with -noreset, so it stays when the
    last client disconnects."""
    session.run('xprop', '-root', '-format', 'RESOURCE_MANAGER', '8s',
                '-set', 'RESOURCE_MANAGER', f'Xft.dpi:\t{dpi}\n')


def device(length, dpi):
    """A design length at the scale dpi / 96, halves rounded up."""
    return (2 * length * dpi + 96) // 192


def at_desktop_scale(dpi):
    def scenario(session):
        """The window, its menu and its dialog at the desktop's own scale:
        the client area and the dialog of the scaled size, a press on the
        portrait's scaled place opening the menu at the pointer."""
        set_font_resolution(session, dpi)
        session.start()
        window = main_window(session)
        left, top, width, height = session.geometry(window)
        assert (width, height) == (device(256, dpi), device(192, dpi)), (width, height, dpi)
        hints = session.property(window, 'WM_NORMAL_HINTS')
        assert f'minimum size: {width} by {height}' in hints, hints
        shot = session.screenshot(window)
        assert (shot.width, shot.height) == (width, height)
        assert painted_to_the_corner(shot)

        at = (device(PORTRAIT[0], dpi), device(PORTRAIT[1], dpi))
        right_click(session, window, at)
        menu = wait_for(lambda: menus(session), 'the popup menu')[0]
        # Qt places a menu at a whole logical pixel: within one device pixel.
        menu_left, menu_top, _, _ = session.geometry(menu)
        assert abs(menu_left - left - at[0]) <= 1 and abs(menu_top - top - at[1]) <= 1, \
            (menu_left - left, menu_top - top, at)
        session.run('xdotool', 'key', 'Down', 'Return')
        dialog = session.window_named(VERSION_CAPTION)
        assert session.geometry(dialog)[2:] == (device(222, dpi), device(125, dpi)), \
            session.geometry(dialog)
        session.run('xdotool', 'key', 'Return')
        wait_for(lambda: dialog not in session.visible_windows(), 'the dialog to close')

        # The keyboard's menu over the portrait's scaled middle.
        session.run('xdotool', 'windowactivate', '--sync', str(window))
        session.run('xdotool', 'key', 'shift+F10')
        menu = wait_for(lambda: menus(session), 'the keyboard menu')[0]
        menu_left, menu_top, _, _ = session.geometry(menu)
        middle = (device(128, dpi), device(96, dpi))
        assert abs(menu_left - left - middle[0]) <= 1 and abs(menu_top - top - middle[1]) <= 1, \
            (menu_left - left, menu_top - top, middle)
    return scenario


def laid_out_anew_on_a_screen_of_another_scale(session):
    """Two monitors, the second at 1.5: moved there, the window takes the
    device size of 1.5 and paints all of it; moved back, its size at 1."""
    session.run('xrandr', '--setmonitor', 'A', '1024/270x768/203+0+0', 'none')
    session.run('xrandr', '--setmonitor', 'B', '1024/270x768/203+1024+0', 'none')
    session.start(environment={'QT_SCREEN_SCALE_FACTORS': 'A=1;B=1.5'})
    window = main_window(session)
    assert session.geometry(window)[2:] == (256, 192), session.geometry(window)

    for x, size in ((1300, (384, 288)), (300, (256, 192))):
        session.run('xdotool', 'windowmove', str(window), str(x), '100')
        wait_for(lambda: session.geometry(window)[2:] == size, f'the window at {size}')

        def painted():
            shot = session.screenshot(window)
            return (shot.width, shot.height) == size and painted_to_the_corner(shot)
        wait_for(painted, f'the portrait drawn over all of {size}')


SCENARIOS = {
    'window': window_looks_as_designed,
    'version_dialog': version_dialog_opens_and_enter_closes_it,
    'exit_command': exit_command_ends_with_status_0,
    'window_manager_close': window_manager_close_ends_with_status_0,
    'redraw_at_ten': redraw_at_ten_and_clock_grows,
    'new_year': date_turns_at_new_year,
    'scale_120': at_desktop_scale(120),
    'scale_144': at_desktop_scale(144),
    'scale_168': at_desktop_scale(168),
    'scale_192': at_desktop_scale(192),
    'scale_change': laid_out_anew_on_a_screen_of_another_scale,
    'small_screen': caption_reachable_on_a_small_screen,
    'small_screen_bare': caption_reachable_on_a_small_screen,
    'work_area': centred_in_the_work_area,
}
# The screen and window manager of scenarios that want other than the usual.
SESSIONS = {
    'scale_change': dict(screen=(2048, 768)),
    'small_screen': dict(screen=(200, 150)),
    'small_screen_bare': dict(screen=(200, 150), window_manager=False),
}


# Inside the CTest timeout (CMakeLists.txt): a scenario that hangs fails with
# its screenshot, and its X server and window manager are ended.
HANG_LIMIT = 25


def main():
    scenario, program, failures_dir = sys.argv[1:4]

    def hung(*_):
        raise AssertionError(f'{scenario} still runs after {HANG_LIMIT} s')
    signal.signal(signal.SIGALRM, hung)
    signal.alarm(HANG_LIMIT)
    with Session(program, failures_dir, scenario, **SESSIONS.get(scenario, {})) as session:
        SCENARIOS[scenario](session)
    print(f'{scenario}: passed')


if __name__ == '__main__':
    main()
