#!/usr/bin/env python3
"""The real gadget as a screen reader meets it: a private X session with a
window manager, a private session bus with the AT-SPI bus and registry on
it, and an AT-SPI client (pyatspi) in this process, with its cache off so
that every value is read afresh from the gadget.

Scenarios:
  tree     the window, its nine children with their names, roles, places
           and texts, the labels' characters' boxes
  late_reader  the same, with the reader started after the gadget
  first_focus  the window's focus at start, before the first tick has filled
           the labels, tells the time and the date
  clock    the clock's name follows the minute, the slots' names the redraw,
           each with one name-change event; a quiet tick sends none, and
           the window's description changes with no event
  keys     Shift+F10 and the Menu key open the menu over the portrait with
           the focus on ﾊﾞｰｼﾞｮﾝ情報, after the window's activation; Return
           opens the dialog, Return closes it; 終了 by keys exits 0
  press    a right press opens the menu with no item current; the Press
           action of each menu item does what the item does, and the
           dialog's objects; the window's ShowMenu action opens the menu
  alt_f4   the window manager's close key ends the gadget with status 0
  scaled_144, scaled_192  at the desktop scale 1.5 and 2 (Xft.dpi): the
           frame's and its children's places and the hit test in the
           screen's pixels, where xwininfo puts the window

Usage: at_spi_test.py PROGRAM SCENARIO"""

import contextlib
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reliability"))
from gadget_session import (XSession, Gadget, die_with_parent, fail, wait_for,  # noqa: E402
                            wait_for_window)

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SYMBOLS = {"晴れ", "くもり", "雨", "雪", "ぶた"}
PRESENTER = "お天気キャスター"
CLIENT = (256, 192)


