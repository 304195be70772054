"""End-to-end checks of mirutena.exe under wine, in the session that
wine_session.py started: what a user sees and does.

Usage: wine_desktop_test.py SCENARIO PROGRAM.exe STATE_DIR FAILURES_DIR
On failure a screenshot of the screen is saved as FAILURES_DIR/SCENARIO.png.
"""

import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'qt'))

# The Linux window's checks serve the Windows window too: same design.
from desktop_test import (CAPTION, MAGENTA, PORTRAIT, VERSION_CAPTION, WHITE,  # noqa: E402
                          assert_date_turns_at_new_year, assert_fixed_centred_frame,
                          assert_one_redraw_as_the_clock_grows, changes, clock_extent,
                          colourful, date_start, shots_over)
import shown_pixels  # noqa: E402
import stored_pictures  # noqa: E402
from wine_session import WineSession  # noqa: E402
from x_session import SCREEN, Session, wait_for  # noqa: E402

# Right presses on these open nothing: clock, date, a forecast slot, an eye.
NOT_PORTRAIT = {'clock': (12, 12), 'date': (200, 172), 'slot': (184, 24), 'eye': (185, 90)}
EYES = (169, 75, 232, 107)
ZONE = 'Asia/Tokyo'


class WineGadget(Session):
    """The program in the shared wine session, seen through X."""

    def __init__(self, program, state_dir, failures_dir, name):
        super().__init__(program, failures_dir, name)
        self.wine = WineSession(state_dir)
        self.env = self.wine.env
        # The program runs in a zone nine hours east of UTC, where the fake
        # clock's times are local: a reading of UTC for local time shows a
        # time nine hours off, so the redraw at ten and the turn of the date
        # come at the wrong moment.
        self.env['TZ'] = ZONE

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self.save_screenshot()
        if self.app and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        return False

    def start(self, faketime=None):
        self.app = self.wine.start_program(self.program, faketime)
        return self.app

    def window_named(self, name, timeout=15):
        def find():
            for window in self.visible_windows():
                if self.property(window, '_NET_WM_NAME') == f'"{name}"':
                    return window
            return None
        return wait_for(find, f'a window named {name}', timeout)


def main_window(session):
    """The main window, once its first tick has drawn the labels."""
    window = session.window_named(CAPTION)
    wait_for(lambda: labels_drawn(session.screenshot(window)), 'the clock and the date')
    return window


def labels_drawn(shot):
    return colourful(shot) and clock_extent(shot) > 0 and date_start(shot) < 256


def menus(session):
    return [w for w in session.visible_windows() if session.override_redirect(w)]


def press(session, window, at, button):
    session.run('xdotool', 'mousemove', '--window', str(window), str(at[0]), str(at[1]))
    session.run('xdotool', 'click', str(button))


def no_menu_opens(session):
    time.sleep(0.6)
    return not menus(session)


def key(session, window, *keys):
    session.run('xdotool', 'windowactivate', '--sync', str(window))
    session.run('xdotool', 'key', *keys)


def open_menu_by_keys(session, window):
    key(session, window, 'shift+F10')
    wait_for(lambda: menus(session), 'the menu')


def dialog_from_menu(session):
    """The version dialog, its item chosen with the keys in the menu that a
    right press opened, with no item current."""
    session.run('xdotool', 'key', 'Down', 'Return')
    return session.window_named(VERSION_CAPTION)


def dialog_by_keys(session, window):
    """The version dialog from the keys alone: the menu opens with its first
    item current, so Return chooses it."""
    open_menu_by_keys(session, window)
    session.run('xdotool', 'key', 'Return')
    return session.window_named(VERSION_CAPTION)


def close_dialog(session, dialog, with_key):
    key(session, dialog, with_key)
    wait_for(lambda: dialog not in session.visible_windows(), f'{with_key} to close the dialog')


def window_looks_as_designed(session):
    session.start(faketime='2024-07-18 12:34:50')
    window = main_window(session)
    assert_fixed_centred_frame(session, window)

    # White clock glyphs top left, magenta date glyphs bottom right, the
    # date's right edge where the design puts it.
    shot = session.screenshot(window)
    assert 40 < clock_extent(shot) < 110, clock_extent(shot)
    date_columns = shot.columns_with(MAGENTA, range(158, 190), range(112, 256))
    assert len(date_columns) > 50 and 240 <= max(date_columns) < 250, date_columns


