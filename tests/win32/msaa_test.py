"""The gadget under wine as a Windows screen reader reads it: msaa_client.exe,
another process, reads the window's client object through MSAA, and this
script checks what it read against the window's design and against what
X shows of the window.

Scenarios:
  tree            names, roles, order, places at 100, 125, 150 and 200 %, hit-testing,
                  navigation
  clock           the clock's name follows the minute; name-change events come
                  for exactly the children that changed, none on quiet ticks
  default_action  the window's default action opens the menu over the window
  end             the window ends while the reader holds its object
  dialog          the version dialog's controls in reading order, the logo named

Usage: msaa_test.py SCENARIO PROGRAM.exe CLIENT.exe STATE_DIR FAILURES_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'qt'))
sys.path.insert(0, here)

from desktop_test import CAPTION  # noqa: E402
from wine_desktop_test import (WineGadget, close_dialog, dialog_by_keys,  # noqa: E402
                               main_window)
from x_session import wait_for  # noqa: E402

ROLE_CLIENT, ROLE_GRAPHIC, ROLE_STATICTEXT = 10, 40, 41
S_FALSE = 1
SYMBOLS = {'晴れ', 'くもり', '雨', '雪', 'ぶた'}
PRESENTER = 'お天気キャスター'
CREDIT, ADDRESS = 'みどり作・こもれび堂', 'https://mirutena.example/'
CLIENT = (256, 192)
# The six forecast slots' places in design pixels, Image2(0) to Image2(5).
SLOTS = [(168, 8), (136, 104), (80, 152), (72, 88), (16, 120), (128, 64)]
DATE_RIGHT, DATE_TOP = 249, 160
EYE = (185, 91)  # the middle of the first eye overlay


def read(session, client, *arguments):
    """What the client read. Its output goes through a file: a wine process
    it starts (the desktop's, say) may keep a pipe open long after it ends."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(['wine', client, *arguments], env=session.env,
                                   stdout=out, stderr=err)
        try:
            status = process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise AssertionError(f'the client {arguments} did not end') from None
        out.seek(0)
        err.seek(0)
        said = out.read().decode(errors='replace')
        assert status == 0, f'the client {arguments} ended with {status}: {err.read()!r}'
    try:
        return json.loads(said.strip().splitlines()[-1])
    except (IndexError, ValueError):
        raise AssertionError(f'the client said {said!r}') from None


def device(design, dpi):
    """A design edge at a DPI in device pixels: round(e * dpi / 96), halves up."""
    return (2 * design * dpi + 96) // 192


def device_rect(x, y, width, height, dpi):
    left, top = device(x, dpi), device(y, dpi)
    return (left, top, device(x + width, dpi) - left, device(y + height, dpi) - top)


def relative(place, origin):
    """A screen rectangle from the client area's corner."""
    x, y, width, height = place
    return (x - origin[0], y - origin[1], width, height)


def check_tree(session, client, dpi):
    """One run's tree; the children's places in device pixels."""
    session.start(faketime='2024-07-18 09:05:30')
    window = session.window_named(CAPTION)
    left, top, width, height = session.geometry(window)
    assert (width, height) == (device(CLIENT[0], dpi), device(CLIENT[1], dpi)), (width, height)
    # The eye, then the date's drawn right edge and each slot's left edge,
    # each from within and from beside it.
    points = [(device(EYE[0], dpi), device(EYE[1], dpi))]
    date_middle = device(DATE_TOP + 12, dpi)
    points += [(device(DATE_RIGHT, dpi) - 1, date_middle), (device(DATE_RIGHT, dpi), date_middle)]
    for x, y in SLOTS:
        points += [(device(x, dpi), device(y + 16, dpi)), (device(x, dpi) - 1, device(y + 16, dpi))]
    tree = read(session, client, 'tree', *(f'{left + x},{top + y}' for x, y in points))

    assert (tree['name'], tree['role'], tree['count']) == ('ミルテナ', ROLE_CLIENT, 9), tree
    assert tree['parent_is_window'], 'the parent is not the window object'
    # Read on focus and on where-am-I: what the window shows.
    assert tree['description'] == '9:05 7月18日（木）', tree['description']
    assert tree['default_action'] == 'メニュー', tree['default_action']
    assert tree['client'] == [left, top, width, height], (tree['client'], (left, top))
    assert tree['place'] == tree['client'], tree['place']

    children = tree['children']
    named = [(child['name'], child['role']) for child in children]
    assert named[:3] == [('9:05', ROLE_STATICTEXT), ('7月18日（木）', ROLE_STATICTEXT),
                         (PRESENTER, ROLE_GRAPHIC)], named
    for name, role in named[3:]:
        assert role == ROLE_GRAPHIC and name in SYMBOLS, (name, role)
    assert all(child['get_child'] == S_FALSE for child in children), children

    # Reading order by every way a reader walks it.
    ids = list(range(1, 10))
    assert tree['enumerated'] == ids, tree['enumerated']
    assert (tree['first'], tree['last']) == (1, 9), (tree['first'], tree['last'])
    assert [child['next'] for child in children] == ids[1:] + [None], children
    assert [child['previous'] for child in children] == [None] + ids[:-1], children

    # Where the pictures are drawn at that scale, to the device pixel.
    places = [relative(child['place'], (left, top)) for child in children]
    assert places[2] == (0, 0, width, height), places[2]
    clock, date = places[0], places[1]
    assert clock[:2] == (0, 0) and clock[2] > 20 * dpi / 96 and clock[3] > 10 * dpi / 96, clock
    assert date[0] + date[2] == device(DATE_RIGHT, dpi) and date[1] == device(DATE_TOP, dpi) \
        and date[2] > 40 * dpi / 96, date
    assert places[3:] == [device_rect(*slot, 32, 32, dpi) for slot in SLOTS], places[3:]

    # The middle of each child is its own, whatever lies beneath; the eye
    # belongs to the presenter; beside the window there is nothing.
    assert [child['hit'] for child in children] == ids, [child['hit'] for child in children]
    edges = [2, 3] + [hit for slot in range(4, 10) for hit in (slot, 3)]
    assert tree['hits_at'] == [3] + edges, tree['hits_at']
    assert tree['hit_outside'] is None, tree['hit_outside']
    session.app.kill()
    session.app.wait()
    return places


