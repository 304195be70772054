"""The gadget under wine as a Windows screen reader reads it: msaa_client.exe,
another process, reads the window's client object through MSAA, and this
script checks what it read against the window's design and against what
X shows of the window.

Scenarios:
  tree            names, roles, order, places at 100 % and 200 %, hit-testing,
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


def relative(place, origin, scale):
    """A screen rectangle in design pixels from the client area's corner."""
    x, y, width, height = place
    return ((x - origin[0]) / scale, (y - origin[1]) / scale, width / scale, height / scale)


def check_tree(session, client, scale):
    """One run's tree; the children's places in design pixels."""
    session.start(faketime='2024-07-18 09:05:30')
    window = session.window_named(CAPTION)
    left, top, width, height = session.geometry(window)
    assert (width, height) == (CLIENT[0] * scale, CLIENT[1] * scale), (width, height)
    eye = (left + EYE[0] * scale, top + EYE[1] * scale)
    tree = read(session, client, 'tree', f'{eye[0]},{eye[1]}')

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

    places = [relative(child['place'], (left, top), scale) for child in children]
    assert places[2] == (0, 0) + CLIENT, places[2]
    clock, date = places[0], places[1]
    assert clock[:2] == (0, 0) and clock[2] > 20 and clock[3] > 10, clock
    assert date[0] + date[2] == DATE_RIGHT and date[1] == DATE_TOP and date[2] > 40, date
    assert places[3:] == [slot + (32, 32) for slot in SLOTS], places[3:]

    # The middle of each child is its own, whatever lies beneath; the eye
    # belongs to the presenter; beside the window there is nothing.
    assert [child['hit'] for child in children] == ids, [child['hit'] for child in children]
    assert tree['hits_at'] == [3], tree['hits_at']
    assert tree['hit_outside'] is None, tree['hit_outside']
    session.app.kill()
    session.app.wait()
    return places


def tree_at_100_and_200_percent(session, client):
    at_100 = check_tree(session, client, 1)
    session.wine.set_dpi(192)
    try:
        at_200 = check_tree(session, client, 2)
    finally:
        session.wine.set_dpi(96)
    # The pictures' places are the design's either way; the labels are
    # measured anew at each scale, in a face hinted for it: a few pixels
    # apart at most.
    assert at_200[2:] == at_100[2:], (at_100, at_200)
    for label in (0, 1):
        assert all(abs(a - b) <= 5 for a, b in zip(at_100[label], at_200[label])), \
            (at_100[label], at_200[label])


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
    'tree': tree_at_100_and_200_percent,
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