def eyes_blink_two_seconds_open_one_closed(session):
    session.start(faketime='2024-07-18 12:34:50')
    window = main_window(session)
    samples = []
    deadline = time.monotonic() + 7.5
    while time.monotonic() < deadline:
        shot = session.screenshot(window)
        samples.append((time.monotonic(), eye_region(shot)))
        time.sleep(0.05)
    frames = {value for _, value in samples}
    assert len(frames) == 2, f'{len(frames)} different eye pictures'
    # Runs of one picture, each as long as the picture stayed, without the
    # first and the last, which the sampling cut.
    runs = []
    for (t, value) in samples:
        if runs and runs[-1][0] == value:
            runs[-1][2] = t
        else:
            runs.append([value, t, t])
    whole = [(value, runs[i + 1][1] - start) for i, (value, start, _) in enumerate(runs[:-1])][1:]
    assert len(whole) >= 3, whole
    lasting = {}
    for value, seconds in whole:
        lasting.setdefault(value, []).append(seconds)
    closed, opened = sorted(lasting.values(), key=lambda seconds: sum(seconds) / len(seconds))
    assert all(0.7 <= s <= 1.3 for s in closed), closed
    assert all(1.7 <= s <= 2.3 for s in opened), opened


def menu_opens_on_the_portrait_only(session):
    session.start(faketime='2024-07-18 12:34:50')
    window = main_window(session)
    left, top, _, _ = session.geometry(window)
    for name, at in NOT_PORTRAIT.items():
        press(session, window, at, 3)
        assert no_menu_opens(session), f'a right press on the {name} opened a menu'
    press(session, window, PORTRAIT, 1)
    assert no_menu_opens(session), 'a left press opened a menu'

    press(session, window, PORTRAIT, 3)
    menu = wait_for(lambda: menus(session), 'the menu at the pointer')[0]
    assert session.geometry(menu)[:2] == (left + PORTRAIT[0], top + PORTRAIT[1])
    session.run('xdotool', 'key', 'Escape')
    wait_for(lambda: not menus(session), 'the menu to close')

    # From the keyboard, placed over the window.
    for keys in (['shift+F10'], ['Menu']):
        key(session, window, *keys)
        menu = wait_for(lambda: menus(session), f'the menu from {keys[0]}')[0]
        menu_left, menu_top, _, _ = session.geometry(menu)
        assert left <= menu_left < left + 256 and top <= menu_top < top + 192
        session.run('xdotool', 'key', 'Escape')
        wait_for(lambda: not menus(session), 'the menu to close')
    assert session.app.poll() is None


def eye_region(shot):
    return shot.region(lambda x, y: EYES[0] <= x < EYES[2] and EYES[1] <= y < EYES[3])


def ticks_go_on_behind_menu_and_dialog(session):
    session.start(faketime='2024-07-18 09:59:47')
    window = main_window(session)
    # The menu at the portrait leaves the eyes in view: they go on blinking.
    press(session, window, PORTRAIT, 3)
    wait_for(lambda: menus(session), 'the menu')
    eyes = [eye_region(shot) for shot in shots_over(session, window, 3.2)]
    assert changes(eyes) >= 2, f'{changes(eyes)} changes of the eyes behind the menu'
    assert menus(session), 'the menu closed by itself'

    # The dialog leaves the top rows of the clock in view: at 10:00 it grows.
    dialog = dialog_from_menu(session)
    frame_top = int(session.property(dialog, '_NET_FRAME_EXTENTS').split(', ')[2])
    rows = range(0, session.geometry(dialog)[1] - frame_top - session.geometry(window)[1])
    assert len(rows) >= 8, f'only {len(rows)} rows of the clock in view'

    def clock_end():
        columns = session.screenshot(window).columns_with(WHITE, rows, range(0, 110))
        return max(columns) + 1 if columns else 0
    before = clock_end()
    wait_for(lambda: clock_end() > before + 5, 'the clock to grow at 10:00 behind the dialog', 12)
    assert dialog in session.visible_windows()
    close_dialog(session, dialog, 'Return')