def tree_at_each_scale(session, client):
    labels = {}
    for dpi in (96, 120, 144, 192):
        with session.wine.at_dpi(dpi):
            labels[dpi] = check_tree(session, client, dpi)[:2]
    # The labels are measured anew at each scale, in a face hinted for it:
    # in design pixels a few apart at most.
    for dpi, places in labels.items():
        for label in (0, 1):
            design = [v * 96 / dpi for v in places[label]]
            assert all(abs(a - b) <= 5 for a, b in zip(labels[96][label], design)), \
                (dpi, labels[96][label], places[label])


def clock_follows_the_minute(session, client):
    # Some seconds before 9:10, which turns the clock and redraws the slots.
    session.start(faketime='2024-07-18 09:09:52')
    watched = read(session, client, 'watch', '9')
    before, after = watched['before'], watched['after']
    assert (before[0], after[0]) == ('9:09', '9:10'), (before, after)
    assert after[1:3] == before[1:3] == ['7月18日（木）', PRESENTER], (before, after)
    assert all(name in SYMBOLS for name in after[3:]), after
    changed = [i + 1 for i, name in enumerate(after) if name != before[i]]
    assert watched['events'] == changed, (watched['events'], before, after)


def default_action_opens_the_menu(session, client):
    session.start()
    main_window(session)
    action = read(session, client, 'action')
    assert action['result'] == 0, action
    # Posted: the call does not wait for the menu's modal loop.
    assert action['took_ms'] < 1000, action
    assert action['menu'] is not None, 'no menu opened'
    left, top, width, height = action['client']
    assert action['menu'] == [left + width // 2, top + height // 2], action
    assert action['name_meanwhile'] == 'ミルテナ', action
    assert session.app.poll() is None


def dialog_in_reading_order(session, client):
    session.start()
    window = main_window(session)
    dialog = dialog_by_keys(session, window)
    # Wine's standard objects give every control the client role: the
    # names alone tell them apart.
    names = [child['name'] for child in read(session, client, 'dialog')['children']]
    assert names == ['ミルテナのロゴ', 'ミルテナver2.1', CREDIT, ADDRESS, 'ＯＫ'], names
    close_dialog(session, dialog, 'Return')


def end_while_held(session, client):
    session.start()
    main_window(session)
    results = read(session, client, 'end')['results']
    assert all(result < 0 for result in results), [hex(r & 0xFFFFFFFF) for r in results]
    assert session.exit_status(timeout=5) == 0


SCENARIOS = {
    'tree': tree_at_each_scale,
    'clock': clock_follows_the_minute,
    'default_action': default_action_opens_the_menu,
    'end': end_while_held,
    'dialog': dialog_in_reading_order,
}


def main():
    scenario, program, client, state_dir, failures_dir = sys.argv[1:6]
    with WineGadget(program, state_dir, failures_dir, f'win32.msaa.{scenario}') as session:
        SCENARIOS[scenario](session, client)
    print(f'{scenario}: passed')


if __name__ == '__main__':
    main()