class AccessibilitySession:
    """The X session, the accessibility bus, the client and the gadget."""

    def __init__(self, program, faketime, reader_first=True, dpi=None):
        self.program = program
        self.faketime = faketime
        self.reader_first = reader_first
        self.dpi = dpi
        self.events = []
        self.first_focus = None

    def __enter__(self):
        with contextlib.ExitStack() as stack:
            self.start(stack)
            self.cleanup = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self.cleanup.close()

    def start(self, stack):
        self.x = stack.enter_context(XSession(window_manager=True, session_bus=True))
        if self.dpi:
            # The desktop's font resolution, which Qt's scale follows on X11.
            self.x_run("xprop", "-root", "-format", "RESOURCE_MANAGER", "8s",
                       "-set", "RESOURCE_MANAGER", f"Xft.dpi:\t{self.dpi}\n")
        self.x.processes.append(subprocess.Popen(
            [BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=self.x.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent))
        # The client finds the accessibility bus through the session bus, as
        # the gadget does.
        os.environ.update(self.x.env)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        self.GLib = GLib
        self.context = GLib.MainContext.default()
        if self.reader_first:
            self.connect_reader()

        # No AT_SPI_BUS_ADDRESS for the gadget: Qt registers with the bus only
        # when it finds it through the session bus itself.
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "LC_ALL": "C.UTF-8", "TZ": "UTC"}
        if self.faketime:
            env.update(LD_PRELOAD=FAKETIME, FAKETIME="@" + self.faketime,
                       FAKETIME_DONT_FAKE_MONOTONIC="1")
        self.gadget = Gadget(self.x, self.program, env)
        stack.callback(self.gadget.stop)
        self.window = wait_for_window(self.x.env, self.gadget.process,
                                      stderr_path=self.gadget.stderr_path)
        if not self.reader_first:
            # The gadget shown and ticking before any reader is there.
            time.sleep(1.5)
            self.connect_reader()
        self.app = self.wait_for(self.find_app, "the gadget on the accessibility bus")
        self.app.set_cache_mask(self.Atspi.Cache.NONE)
        self.frame = self.wait_for(lambda: self.child_of(self.app, "frame"), "its frame")

    def connect_reader(self):
        """The AT-SPI client, as a screen reader sets itself up."""
        from gi.repository import Atspi
        import pyatspi
        self.Atspi, self.pyatspi = Atspi, pyatspi
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.desktop.set_cache_mask(Atspi.Cache.NONE)
        for kind in ("focus:", "window:activate", "object:state-changed:showing",
                     "object:property-change:accessible-name",
                     "object:property-change:accessible-description"):
            pyatspi.Registry.registerEventListener(self.events.append, kind)
        pyatspi.Registry.registerEventListener(self.note_first_focus, "focus:")

    def note_first_focus(self, event):
        """What a reader speaks as the window first takes the focus, read
        then: its name and description, and the clock's name at that time."""
        if self.first_focus is None and self.role_of(event.source) == "frame":
            self.first_focus = (event.source.name, event.source.description, event.source[0].name)

    # Polling: the client's events are handled while waiting.

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, probe, what, timeout=10):
        def pumped():
            self.pump()
            if self.gadget.process.poll() is not None:
                fail(f"the gadget ended with status {self.gadget.process.returncode} "
                     f"waiting for {what}: {self.gadget.stderr()}")
            return probe()
        return wait_for(pumped, timeout, f"timed out waiting for {what}")

    def settle(self, seconds):
        """Handles the events that come in the time given: for checks that
        something does not happen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            time.sleep(0.02)

    # The gadget's objects.

    def find_app(self):
        for app in self.desktop:
            if app is not None and app.get_process_id() == self.gadget.pid:
                return app
        return None

    def child_of(self, parent, role):
        for child in parent:
            if child is not None and self.role_of(child) == role:
                return child
        return None

    def role_of(self, accessible):
        """Its role's name, or None for an object gone between the listing
        and the reading: a dialog that closes while its parent is read."""
        try:
            return accessible.getRoleName()
        except self.GLib.GError as error:
            if "No such object path" not in str(error):
                raise
            return None

    def dialog(self):
        return self.child_of(self.app, "dialog")

    def shown_menu(self):
        """The popup menu the last showing event told of, while it is shown."""
        for event in reversed(self.events):
            if event.type == "object:state-changed:showing":
                if event.source.getRoleName() == "popup menu":
                    return event.source if event.detail1 else None
        return None

    def first_item_focused(self):
        """Whether ﾊﾞｰｼﾞｮﾝ情報 took the focus, and after the last window
        activation: a reader speaks the last of them."""
        told = [event for event in self.events if event.type in ("focus:", "window:activate")]
        return bool(told) and told[-1].type == "focus:" and \
            self.role_of(told[-1].source) == "menu item" and told[-1].source.name == "ﾊﾞｰｼﾞｮﾝ情報"

    def focused(self):
        focus = [event.source for event in self.events if event.type == "focus:"]
        return focus[-1] if focus else None

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def press(self, accessible, ends_program=False, name="Press"):
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if name not in names:
            fail(f"{accessible.name} has no {name} action, only {names}")
        try:
            action.doAction(names.index(name))
        except self.GLib.GError as error:
            # Ending at once, the program may leave before its reply is out.
            if not (ends_program and "disconnected" in str(error)):
                raise

    # Input, as a keyboard or mouse user gives it.

    def keys(self, *names):
        self.x_run("xdotool", "key", "--delay", "50", *names)

    def x_run(self, *command):
        subprocess.run(command, env=self.x.env, check=True, timeout=10)

    def activate(self):
        self.x_run("xdotool", "windowactivate", "--sync", str(self.window))
        self.wait_for(lambda: self.frame.getState().contains(self.pyatspi.STATE_FOCUSED),
                      "the window to take the focus")

    def exit_status(self):
        try:
            return self.gadget.process.wait(5)
        except subprocess.TimeoutExpired:
            fail("the gadget did not end")


def names_and_roles(accessible):
    return [(child.name, child.getRoleName()) for child in accessible]


def check(condition, message):
    if not condition:
        fail(message)


def scenario_tree(session):
    frame = session.frame
    session.wait_for(lambda: frame[0].name == "9:05", "the first tick")
    check((frame.name, frame.getRoleName()) == ("ミルテナ", "frame"),
          f"the window is {frame.getRoleName()} {frame.name!r}")
    check(frame.description == "9:05 7月18日（木）", f"description {frame.description!r}")
    children = names_and_roles(frame)
    check(len(children) == 9, f"children {children}")
    check(children[:3] == [("9:05", "label"), ("7月18日（木）", "label"), (PRESENTER, "image")],
          f"the clock, the date and the presenter come first: {children}")
    for name, role in children[3:]:
        check(role == "image" and name in SYMBOLS, f"a forecast slot is {role} {name!r}")

    left, top, width, height = session.extents(frame)
    check((width, height) == CLIENT, f"the frame's extents {width}x{height}")
    places = [session.extents(child) for child in frame]
    check(places[2] == (left, top) + CLIENT, f"the presenter at {places[2]}")
    clock, date = places[0], places[1]
    check(clock[:2] == (left, top) and clock[2] > 20 and clock[3] > 10,
          f"the clock at {clock}, the window at {left},{top}")
    check(date[0] + date[2] <= left + CLIENT[0] and date[1] + date[3] >= top + CLIENT[1] - 10
          and date[2] > 40, f"the date at {date}")
    for place in places[3:]:
        check(place[2:] == (32, 32) and left <= place[0] and place[0] + 32 <= left + CLIENT[0]
              and top <= place[1] and place[1] + 32 <= top + CLIENT[1],
              f"a forecast slot at {place}")

    for index in (0, 1):
        text = frame[index].queryText()
        check(text.getText(0, -1) == frame[index].name,
              f"the text of {frame[index].name!r} is {text.getText(0, -1)!r}")
    for index, start, end, part in ((0, 1, 3, ":0"), (1, 2, 5, "18日")):
        got = frame[index].queryText().getText(start, end)
        check(got == part, f"characters {start} to {end} of {frame[index].name!r} are {got!r}")
    # Each character's box: side by side across the label, its full height,
    # and found again at its middle.
    coords = session.pyatspi.DESKTOP_COORDS
    for index in (0, 1):
        text, place = frame[index].queryText(), places[index]
        boxes = [text.getCharacterExtents(i, coords) for i in range(text.characterCount)]
        lefts = [box[0] for box in boxes]
        check(lefts[0] == place[0] and all(box[2] > 0 and box[1:4:2] == place[1:4:2]
                                           for box in boxes)
              and all(box[0] + box[2] == after for box, after in zip(boxes, lefts[1:]))
              and boxes[-1][0] + boxes[-1][2] <= place[0] + place[2],
              f"the characters of {frame[index].name!r} at {boxes}, the label at {place}")
        hits = [text.getOffsetAtPoint(x + w // 2, y + h // 2, coords) for x, y, w, h in boxes]
        check(hits == list(range(len(boxes))), f"offsets at the characters' middles {hits}")
        outside = text.getOffsetAtPoint(place[0] - 1, place[1] + place[3] // 2, coords)
        check(outside == -1, f"offset {outside} left of {frame[index].name!r}")
    # Hit-testing finds what is drawn on top there.
    for index in (0, 3):
        x, y, w, h = places[index]
        hit = frame.queryComponent().getAccessibleAtPoint(x + w // 2, y + h // 2,
                                                          session.pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit.getIndexInParent() == index,
              f"the object at the middle of child {index} is {hit and hit.name!r}")


def scenario_scaled(session):
    frame = session.frame
    session.wait_for(lambda: frame[0].name == "9:05", "the first tick")
    out = subprocess.run(["xwininfo", "-id", str(session.window)], env=session.x.env,
                         capture_output=True, text=True, check=True).stdout
    field = {line.split(":")[0].strip(): line.split(":")[1].strip()
             for line in out.splitlines() if ":" in line}
    window = tuple(int(field[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                 "Width", "Height"))
    scale = session.dpi / 96

    def device(length):
        return (2 * length * session.dpi + 96) // 192
    check(window[2:] == (device(CLIENT[0]), device(CLIENT[1])), f"xwininfo: {window}")
    check(session.extents(frame) == window,
          f"the frame's extents {session.extents(frame)}, xwininfo's {window}")
    places = [session.extents(child) for child in frame]
    check(places[2] == window, f"the presenter at {places[2]}, the window at {window}")
    left, top = window[:2]
    clock = places[0]
    check(clock[:2] == (left, top) and clock[2] > 20 * scale and clock[3] > 10 * scale,
          f"the clock at {clock}, the window at {left},{top}")
    for place in places[3:]:
        check(abs(place[2] - 32 * scale) <= 1 and abs(place[3] - 32 * scale) <= 1
              and left <= place[0] and place[0] + place[2] <= left + window[2]
              and top <= place[1] and place[1] + place[3] <= top + window[3],
              f"a forecast slot at {place}")
    # Hit-testing at the screen's pixels finds what is drawn there.
    for index in (0, 3, 8):
        x, y, w, h = places[index]
        hit = frame.queryComponent().getAccessibleAtPoint(x + w // 2, y + h // 2,
                                                          session.pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit.getIndexInParent() == index,
              f"the object at the middle of child {index} is {hit and hit.name!r}")
    hit = frame.queryComponent().getAccessibleAtPoint(left + window[2] - 2, top + window[3] // 2,
                                                      session.pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == PRESENTER, f"the window's right edge is {hit and hit.name!r}")


def scenario_clock(session):
    frame = session.frame
    session.wait_for(lambda: frame[0].name == "9:09", "the first tick")
    session.settle(0.3)
    before = [child.name for child in frame]
    del session.events[:]
    # 9:10 turns the clock and redraws the forecast; the ticks before and
    # after it are quiet.
    session.wait_for(lambda: frame[0].name == "9:10", "the clock to read 9:10", 12)
    session.settle(1.5)
    after = [child.name for child in frame]
    renamed = [(event.source.getIndexInParent(), event.source.name) for event in session.events
               if event.type == "object:property-change:accessible-name"]
    changed = [(i, name) for i, name in enumerate(after) if name != before[i]]
    check(renamed == changed, f"name changes {renamed} until a second after 9:10, "
                              f"names before {before}, after {after}")
    check(changed[0] == (0, "9:10") and after[1:3] == before[1:3],
          f"the clock, date and presenter read {after[:3]}, before {before[:3]}")
    described = [event for event in session.events
                 if event.type == "object:property-change:accessible-description"]
    check(not described, f"{len(described)} description changes over the minute's turn")
    check(frame.description == "9:10 7月18日（木）", f"described after it {frame.description!r}")
    check(all(name in SYMBOLS for name in after[3:]), f"the slots read {after[3:]}")


def scenario_first_focus(session):
    deadline = time.monotonic() + 3
    while session.first_focus is None and time.monotonic() < deadline:
        session.settle(0.05)
    if session.first_focus is None:
        # On a busy machine the window manager's focus may come before the
        # gadget has joined the readers' bus, unheard: a focus given now.
        session.x_run("xdotool", "windowactivate", str(session.window))
    spoken = session.wait_for(lambda: session.first_focus, "the window's focus")
    name, description, clock = spoken
    print(f"at the first focus: {spoken}" + ("" if not clock else
          " (after the first tick: the start went unchecked)"))
    check((name, description) == ("ミルテナ", "9:05 7月18日（木）"),
          f"the first focus told {name!r}, {description!r} (the clock showing {clock!r})")


def wait_for_menu(session, over):
    menu = session.wait_for(session.shown_menu, "the menu to open")
    check(menu.name == "メニュー", f"the menu is named {menu.name!r}")
    check(names_and_roles(menu) == [("ﾊﾞｰｼﾞｮﾝ情報", "menu item"), ("終了", "menu item")],
          f"the menu holds {names_and_roles(menu)}")
    x, y, _, _ = session.extents(menu)
    check(abs(x - over[0]) <= 1 and abs(y - over[1]) <= 1,
          f"the menu opened at {x},{y}, not at {over}")
    return menu


def open_by_keys(session, key, middle):
    del session.events[:]
    session.keys(key)
    wait_for_menu(session, middle)
    session.wait_for(session.first_item_focused,
                     f"the focus on ﾊﾞｰｼﾞｮﾝ情報 after {key}, and after the window's activation")
    # Nothing a reader would speak over it follows.
    session.settle(0.5)
    check(session.first_item_focused(), f"after {key} the last focus or activation is not "
                                        f"ﾊﾞｰｼﾞｮﾝ情報: {[e.type for e in session.events]}")


def scenario_keys(session):
    left, top, _, _ = session.extents(session.frame)
    middle = (left + CLIENT[0] // 2, top + CLIENT[1] // 2)
    session.activate()
    for key in ("shift+F10", "Menu"):
        open_by_keys(session, key, middle)
        session.keys("Escape")
        session.wait_for(lambda: session.shown_menu() is None, f"the {key} menu to close")
        check(session.dialog() is None, "Escape opened the dialog")

    open_by_keys(session, "Menu", middle)
    session.keys("Return")
    dialog = session.wait_for(session.dialog, "the dialog after Return")
    session.wait_for(lambda: (session.focused() or dialog).name == "ＯＫ", "the focus on ＯＫ")
    session.keys("Return")
    session.wait_for(lambda: session.dialog() is None, "Return to close the dialog")

    session.wait_for(lambda: session.frame.getState().contains(session.pyatspi.STATE_FOCUSED),
                     "the focus back on the window")
    open_by_keys(session, "shift+F10", middle)
    session.keys("Down", "Return")
    status = session.exit_status()
    check(status == 0, f"終了 chosen by keys: status {status}")


def scenario_press(session):
    left, top, _, _ = session.extents(session.frame)
    pointer = (left + 240, top + 130)  # bare portrait, right of the eyes

    def right_press():
        del session.events[:]
        # No --sync: the second time the pointer is there already.
        session.x_run("xdotool", "mousemove", str(pointer[0]), str(pointer[1]), "click", "3")
        return wait_for_menu(session, pointer)

    menu = right_press()
    session.settle(0.5)
    check(not any(event.type == "focus:" and event.source.name == "ﾊﾞｰｼﾞｮﾝ情報"
                  for event in session.events), "a right press made ﾊﾞｰｼﾞｮﾝ情報 current")
    session.press(menu[0])
    dialog = session.wait_for(session.dialog, "the dialog after pressing ﾊﾞｰｼﾞｮﾝ情報")
    session.wait_for(lambda: session.shown_menu() is None, "the menu to close")
    check(dialog.name == "ﾊﾞｰｼﾞｮﾝ情報", f"the dialog is named {dialog.name!r}")
    check(dialog.description == "ミルテナver2.1\nみどり作・こもれび堂\nhttps://mirutena.example/",
          f"the dialog's description {dialog.description!r}")
    check(names_and_roles(dialog) == [("ミルテナのロゴ", "image"), ("ミルテナver2.1", "label"),
                                      ("みどり作・こもれび堂", "label"),
                                      ("https://mirutena.example/", "label"),
                                      ("ＯＫ", "push button")],
          f"the dialog holds {names_and_roles(dialog)}")
    ok = dialog[4].getState()
    check(ok.contains(session.pyatspi.STATE_IS_DEFAULT) and ok.contains(
        session.pyatspi.STATE_FOCUSED), "ＯＫ is not the focused default button")
    session.press(dialog[4])
    session.wait_for(lambda: session.dialog() is None, "ＯＫ's Press to close the dialog")
    # The handler ran once: no second dialog follows.
    session.settle(1.0)
    check(session.dialog() is None, "a second dialog opened")

    # The window's own action opens the menu as the keys do: over the
    # middle of the portrait, the first item current.
    left, top, _, _ = session.extents(session.frame)
    del session.events[:]
    session.press(session.frame, name="ShowMenu")
    menu = wait_for_menu(session, (left + CLIENT[0] // 2, top + CLIENT[1] // 2))
    session.wait_for(session.first_item_focused, "the focus on ﾊﾞｰｼﾞｮﾝ情報 after ShowMenu")
    session.press(menu[1], ends_program=True)
    status = session.exit_status()
    check(status == 0, f"pressing 終了: status {status}")


def scenario_alt_f4(session):
    session.activate()
    # Seen here: the first key xdotool sends to a fresh server sometimes never
    # reaches openbox's binding (a second Alt+F4 then always closes the
    # window). A lone Shift, which nobody acts on, takes that place.
    session.keys("shift")
    session.keys("alt+F4")
    status = session.exit_status()
    check(status == 0, f"Alt+F4: status {status}")


# Each with the faked clock it starts at, and whether the reader was there
# before the gadget.
SCENARIOS = {
    "tree": (scenario_tree, "2024-07-18 09:05:30", True),
    "late_reader": (scenario_tree, "2024-07-18 09:05:30", False),
    "first_focus": (scenario_first_focus, "2024-07-18 09:05:30", True),
    # Some seconds before the turn, for a slow start on a busy machine.
    "clock": (scenario_clock, "2024-07-18 09:09:53", True),
    "keys": (scenario_keys, None, True),
    "press": (scenario_press, None, True),
    "alt_f4": (scenario_alt_f4, None, True),
    "scaled_144": (scenario_scaled, "2024-07-18 09:05:30", True),
    "scaled_192": (scenario_scaled, "2024-07-18 09:05:30", True),
}


def main(program, name):
    scenario, faketime, reader_first = SCENARIOS[name]
    dpi = int(name.split("_")[1]) if name.startswith("scaled_") else None
    with AccessibilitySession(program, faketime, reader_first, dpi) as session:
        scenario(session)
    print(f"{name}: passed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