def version_dialog(session):
    session.start()
    window = main_window(session)
    press(session, window, PORTRAIT, 3)
    wait_for(lambda: menus(session), 'the menu')
    dialog = dialog_from_menu(session)
    left, top, width, height = session.geometry(dialog)
    assert (width, height) == (222, 125), (width, height)
    main_left, main_top, _, _ = session.geometry(window)
    assert abs(left + 111 - (main_left + 128)) <= 1 and abs(top + 62 - (main_top + 96)) <= 1
    assert 'DIALOG' in session.property(dialog, '_NET_WM_WINDOW_TYPE')
    assert session.property(dialog, 'WM_TRANSIENT_FOR').endswith(hex(window))

    # The main window takes no input meanwhile; Escape closes nothing.
    press(session, window, (4, 100), 3)
    assert no_menu_opens(session), 'the main window opened its menu under the dialog'
    key(session, dialog, 'Escape')
    time.sleep(0.6)
    assert dialog in session.visible_windows(), 'Escape closed the dialog'
    close_dialog(session, dialog, 'Return')

    # Again, the same; Space closes it too.
    dialog = dialog_by_keys(session, window)
    assert session.geometry(dialog)[2:] == (222, 125)
    close_dialog(session, dialog, 'space')
    assert session.app.poll() is None, 'the gadget goes on'


def exit_command_ends_with_status_0(session):
    session.start()
    press(session, main_window(session), PORTRAIT, 3)
    wait_for(lambda: menus(session), 'the menu')
    session.run('xdotool', 'key', 'Down', 'Down', 'Return')
    assert session.exit_status(timeout=5) == 0


def close_button_ends_with_status_0(session):
    session.start()
    session.run('wmctrl', '-i', '-c', hex(main_window(session)))
    assert session.exit_status(timeout=5) == 0


def redraw_at_ten_and_clock_grows(session):
    session.start(faketime='2024-07-18 09:59:53')
    assert_one_redraw_as_the_clock_grows(shots_over(session, main_window(session), 9))


def date_turns_at_midnight(session):
    session.start(faketime='2024-12-31 23:59:54')
    shots = shots_over(session, main_window(session), 8.5)
    assert_date_turns_at_new_year(shots)
    ends = {max(s.columns_with(MAGENTA, range(158, 190), range(112, 256))) for s in shots}
    assert len(ends) == 1, f'the date ends at {sorted(ends)}'


def twice_the_size_at_200_percent(session):
    with session.wine.at_dpi(192):
        session.start(faketime='2024-07-18 12:34:50')
        window = session.window_named(CAPTION)
        left, top, width, height = session.geometry(window)
        assert (width, height) == (512, 384), (width, height)
        centre = (left + width / 2, top + height / 2)
        assert abs(centre[0] - SCREEN[0] / 2) <= 1 and abs(centre[1] - SCREEN[1] / 2) <= 1
        wait_for(lambda: clock_extent(session.screenshot(window)) > 0, 'the clock')
        shot = session.screenshot(window)

        # Pictures scaled by two, nearest neighbour: every 2 x 2 block is
        # one colour, away from the labels' glyphs.
        def in_label(x, y):
            return (y < 64 and x < 220) or (y >= 300 and x >= 150)
        blocks = [(x, y) for y in range(0, 384, 2) for x in range(0, 512, 2)
                  if not in_label(x, y)]
        mixed = [(x, y) for x, y in blocks
                 if len({shot.pixel(x + dx, y + dy) for dx in (0, 1) for dy in (0, 1)}) > 1]
        assert not mixed, f'{len(mixed)} blocks of more than one colour, first at {mixed[0]}'

        # The clock at twice its pixel size: its glyphs are about 40 rows tall.
        rows = [y for y in range(0, 64)
                if any(shot.pixel(x, y) == WHITE for x in range(0, 220))]
        assert 34 <= rows[-1] - rows[0] <= 48, (rows[0], rows[-1])
        date_columns = shot.columns_with(MAGENTA, range(316, 380), range(224, 512))
        assert 488 <= max(date_columns) <= 500, max(date_columns)

        dialog = dialog_by_keys(session, window)
        assert session.geometry(dialog)[2:] == (444, 250)
        close_dialog(session, dialog, 'Return')


def the_exact_size_at_150_percent(session):
    """The program itself at 144 dpi: 384 x 288, centred on the screen, its
    dialog 333 x 188 centred over it (the in-process tests check the rest)."""
    with session.wine.at_dpi(144):
        session.start(faketime='2024-07-18 12:34:50')
        window = session.window_named(CAPTION)
        left, top, width, height = session.geometry(window)
        assert (width, height) == (384, 288), (width, height)
        assert abs(left + width / 2 - SCREEN[0] / 2) <= 1, left
        assert abs(top + height / 2 - SCREEN[1] / 2) <= 1, top
        wait_for(lambda: any(session.screenshot(window).pixel(x, y) == WHITE
                             for y in range(4, 44, 2) for x in range(0, 160, 2)), 'the clock')
        dialog = dialog_by_keys(session, window)
        dialog_left, dialog_top, dialog_width, dialog_height = session.geometry(dialog)
        assert (dialog_width, dialog_height) == (333, 188), (dialog_width, dialog_height)
        assert abs(2 * (dialog_left - left) + dialog_width - width) <= 1, (dialog_left, left)
        assert abs(2 * (dialog_top - top) + dialog_height - height) <= 1, (dialog_top, top)
        close_dialog(session, dialog, 'Return')


# Points of the bare portrait spread over the whole window, in design
# pixels: each quarter, the edges, the corners beside the labels.
PORTRAIT_POINTS = [(120, 12), (250, 30), (40, 60), (230, 60), (60, 100), (240, 130),
                   (150, 150), (8, 185), (252, 188)]


def presses_across_the_window_at_200_percent(session):
    with session.wine.at_dpi(192):
        session.start(faketime='2024-07-18 12:34:50')
        window = session.window_named(CAPTION)
        wait_for(lambda: clock_extent(session.screenshot(window)) > 0, 'the clock')
        left, top, _, _ = session.geometry(window)
        for at in PORTRAIT_POINTS:
            device = (2 * at[0], 2 * at[1])
            press(session, window, device, 3)
            menu = wait_for(lambda: menus(session), f'the menu from a press at {at}', 3)[0]
            assert session.geometry(menu)[:2] == (left + device[0], top + device[1]), at
            session.run('xdotool', 'key', 'Escape')
            wait_for(lambda: not menus(session), 'the menu to close')
        for name, at in NOT_PORTRAIT.items():
            press(session, window, (2 * at[0], 2 * at[1]), 3)
            assert no_menu_opens(session), f'a right press on the {name} opened a menu'


# The labels' glyphs, both bold, by their pixels: where to look (design
# pixels), the colour, the em in design pixels, italic or not, and how tall
# the ink is as a share of the em: the clock's digits, the date's brackets
# nearly the em.
LABELS = [
    ('clock', (0, 0, 110, 32), WHITE, 27, False, (0.77, 0.87)),
    ('date', (80, 156, 256, 192), MAGENTA, 24, True, (0.93, 1.0)),
]
# The dialog's texts, dark and of normal weight on its plain background:
# where, the em, and the ink's height as a share of it (the title's two
# lines are left to the comparison of the two scales).
DIALOG_TEXTS = [
    ('title', (120, 8, 201, 64), 16, None),
    ('credit', (104, 96, 217, 112), 12, (0.87, 1.0)),
    ('address', (0, 113, 222, 125), 12, (0.87, 1.0)),
]
# Stroke widths as a share of the em: a bold face's strokes are wider than
# this, a normal face's narrower than NORMAL_STROKE.
BOLD_STROKE, NORMAL_STROKE = 0.115, 0.09
UPRIGHT_SLANT, ITALIC_SLANT = 0.1, 0.15


def assert_ink(name, ink, em, tall):
    box = ink.box()
    assert box, f'no glyphs of the {name}'
    if tall:
        share = (box[3] - box[1]) / em
        assert tall[0] <= share <= tall[1], f'the {name} is {share:.2f} em tall'
    return box


def labels_and_pictures_at(session, scale):
    """The ink boxes of every text, as drawn at that scale."""
    session.start(faketime='2024-07-18 12:34:50')
    window = session.window_named(CAPTION)
    wait_for(lambda: clock_extent(session.screenshot(window)) > 0, 'the clock')
    time.sleep(0.3)
    scene = shown_pixels.Scene(session.screenshot(window), scale)
    boxes = {}

    # Icons over the portrait through their transparent pixels: the date's
    # glyphs may cover the rows of the slot beneath it.
    for place in shown_pixels.SLOTS + shown_pixels.EYES:
        wrong = scene.misdrawn(place, skip=lambda x, y: y >= 160)
        assert not wrong, f'{len(wrong)} pixels of the icon at {place} wrong, first {wrong[0]}'

    for name, box, colour, em, italic, tall in LABELS:
        ink = scene.glyphs(box, colour)
        boxes[name] = assert_ink(name, ink, em * scale, tall)
        stroke, slant = ink.stroke() / (em * scale), ink.slant()
        assert stroke > BOLD_STROKE, f'the {name} is not bold: strokes {stroke:.3f} em'
        if italic:
            assert slant > ITALIC_SLANT, f'the {name} is upright: slant {slant}'
        else:
            assert abs(slant) < UPRIGHT_SLANT, f'the {name} is italic: slant {slant}'

    dialog = dialog_by_keys(session, window)
    time.sleep(0.3)
    shot = session.screenshot(dialog)
    logo = stored_pictures.read(stored_pictures.LOGO)
    wrong = [(x, y) for y in range(8 * scale, (8 + logo.height) * scale)
             for x in range(8 * scale, (8 + logo.width) * scale)
             if shot.pixel(x, y) != logo.pixel(x // scale - 8, y // scale - 8)]
    assert not wrong, f'{len(wrong)} pixels of the logo wrong, first {wrong[0]}'
    for name, box, em, tall in DIALOG_TEXTS:
        ink = shown_pixels.plain_background(shot, tuple(v * scale for v in box))
        boxes[name] = assert_ink(name, ink, em * scale, tall)
        stroke = ink.stroke() / (em * scale)
        assert stroke < NORMAL_STROKE, f'the {name} is bold: strokes {stroke:.3f} em'
    close_dialog(session, dialog, 'Return')
    session.app.kill()
    session.app.wait()
    return boxes


def labels_and_pictures_at_100_and_200_percent(session):
    boxes = {}
    for scale in (1, 2):
        with session.wine.at_dpi(96 * scale):
            boxes[scale] = labels_and_pictures_at(session, scale)
    # Every text twice as wide and as tall at 200 %, give or take the
    # rounding of its glyphs.
    for name, (left, top, right, bottom) in boxes[1].items():
        left2, top2, right2, bottom2 = boxes[2][name]
        for size, size2 in ((right - left, right2 - left2), (bottom - top, bottom2 - top2)):
            assert abs(size2 - 2 * size) <= max(3, 0.06 * size2), \
                f'the {name} at 100 %: {boxes[1][name]}, at 200 %: {boxes[2][name]}'


def click_close_box(session, window):
    """A click on the close box openbox draws at the right of the caption."""
    left, top, width, _ = session.geometry(window)
    extents = session.property(window, '_NET_FRAME_EXTENTS')
    _, right, caption, _ = (int(v) for v in extents.split(', '))
    session.run('xdotool', 'mousemove', str(left + width + right - caption // 2),
                str(top - caption // 2), 'click', '1')


# The window system's own ways of closing the dialog, which offers none.
WINDOW_SYSTEM_CLOSES = {
    'Alt+F4': lambda session, dialog: key(session, dialog, 'alt+F4'),
    'the close box': click_close_box,
}


def dialog_closed_by_the_window_system(session):
    session.start()
    window = main_window(session)
    for way, close in WINDOW_SYSTEM_CLOSES.items():
        dialog = dialog_by_keys(session, window)
        close(session, dialog)
        wait_for(lambda: dialog not in session.visible_windows(), f'{way} to close the dialog', 3)
        # Closed, not hidden: the main window takes its menu again.
        open_menu_by_keys(session, window)
        session.run('xdotool', 'key', 'Escape')
        wait_for(lambda: not menus(session), 'the menu to close')
    assert session.app.poll() is None, 'the gadget goes on'


SCENARIOS = {
    'window': window_looks_as_designed,
    'blink': eyes_blink_two_seconds_open_one_closed,
    'menu': menu_opens_on_the_portrait_only,
    'version_dialog': version_dialog,
    'ticks_behind_menu_and_dialog': ticks_go_on_behind_menu_and_dialog,
    'exit_command': exit_command_ends_with_status_0,
    'close_button': close_button_ends_with_status_0,
    'redraw_at_ten': redraw_at_ten_and_clock_grows,
    'midnight': date_turns_at_midnight,
    'hidpi': twice_the_size_at_200_percent,
    'at_150_percent': the_exact_size_at_150_percent,
    'presses_at_200_percent': presses_across_the_window_at_200_percent,
    'labels_and_pictures': labels_and_pictures_at_100_and_200_percent,
    'dialog_closed_by_the_window_system': dialog_closed_by_the_window_system,
}


def main():
    scenario, program, state_dir, failures_dir = sys.argv[1:5]
    with WineGadget(program, state_dir, failures_dir, f'win32.{scenario}') as session:
        SCENARIOS[scenario](session)
    print(f'{scenario}: passed')


if __name__ == '__main__':
    main()
